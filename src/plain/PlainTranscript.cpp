#include "plain/PlainTranscript.h"

#include <algorithm>

#include "console/Banner.h"
#include "console/Text.h"
#include "plain/Paragraphs.h"
#include "plain/ReviewLines.h"

namespace kv {

namespace {

std::string codesOf(const Console& screen, int row) {
  std::string codes;
  codes.reserve(kScreenColumns);
  for (const Cell& cell : screen.row(row)) codes += static_cast<char>(cell.code);
  return codes;
}

std::string_view withoutTrailingBlanks(std::string_view codes) {
  return codes.substr(0, codes.find_last_not_of(' ') + 1);  // npos + 1 is 0
}

// A row as a listener gets it: the bars' rules become blanks, any other character
// outside " " to "~" a question mark, so that no control byte is ever written.
std::string spoken(std::string_view codes) {
  std::string text;
  for (const char c : codes) {
    const auto code = static_cast<unsigned char>(c);
    text += code >= ' ' && code <= '~' ? c : isBarCharacter(code) ? ' ' : '?';
  }
  return text;
}

// Adds what codes say at row, without the blanks at both ends; an empty row says nothing.
void say(std::vector<SaidRow>& rows, int row, std::string_view codes, bool whole) {
  const std::string text = spoken(codes);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return;
  rows.push_back({row, static_cast<int>(first) + 1, trimBlanks(text), whole});
}

// The field's columns as indexes into a row: [first, end).
std::pair<std::size_t, std::size_t> fieldIndexes(int firstColumn, int lastColumn) {
  const int first = std::clamp(firstColumn, 1, kScreenColumns) - 1;
  const int end = std::clamp(lastColumn, first + 1, kScreenColumns);
  return {static_cast<std::size_t>(first), static_cast<std::size_t>(end)};
}

// The prompt row with its field in brackets: "Initialization string: [ATZ]".
std::string withField(std::string_view codes, const KeyRequest& field) {
  const auto [first, end] = fieldIndexes(field.firstColumn, field.lastColumn);
  std::string line(codes.substr(0, first));
  line += '[';
  line += withoutTrailingBlanks(codes.substr(first, end - first));
  line += ']';
  line += codes.substr(end);
  return line;
}

// The prompt ends at the cursor, which waits just after it: the failure report's
// question stands over what is left of the notice bar.
std::size_t promptLength(const Console& screen) {
  return static_cast<std::size_t>(screen.isPending() ? kScreenColumns : screen.visibleColumn() - 1);
}

// Whether a row still shows what was said there: nothing was, or the same is, or, on
// the prompt's row, where a choice is echoed after the prompt, more follows it.
bool keeps(std::string_view before, std::string_view now, bool echoFollows) {
  const std::string_view kept = withoutTrailingBlanks(before);
  return kept.empty() || now == before || (echoFollows && now.starts_with(kept));
}

// What a row shows that was not said: all of it, or after an echo only the echo.
void sayNew(std::vector<SaidRow>& rows, int row, std::string_view before, std::string_view now,
            bool echoFollows) {
  if (now == before) return;
  const std::string_view kept = withoutTrailingBlanks(before);
  if (echoFollows && !kept.empty() && now.starts_with(kept))
    say(rows, row, now.substr(kept.size()), false);
  else
    say(rows, row, now, true);
}

// The keys a choice takes, which the review's rows and its prompt name; none elsewhere.
std::string_view choiceKeys(const KeyRequest& request) {
  return request.kind == KeyRequest::Kind::Choice ? request.accepted : std::string_view();
}

// The review's rows of values said with the names of their settings.
void nameReviewedValues(std::vector<SaidRow>& rows, std::string_view accepted) {
  if (accepted.empty()) return;
  for (SaidRow& row : rows)
    if (const auto line = row.whole ? reviewLine(row.text, accepted) : std::nullopt)
      row.text = *line;
}

bool isInside(int row, TextViewport viewport) {
  return row >= viewport.top && row <= viewport.bottom;
}

}  // namespace

PlainQuestion PlainTranscript::questionAt(const Console& screen, const KeyRequest& request) {
  const int promptRow = screen.visibleRow();
  PlainQuestion question{linesSince(screen, promptRow, choiceKeys(request)), {}};
  const std::string_view row = heard_[static_cast<std::size_t>(promptRow - 1)];
  if (request.kind == KeyRequest::Kind::Field) {
    question.prompt = trimBlanks(spoken(withField(row, request)));
    answeredField_ = FieldPlace{promptRow, request.firstColumn, request.lastColumn};
  } else {
    question.prompt = withLetterRanges(trimBlanks(spoken(row.substr(0, promptLength(screen)))),
                                       choiceKeys(request));
  }
  promptRow_ = promptRow;
  return question;
}

std::vector<std::string> PlainTranscript::linesAtEnd(const Console& screen) {
  std::vector<std::string> lines = linesSince(screen, 0, {});
  promptRow_ = 0;
  return lines;
}

std::vector<std::string> PlainTranscript::linesSince(const Console& screen, int skippedRow,
                                                     std::string_view acceptedKeys) {
  Rows rows;
  for (int row = 1; row <= kScreenRows; ++row)
    rows[static_cast<std::size_t>(row - 1)] = codesOf(screen, row);
  const TextViewport viewport = screen.viewport();
  std::vector<std::string> lines;
  if (!started_) lines = startWith(rows, viewport);
  takeAnsweredField(rows);
  const std::optional<int> shift = scrolledBy(rows, viewport);
  std::vector<SaidRow> said;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == skippedRow) continue;
    const bool echoFollows = shift && row + *shift == promptRow_;
    sayNew(said, row, heardBefore(row, shift, viewport), rows[static_cast<std::size_t>(row - 1)],
           echoFollows);
  }
  heard_ = std::move(rows);
  nameReviewedValues(said, acceptedKeys);
  for (std::string& line : linesOf(said)) lines.push_back(std::move(line));
  return lines;
}

