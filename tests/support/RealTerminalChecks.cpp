/*
 * Runs the program in a tmux pane and checks what it leaves behind, comparing the pane's screen
 * with screens from the same keys run in-process. recordedRun builds the pane's command line.
 * waitForPid and waitForRecord then read the files that command writes. showsModel compares a
 * pane's VtScreen cell by cell and by cursor with a Console that modelFrames or modelAfter
 * produced.
 */
#include "support/RealTerminalChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "flow/Driver.h"
#include "support/ScriptedTerminal.h"
#include "terminal/CodePage437.h"

namespace kv::test {

// The inner sh writes its own pid, then exec makes that pid the program's. The stty and status
// files are written under .part names and renamed only when complete, stty before status, so
// readers never see them half written.
std::string recordedRun(const std::string& command, const std::string& input) {
  // The shell's own words on a child's death ("Terminated") go to a file of their own.
  return "exec 2>shell-err; trap true INT; " + input +
         "sh -c 'echo $$ >pid; exec \"$@\" 2>err' program " + command +
         "; echo $? >status.part; stty -a >stty.part; mv stty.part stty; "
         "mv status.part status; exec sleep 600";
}

std::optional<RunRecord> waitForRecord(const TmuxSession& pane) {
  const auto stty = pane.waitForFile("stty");
  const auto status = pane.waitForFile("status");
  const auto err = pane.waitForFile("err");
  // A record exists only once all three files do.
  if (!stty || !status || !err) return std::nullopt;
  return RunRecord{*status, *stty, *err};
}

std::optional<pid_t> waitForPid(const TmuxSession& pane) {
  // The file may be there a moment before its line is.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto pid = pane.waitForFile("pid");
    if (!pid) return std::nullopt;
    // Only a line ended by a line feed counts as a complete pid.
    if (!pid->empty() && pid->back() == '\n') return static_cast<pid_t>(std::stol(*pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

bool hasMode(const std::string& stty, const std::string& mode) {
  std::istringstream words(stty);
  std::string word;
  while (words >> word)
    if (word == mode || word == mode + ";") return true;
  return false;
}

void expectTerminalGivenBack(const TmuxSession& pane, const RunRecord& record) {
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
    EXPECT_TRUE(hasMode(record.stty, mode)) << mode << " is off:\n" << record.stty;
  EXPECT_TRUE(pane.screen().cursorVisible()) << "the cursor is hidden";
  EXPECT_FALSE(std::filesystem::exists(pane.directory() / "kv.cnf")) << "KV.CNF was written";
}

std::string shownRow(const VtScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.columns(); ++column)
    text += glyphFor(screen.cell(row, column).code, GlyphSet::Utf8);
  return text;
}

bool showsTitle(const VtScreen& screen) {
  return shownRow(screen, 1).find("Kestrovane Configuration Utility") != std::string::npos;
}

bool isEmpty(const VtScreen& screen) {
  for (int row = 1; row <= screen.rows(); ++row)
    for (int column = 1; column <= screen.columns(); ++column) {
      const Cell cell = paletteCell(screen.cell(row, column));
      if (cell.code != ' ' || cell.background != 0) return false;
    }
  return true;
}

std::vector<Console> modelFrames(const std::vector<std::string>& keys,
                                 const std::filesystem::path& directory, bool interactive) {
  ScriptedTerminal terminal({}, interactive);
  for (const std::string& key : keys) terminal.type(key);
  Session session(terminal, directory);
  runProgram(session);
  // Appended after every wait's frame, so it is always last.
  terminal.frames.push_back(session.console);  // what main shows when the run is over
  return terminal.frames;
}

Console modelAfter(const std::vector<std::string>& keys) {
  const std::vector<Console> frames = modelFrames(keys, testing::TempDir(), true);
  // The second-to-last frame is the program's last wait for a key, since the last frame is the
  // screen left after the run.
  return frames[frames.size() - 2];
}

bool showsModel(const VtScreen& shown, const Console& model, const Drawing& drawing) {
  // Model row r shows on pane row r - firstRow + 1; with firstRow 1 the rows are the same.
  return differences(shown, model, drawing).empty() &&
         shown.cursorRow() == model.visibleRow() - drawing.firstRow + 1 &&
         shown.cursorColumn() == model.visibleColumn() &&
         shown.cursorVisible() == model.cursorVisible();
}

}  // namespace kv::test
