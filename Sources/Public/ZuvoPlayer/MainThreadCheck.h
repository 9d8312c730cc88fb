#pragma once

namespace zuvo {

/// Whether the caller runs on the main queue's thread. When it does not, logs
/// "ZuvoPlayer.thread.wrong" at error level with `call`, so that a host's call from another
/// thread is refused loudly in every build type instead of racing the player's state.
bool isOnMainThread(const char* call);

}  // namespace zuvo
