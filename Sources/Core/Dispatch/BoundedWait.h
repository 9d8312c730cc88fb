#pragma once

#include <functional>

namespace zuvo::dispatch {

/// Runs `work` on a thread of its own and waits for it for at most `seconds`. True when it
/// finished in time; otherwise the caller goes on and the thread finishes alone, keeping what
/// `work` holds until then. For calls into libraries that can hang where a thread must not
/// (the main thread stopping a media pipeline).
bool runWithin(double seconds, std::function<void()> work);

}  // namespace zuvo::dispatch
