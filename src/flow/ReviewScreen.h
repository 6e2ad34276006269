#pragma once

#include "flow/Session.h"

namespace kv {

// Shows the eleven values, lets the user revise any, and ends the run: RETURN writes
// KV.CNF, ESCAPE does not. Never returns.
[[noreturn]] void showReview(Session& session);

}  // namespace kv
