/*
 * Drives a tmux server of its own through shell commands run with popen, every one naming the
 * session's socket so it reaches only that server. The constructor makes a temporary root holding
 * the pane's working directory and the socket; start launches the detached session, the typing
 * methods send keys, and screen replays a capture of the pane into a VtScreen. The wait methods
 * poll every 50 ms, and the destructor kills the server and removes the root.
 */
#include "support/TmuxSession.h"

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/TemporaryDirectory.h"

namespace kv::test {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

struct CommandResult {
  int status;
  std::string output;
};

CommandResult runShell(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  // A pipe that cannot open reports status -1, which tmux() turns into an exception.
  if (pipe == nullptr) return {-1, {}};
  std::string output;
  std::array<char, 4096> buffer;
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), count);
  // pclose gives the command's wait status, so only a normal exit with 0 reads as success.
  return {::pclose(pipe), output};
}

// How many cells a line of capture-pane -e fills: its characters, not its SGR sequences.
int cellsIn(std::string_view line) {
  int cells = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\x1b') {
      at = line.find('m', at);
      if (at == std::string_view::npos) break;
    } else if ((static_cast<unsigned char>(line[at]) & 0xC0) != 0x80) {
      // Every byte that is not a UTF-8 continuation byte counts, so a three-byte box glyph fills
      // one cell and ESC[31mab fills 2.
      ++cells;
    }
  }
  return cells;
}

}  // namespace

std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  // Each quote ends the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool TmuxSession::available() {
  return runShell("tmux -V >/dev/null 2>&1").status == 0;
}

TmuxSession::TmuxSession(int columns, int rows) : columns_(columns), rows_(rows) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kv-tmux-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  directory_ = root_ / "pane";
  std::filesystem::create_directory(directory_);
  // The server's socket lives in the session's own directory, so it is private to the
  // session and goes when the directory does.
  socket_ = shellQuote((root_ / "socket").string());
}

TmuxSession::~TmuxSession() {
  runShell("tmux -S " + socket_ + " kill-server >/dev/null 2>&1");
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TmuxSession::tmux(const std::string& arguments) const {
  // Standard error is folded in so a failure's message carries tmux's own words.
  const CommandResult result = runShell("tmux -S " + socket_ + " " + arguments + " 2>&1");
  if (result.status != 0) throw std::runtime_error("tmux " + arguments + ": " + result.output);
  return result.output;
}

// -f /dev/null keeps any user configuration out, -d leaves the session detached, and -c starts the
// pane in directory_.
void TmuxSession::start(const std::string& command) {
  // The server's environment becomes the pane's: a UTF-8 locale and a plain shell.
  const CommandResult result =
      runShell("env -u TMUX LANG=C.UTF-8 LC_ALL=C.UTF-8 SHELL=/bin/sh tmux -S " + socket_ +
               " -f /dev/null new-session -d -x " + std::to_string(columns_) + " -y " +
               std::to_string(rows_) + " -c " + shellQuote(directory_.string()) + " " +
               shellQuote(command) + " 2>&1");
  if (result.status != 0) throw std::runtime_error("tmux new-session: " + result.output);
}

void TmuxSession::pressKeys(const std::vector<std::string>& keys) {
  std::string arguments = "send-keys";
  for (const std::string& key : keys) arguments += " " + shellQuote(key);
  tmux(arguments);
}

void TmuxSession::type(const std::string& text) {
  tmux("send-keys -l " + shellQuote(text));
}

void TmuxSession::typeApart(const std::string& bytes, std::chrono::milliseconds gap) {
  // With no gap, one send-keys for all the bytes, as a terminal sends one key press.
  const std::string between =
      gap.count() == 0
          ? " "
          : " \\; run-shell -d " + std::to_string(gap.count() / 1000.0) + " \\; send-keys -H ";
  // With a gap, run-shell -d makes tmux itself wait between bytes; the \; reaches tmux as its
  // command separator, and a gap of 250 ms becomes "0.250000" seconds.
  std::string arguments = "send-keys -H";
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::array<char, 3> hex{};
    // Each byte becomes two lowercase hex digits for -H, so ESC is 1b; the buffer holds both
    // digits and the terminator.
    std::snprintf(hex.data(), hex.size(), "%02x", static_cast<unsigned char>(bytes[at]));
    arguments += (at == 0 ? " " : between) + hex.data();
  }
  tmux(arguments);
}

void TmuxSession::writeToTerminal(const std::string& bytes) {
  // display-message ends its answer with a line feed that is stripped before the path is opened.
  std::string tty = tmux("display-message -p '#{pane_tty}'");
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  std::ofstream terminal(tty, std::ios::binary);
  terminal << bytes;
}

void TmuxSession::resize(int columns, int rows) {
  tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  columns_ = columns;
  rows_ = rows;
}

std::string TmuxSession::capture() const {
  return tmux("capture-pane -p -e -N");
}

VtScreen TmuxSession::screen() const {
  VtScreen screen(columns_, rows_);
  std::istringstream lines(capture());
  std::string line;
  for (int row = 1; row <= rows_; ++row) {
    if (!std::getline(lines, line)) line.clear();
    // Each captured line is placed by its own cursor move, so the capture's line feeds never
    // scroll the emulated screen; a line missing from the capture leaves its row blank.
    screen.feed("\x1b[" + std::to_string(row) + "H" + line);
    // Cells past what the line wrote have unknown backgrounds: with 30 cells written, columns from
    // 31 on are forgotten.
    if (!erasedCellsDefault_) screen.forgetBackgrounds(row, cellsIn(line) + 1);
  }
  std::istringstream cursor(tmux("display-message -p '#{cursor_x} #{cursor_y} #{cursor_flag}'"));
  int column = 0, row = 0, visible = 0;
  cursor >> column >> row >> visible;
  // tmux counts the cursor from 0, the cursor-position sequence from 1.
  screen.feed("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
  screen.feed(visible ? "\x1b[?25h" : "\x1b[?25l");
  return screen;
}

VtScreen TmuxSession::waitForScreen(const std::function<bool(const VtScreen&)>& done,
                                    std::chrono::seconds deadline) const {
  const auto giveUp = std::chrono::steady_clock::now() + deadline;
  VtScreen last = screen();
  // done is tried on the first capture before any sleep; after the deadline the last screen comes
  // back anyway, so the caller must test it again.
  while (!done(last) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(kPollInterval);
    last = screen();
  }
  return last;
}

std::optional<std::string> TmuxSession::waitForFile(const std::string& name,
                                                    std::chrono::seconds deadline) const {
  const auto giveUp = std::chrono::steady_clock::now() + deadline;
  const std::filesystem::path path = directory_ / name;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= giveUp) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
  return readFile(path);
}

}  // namespace kv::test
