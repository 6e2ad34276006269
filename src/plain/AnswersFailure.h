#pragma once

#include <string>
#include <string_view>

#include "plain/PlainAnswers.h"

namespace kv {

// Why answers read from a file could not write KV.CNF, as plain mode says it on
// standard error: "line N: ...", ending with what was not written.

// Line number could not answer the question prompt, for refusal ("Please answer 1 or 2.").
std::string refusedAt(int number, const AnswerLine& line, std::string_view prompt,
                      std::string_view refusal);

// The input ended where line number would have answered prompt.
std::string endedBefore(int number, std::string_view prompt);

}  // namespace kv
