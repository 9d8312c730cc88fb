/*
 * Races upstream against a restartable timer on the main queue. Upstream values restart the timer
 * at once and are then queued for delivery on the main queue, as is the completion. The time-out,
 * the completion and the cancel each set `done` under the mutex, and queued work checks it first,
 * so nothing is sent after the stream has ended.
 */
#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/Dispatch/MainQueue.h"

#include <mutex>

namespace zuvo {

/// Ends the stream with `onTimeout()` when `seconds` pass on the main queue's clock without a
/// value (the clock restarts with each value), and cancels upstream. Values and the
/// completion are delivered on the main queue. Publishers of the kit never fail, so the
/// time-out is reported as a value (typically a failed `Result`).
template <class T>
AnyPublisher<T> timeout(const AnyPublisher<T>& upstream, double seconds, std::function<T()> onTimeout) {
    return AnyPublisher<T>([upstream, seconds, onTimeout](Subscriber<T> downstream) {
        struct State {
            std::mutex mutex;
            bool done = false;
            dispatch::WorkItemPtr timer;
            AnyCancellable upstream;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        // Replaces the running timer: with `seconds` = 5, a value arriving at 3 moves the deadline
        // from 5 to 8. The state is captured weakly because it owns the timer, whose closure would
        // otherwise keep it alive.
        auto arm = [weak, seconds, onTimeout, downstream] {
            auto s = weak.lock();
            if (!s) return;
            std::lock_guard lock(s->mutex);
            if (s->timer) s->timer->cancel();
            s->timer = dispatch::mainQueue().asyncAfter(seconds, [weak, onTimeout, downstream] {
                auto s = weak.lock();
                if (!s) return;
                AnyCancellable ending;
                {
                    std::lock_guard lock(s->mutex);
                    // Cancelling a timer may come too late to stop it, so the flag decides whether
                    // the stream has already ended.
                    if (s->done) return;
                    s->done = true;
                    ending = std::move(s->upstream);
                }
                // Upstream is cancelled before the time-out value goes out, and both happen
                // outside the lock because they run foreign code.
                ending.cancel();
                downstream.sendValue(onTimeout());
                downstream.sendFinished();
            });
        };
        // Armed before subscribing, so an upstream that never sends a value still times out.
        arm();
        auto connection = upstream.subscribe(Subscriber<T>{
            [weak, downstream, arm](const T& v) {
                arm();
                dispatch::mainQueue().async([weak, downstream, v] {
                    auto s = weak.lock();
                    if (!s) return;
                    {
                        std::lock_guard lock(s->mutex);
                        if (s->done) return;
                    }
                    downstream.sendValue(v);
                });
            },
            [weak, downstream] {
                dispatch::mainQueue().async([weak, downstream] {
                    auto s = weak.lock();
                    if (!s) return;
                    {
                        std::lock_guard lock(s->mutex);
                        if (s->done) return;
                        s->done = true;
                        if (s->timer) s->timer->cancel();
                    }
                    downstream.sendFinished();
                });
            }});
        {
            std::lock_guard lock(state->mutex);
            // The stream may have ended before `subscribe` returned; an ended state takes no
            // connection.
            if (!state->done) state->upstream = std::move(connection);
        }
        // This closure holds the lasting strong reference to the state; the callbacks hold weak
        // ones and do nothing once it is gone.
        return AnyCancellable([state] {
            AnyCancellable ending;
            {
                std::lock_guard lock(state->mutex);
                state->done = true;
                if (state->timer) state->timer->cancel();
                ending = std::move(state->upstream);
            }
            ending.cancel();
        });
    });
}

}  // namespace zuvo
