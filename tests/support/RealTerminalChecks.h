#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "support/TmuxSession.h"
#include "support/VtScreen.h"

namespace kv::test {

// A shell command line for a pane that runs command (the program and its arguments,
// with input, if any, piped in front) and then records what it left: its process id
// in "pid", its standard error in "err", its exit status in "status" and the
// terminal's modes (stty -a) in "stty". The shell survives an interrupt so it can
// record them, and stays so the pane stays.
std::string recordedRun(const std::string& command, const std::string& input = "");

// What recordedRun recorded, once the program has ended.
struct RunRecord {
  std::string status;
  std::string stty;
  std::string err;
};
std::optional<RunRecord> waitForRecord(const TmuxSession& pane);

// The program's process id, once it has started.
std::optional<pid_t> waitForPid(const TmuxSession& pane);

// Whether stty -a lists the mode as set (and not as "-mode").
bool hasMode(const std::string& stty, const std::string& mode);

// The checks after every way out: the terminal in its usual cooked modes with echo,
// the cursor shown, and no KV.CNF written.
void expectTerminalGivenBack(const TmuxSession& pane, const RunRecord& record);

// One row of the pane as UTF-8 text.
std::string shownRow(const VtScreen& screen, int row);
// The title bar is on the pane's top row: the program has drawn its first screen.
bool showsTitle(const VtScreen& screen);
// Every cell blank in the terminal's own background.
bool isEmpty(const VtScreen& screen);

// The model screen at every wait for a key, from the same keys run in-process with
// KV.CNF in directory, and last the screen the run leaves.
std::vector<Console> modelFrames(const std::vector<std::string>& keys,
                                 const std::filesystem::path& directory, bool interactive);
// The model screen at the program's last wait for a key, from the same keys run
// in-process on an interactive terminal.
Console modelAfter(const std::vector<std::string>& keys);
// The pane shows the model, cursor included, drawn as drawing says.
bool showsModel(const VtScreen& shown, const Console& model, const Drawing& drawing = {});

}  // namespace kv::test
