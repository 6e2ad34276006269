/*
 * Runs a kitty terminal on a private Xvfb display so tests can type into it and read what it
 * shows. VirtualDisplay starts Xvfb, which picks a free display and writes its number down a pipe.
 * KittyWindow then starts kitty on that display with a title unique to the process and window. The
 * same title names kitty's remote-control socket and lets xdotool find the window. Keys reach the
 * window through xdotool. The screen is read back through the socket and polled until the wanted
 * text appears.
 */
#include "support/KittyWindow.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "posix/Descriptor.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

extern char** environ;

namespace kv::test {

namespace {

// Shared by waitForText and waitForFileContent as the pause between checks.
constexpr auto kPollInterval = std::chrono::milliseconds(50);

bool installed(const std::string& tool) {
  // `command -v` exits with 0 only when it finds the tool; its output is thrown away.
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string runShell(const std::string& command) {
  // Returns whatever the command printed on standard output, or an empty string when popen fails;
  // the command's exit status is ignored.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  std::array<char, 4096> buffer;
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), count);
  ::pclose(pipe);
  return output;
}

// Starts argv[0] from PATH with environment and file actions; -1 when it cannot.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const posix_spawn_file_actions_t* actions) {
  // The pointers point into the caller's strings, so arguments and environment must outlive the
  // call; posix_spawnp needs the trailing null entries.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp searches PATH for argv[0]; any nonzero result becomes -1, which stop and both
  // constructors read as no process.
  if (::posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// This process's environment with the given variables set anew.
std::vector<std::string> environmentWith(const std::vector<std::string>& variables) {
  std::vector<std::string> environment;
  // An inherited variable is dropped when a wanted one has the same name, e.g. wanted "HOME=/t"
  // drops the inherited HOME=… and appends HOME=/t at the end. An entry without '=' is compared as
  // a whole, since find gives npos.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry(*variable);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& wanted : variables)
      replaced = replaced || wanted.substr(0, wanted.find('=')) == name;
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), variables.begin(), variables.end());
  return environment;
}

void stop(pid_t& process) {
  // A pid of 0 or below is never signalled, because kill with 0 or -1 would reach the whole
  // process group or every process.
  if (process <= 0) return;
  ::kill(process, SIGTERM);
  ::waitpid(process, nullptr, 0);
  // Marks the process gone, so a second stop does nothing.
  process = -1;
}

// The display number Xvfb writes to the descriptor once it is ready.
std::string readDisplayNumber(int descriptor) {
  std::string number;
  pollfd ready{descriptor, POLLIN, 0};
  char byte = 0;
  // Each byte waits up to 10 seconds. Reading stops at the line feed, at end of file, on error or
  // on timeout, so a server that closes the pipe without writing yields an empty number.
  while (::poll(&ready, 1, 10000) > 0 && ::read(descriptor, &byte, 1) == 1 && byte != '\n')
    number += byte;
  return number;
}

// kitty's remote control: one command in its escape-code envelope, and the reply.
std::string remoteControl(const std::string& socketName, const std::string& command) {
  Descriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zero byte left at the start of sun_path by `address{}` makes this an abstract socket name,
  // matching kitty's "unix:@title". The length counts the family field, that byte and the name,
  // with no terminator.
  std::memcpy(address.sun_path + 1, socketName.data(), socketName.size());  // abstract
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());
  if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0)
    return {};
  // Wraps the JSON command in kitty's escape envelope: ESC P @kitty-cmd … ESC backslash.
  const std::string request = "\x1bP@kitty-cmd" + command + "\x1b\\";
  if (::write(connection.get(), request.data(), request.size()) !=
      static_cast<ssize_t>(request.size()))
    return {};
  std::string reply;
  std::array<char, 65536> buffer;
  pollfd ready{connection.get(), POLLIN, 0};
  // Reads until the reply ends with the envelope's closing ESC backslash, or until 5 seconds pass
  // without data, or on end of file or error. A partial reply is returned as it stands.
  while (!reply.ends_with("\x1b\\") && ::poll(&ready, 1, 5000) > 0) {
    const ssize_t count = ::read(connection.get(), buffer.data(), buffer.size());
    if (count <= 0) break;
    reply.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return reply;
}

}  // namespace

bool VirtualDisplay::kittyAvailable() {
  return installed("Xvfb") && installed("kitty") && installed("xdotool");
}

