#pragma once

// Pieces shared by the benchmarks that measure playback against bare GStreamer pipelines: the
// sample media over local HTTP, the wall-clock main loop, a bare playbin or playbin3 set up as
// the media layer sets its own up, and paired measurements with their medians.
#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/RunLoop.h"
#include "Platform/Media/Gst/GstRuntime.h"
#include "LocalMediaServer.h"

#include <benchmark/benchmark.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zuvo::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// The sample media over HTTP on 127.0.0.1, for the whole run.
class LocalServer : public LocalMediaServer {
public:
    LocalServer() : LocalMediaServer(ZUVO_SAMPLE_MEDIA_DIR) {}
};

inline LocalServer& server() {
    static LocalServer instance;
    return instance;
}

inline std::shared_ptr<zuvo::dispatch::RunLoop> mainLoop() {
    static auto loop = [] {
        auto l = std::make_shared<zuvo::dispatch::RunLoop>();
        zuvo::dispatch::MainQueue::install(l);
        return l;
    }();
    return loop;
}

/// Waits until the pipelines released by the layer have stopped, so iterations do not overlap.
inline void settle() {
    mainLoop()->runFor(0.01);
    zuvo::media::gst::controlQueue().sync([] {});
    zuvo::media::gst::teardownQueue().sync([] {});
}

/// playbin or playbin3 configured as the layer configures it (BGRx appsink with QoS, clock-keeping audio
/// sink, decoder thread cap, flags), driven directly from the benchmark's thread.
class BarePipeline {
public:
    BarePipeline(const char* element, const std::string& uri) {
        pipeline_ = gst_element_factory_make(element, nullptr);
        gst_object_ref_sink(pipeline_);
        g_object_set(pipeline_, "uri", uri.c_str(), nullptr);
        GstElement* video = gst_element_factory_make("appsink", nullptr);
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
        g_object_set(video, "caps", caps, "sync", TRUE, "max-buffers", 1u, "enable-last-sample", FALSE, "qos", TRUE, nullptr);
        gst_caps_unref(caps);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = [](GstAppSink* sink, gpointer self) {
            if (GstSample* s = gst_app_sink_pull_sample(sink)) gst_sample_unref(s);
            static_cast<BarePipeline*>(self)->frame();
            return GST_FLOW_OK;
        };
        callbacks.new_preroll = [](GstAppSink* sink, gpointer self) {
            if (GstSample* s = gst_app_sink_pull_preroll(sink)) gst_sample_unref(s);
            static_cast<BarePipeline*>(self)->frame();
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(video), &callbacks, this, nullptr);
        g_object_set(pipeline_, "video-sink", video, "audio-sink", zuvo::media::gst::makeAudioSink(), nullptr);
        // The layer's flags: no text rendering; progressive download for files over HTTP.
        guint flags = 0;
        g_object_get(pipeline_, "flags", &flags, nullptr);
        flags &= ~(1u << 2);
        if (std::strcmp(element, "playbin") == 0) flags |= 1u << 7;
        g_object_set(pipeline_, "flags", flags, nullptr);
        g_signal_connect(pipeline_, "element-setup", G_CALLBACK(+[](GstElement*, GstElement* e, gpointer) {
                             GstElementFactory* f = gst_element_get_factory(e);
                             if (f && std::strcmp(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(f)), "avdec_h264") == 0)
                                 g_object_set(e, "max-threads", 2, nullptr);
                         }),
                         nullptr);
        bus_ = gst_element_get_bus(pipeline_);
    }
    ~BarePipeline() {
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(bus_);
        gst_object_unref(pipeline_);
    }

    void setState(GstState s) { gst_element_set_state(pipeline_, s); }
    bool waitForFrame(double timeout) {
        std::unique_lock lock(mutex_);
        return shown_.wait_for(lock, std::chrono::duration<double>(timeout), [this] { return frames_ > 0; });
    }
    Clock::time_point firstFrameAt() {
        std::lock_guard lock(mutex_);
        return firstFrame_;
    }
    bool waitForAsyncDone() {
        GstMessage* m = gst_bus_timed_pop_filtered(bus_, 10 * GST_SECOND,
                                                   GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
        bool ok = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_ASYNC_DONE;
        if (m) gst_message_unref(m);
        return ok;
    }
    bool seek(double target) {
        return gst_element_seek(pipeline_, 1.0, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                GST_SEEK_TYPE_SET, gint64(target * GST_SECOND), GST_SEEK_TYPE_NONE, -1);
    }
    /// A seek to the start with `flags` (a looping pipeline's segment seeks).
    bool seekWith(GstSeekFlags flags) {
        return gst_element_seek(pipeline_, 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, 0, GST_SEEK_TYPE_NONE, -1);
    }
    /// True when the end of a segment was posted since the last call; does not wait.
    bool popSegmentDone() {
        GstMessage* m = gst_bus_pop_filtered(bus_, GST_MESSAGE_SEGMENT_DONE);
        if (m) gst_message_unref(m);
        return m != nullptr;
    }
    double duration() {
        gint64 d = 0;
        gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &d);
        return double(d) / GST_SECOND;
    }

