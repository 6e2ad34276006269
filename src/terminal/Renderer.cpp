#include "terminal/Renderer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "console/Palette.h"

namespace kv {

namespace {

constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kEraseToLineEnd = "\x1b[K";
constexpr std::uint8_t kBlank = ' ';
// Beyond this many cells a relative move is always cheaper than printing them again.
constexpr int kLongestReprint = 8;
// What the move after an erase costs, at most, when the row has more changes.
constexpr int kMoveAfterErase = 4;

std::string controlSequence(int count, char final) {
  std::string sequence = "\x1b[";
  if (count != 1) sequence += std::to_string(count);
  sequence += final;
  return sequence;
}

const std::string& cheaper(const std::string& one, const std::string& other) {
  return other.size() < one.size() ? other : one;
}

// Compared as bytes: the cheap test that lets an unchanged row go without a look.
bool sameCells(const Console::Row& one, const Console::Row& other) {
  static_assert(std::has_unique_object_representations_v<Console::Row>);
  return std::memcmp(one.data(), other.data(), sizeof(Console::Row)) == 0;
}

int digitCount(int number) {
  return number >= 100 ? 3 : number >= 10 ? 2 : 1;
}

}  // namespace

bool Renderer::looksSame(const Shown& shown, const Shown& wanted) {
  if (shown.code != wanted.code || shown.pen.background != wanted.pen.background ||
      shown.pen.reverse != wanted.pen.reverse)
    return false;
  // A blank shows neither its foreground nor bold.
  return shown.code == kBlank || shown.pen == wanted.pen;
}

Renderer::ShownRow Renderer::wantedRow(const Console& screen, int row) const {
  ShownRow wanted;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = screen.cell(row, column);
    wanted[static_cast<std::size_t>(column - 1)] = {cell.code, penFor(cell.colours(), colours_)};
  }
  return wanted;
}

