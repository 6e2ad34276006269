#include "terminal/TerminalEnvironment.h"

#include <charconv>

#include "console/Console.h"
#include "terminal/KeyDecoder.h"

namespace kv {

namespace {
constexpr std::chrono::milliseconds kLongestEscapeDelay{1000};
}  // namespace

std::optional<std::string> terminalProblem(std::optional<WindowSize> size,
                                           StandardStreams streams) {
  // The keyboard would go raw with nothing drawn: a run that looks hung.
  if (streams.inputIsTerminal && !streams.outputIsTerminal)
    return "kv-setup needs its screen on the terminal it reads its keys from; standard output "
           "is not a terminal";
  if (!size) return std::nullopt;  // output to a file or pipe: no terminal to check
  if (!screenFits(size))
    return "kv-setup needs a terminal of at least " + std::to_string(kScreenColumns) +
           " columns and " + std::to_string(kFewestRows) + " rows; this one has " +
           std::to_string(size->columns) + " columns and " + std::to_string(size->rows) + " rows";
  return std::nullopt;
}

bool choosesPlainMode(std::string_view term, StandardStreams streams) {
  return term == "dumb" && (streams.inputIsTerminal || streams.outputIsTerminal);
}

std::optional<std::string> sshHint(const char* sshConnection, const char* sshTty,
                                   StandardStreams streams) {
  if (sshConnection == nullptr || sshTty != nullptr) return std::nullopt;
  if (streams.inputIsTerminal || streams.outputIsTerminal) return std::nullopt;
  return "kv-setup: ssh gave it no terminal, so Enter does not reach it as RETURN; use "
         "'ssh -t HOST kv-setup', or 'kv-setup --plain', which reads lines";
}

std::chrono::milliseconds escapeDelayFrom(const char* value) {
  if (value == nullptr) return KeyDecoder::kDefaultEscapeDelay;
  const std::string_view text(value);
  int milliseconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || milliseconds < 0)
    return KeyDecoder::kDefaultEscapeDelay;
  return std::min(std::chrono::milliseconds(milliseconds), kLongestEscapeDelay);
}

GlyphSet glyphSetFor(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf8" ? GlyphSet::Utf8 : GlyphSet::Ascii;
}

ColourMode colourModeFrom(const char* noColour) {
  return noColour != nullptr && *noColour != '\0' ? ColourMode::Monochrome : ColourMode::Colour;
}

bool asksKeyboardProtocol(const char* noQuestion) {
  return noQuestion == nullptr || *noQuestion == '\0';
}

namespace {

// What every terminal that takes ANSI sequences does: an erase to the line's end, in
// its own background. Blanks in a colour are printed.
constexpr TerminalAbilities kUndescribedTerminal{.backColourErase = false,
                                                 .eraseCharacters = false};

bool isSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

// tmux erases in the background in force and has erase-characters, as xterm does,
// but the entries it sets $TERM to (screen, tmux) leave both out because GNU screen
// shares them and has neither. tmux says it is there by $TMUX, and GNU screen by $STY;
// with both set either may be the nearer one, so the entry decides.
TerminalAbilities abilitiesFor(std::optional<TerminalAbilities> described, const char* tmux,
                               const char* screen) {
  if (isSet(tmux) && !isSet(screen)) return TerminalAbilities{};
  return described.value_or(kUndescribedTerminal);
}

}  // namespace kv
