#pragma once

#include <chrono>

#include "console/Console.h"
#include "console/Key.h"
#include "console/KeyRequest.h"

namespace kv {

// What the program needs of the device in front of the user: a way to show the
// model screen and a keyboard. The real one drives a POSIX terminal; tests script it.
// When redirected input runs out, the key reads throw ProgramExit (InputExhausted).
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Makes the device show screen; sends only what changed since the last call.
  virtual void present(const Console& screen) = 0;
  // The oldest waiting key, blocking until one arrives. request says what the wait asks
  // for; a terminal that shows the whole screen has no use for it.
  virtual Key waitKey(const KeyRequest& request) = 0;
  // Drops every key typed so far.
  virtual void discardKeys() = 0;
  // Both keyboard and screen are the terminal itself, not a file or pipe.
  virtual bool isInteractive() const = 0;
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

}  // namespace kv
