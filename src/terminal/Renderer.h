#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "terminal/CodePage437.h"
#include "terminal/ScreenPlacement.h"
#include "terminal/TerminalAbilities.h"
#include "terminal/TerminalColours.h"

namespace kv {

// Turns the model screen into terminal output. It keeps what the terminal shows
// (the front) and builds the bytes that change it into the next screen: only the
// cells that look different, the cheapest cursor moves, and colour and cursor
// changes only when they change. The screen sits at the top-left of the terminal.
// It erases only as the terminal's abilities allow. Writes nothing itself; the caller
// sends the bytes.
class Renderer {
 public:
  explicit Renderer(GlyphSet glyphs, ColourMode colours = ColourMode::Colour,
                    TerminalAbilities abilities = {})
      : glyphs_(glyphs), colours_(colours), abilities_(abilities) {}

  // The bytes that make the terminal show screen. The view stays valid until the next call.
  std::string_view render(const Console& screen);
  // Forgets what the terminal shows: the next frame clears it and draws everything.
  void invalidate();
  // Which rows of the screen the next frames show; a change redraws everything.
  void showRows(ShownRows rows);
  // The bytes that show, on a terminal of size, only the line that asks for a
  // larger one, centred. The next frame draws everything.
  std::string_view renderNotice(WindowSize size);

 private:
  // A cell as the terminal draws it.
  struct Shown {
    std::uint8_t code = ' ';
    Pen pen;
  };
  using ShownRow = std::array<Shown, kScreenColumns>;
  struct BlankRun {
    int lastChanged;
    int changed;
    bool reachesLineEnd;
  };
  // How a run of blanks is erased: the bytes, and the last column they blank.
  struct Erase {
    std::string bytes;
    int last;
  };

  static bool looksSame(const Shown& shown, const Shown& wanted);
  ShownRow wantedRow(const Console& screen, int row) const;
  Shown& front(int row, int column);

  void clearTerminal();
  void drawRow(const ShownRow& wanted, int row);
  BlankRun blankRun(const ShownRow& wanted, int row, int column);
  bool isErasable(const Shown& cell) const;
  std::optional<Erase> cheapestErase(const BlankRun& run, int column, bool onDefault) const;
  bool eraseBlanks(const ShownRow& wanted, int row, int column, int& next);
  void drawCell(const Shown& cell, int row, int column);
  void usePen(const Pen& pen);
  static std::string fullPen(const Pen& pen);
  void usePenForBlank(const Pen& pen);
  void showCursor(bool shown);
  void moveTo(int row, int column);

  std::string vertical(int toRow) const;
  std::string horizontal(int row, int fromColumn, int toColumn) const;
  std::optional<std::string> reprint(int row, int fromColumn, int toColumn) const;

  GlyphSet glyphs_;
  ColourMode colours_;
  TerminalAbilities abilities_;
  ShownRows rows_;
  std::string out_;
  std::array<ShownRow, kScreenRows> front_{};
  // The model's rows as last drawn: a row that is still the same needs no look.
  std::array<Console::Row, kScreenRows> drawn_{};
  bool frontKnown_ = false;
  bool cursorKnown_ = false;
  int row_ = 1;
  int column_ = 1;
  std::optional<Pen> pen_;
  std::optional<bool> cursorShown_;
};

}  // namespace kv
