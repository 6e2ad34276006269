/*
 * Gathers one line at a time: take fills the buffer until a line feed completes it, then takes
 * nothing until next resets it, and line reads it meanwhile.
 */
#include "plain/LineSplitter.h"

#include <algorithm>

namespace kv {

std::size_t LineSplitter::take(std::string_view bytes) {
  if (complete_) return 0;
  const std::size_t end = bytes.find('\n');
  const std::string_view part = bytes.substr(0, end);
  // Bytes past the buffer are consumed but dropped, and mark the line cut.
  const std::size_t kept = std::min(part.size(), text_.size() - size_);
  std::copy_n(part.begin(), kept, text_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += kept;
  cut_ = cut_ || kept < part.size();
  if (end == std::string_view::npos) return bytes.size();
  complete_ = true;
  return end + 1;
}

AnswerLine LineSplitter::line() const {
  std::string_view text(text_.data(), size_);
  if (!cut_ && text.ends_with('\r')) text.remove_suffix(1);
  return {text, cut_};
}

void LineSplitter::next() {
  size_ = 0;
  cut_ = false;
  complete_ = false;
}

}  // namespace kv