// The title bar above the viewport is said as its title; the notice bar below it,
// which speaks of the keys on the screen, is not. Both count as said from then on.
std::vector<std::string> PlainTranscript::startWith(const Rows& rows, TextViewport viewport) {
  started_ = true;
  std::vector<SaidRow> title;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (isInside(row, viewport)) continue;
    const auto index = static_cast<std::size_t>(row - 1);
    if (row < viewport.top) say(title, row, rows[index], true);
    heard_[index] = rows[index];
  }
  std::vector<std::string> lines;
  for (SaidRow& row : title) lines.push_back(std::move(row.text));
  return lines;
}

void PlainTranscript::takeAnsweredField(const Rows& rows) {
  if (!answeredField_) return;
  const FieldPlace field = *answeredField_;
  answeredField_.reset();
  const auto index = static_cast<std::size_t>(field.row - 1);
  const auto [first, end] = fieldIndexes(field.firstColumn, field.lastColumn);
  heard_[index].replace(first, end - first, rows[index], first, end - first);
}

// How many rows the screen scrolled since it was said: 0 when it only grew, more
// after the failure report scrolled the whole screen; nothing for a new screen.
std::optional<int> PlainTranscript::scrolledBy(const Rows& rows, TextViewport viewport) const {
  for (int shift = 0; shift < kScreenRows; ++shift)
    if (continuesAfter(rows, viewport, shift)) return shift;
  return std::nullopt;
}

// Every row of the viewport keeps what was said shift rows further down. A scroll
// must keep something that was said, or every new screen would pass for one.
bool PlainTranscript::continuesAfter(const Rows& rows, TextViewport viewport, int shift) const {
  bool keptSome = shift == 0;
  for (int row = viewport.top; row <= viewport.bottom; ++row) {
    const std::string_view before = heardAt(row + shift);
    if (!keeps(before, rows[static_cast<std::size_t>(row - 1)], row + shift == promptRow_))
      return false;
    keptSome = keptSome || !withoutTrailingBlanks(before).empty();
  }
  return keptSome;
}

// What was said where row stands now: shift rows further down after a scroll. A new
// screen is said whole, and the bars around it only where they changed.
std::string_view PlainTranscript::heardBefore(int row, std::optional<int> shift,
                                              TextViewport viewport) const {
  if (shift) return heardAt(row + *shift);
  return isInside(row, viewport) ? std::string_view() : heardAt(row);
}

std::string_view PlainTranscript::heardAt(int row) const {
  if (row < 1 || row > kScreenRows) return {};
  return heard_[static_cast<std::size_t>(row - 1)];
}

}  // namespace kv