private:
    void frame() {
        {
            std::lock_guard lock(mutex_);
            if (frames_++ == 0) firstFrame_ = Clock::now();
        }
        shown_.notify_all();
    }

    GstElement* pipeline_;
    GstBus* bus_;
    std::mutex mutex_;
    std::condition_variable shown_;
    int frames_ = 0;
    Clock::time_point firstFrame_;
};


inline double firstFrameBare(const char* element, const std::string& uri) {
    auto start = Clock::now();
    BarePipeline pipeline(element, uri);
    pipeline.setState(GST_STATE_PLAYING);
    if (!pipeline.waitForFrame(10)) return -1;
    return seconds(pipeline.firstFrameAt() - start);
}

/// Collects the paired measurements and reports their medians and the ratio, as counters
/// "<subject>_ms", "bare_ms" and "<subject>/bare".
class Pairs {
public:
    explicit Pairs(std::string subject = "layer") : subject_(std::move(subject)) {}

    void add(double subject, double bare) {
        subject_times_.push_back(subject);
        bare_.push_back(bare);
    }
    /// Adds one pair and makes the subject's time the iteration's; a negative time (nothing
    /// measured) ends the run with `error` and answers false.
    bool record(benchmark::State& state, double subject, double bare, const char* error) {
        if (subject < 0 || bare < 0) {
            state.SkipWithError(error);
            return false;
        }
        add(subject, bare);
        state.SetIterationTime(subject);
        return true;
    }
    void report(benchmark::State& state) {
        double l = median(subject_times_), b = median(bare_);
        state.counters[subject_ + "_ms"] = l * 1000;
        state.counters["bare_ms"] = b * 1000;
        state.counters[subject_ + "/bare"] = b > 0 ? l / b : 0;
    }

    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

private:
    std::string subject_;
    std::vector<double> subject_times_, bare_;
};

/// Measures `subjectRun` and `bareRun` once per iteration, in alternating order, so that the
/// machine's slow and fast phases fall on both alike; the iteration time is the subject's.
template <typename Subject, typename Bare>
void firstFramePairs(benchmark::State& state, Subject subjectRun, Bare bareRun, std::string subject = "layer") {
    Pairs pairs(std::move(subject));
    bool subjectFirst = true;
    for (auto _ : state) {
        double measured, bare;
        if (subjectFirst) {
            measured = subjectRun();
            bare = bareRun();
        } else {
            bare = bareRun();
            measured = subjectRun();
        }
        subjectFirst = !subjectFirst;
        if (measured < 0 || bare < 0) {
            state.SkipWithError("no frame");
            break;
        }
        pairs.add(measured, bare);
        state.SetIterationTime(measured);
    }
    pairs.report(state);
}

}  // namespace zuvo::bench
