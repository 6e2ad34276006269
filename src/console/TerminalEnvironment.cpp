/*
 * Turns what the environment reports into terminal settings, each falling back to a default when
 * the value is missing or malformed.
 */
#include "console/TerminalEnvironment.h"

#include <charconv>

#include "console/Console.h"
#include "console/KeyDecoder.h"

namespace kv {

namespace {
// Cap on the escape delay read from the environment, so a lone ESC never waits longer than a
// second.
constexpr std::chrono::milliseconds kLongestEscapeDelay{1000};
}  // namespace

std::optional<std::string> terminalProblem(std::optional<WindowSize> size) {
  if (!size) return std::nullopt;  // output to a file or pipe: no terminal to check
  if (!screenFits(size))
    return "kv-setup needs a terminal of at least " + std::to_string(kScreenColumns) +
           " columns and " + std::to_string(kFewestRows) + " rows; this one has " +
           std::to_string(size->columns) + " columns and " + std::to_string(size->rows) + " rows";
  return std::nullopt;
}

bool choosesPlainMode(std::string_view term, bool inputIsTerminal, bool outputIsTerminal) {
  return term == "dumb" && (inputIsTerminal || outputIsTerminal);
}

std::chrono::milliseconds escapeDelayFrom(const char* value) {
  if (value == nullptr) return KeyDecoder::kDefaultEscapeDelay;
  const std::string_view text(value);
  int milliseconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
  // Text that is not wholly a non-negative decimal int falls back to the default: "40" gives 40
  // ms, "40ms" or "-5" give 25 ms, and "5000" is capped at 1000 ms.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || milliseconds < 0)
    return KeyDecoder::kDefaultEscapeDelay;
  return std::min(std::chrono::milliseconds(milliseconds), kLongestEscapeDelay);
}

GlyphSet glyphSetFor(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf8" ? GlyphSet::Utf8 : GlyphSet::Ascii;
}

ColourMode colourModeFrom(const char* noColour) {
  // Any non-empty value, even "0", picks monochrome; unset or empty keeps colour.
  return noColour != nullptr && *noColour != '\0' ? ColourMode::Monochrome : ColourMode::Colour;
}

}  // namespace kv
