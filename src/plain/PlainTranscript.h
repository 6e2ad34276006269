#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/KeyRequest.h"

namespace kv {

// What plain mode says at a wait: the lines before the question, then the question.
struct PlainQuestion {
  std::vector<std::string> lines;
  std::string prompt;
};

// What plain mode says of the screens: at each wait, what the screen shows that was
// not said yet, in reading order, then the prompt (the cursor's row) every time it is
// asked, a field in it as "Label: [value]". A paragraph is one line, a table row one
// line (Paragraphs.h); the review says each value with its setting's name and its
// letters as a range (ReviewLines.h). The title bar is said once at the start without
// its rules; the notice bar not at all. Lines hold only the characters " " to "~",
// without blanks at either end and without line ends.
class PlainTranscript {
 public:
  // What to say before and as the question that waits for an answer to request.
  PlainQuestion questionAt(const Console& screen, const KeyRequest& request);
  // What to say of the screen the run ends on, such as a failure report printed
  // without a wait.
  std::vector<std::string> linesAtEnd(const Console& screen);

 private:
  using Rows = std::array<std::string, kScreenRows>;  // character codes, 80 a row
  struct FieldPlace {
    int row;
    int firstColumn;
    int lastColumn;
  };

  // Everything new on the screen but the row skipped, the review's values named where
  // acceptedKeys takes their letters; remembers the screen as said.
  std::vector<std::string> linesSince(const Console& screen, int skippedRow,
                                      std::string_view acceptedKeys);
  std::vector<std::string> startWith(const Rows& rows, TextViewport viewport);
  void takeAnsweredField(const Rows& rows);
  std::optional<int> scrolledBy(const Rows& rows, TextViewport viewport) const;
  bool continuesAfter(const Rows& rows, TextViewport viewport, int shift) const;
  std::string_view heardBefore(int row, std::optional<int> shift, TextViewport viewport) const;
  std::string_view heardAt(int row) const;

  Rows heard_{};       // the screen as last said; empty rows at the start
  int promptRow_ = 0;  // where the last prompt stood: an echo may extend its row
  bool started_ = false;
  // The field last asked: what the user typed there their terminal has shown them.
  std::optional<FieldPlace> answeredField_;
};

}  // namespace kv
