/*
 * Answers whether a call may touch main-thread state; the logger is built once, on the first
 * refusal.
 */
#include "Public/ZuvoPlayer/MainThreadCheck.h"

#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoLogger/Logger.h"

namespace zuvo {

bool isOnMainThread(const char* call) {
    if (dispatch::isMainThread()) return true;
    static const Logger logger{"ZuvoPlayer"};
    logger.error("ZuvoPlayer.thread.wrong", {call});
    return false;
}

}  // namespace zuvo
