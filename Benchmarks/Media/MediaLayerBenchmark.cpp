// Time to the first frame (through a player alone, and through the engines' way in: the asset's
// keys, then an item, then play) and time for an accurate seek through the media layer (player,
// item, player layer), against a bare GStreamer pipeline of the same element (playbin3 for HLS,
// playbin for MP4) with the same sinks, on the same stream from a local HTTP server.
#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/RunLoop.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/Gst/GstRuntime.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerLayer.h"
#include "RatioReporter.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using zuvo::media::Time;

const char* const streams[] = {"hls/v1/index.m3u8", "mp4/short.mp4"};
const char* const elements[] = {"playbin3", "playbin"};
const double seekTargets[] = {23.5, 6.28, 41.04, 2.2, 8.8, 17.36, 5.12, 33.0};

/// The sample media over HTTP on 127.0.0.1, for the whole run.
class LocalServer {
public:
    LocalServer() {
        server_.set_mount_point("/media", ZUVO_SAMPLE_MEDIA_DIR);
        // Released pipelines leave idle keep-alive connections behind; enough workers keep them
        // from holding up the next pipeline's requests.
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LocalServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/media/" + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

LocalServer& server() {
    static LocalServer instance;
    return instance;
}

std::shared_ptr<zuvo::dispatch::RunLoop> mainLoop() {
    static auto loop = [] {
        auto l = std::make_shared<zuvo::dispatch::RunLoop>();
        zuvo::dispatch::MainQueue::install(l);
        return l;
    }();
    return loop;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// Each seek starts from a settled pipeline: GStreamer 1.22's hlsdemux2 can fail an assertion
/// when a flushing seek cancels a fragment download in flight, bare or not.
constexpr double settleSeconds = 0.25;
void letTheDemuxerSettle() { std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds)); }

/// Waits until the pipelines released by the layer have stopped, so iterations do not overlap.
void settle() {
    mainLoop()->runFor(0.01);
    zuvo::media::gst::controlQueue().sync([] {});
}

/// playbin or playbin3 configured as the layer configures it (RGBA appsink, clock-keeping audio
/// sink, decoder thread cap, flags), driven directly from the benchmark's thread.
class BarePipeline {
public:
    BarePipeline(const char* element, const std::string& uri) {
        pipeline_ = gst_element_factory_make(element, nullptr);
        gst_object_ref_sink(pipeline_);
        g_object_set(pipeline_, "uri", uri.c_str(), nullptr);
        GstElement* video = gst_element_factory_make("appsink", nullptr);
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGBA");
        g_object_set(video, "caps", caps, "sync", TRUE, "max-buffers", 1u, "enable-last-sample", FALSE, nullptr);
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


// One measurement of each kind ----------------------------------------------------------------

/// Plays `player` through a layer and waits for its first shown frame; the seconds since
/// `start`, or -1. Releases the player and lets its pipeline stop.
double untilFirstFrame(std::shared_ptr<zuvo::media::Player> player, Clock::time_point start) {
    std::atomic<bool> shown{false};
    Clock::time_point shownAt;
    auto layer = zuvo::media::PlayerLayer::create(player);
    auto observer = layer->observeFrames([&](std::uint64_t) {
        if (!shown.exchange(true)) shownAt = Clock::now();
    });
    player->play();
    bool ok = mainLoop()->runUntil([&] { return shown.load(); }, 10);
    observer.cancel();
    layer.reset();
    player.reset();
    settle();
    return ok ? seconds(shownAt - start) : -1;
}

double firstFrameThroughLayer(const zuvo::Url& url) {
    auto start = Clock::now();
    return untilFirstFrame(zuvo::media::Player::create(url), start);
}

/// The engines' way in: the asset's keys first, then an item of that asset, then play.
double firstFrameThroughAsset(const zuvo::Url& url, zuvo::media::AssetContentType type) {
    using zuvo::media::Asset;
    auto start = Clock::now();
    auto asset = Asset::create(url, type);
    bool loaded = false;
    asset->loadValuesAsynchronously({Asset::keyPlayable, Asset::keyDuration, Asset::keyCommonMetadata, Asset::keyTracks},
                                    [&] { loaded = true; });
    if (!mainLoop()->runUntil([&] { return loaded; }, 10) || !asset->isPlayable()) return -1;
    return untilFirstFrame(zuvo::media::Player::create(zuvo::media::PlayerItem::create(asset)), start);
}

double firstFrameBare(const char* element, const std::string& uri) {
    auto start = Clock::now();
    BarePipeline pipeline(element, uri);
    pipeline.setState(GST_STATE_PLAYING);
    if (!pipeline.waitForFrame(10)) return -1;
    return seconds(pipeline.firstFrameAt() - start);
}

double seekThroughLayer(zuvo::media::Player& player, double target) {
    std::atomic<bool> done{false};
    auto start = Clock::now();
    player.seek(Time::fromSeconds(target), Time::zero(), Time::zero(), [&](bool) { done = true; });
    if (!mainLoop()->runUntil([&] { return done.load(); }, 10)) return -1;
    return seconds(Clock::now() - start);
}

double seekBare(BarePipeline& pipeline, double target) {
    auto start = Clock::now();
    if (!pipeline.seek(target) || !pipeline.waitForAsyncDone()) return -1;
    return seconds(Clock::now() - start);
}

/// Collects the paired measurements and reports their medians and the ratio.
class Pairs {
public:
    void add(double layer, double bare) {
        layer_.push_back(layer);
        bare_.push_back(bare);
    }
    void report(benchmark::State& state) {
        double l = median(layer_), b = median(bare_);
        state.counters["layer_ms"] = l * 1000;
        state.counters["bare_ms"] = b * 1000;
        state.counters["layer/bare"] = b > 0 ? l / b : 0;
    }

private:
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::vector<double> layer_, bare_;
};

// Benchmarks: each iteration measures the layer and the bare pipeline once, in alternating
// order, so that the machine's slow and fast phases fall on both alike. The iteration time is
// the layer's; the counters give both medians and their ratio.

/// Measures `layer` and `bare` once per iteration, in alternating order.
template <typename Layer, typename Bare>
void firstFramePairs(benchmark::State& state, Layer layerRun, Bare bareRun) {
    Pairs pairs;
    bool layerFirst = true;
    for (auto _ : state) {
        double layer, bare;
        if (layerFirst) {
            layer = layerRun();
            bare = bareRun();
        } else {
            bare = bareRun();
            layer = layerRun();
        }
        layerFirst = !layerFirst;
        if (layer < 0 || bare < 0) {
            state.SkipWithError("no frame");
            break;
        }
        pairs.add(layer, bare);
        state.SetIterationTime(layer);
    }
    pairs.report(state);
}

void FirstFrame(benchmark::State& state) {
    auto uri = server().url(streams[state.range(0)]);
    auto url = *zuvo::Url::fromString(uri);
    firstFramePairs(state, [&] { return firstFrameThroughLayer(url); },
                    [&] { return firstFrameBare(elements[state.range(0)], uri); });
}

void FirstFrameThroughAsset(benchmark::State& state) {
    auto uri = server().url(streams[state.range(0)]);
    auto url = *zuvo::Url::fromString(uri);
    auto type = state.range(0) == 0 ? zuvo::media::AssetContentType::hls : zuvo::media::AssetContentType::file;
    firstFramePairs(state, [&] { return firstFrameThroughAsset(url, type); },
                    [&] { return firstFrameBare(elements[state.range(0)], uri); });
}

void AccurateSeek(benchmark::State& state) {
    auto uri = server().url(streams[state.range(0)]);
    auto player = zuvo::media::Player::create(*zuvo::Url::fromString(uri));
    auto layer = zuvo::media::PlayerLayer::create(player);
    BarePipeline bare(elements[state.range(0)], uri);
    bare.setState(GST_STATE_PAUSED);
    bool ready = bare.waitForAsyncDone() &&
                 mainLoop()->runUntil([&] { return player->currentItem()->status().value() != zuvo::media::PlayerItemStatus::unknown; }, 10);
    double duration = std::min(bare.duration(), player->currentItem()->duration().seconds());
    Pairs pairs;
    std::size_t next = 0;
    for (auto _ : state) {
        if (!ready) {
            state.SkipWithError("not ready");
            break;
        }
        double target = std::fmod(seekTargets[next % std::size(seekTargets)], duration - 1);
        double layerTime, bareTime;
        mainLoop()->runFor(settleSeconds);
        if (next % 2 == 0) {
            layerTime = seekThroughLayer(*player, target);
            letTheDemuxerSettle();
            bareTime = seekBare(bare, target);
        } else {
            bareTime = seekBare(bare, target);
            mainLoop()->runFor(settleSeconds);
            layerTime = seekThroughLayer(*player, target);
        }
        ++next;
        if (layerTime < 0 || bareTime < 0) {
            state.SkipWithError("seek did not complete");
            break;
        }
        pairs.add(layerTime, bareTime);
        state.SetIterationTime(layerTime);
    }
    pairs.report(state);
    layer.reset();
    player.reset();
    settle();
}

void streamsArg(benchmark::internal::Benchmark* b) {
    b->ArgName("stream")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(FirstFrame)->Apply(streamsArg)->Iterations(32);
BENCHMARK(FirstFrameThroughAsset)->Apply(streamsArg)->Iterations(32);
BENCHMARK(AccurateSeek)->Apply(streamsArg)->Iterations(32);

}  // namespace

int main(int argc, char** argv) {
    zuvo::media::gst::ensureInitialized();
    mainLoop();
    server();
    // Stream 0: HLS variant through playbin3; stream 1: MP4 through playbin. The ratios are in
    // the "layer/bare" column (medians of paired measurements).
    return zuvo::bench::runWithRatios(argc, argv, {});
}
