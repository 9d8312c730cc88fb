#pragma once

#include <atomic>

namespace zuvo::media::gst {

/// Which of a pipeline's buffering reports change what its player knows. A fill reports every
/// percent on the way, so after the first report only the crossings of 100 % count. The first
/// report after the pipeline was made or flushed always counts, whatever it says: a demuxer that
/// downloads a short stream whole at once reports 100 % a single time and nothing after it, and
/// the player waits for that report. Reports come on streaming threads, flushes on another.
class BufferingReports {
public:
    enum class Change { none, started, finished };

    /// A report of `percent`: `started` when the buffer is now below full and was not (or
    /// nothing was known), `finished` when it is now full and was not (or nothing was known).
    Change report(int percent) {
        State now = percent < 100 ? State::filling : State::full;
        if (state_.exchange(now) == now) return Change::none;
        return now == State::filling ? Change::started : Change::finished;
    }

    /// The pipeline was flushed: its next report counts whatever it says.
    void restart() { state_ = State::unknown; }

private:
    enum class State { unknown, filling, full };
    std::atomic<State> state_{State::unknown};
};

}  // namespace zuvo::media::gst
