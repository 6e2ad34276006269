// Draws the README's pictures of the screen into a directory, normally docs/:
//   kv-readme-pictures DIRECTORY
#include <filesystem>
#include <fstream>
#include <iostream>

#include "support/ScreenPictures.h"
#include "support/SvgScreen.h"

int main(int argc, char** argv) {
  // Any argument count other than exactly one directory prints usage and exits with 2, which keeps
  // 1 for a failed write.
  if (argc != 2) {
    std::cerr << "usage: kv-readme-pictures DIRECTORY\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  for (const kv::test::ScreenPicture& picture : kv::test::readmePictures()) {
    // Binary mode writes the SVG bytes without newline translation.
    std::ofstream file(directory / picture.file, std::ios::binary);
    file << kv::test::svgOf(picture.screen);
    // Checking after flush catches a file that failed to open as well as a failed write; the loop
    // stops at the first failure, and earlier pictures stay written.
    if (!file.flush()) {
      std::cerr << "kv-readme-pictures: cannot write " << (directory / picture.file) << '\n';
      return 1;
    }
    std::cout << (directory / picture.file).string() << '\n';
  }
  return 0;
}
