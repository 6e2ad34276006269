// The whole program in-process, fed arbitrary key bytes: it never crashes or hangs,
// the terminal it draws on always shows the model, and every KV.CNF it writes has
// eleven lines of a quoted value of 0 to 40 characters " " to "~" and CR LF.
#include <filesystem>
#include <string>

#include "FuzzRun.h"
#include "console/Terminal.h"
#include "flow/Driver.h"
#include "flow/writer/ConfigFileWriter.h"
#include "support/TemporaryDirectory.h"
#include "support/VtScreen.h"
#include "terminal/KeyDecoder.h"
#include "terminal/Renderer.h"

namespace {

using namespace kv;

using fuzz::require;

// Keys decoded from the input as the real terminal decodes them, and a screen drawn
// by the real renderer into a model terminal.
class FuzzTerminal : public Terminal {
 public:
  FuzzTerminal(std::string_view bytes, bool interactive, test::Drawing drawing)
      : interactive_(interactive), drawing_(drawing), renderer_(drawing.glyphs, drawing.colours) {
    decoder_.feed(bytes, KeyDecoder::TimePoint{});
    decoder_.expire(KeyDecoder::TimePoint{} + std::chrono::hours(1));
    shown_.feed("\x1b[?7l");
  }

  // Every frame is drawn; the whole terminal is compared now and then (a comparison
  // costs far more than a frame) and always at the end.
  void present(const Console& screen) override {
    shown_.feed(renderer_.render(screen));
    if (++frames_ % 32 == 0) requireShows(screen);
  }
  void requireShows(const Console& screen) const {
    require(test::differences(shown_, screen, drawing_).empty());
    require(shown_.cursorRow() == screen.visibleRow());
    require(shown_.cursorColumn() == screen.visibleColumn());
    require(shown_.cursorVisible() == screen.cursorVisible());
    require(shown_.scrolledLines == 0 && shown_.unknownSequences.empty());
  }
  Key waitKey(const KeyRequest&) override {
    if (!decoder_.hasKey()) throw ProgramExit{ExitReason::InputExhausted};
    return decoder_.takeKey();
  }
  void discardKeys() override {}
  bool isInteractive() const override { return interactive_; }
  void pause(std::chrono::milliseconds) override {}

 private:
  bool interactive_;
  test::Drawing drawing_;
  KeyDecoder decoder_;
  Renderer renderer_;
  test::VtScreen shown_;
  int frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the glyphs, the colours and whether the run is interactive.
  const std::uint8_t mode = size > 0 ? data[0] : 0;
  const test::Drawing drawing{mode & 1 ? GlyphSet::Ascii : GlyphSet::Utf8,
                              mode & 2 ? ColourMode::Monochrome : ColourMode::Colour, 1};
  const std::string_view keys(reinterpret_cast<const char*>(data), size);
  FuzzTerminal terminal(keys.substr(size > 0 ? 1 : 0), (mode & 4) != 0, drawing);

  const std::filesystem::path& directory = fuzz::workDirectory();
  const std::filesystem::path file = directory / "kv.cnf";
  std::filesystem::remove(file);
  Session session(terminal, directory);
  const ExitReason reason = runProgram(session);
  terminal.present(session.console);
  terminal.requireShows(session.console);

  require(reason == ExitReason::Restored || reason == ExitReason::InputExhausted);
  int names = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++names;
  if (std::filesystem::exists(file)) {
    require(names == 1 && reason == ExitReason::Restored);
    const std::string contents = test::readFile(file);
    fuzz::requireConfigFile(contents);
    require(contents == formatConfigFile(session.values));
  } else {
    require(names == 0);
  }
  return 0;
}