VirtualDisplay::VirtualDisplay() {
  std::array<int, 2> ends{};
  // Both ends are close-on-exec, so the child keeps only the copy duplicated onto descriptor 3,
  // because dup2 clears that flag on the copy.
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const Descriptor reading(ends[0]);
  Descriptor writing(ends[1]);
  // The write end, under a number of its own without close-on-exec, tells the number.
  constexpr int kDisplayFd = 3;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, writing.get(), kDisplayFd);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -displayfd makes Xvfb choose the display and write its number to descriptor 3; its standard
  // output and standard error go to /dev/null.
  server_ = spawn({"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp"},
                  environmentWith({}), &actions);
  ::posix_spawn_file_actions_destroy(&actions);
  // Closing this process's write end lets the read see end of file if Xvfb dies, instead of
  // waiting out the poll timeout.
  writing.reset();
  const std::string number = server_ > 0 ? readDisplayNumber(reading.get()) : "";
  if (number.empty()) {
    stop(server_);
    throw std::runtime_error("Xvfb did not start");
  }
  // For example, "99" read from the pipe becomes ":99".
  name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  stop(server_);
}

KittyWindow::KittyWindow(const VirtualDisplay& display, const std::filesystem::path& directory,
                         const std::string& script)
    : display_(display.name()), home_(directory / "kitty-home") {
  static std::atomic<int> windows{0};
  // The atomic counter keeps titles distinct across threads, e.g. "kv-kitty-4242-1" and then
  // "kv-kitty-4242-2".
  title_ = "kv-kitty-" + std::to_string(::getpid()) + "-" + std::to_string(++windows);
  std::filesystem::create_directories(home_);
  // The script first changes to the quoted directory, then runs the caller's lines.
  std::ofstream(home_ / "script.sh") << "cd " << shellQuote(directory.string()) << '\n' << script;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // kitty's standard output and standard error both go to this log, which the exception quotes if
  // the window never appears.
  const std::string log = (home_ / "kitty.log").string();
  ::posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
  ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The window must hold 80x25 cells: a remembered size would stand in its way.
  kitty_ = spawn(
      {"kitty", "--config", "NONE", "-o", "remember_window_size=no", "-o",
       "initial_window_width=100c", "-o", "initial_window_height=30c", "-o",
       "allow_remote_control=yes", "--listen-on", "unix:@" + title_, "--title", title_, "sh",
       (home_ / "script.sh").string()},
      environmentWith({"DISPLAY=" + display_, "HOME=" + home_.string(), "LIBGL_ALWAYS_SOFTWARE=1"}),
      &actions);
  ::posix_spawn_file_actions_destroy(&actions);
  // --sync waits until the window exists. The anchors make title "…-1" not match "…-12". Only the
  // first window id is kept.
  window_ = xdotool("search --sync --name " + shellQuote("^" + title_ + "$"));
  window_ = window_.substr(0, window_.find('\n'));
  if (kitty_ <= 0 || window_.empty())
    throw std::runtime_error("kitty did not start: " + readFile(log));
}

KittyWindow::~KittyWindow() {
  stop(kitty_);
}

std::string KittyWindow::screenText() const {
  // The reply is returned as received, envelope included; waitForText searches it whole.
  return remoteControl(title_, R"({"cmd": "get-text", "version": [0, 26, 0], "payload": {}})");
}

bool KittyWindow::waitForText(const std::string& text, std::chrono::seconds deadline) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  // The screen is checked before the deadline is, so text already shown gives true even with a
  // zero deadline.
  while (screenText().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

// Keys go through the X server's test extension to the focused window, as typed keys do.
bool KittyWindow::pressKeys(const std::vector<std::string>& keys) const {
  std::string names;
  // Each name is quoted on its own, so a name such as "ctrl+c" stays one argument.
  for (const std::string& key : keys) names += " " + shellQuote(key);
  // `xdotool key` without a window sends to the focused window, so focus comes first; the result
  // of focusing is not checked.
  xdotool("windowfocus --sync " + window_);
  // timeout bounds a hung xdotool; the result is true only when it exits with 0.
  return std::system(("DISPLAY=" + display_ + " timeout 30 xdotool key" + names).c_str()) == 0;
}

std::string KittyWindow::xdotool(const std::string& arguments) const {
  return runShell("DISPLAY=" + display_ + " timeout 30 xdotool " + arguments + " 2>/dev/null");
}

std::string waitForFileContent(const std::filesystem::path& file, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    // Content counts only once it is non-empty, so a file that exists but is not yet written keeps
    // the wait going.
    if (std::string content = readFile(file); !content.empty()) return content;
    if (std::chrono::steady_clock::now() >= end) return {};
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace kv::test
