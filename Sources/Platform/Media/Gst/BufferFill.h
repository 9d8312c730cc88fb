#pragma once

#include <cmath>

namespace zuvo::media::gst {

/// Whether a stream whose demuxer is still filling its buffer can play without stalling. The
/// demuxer reports its own buffering until it holds its full target (about three seconds of
/// each track); playback does not need to wait for that when the media comes in faster than it
/// plays. So: at least `minimumAheadSeconds` buffered ahead of the position, and since the fill
/// began, at least as many seconds of media arrived (now buffered, or played meanwhile) as
/// seconds went by, unless it began with that much ahead already. All times in seconds; the clock is the caller's.
class BufferFill {
public:
    static constexpr double minimumAheadSeconds = 1.0;
    /// How far short of the end the buffered level of the last fragments may stay.
    static constexpr double endToleranceSeconds = 0.25;

    /// A fill begins at `now` with `buffered` seconds ahead of `position`: the pipeline was
    /// made, a flushing seek emptied it, or its demuxer started buffering again.
    void begin(double now, double buffered, double position) {
        start_ = now;
        buffered_ = buffered;
        position_ = position;
    }

    /// True when playing from here on is likely to keep up with the arriving media. Within
    /// `remaining` seconds of the end, what is left is all there is to wait for.
    bool keepsUp(double now, double buffered, double position, double remaining = INFINITY) const {
        if (buffered + endToleranceSeconds >= remaining) return true;
        if (!(buffered >= minimumAheadSeconds)) return false;
        // Begun with a second ahead (a demuxer topping up its target, or one that held it at
        // once and reports nothing): while that second holds, nothing has fallen behind.
        if (buffered_ >= minimumAheadSeconds) return true;
        double arrived = (buffered - buffered_) + (position - position_);
        return arrived >= now - start_;
    }

private:
    double start_ = 0;
    double buffered_ = 0;
    double position_ = 0;
};

}  // namespace zuvo::media::gst
