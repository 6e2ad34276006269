#pragma once

#include <string>

namespace kv {

// What a file named on the command line holds. error is the errno of a failure to open
// or read it, or EFBIG when it is longer than any file this program reads by hand.
struct InputFile {
  std::string text;
  int error = 0;
};

// The whole file called name, or what standardInput gives until it ends for "-".
InputFile readInputFile(const std::string& name, int standardInput);

// How messages name the file: the name itself, or "<stdin>" for "-".
std::string inputFileLabel(const std::string& name);

}  // namespace kv
