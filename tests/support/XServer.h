#pragma once

#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace omx::test {

inline const std::string kXvfb = "/usr/bin/Xvfb";

// Xvfb on the first free display number from first up to (not including) last, one 1280 x 800
// screen, with its name (":N") in display; none when Xvfb is missing or no number could be
// had. End it with SIGTERM, so that it removes its lock file and socket.
std::unique_ptr<ChildProcess> startXvfb(int first, int last, std::string& display);

}  // namespace omx::test
