/*
 * Declares the introduction and reference pages, each drawn through a session.
 */
#pragma once

#include "flow/Session.h"

namespace kv {

void showIntroduction(Session& session);
void showReference(Session& session);

}  // namespace kv
