#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/RepeatingTimer.h"

namespace zuvo {

/// A timer publisher on the main queue, connected on subscription (`autoconnect()`): each
/// subscription gets its own timer that publishes the main clock's time every `interval`
/// seconds until cancelled.
inline AnyPublisher<double> timerPublisher(double interval) {
    return AnyPublisher<double>([interval](Subscriber<double> downstream) {
        auto timer = dispatch::RepeatingTimer::schedule(interval, [downstream] {
            downstream.sendValue(dispatch::mainQueue().now());
        });
        return AnyCancellable([timer] { timer->cancel(); });
    });
}

}  // namespace zuvo
