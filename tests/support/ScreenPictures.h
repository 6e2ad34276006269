#pragma once

#include <string>
#include <vector>

#include "console/Console.h"

namespace kv::test {

// A screen of one scripted run, as the README shows it, and the file in docs/ that
// holds its picture.
struct ScreenPicture {
  std::string file;
  Console screen;
};

// The first page, the initialization string's entry screen with its field, and the
// review after a typical first pass. Throws when a screen no longer appears.
std::vector<ScreenPicture> readmePictures();

}  // namespace kv::test