Renderer::Shown& Renderer::front(int row, int column) {
  return front_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string_view Renderer::render(const Console& screen) {
  out_.clear();
  const bool drawnKnown = frontKnown_;
  if (!frontKnown_) clearTerminal();
  // Hidden before drawing and shown after, so the cursor never flickers across the screen.
  if (!screen.cursorVisible()) showCursor(false);
  const int last = rows_.first + rows_.count - 1;
  for (int row = rows_.first; row <= last; ++row) {
    Console::Row& drawn = drawn_[static_cast<std::size_t>(row - 1)];
    if (drawnKnown && sameCells(drawn, screen.row(row))) continue;
    drawRow(wantedRow(screen, row), row);
    drawn = screen.row(row);
  }
  moveTo(std::clamp(screen.visibleRow(), rows_.first, last), screen.visibleColumn());
  if (screen.cursorVisible()) showCursor(true);
  return out_;
}

void Renderer::invalidate() {
  frontKnown_ = false;
  cursorKnown_ = false;
  pen_.reset();
  cursorShown_.reset();
}

void Renderer::showRows(ShownRows rows) {
  if (rows == rows_) return;
  rows_ = rows;
  invalidate();
}

std::string_view Renderer::renderNotice(WindowSize size) {
  out_.clear();
  clearTerminal();
  showCursor(false);
  // A terminal narrower than the line shows its beginning.
  const std::string_view line =
      kTooSmallNotice.substr(0, static_cast<std::size_t>(std::max(size.columns, 0)));
  const int row = (std::max(size.rows, 1) + 1) / 2;
  const int column = (size.columns - static_cast<int>(line.size())) / 2 + 1;
  out_ += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
  out_ += line;
  invalidate();
  return out_;
}

void Renderer::clearTerminal() {
  out_ += kResetAndClear;
  for (ShownRow& row : front_) row.fill(Shown{kBlank, kDefaultPen});
  frontKnown_ = true;
  pen_ = kDefaultPen;
  cursorKnown_ = true;
  row_ = rows_.first;
  column_ = 1;
}

void Renderer::drawRow(const ShownRow& wanted, int row) {
  int column = 1;
  while (column <= kScreenColumns) {
    const Shown& cell = wanted[static_cast<std::size_t>(column - 1)];
    if (looksSame(front(row, column), cell)) {
      ++column;
    } else if (!eraseBlanks(wanted, row, column, column)) {
      drawCell(cell, row, column);
      ++column;
    }
  }
}

// The blanks that look the same from column on, as far as they reach.
Renderer::BlankRun Renderer::blankRun(const ShownRow& wanted, int row, int column) {
  const Pen& pen = wanted[static_cast<std::size_t>(column - 1)].pen;
  BlankRun run{column, 0, false};
  int end = column;
  for (; end <= kScreenColumns; ++end) {
    const Shown& cell = wanted[static_cast<std::size_t>(end - 1)];
    if (cell.code != kBlank || cell.pen.background != pen.background ||
        cell.pen.reverse != pen.reverse)
      break;
    if (!looksSame(front(row, end), cell)) {
      run.lastChanged = end;
      ++run.changed;
    }
  }
  run.reachesLineEnd = end > kScreenColumns;
  return run;
}

// Only blanks on black are erased: an erase in another colour is not drawn alike by
// every terminal. Without back colour erase, black is only the terminal's own.
bool Renderer::isErasable(const Shown& cell) const {
  const bool onDefault = cell.pen.background == kDefaultPen.background;
  const bool onBlack =
      onDefault || (abilities_.backColourErase && cell.pen.background == backgroundSgr(kBlack));
  return cell.code == kBlank && !cell.pen.reverse && onBlack;
}

// The erase that costs fewer bytes than printing the run's changed blanks, if any. The
// line erase stays in the terminal's own background, which is what lies beyond
// column 80, so it serves only a run in that background.
std::optional<Renderer::Erase> Renderer::cheapestErase(const BlankRun& run, int column,
                                                       bool onDefault) const {
  if (abilities_.eraseLine && run.reachesLineEnd && onDefault &&
      run.changed > static_cast<int>(kEraseToLineEnd.size()))
    return Erase{std::string(kEraseToLineEnd), kScreenColumns};
  const int count = run.lastChanged - column + 1;
  if (abilities_.eraseCharacters && run.changed > 3 + digitCount(count) + kMoveAfterErase)
    return Erase{controlSequence(count, 'X'), run.lastChanged};
  return std::nullopt;
}

// Erases a run of changed blanks starting at column when that is cheaper than
// printing them, and sets next to the column after it.
bool Renderer::eraseBlanks(const ShownRow& wanted, int row, int column, int& next) {
  const Shown& first = wanted[static_cast<std::size_t>(column - 1)];
  if (!isErasable(first)) return false;
  const bool onDefault = first.pen.background == kDefaultPen.background;
  const auto erase = cheapestErase(blankRun(wanted, row, column), column, onDefault);
  if (!erase) return false;
  moveTo(row, column);
  usePenForBlank(first.pen);
  out_ += erase->bytes;
  for (int erased = column; erased <= erase->last; ++erased) front(row, erased) = {kBlank, *pen_};
  next = erase->last + 1;
  return true;
}

void Renderer::drawCell(const Shown& cell, int row, int column) {
  moveTo(row, column);
  if (cell.code == kBlank)
    usePenForBlank(cell.pen);
  else
    usePen(cell.pen);
  out_ += glyphFor(cell.code, glyphs_);
  front(row, column) = {cell.code, *pen_};
  // Past column 80 a wider terminal moves on and a narrower one stays: ask again.
  if (column == kScreenColumns)
    cursorKnown_ = false;
  else
    column_ = column + 1;
}

void Renderer::usePen(const Pen& pen) {
  if (pen_ == pen) return;
  std::string sequence = "\x1b[";
  const bool sameAttributes = pen_ && pen_->bold == pen.bold && pen_->reverse == pen.reverse;
  if (pen == kDefaultPen) {
    sequence += '0';
  } else if (sameAttributes && pen_->foreground == pen.foreground) {
    sequence += std::to_string(pen.background);
  } else if (sameAttributes && pen_->background == pen.background) {
    sequence += std::to_string(pen.foreground);
  } else if (sameAttributes) {
    sequence += std::to_string(pen.foreground) + ';' + std::to_string(pen.background);
  } else {
    sequence += fullPen(pen);
  }
  out_ += sequence + 'm';
  pen_ = pen;
}

// The parameters that set pen from any state: a reset first, so nothing else lingers.
std::string Renderer::fullPen(const Pen& pen) {
  std::string parameters = "0";
  if (pen.bold) parameters += ";1";
  if (pen.reverse) parameters += ";7";
  if (pen.foreground != kDefaultPen.foreground) parameters += ';' + std::to_string(pen.foreground);
  if (pen.background != kDefaultPen.background) parameters += ';' + std::to_string(pen.background);
  return parameters;
}

// A blank needs only its background right; the foreground can stay as it is.
void Renderer::usePenForBlank(const Pen& pen) {
  if (!pen_ || pen_->background != pen.background || pen_->reverse != pen.reverse) usePen(pen);
}

void Renderer::showCursor(bool shown) {
  if (cursorShown_ == shown) return;
  out_ += shown ? kShowCursor : kHideCursor;
  cursorShown_ = shown;
}

void Renderer::moveTo(int row, int column) {
  if (cursorKnown_ && row_ == row && column_ == column) return;
  // The terminal counts its rows from the first row shown.
  const int terminalRow = row - rows_.first + 1;
  std::string absolute = "\x1b[";
  if (terminalRow != 1 || column != 1) absolute += std::to_string(terminalRow);
  if (column != 1) absolute += ';' + std::to_string(column);
  absolute += 'H';
  if (cursorKnown_)
    out_ += cheaper(absolute, vertical(row) + horizontal(row, column_, column));
  else
    out_ += absolute;
  cursorKnown_ = true;
  row_ = row;
  column_ = column;
}

// Line feeds go straight down (output processing is off) and never start on row 25,
// so they never scroll.
std::string Renderer::vertical(int toRow) const {
  const int rows = toRow - row_;
  if (rows == 0) return {};
  if (rows < 0) return controlSequence(-rows, 'A');
  return cheaper(std::string(static_cast<std::size_t>(rows), '\n'), controlSequence(rows, 'B'));
}

std::string Renderer::horizontal(int row, int fromColumn, int toColumn) const {
  if (toColumn == fromColumn) return {};
  if (toColumn > fromColumn) {
    const std::string forward = controlSequence(toColumn - fromColumn, 'C');
    const auto again = reprint(row, fromColumn, toColumn);
    return again ? cheaper(forward, *again) : forward;
  }
  std::string fromStart = "\r";
  if (toColumn > 1) fromStart += horizontal(row, 1, toColumn);
  // A backspace byte moves one column left, so a short step back costs one byte a column.
  const std::string backspaces(static_cast<std::size_t>(fromColumn - toColumn), '\b');
  return cheaper(cheaper(controlSequence(fromColumn - toColumn, 'D'), fromStart), backspaces);
}

// The bytes that move right by printing again what the cells already show, when the
// pen in force draws them alike.
std::optional<std::string> Renderer::reprint(int row, int fromColumn, int toColumn) const {
  if (!pen_ || toColumn - fromColumn > kLongestReprint) return std::nullopt;
  std::string bytes;
  for (int column = fromColumn; column < toColumn; ++column) {
    const Shown& shown =
        front_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    if (!looksSame(Shown{shown.code, *pen_}, shown)) return std::nullopt;
    bytes += glyphFor(shown.code, glyphs_);
  }
  return bytes;
}

}  // namespace kv
