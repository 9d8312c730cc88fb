#pragma once

#include "Platform/Net/DataTask.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zuvo::net::test {

/// Records the completions of data tasks, from whatever thread they run on.
class CompletionRecorder {
public:
    struct Call {
        std::optional<std::vector<std::uint8_t>> data;
        std::optional<HttpResponse> response;
        NetErrorPtr error;
        std::thread::id thread;
        bool onExpectedQueue = false;

        std::string body() const { return data ? std::string(data->begin(), data->end()) : ""; }
        std::optional<NetError::Code> errorCode() const {
            return error ? std::optional(error->code()) : std::nullopt;
        }
    };

    /// A completion that records its call; `queue`, when given, is checked to be current.
    /// Calls that arrive after the recorder is gone are dropped.
    DataTask::Completion completion(const dispatch::Queue* queue = nullptr) {
        return [state = state_, queue](auto data, auto response, auto error) {
            std::lock_guard lock(state->mutex);
            state->calls.push_back(Call{std::move(data), std::move(response), std::move(error),
                                        std::this_thread::get_id(), queue && queue->isCurrent()});
            state->changed.notify_all();
        };
    }

    /// Waits on the wall clock until `count` calls arrived; false on time-out.
    bool waitFor(std::size_t count = 1, double seconds = 5) {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                        [&] { return state_->calls.size() >= count; });
    }

    std::vector<Call> calls() {
        std::lock_guard lock(state_->mutex);
        return state_->calls;
    }
    Call first() {
        std::lock_guard lock(state_->mutex);
        return state_->calls.at(0);
    }
    std::size_t count() {
        std::lock_guard lock(state_->mutex);
        return state_->calls.size();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Call> calls;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zuvo::net::test
