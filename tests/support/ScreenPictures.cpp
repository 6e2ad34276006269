#include "support/ScreenPictures.h"

#include <stdexcept>

#include "flow/Driver.h"
#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"

namespace kv::test {

namespace {

// Each picture is the first wait whose screen shows its text.
struct PictureSpec {
  const char* file;
  const char* shows;
};

constexpr PictureSpec kPictures[] = {
    {"screen-first-page.svg", "KV.CNF is a small file"},
    {"screen-entry-field.svg", "Initialization string: ATZ"},
    {"screen-review.svg", "Press ABCDEFGHIJK to change any one entry."},
};

// Both pages, port 1, the suggested values, speed 2400, a first upload and download
// program, none for the second pair: the run stops at the review.
std::vector<Console> typicalFirstPass() {
  ScriptedTerminal terminal;
  for (const char* key :
       {"\r", "\r", "1",  "\r", "\r", "\r", "2", "\r", "\r", "\r", "\r", "\r", "\r",
        "\r", "\r", "\r", "Y",  "\r", "\r", "y", "\r", "\r", "N",  "\r", "n"})
    terminal.type(key);
  TemporaryDirectory scratch;
  Session session(terminal, scratch.path());
  runProgram(session);
  return terminal.frames;
}

const Console& firstShowing(const std::vector<Console>& frames, const std::string& text) {
  for (const Console& frame : frames)
    if (screenText(frame).find(text) != std::string::npos) return frame;
  throw std::runtime_error("no screen of the run shows \"" + text + "\"");
}

}  // namespace

std::vector<ScreenPicture> readmePictures() {
  const std::vector<Console> frames = typicalFirstPass();
  std::vector<ScreenPicture> pictures;
  for (const PictureSpec& spec : kPictures)
    pictures.push_back({spec.file, firstShowing(frames, spec.shows)});
  return pictures;
}

}  // namespace kv::test
