#pragma once

#include "DemoOptions.h"

#include <iosfwd>

namespace zuvo::demo {

/// Runs the demo with `options`: the player, its view with the default skin, subtitles and the
/// quality menu, the embedded content service (unless another source is given), and a window
/// or the headless host. Progress lines go to `out`. Returns the process's exit code.
int runDemo(const DemoOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zuvo::demo
