/*
 * Drives one playbin or playbin3 pipeline and turns its bus messages, HTTP reports and decoded
 * frames into events and frames for a receiver. Most of that input arrives on GStreamer's own
 * threads and leaves through `emit` and `deliverFrame`, which hold it back until `attach` has
 * supplied a handler and an output. Play, pause, seek and stop are serialized by `stateMutex_`;
 * what a bus message asks of the pipeline is posted to a queue instead of being done on the
 * posting thread. Once `stopped_` is set it stays set, while the pipeline object itself lives
 * until the destructor.
 */
#include "Platform/Media/Gst/Playbin.h"

#include "Platform/Media/Gst/CustomSchemeSource.h"
#include "Platform/Media/Gst/GstErrorMapping.h"
#include "Platform/Media/Gst/GstRuntime.h"
#include "Platform/Media/Gst/PipelineDescription.h"
#include "Platform/Media/Gst/SoupRequestMonitor.h"
#include "Platform/Media/MediaBackend.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Net/SessionConfiguration.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include "Core/Dispatch/BoundedWait.h"
#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoLogger/Logger.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace zuvo::media::gst {

namespace {

// playbin's GstPlayFlags.
constexpr guint playFlagAudio = 1 << 1;
constexpr guint playFlagText = 1 << 2;
constexpr guint playFlagDownload = 1 << 7;

/// Decoder threads per pipeline: the default of one per core starves the rest of the machine.
constexpr int decoderThreads = 2;

// The text belongs to the factory and must not be freed. An element without a factory gives an
// empty string, so that `onElementSetup` can compare the result without a null check.
const char* factoryName(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
}

}  // namespace

/// The caps of the frames delivered last, and their video info.
struct Playbin::FrameLayout {
    GstCaps* caps = nullptr;
    GstVideoInfo info{};
    ~FrameLayout() {
        if (caps) gst_caps_unref(caps);
    }
};

// Only what resolves to HLS gets playbin3. The choice is kept in `element_` and decides much
// below: the body limit, download buffering, how a loop is made, and whether `selectAudio` can
// work.
Playbin::Element Playbin::elementFor(AssetContentType contentType, const Url& url) {
    return resolvedContentType(contentType, url) == AssetContentType::hls ? Element::playbin3 : Element::playbin;
}

Playbin::Playbin(Element element, std::string uri, std::shared_ptr<ResourceLoader> loader,
                 std::shared_ptr<VideoOutput> output, EventHandler handler)
    : element_(element),
      uri_(std::move(uri)),
      isHttp_(uri_.rfind("http://", 0) == 0 || uri_.rfind("https://", 0) == 0),
      loader_(std::move(loader)),
      output_(std::move(output)),
      handler_(std::move(handler)) {}

std::shared_ptr<Playbin> Playbin::create(const Url& url, AssetContentType contentType,
                                         std::shared_ptr<ResourceLoader> loader, std::shared_ptr<VideoOutput> output,
                                         EventHandler handler) {
    // GStreamer must be initialized before a source is registered or an element is made. The
    // scheme is registered before `loader` is moved away and before the pipeline is given a URI
    // that may use it.
    ensureInitialized();
    if (loader && !loader->scheme().empty()) registerCustomSchemeSource(loader->scheme());
    auto playbin = std::make_shared<Playbin>(elementFor(contentType, url), url.absoluteString(), std::move(loader),
                                             std::move(output), std::move(handler));
    // Not done in the constructor, because `weak_from_this` is empty until `make_shared` has
    // finished, and `build` hands weak references to its callbacks.
    playbin->build();
    return playbin;
}

// Calls `shutdownLocked` directly: `shutdown` may need `shared_from_this`, which no longer works
// here. An element has to be in the NULL state before its last reference goes, so the stop comes
// before the unrefs.
Playbin::~Playbin() {
    {
        std::lock_guard lock(stateMutex_);
        shutdownLocked();
    }
    if (pipeline_) gst_object_unref(pipeline_);
    if (tags_) gst_tag_list_unref(tags_);
    if (streams_) gst_object_unref(streams_);
}

void Playbin::build() {
    std::weak_ptr<Playbin> weak = weak_from_this();
    // An HLS pipeline holds each playlist whole in memory; a file streams through it.
    std::uint64_t bodyLimit = element_ == Element::playbin3 ? net::defaultMaximumBodyBytes : 0;
    // The callbacks hold the Playbin weakly. It owns `http_`, so strong captures would keep the
    // two alive through each other.
    http_ = std::make_shared<HttpActivity>(
        [weak](int status, const std::string& uri) {
            if (auto self = weak.lock()) self->emit(Event::of(Event::Type::error, 0, MediaError::httpStatus(status, uri)));
        },
        bodyLimit);
    http_->onBodyFault([weak](HttpActivity::BodyFault fault, const std::string& uri) {
        if (auto self = weak.lock()) self->failForBody(fault, uri);
    });
    http_->onFailedRequest([weak](int status, const std::string& uri) {
        auto self = weak.lock();
        if (!self) return;
        Event event = Event::of(Event::Type::requestFailed);
        event.uri = uri;
        event.httpStatus = status;
        self->emit(std::move(event));
    });
    // Watching begins before the pipeline exists, so its first request is already covered.
    soup::watch(http_, uri_);
    pipeline_ = gst_element_factory_make(element_ == Element::playbin3 ? "playbin3" : "playbin", nullptr);
    // Without the plugin `pipeline_` stays null. The control methods then return without effect or
    // answer false, and the queries answer with no value.
    if (!pipeline_) return;
    // Turns the new element's floating reference into an owned one, which the destructor gives
    // back.
    gst_object_ref_sink(pipeline_);
    g_object_set(pipeline_, "uri", uri_.c_str(), nullptr);

    GstElement* videoSink = gst_element_factory_make("appsink", "zuvo-video");
    // The view toolkit's own pixel format, so that a frame is shown from the pipeline's buffer.
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    // `sync` hands frames out at their clock time. With one buffer and no dropping, a sink whose
    // frame has not been pulled makes the decoder wait rather than lose frames.
    // `enable-last-sample` is off so that the sink does not keep a decoder buffer to itself, and
    // `qos` lets upstream elements skip work when frames come late.
    g_object_set(videoSink, "caps", caps, "sync", TRUE, "max-buffers", 1u, "drop", FALSE, "enable-last-sample", FALSE,
                 "qos", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
        return static_cast<GstFlowReturn>(onNewSample(GST_ELEMENT(sink), data));
    };
    callbacks.new_preroll = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
        return static_cast<GstFlowReturn>(onNewPreroll(GST_ELEMENT(sink), data));
    };
    // The callbacks carry a bare `this`. `shutdownLocked` takes the pipeline to NULL, which ends
    // the streaming threads, before the destructor frees anything they use.
    gst_app_sink_set_callbacks(GST_APP_SINK(videoSink), &callbacks, this, nullptr);
    g_object_set(pipeline_, "video-sink", videoSink, "audio-sink", makeAudioSink(), nullptr);

    guint flags = 0;
    // Read, changed and written back, so that the flags not named here keep playbin's defaults.
    g_object_get(pipeline_, "flags", &flags, nullptr);
    flags &= ~playFlagText;  // subtitles are drawn by the kit
    if (!MediaBackend::playsAudio()) flags &= ~playFlagAudio;
    // Download buffering is what gives `downloadedRanges` something to report for a plain file
    // over HTTP.
    if (element_ == Element::playbin && isHttp_) flags |= playFlagDownload;
    g_object_set(pipeline_, "flags", flags, nullptr);

    // Connected before any state change, since the source and the other elements are made while
    // the pipeline starts. `this` as the data is also the key by which `shutdownLocked`
    // disconnects all three.
    g_signal_connect(pipeline_, "source-setup", G_CALLBACK(onSourceSetup), this);
    g_signal_connect(pipeline_, "element-setup", G_CALLBACK(onElementSetup), this);
    g_signal_connect(pipeline_, "about-to-finish", G_CALLBACK(onAboutToFinish), this);

    GstBus* bus = gst_element_get_bus(pipeline_);
    // A sync handler runs on the thread that posts the message, so no main loop has to watch the
    // bus. It also means that `handle` must not block or stop the pipeline there.
    gst_bus_set_sync_handler(
        bus, [](GstBus* b, GstMessage* m, gpointer d) { return static_cast<GstBusSyncReply>(onBusMessage(b, m, d)); },
        this, nullptr);
    gst_object_unref(bus);
}

void Playbin::runOnControlQueue(std::function<void(Playbin&)> work) {
    // Bus messages may still arrive while the last owner lets the pipeline go.
    auto self = weak_from_this().lock();
    if (!self) return;
    // The strong reference keeps the Playbin alive until the work has run. A shutdown may come in
    // between, so the work must cope with a stopped pipeline, as `seek` does by testing
    // `stopped_`.
    controlQueue().async([self = std::move(self), work = std::move(work)] { work(*self); });
}

// For callers on a GStreamer thread: setting the pipeline to NULL there would make that thread
// wait for its own end.
void Playbin::stopOnTeardownQueue() {
    auto self = weak_from_this().lock();
    if (!self) return;
    teardownQueue().async([self = std::move(self)] { self->shutdown(); });
}

// Receivers -----------------------------------------------------------------------------------

void Playbin::attach(std::shared_ptr<VideoOutput> output, EventHandler handler) {
    // `emit` and `deliverFrame` take the same lock, so nothing new overtakes what was held. The
    // held frame goes out first, then the events in the order they came. Both stores are emptied
    // even when the output or handler given is null.
    std::lock_guard lock(receiversMutex_);
    output_ = std::move(output);
    handler_ = std::move(handler);
    if (output_ && heldFrame_) output_->deliver(*heldFrame_);
    heldFrame_.reset();
    if (handler_) {
        for (const auto& event : heldEvents_) handler_(event);
    }
    heldEvents_.clear();
}

// The outcome is the first `asyncDone` or `error`. If it is already known, the observer runs at
// once on the caller's thread, otherwise later on the thread that emits it. A waiting observer is
// not called once the Playbin is retired or stopped, because `emit` returns early then.
void Playbin::whenPrerolled(std::function<void(const Event&)> observer) {
    std::unique_lock lock(receiversMutex_);
    if (!prerollOutcome_) {
        prerollObservers_.push_back(std::move(observer));
        return;
    }
    auto outcome = *prerollOutcome_;
    // Released first, so that the observer may call methods that take this lock, such as
    // `hasPrerolled`.
    lock.unlock();
    observer(outcome);
}

bool Playbin::hasPrerolled() const {
    std::lock_guard lock(receiversMutex_);
    // Also true when the outcome was an error: it says that the start is decided, not that it went
    // well.
    return prerollOutcome_.has_value();
}

AssetDescription Playbin::describe() const {
    // Held through the whole description, because `addTags` may replace the list on another
    // thread.
    std::lock_guard lock(tagsMutex_);
    return describePrerolledPipeline(pipeline_, tags_, duration());
}

// Control -------------------------------------------------------------------------------------

void Playbin::setPlaying(bool playing) {
    // Shutdown holds the same lock, so a late play request cannot start a pipeline that has
    // already been set to NULL.
    std::lock_guard lock(stateMutex_);
    if (!pipeline_ || stopped_) return;
    gst_element_set_state(pipeline_, playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void Playbin::setPaused() { setPlaying(false); }

// Returns whether the pipeline took the seek, not whether it has finished. The end of a flushing
// seek comes as an `asyncDone` event with the same `generation`; a seek without the flush flag
// leaves the generation alone.
bool Playbin::seek(std::uint64_t generation, double rate, double positionSeconds, int gstSeekFlags) {
    std::lock_guard lock(stateMutex_);
    if (!pipeline_ || stopped_) return false;
    auto flags = static_cast<GstSeekFlags>(gstSeekFlags);
    if (flags & GST_SEEK_FLAG_FLUSH) {
        // All set before the event goes out, since ASYNC_DONE can arrive on another thread before
        // the send returns. Clearing `lastFramePts_` keeps a seek from looking like a loop: going
        // from 50 s to 10 s while looping would otherwise pass the test in `deliverFrame`.
        bufferingReports_.restart();
        activeGeneration_ = generation;
        lastFramePts_ = -1;
        http_->forgetCutBodies();
    }
    // A request hlsdemux2 begins as the seek reaches it escapes the seek's cancellation (see
    // `HttpActivity::requestMade`): the seek goes out at a moment when none can be begun.
    if ((flags & GST_SEEK_FLAG_FLUSH) && element_ == Element::playbin3) {
        http_->waitForAMomentToCancel(requestStartWaitSeconds);
    }
    // Seconds become nanoseconds, and a negative position becomes the start: 12.5 gives
    // 12500000000, -3 gives 0.
    auto position = static_cast<gint64>(std::max(positionSeconds, 0.0) * GST_SECOND);
    GstEvent* event = gst_event_new_seek(rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, position, GST_SEEK_TYPE_NONE,
                                         GST_CLOCK_TIME_NONE);
    // Sending consumes the event whether or not it is accepted, so it is not unreferenced here.
    if (gst_element_send_event(pipeline_, event)) return true;
    // Refused: no ASYNC_DONE will follow, so nothing is in flight.
    if (flags & GST_SEEK_FLAG_FLUSH) settledGeneration_ = generation;
    return false;
}

// An instant rate change requires both position types to be NONE and no flush. Frames already
// queued stay, and neither the generation nor `lastFramePts_` is touched.
bool Playbin::changeRateInstantly(double rate) {
    std::lock_guard lock(stateMutex_);
    if (!pipeline_ || stopped_) return false;
    GstEvent* event = gst_event_new_seek(rate, GST_FORMAT_TIME, GST_SEEK_FLAG_INSTANT_RATE_CHANGE, GST_SEEK_TYPE_NONE, 0,
                                         GST_SEEK_TYPE_NONE, 0);
    return gst_element_send_event(pipeline_, event);
}

void Playbin::shutdown() {
    if (dispatch::isMainThread() && !stopped_) {
        // The stop can block on the streaming threads, so the main thread hands it over and waits
        // at most `stopWaitSeconds`. The captured reference keeps the Playbin alive if the stop
        // takes longer than that.
        bool done = dispatch::runWithin(stopWaitSeconds, [self = shared_from_this()] { self->shutdown(); });
        if (!done) Logger("ZuvoMedia").error("ZuvoMedia.gstreamer.stopHangs", {uri_});
        return;
    }
    std::lock_guard lock(stateMutex_);
    shutdownLocked();
}

// Answers false, having done nothing, when another thread holds `stateMutex_`. On the main thread
// the lock is only a probe and is released at the end of the block: `shutdown` does the work on
// another thread, which needs that lock itself.
bool Playbin::tryShutdown() {
    {
        std::unique_lock lock(stateMutex_, std::try_to_lock);
        if (!lock) return false;
        if (!dispatch::isMainThread()) {
            shutdownLocked();
            return true;
        }
    }
    shutdown();
    return true;
}

// The caller holds `stateMutex_`. `exchange` lets only the first call through, and sets `stopped_`
// before the state change, so that messages posted while the pipeline winds down are ignored by
// `handle`. Handlers are removed after NULL, when no streaming thread is left to run them.
void Playbin::shutdownLocked() {
    if (!pipeline_ || stopped_.exchange(true)) return;
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    g_signal_handlers_disconnect_by_data(pipeline_, this);
    soup::forget(http_);
    std::lock_guard elementsLock(elementsMutex_);
    if (hlsDemux_) gst_object_unref(hlsDemux_);
    hlsDemux_ = nullptr;
}

// Mutes the pipeline, then picks the moment to stop it. Prerolled with no seek in flight, it stops
// now, or after the rest of the HLS settling time. Otherwise `handle` stops it at the next
// ASYNC_DONE or error, and if neither comes within `graceSeconds`, `abandon` does.
void Playbin::retire(double graceSeconds) {
    // Set before the checks below, so that an ASYNC_DONE arriving while they run already sees it
    // and arranges the stop itself.
    retired_ = true;
    soup::forget(http_);
    setVolume(0);
    if (!hasFlushingSeekInFlight() && hasPrerolled()) {
        if (secondsUntilSettled() > 0) return shutdownWhenSettled();
        // Stopped here and now, unless the control queue is changing this pipeline's state at
        // this moment: then right after that.
        if (!tryShutdown()) runOnControlQueue([](Playbin& p) { p.shutdown(); });
        return;
    }
    dispatch::mainQueue().asyncAfter(graceSeconds, [self = shared_from_this()] {
        if (!self->stopped_) self->abandon();
    });
}

// Zero for playbin and before the first ASYNC_DONE. Otherwise what is left of `hlsSettleSeconds`:
// an ASYNC_DONE 0.5 s ago leaves that value less 0.5, and never below zero.
double Playbin::secondsUntilSettled() const {
    auto at = settledAt_.load();
    if (element_ != Element::playbin3 || at == 0) return 0;
    auto settled = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(at));
    double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - settled).count();
    return std::max(0.0, hlsSettleSeconds - since);
}

// Also called from `handle` on a GStreamer thread, hence the teardown queue even when there is
// nothing to wait for.
void Playbin::shutdownWhenSettled() {
    double wait = secondsUntilSettled();
    if (wait <= 0) return stopOnTeardownQueue();
    dispatch::mainQueue().asyncAfter(wait, [self = shared_from_this()] { self->stopOnTeardownQueue(); });
}

void Playbin::abandon() {
    retired_ = true;
    runOnControlQueue([](Playbin& p) {
        // The stop of an abandoned pipeline may hang, so it gets a thread of its own and holds up
        // neither queue.
        std::thread([self = p.shared_from_this()] { self->shutdown(); }).detach();
    });
}

// Queries -------------------------------------------------------------------------------------

void Playbin::setVolume(double volume) {
    // playbin itself accepts volumes above 1 and amplifies; the clamp turns 1.3 into 1.0.
    if (pipeline_) g_object_set(pipeline_, "volume", std::clamp(volume, 0.0, 1.0), nullptr);
}

std::optional<double> Playbin::positionSeconds() const {
    gint64 position = 0;
    if (!pipeline_ || stopped_ || !gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position) || position < 0) {
        return std::nullopt;
    }
    return static_cast<double>(position) / GST_SECOND;
}

std::optional<double> Playbin::lastFrameSeconds() const {
    auto pts = lastFramePts_.load();
    // Negative means no timed frame since the last flushing seek. Zero is a real time, that of a
    // first frame.
    if (pts < 0) return std::nullopt;
    return static_cast<double>(pts) / GST_SECOND;
}

Time Playbin::duration() const {
    gint64 duration = -1;
    if (!pipeline_ || !gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &duration) || duration < 0) {
        return Time::indefinite();
    }
    // Nanoseconds to microseconds: 90500000000 becomes 90500000 over 1000000, which is 90.5 s.
    return Time(duration / GST_USECOND, 1000000);
}

// The end of the range the pipeline offers for seeks. Any seekable pipeline answers, live or not,
// so the caller must know that the stream is live.
std::optional<double> Playbin::liveWindowEndSeconds() const {
    if (!pipeline_ || stopped_) return std::nullopt;
    GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
    gboolean seekable = FALSE;
    gint64 stop = -1;
    bool answered = gst_element_query(pipeline_, query);
    if (answered) gst_query_parse_seeking(query, nullptr, &seekable, nullptr, &stop);
    gst_query_unref(query);
    if (!answered || !seekable || stop < 0) return std::nullopt;
    return static_cast<double>(stop) / GST_SECOND;
}

std::optional<double> Playbin::hlsBufferedSeconds() const {
    GstElement* demux = nullptr;
    {
        // The lock covers only taking a reference. The properties are read after it is released,
        // so a slow demuxer does not hold up `onElementSetup` or `handle`, and the reference keeps
        // the demuxer alive if a shutdown drops it meanwhile.
        std::lock_guard lock(elementsMutex_);
        if (hlsDemux_) demux = GST_ELEMENT(gst_object_ref(hlsDemux_));
    }
    if (!demux) return std::nullopt;
    guint64 video = 0, audio = 0;
    g_object_get(demux, "current-level-time-video", &video, "current-level-time-audio", &audio, nullptr);
    gst_object_unref(demux);
    // A track that has ended or never started reports no level (GST_CLOCK_TIME_NONE).
    if (!GST_CLOCK_TIME_IS_VALID(video)) video = 0;
    if (!GST_CLOCK_TIME_IS_VALID(audio)) audio = 0;
    // With both tracks playback lasts as long as the shorter: 8 s of video and 5 s of audio give 5
    // s. With one track at zero the other counts alone, so an audio-only stream with 5 s gives 5
    // s.
    guint64 level = (video && audio) ? std::min(video, audio) : std::max(video, audio);
    return static_cast<double>(level) / GST_SECOND;
}

namespace {

std::string languageOf(GstStream* stream) {
    GstTagList* tags = gst_stream_get_tags(stream);
    gchar* code = nullptr;
    if (tags) gst_tag_list_get_string(tags, GST_TAG_LANGUAGE_CODE, &code);
    std::string language = code ? code : "";
    g_free(code);
    if (tags) gst_tag_list_unref(tags);
    return language;
}

}  // namespace

// Takes the first audio stream in `language`, unless one has the id "audio-" plus `name`: with
// "audio-Main" and "audio-Commentary" in the same language, the name "Commentary" replaces the
// first match by the second. True means that the request was posted, not that the switch has
// happened.
bool Playbin::selectAudio(const std::string& language, const std::string& name) {
    std::vector<std::string> ids;
    std::optional<std::string> audio;
    {
        std::lock_guard lock(elementsMutex_);
        if (!streams_ || element_ != Element::playbin3) return false;
        for (guint i = 0; i < gst_stream_collection_get_size(streams_); ++i) {
            GstStream* stream = gst_stream_collection_get_stream(streams_, i);
            const std::string id = gst_stream_get_stream_id(stream) ? gst_stream_get_stream_id(stream) : "";
            const GstStreamType type = gst_stream_get_stream_type(stream);
            // The selection event names the full set of streams to play, so video has to be listed
            // again or it would be switched off.
            if (type & GST_STREAM_TYPE_VIDEO) ids.push_back(id);
            if (!(type & GST_STREAM_TYPE_AUDIO) || languageOf(stream) != language) continue;
            if (!audio || id == "audio-" + name) audio = id;
        }
    }
    if (!audio) return false;
    ids.push_back(*audio);
    runOnControlQueue([ids](Playbin& self) {
        GList* list = nullptr;
        // The list borrows its strings from `ids`, which the closure owns. The event copies them,
        // so only the list nodes are freed afterwards.
        for (const auto& id : ids) list = g_list_append(list, const_cast<char*>(id.c_str()));
        if (self.pipeline_) gst_element_send_event(self.pipeline_, gst_event_new_select_streams(list));
        g_list_free(list);
    });
    return true;
}

std::vector<std::pair<std::int64_t, std::int64_t>> Playbin::downloadedRanges() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    if (!pipeline_ || stopped_) return ranges;
    // Ranges come in parts of GST_FORMAT_PERCENT_MAX, which is 1000000: a stop of 250000 is a
    // quarter of the file.
    GstQuery* query = gst_query_new_buffering(GST_FORMAT_PERCENT);
    if (gst_element_query(pipeline_, query)) {
        for (guint i = 0; i < gst_query_get_n_buffering_ranges(query); ++i) {
            gint64 start = 0, stop = 0;
            if (gst_query_parse_nth_buffering_range(query, i, &start, &stop)) ranges.emplace_back(start, stop);
        }
    }
    gst_query_unref(query);
    return ranges;
}

std::optional<double> Playbin::downloadedFraction() const {
    if (downloadedWhole_) return 1.0;
    auto ranges = downloadedRanges();
    if (noteDownloadedWhole(ranges)) return 1.0;
    if (ranges.empty()) return std::nullopt;
    std::int64_t end = -1;
    // Counts how far the furthest range reaches, gaps included: 0 to 200000 and 500000 to 700000
    // give 0.7.
    for (const auto& range : ranges) end = std::max(end, range.second);
    if (end < 0) return std::nullopt;
    return std::min(1.0, static_cast<double>(end) / GST_FORMAT_PERCENT_MAX);
}

bool Playbin::isDownloadedWhole() const { return downloadedWhole_ || noteDownloadedWhole(downloadedRanges()); }

// Whole means one range from start to end; two ranges that only meet in the middle do not count.
// The result is remembered, so it still holds after a shutdown, when `downloadedRanges` returns
// nothing.
bool Playbin::noteDownloadedWhole(const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges) const {
    bool whole = std::any_of(ranges.begin(), ranges.end(), [](const auto& range) {
        return range.first <= 0 && range.second >= GST_FORMAT_PERCENT_MAX;
    });
    if (whole) downloadedWhole_ = true;
    return whole;
}

// GStreamer threads ---------------------------------------------------------------------------

void Playbin::emit(Event event) {
    if (stopped_ || retired_) return;
    std::vector<std::function<void(const Event&)>> observers;
    {
        // Handled under the lock, so that `attach` replays held events before newer ones; a
        // handler only posts to the main queue.
        std::lock_guard lock(receiversMutex_);
        bool outcome = event.type == Event::Type::asyncDone || event.type == Event::Type::error;
        // Only the first outcome is kept. The waiting observers are swapped out under the lock, so
        // each is called once even if another outcome is emitted at the same time.
        if (outcome && !prerollOutcome_) {
            prerollOutcome_ = event;
            observers.swap(prerollObservers_);
        }
        if (handler_) {
            handler_(event);
        } else {
            heldEvents_.push_back(event);
        }
    }
    // Called after the lock is released, so that an observer may call `attach` or `hasPrerolled`.
    for (auto& observer : observers) observer(event);
}

void Playbin::addTags(GstMessage* message) {
    GstTagList* tags = nullptr;
    gst_message_parse_tag(message, &tags);
    if (!tags) return;
    std::lock_guard lock(tagsMutex_);
    if (!tags_) {
        // Parsing gave this list to us, so the first one is kept as it is, without a copy.
        tags_ = tags;
        return;
    }
    // May return a different list when the old one is shared, hence the assignment. KEEP lets the
    // first value of a tag win: a title "A" stays when a later message says "B".
    tags_ = gst_tag_list_make_writable(tags_);
    gst_tag_list_insert(tags_, tags, GST_TAG_MERGE_KEEP);
    gst_tag_list_unref(tags);
}

int Playbin::onBusMessage(GstBus*, GstMessage* message, void* data) {
    static_cast<Playbin*>(data)->handle(message);
    // A handler that answers DROP owns the message and must release it. Nothing collects on the
    // bus, which no one reads.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// A body past the limit fails any pipeline, a body cut short again only an HLS one. Before preroll
// the error also becomes the outcome that `whenPrerolled` reports.
void Playbin::failForBody(HttpActivity::BodyFault fault, const std::string& uri) {
    // souphttpsrc goes on from where a cut file stopped; its end is judged by the played length.
    if (fault == HttpActivity::BodyFault::cutShortAgain && element_ != Element::playbin3) return;
    std::string text = fault == HttpActivity::BodyFault::pastLimit
                           ? "The answer's body is longer than " + std::to_string(http_->maximumBodyBytes()) + " bytes ("
                           : "The answer's body was cut short again when retried (";
    emit(Event::of(Event::Type::error, 0, MediaError::make(MediaError::Code::network, text + uri + ")")));
}

void Playbin::endOfStream() {
    // hlsdemux2 takes a failed last fragment for the end of the stream.
    auto lost = element_ == Element::playbin3 ? http_->uriWithLostBody() : std::nullopt;
    if (!lost) {
        emit(Event::of(Event::Type::endOfStream));
        return;
    }
    std::string text = "The stream ended over a fragment whose answer was cut short (" + *lost + ")";
    emit(Event::of(Event::Type::error, 0, MediaError::make(MediaError::Code::network, text)));
}

void Playbin::handle(GstMessage* message) {
    if (stopped_) return;
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE: {
            std::uint64_t generation = activeGeneration_.load();
            settledGeneration_ = generation;
            // Noted before the test of `retired_`, because `shutdownWhenSettled` measures the
            // settling time from it.
            settledAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
            if (retired_) shutdownWhenSettled();
            emit(Event::of(Event::Type::asyncDone, generation));
            break;
        }
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gchar* debug = nullptr;
            gst_message_parse_error(message, &error, &debug);
            auto event = Event::of(Event::Type::error, 0, mediaErrorFrom(error, debug, uri_, httpStatusDetail(message)));
            event.missingDecoder = error && (g_error_matches(error, GST_CORE_ERROR, GST_CORE_ERROR_MISSING_PLUGIN) ||
                                             g_error_matches(error, GST_STREAM_ERROR, GST_STREAM_ERROR_CODEC_NOT_FOUND));
            // After an error a retired pipeline has no ASYNC_DONE to wait for, so it need not sit
            // out the grace period.
            if (retired_) stopOnTeardownQueue();
            emit(event);
            g_clear_error(&error);
            g_free(debug);
            break;
        }
        case GST_MESSAGE_EOS:
            endOfStream();
            break;
        case GST_MESSAGE_TAG:
            addTags(message);
            break;
        case GST_MESSAGE_STREAM_COLLECTION: {
            GstStreamCollection* streams = nullptr;
            gst_message_parse_stream_collection(message, &streams);
            std::lock_guard lock(elementsMutex_);
            if (streams_) gst_object_unref(streams_);
            // Parsing returned a reference of our own, so it is stored without another one, after
            // the earlier collection is released.
            streams_ = streams;
            break;
        }
        case GST_MESSAGE_REQUEST_STATE: {
            // A sound-server sink asks to be paused when its stream is corked, played when uncorked.
            GstState wanted = GST_STATE_VOID_PENDING;
            gst_message_parse_request_state(message, &wanted);
            // Only reported: the pipeline's state is left to whoever receives the event.
            if (wanted == GST_STATE_PAUSED) emit(Event::of(Event::Type::audioInterrupted));
            if (wanted == GST_STATE_PLAYING) emit(Event::of(Event::Type::audioResumed));
            break;
        }
        case GST_MESSAGE_BUFFERING: {
            gint percent = 100;
            gst_message_parse_buffering(message, &percent);
            // The percentage itself is not passed on; only the start and the end of buffering
            // become events.
            auto change = bufferingReports_.report(percent);
            if (change != BufferingReports::Change::none) {
                bool started = change == BufferingReports::Change::started;
                emit(Event::of(started ? Event::Type::bufferingStarted : Event::Type::bufferingFinished));
            }
            break;
        }
        case GST_MESSAGE_STATE_CHANGED: {
            // Every element in the pipeline posts its own state changes; only those of the
            // pipeline as a whole count.
            if (GST_MESSAGE_SRC(message) != GST_OBJECT(pipeline_)) break;
            GstState previous, current;
            gst_message_parse_state_changed(message, &previous, &current, nullptr);
            if (current == GST_STATE_PLAYING) emit(Event::of(Event::Type::statePlaying));
            // PAUSED is also passed on the way up, during preroll. Only a step down from PLAYING
            // is a pause.
            if (current == GST_STATE_PAUSED && previous == GST_STATE_PLAYING) emit(Event::of(Event::Type::statePaused));
            break;
        }
        case GST_MESSAGE_SEGMENT_DONE:
            // Posted instead of EOS when the last seek carried the SEGMENT flag.
            if (looping_ && element_ == Element::playbin) {
                // Gapless repeat of a file: queue the next pass without flushing.
                // The demuxer is ahead of the display here; the loop is reported when its first
                // frame is shown.
                runOnControlQueue([](Playbin& self) {
                    // SEGMENT again, so that the next pass ends here too. Without FLUSH, `seek`
                    // does not record the generation 0 and keeps `lastFramePts_`, by which
                    // `deliverFrame` notices the jump back.
                    self.seek(0, 1.0, 0, GST_SEEK_FLAG_SEGMENT | GST_SEEK_FLAG_ACCURATE);
                });
            } else {
                emit(Event::of(Event::Type::endOfStream));
            }
            break;
        case GST_MESSAGE_CLOCK_LOST:
            runOnControlQueue([](Playbin& self) {
                GstState state = GST_STATE_NULL;
                // A timeout of zero reads the state without waiting. Going to PAUSED and back
                // makes a playing pipeline choose a new clock; one that is not playing chooses
                // when it next starts.
                gst_element_get_state(self.pipeline_, &state, nullptr, 0);
                if (state != GST_STATE_PLAYING) return;
                gst_element_set_state(self.pipeline_, GST_STATE_PAUSED);
                gst_element_set_state(self.pipeline_, GST_STATE_PLAYING);
            });
            break;
        case GST_MESSAGE_LATENCY:
            runOnControlQueue([](Playbin& self) { gst_bin_recalculate_latency(GST_BIN(self.pipeline_)); });
            break;
        default:
            break;
    }
}

void Playbin::onSourceSetup(GstElement*, GstElement* source, void* data) {
    auto* self = static_cast<Playbin*>(data);
    if (isCustomSchemeSource(source)) setCustomSchemeLoader(source, self->loader_);
}

void Playbin::onElementSetup(GstElement*, GstElement* element, void* data) {
    auto* self = static_cast<Playbin*>(data);
    const char* name = factoryName(element);
    if (std::strcmp(name, "avdec_h264") == 0) {
        g_object_set(element, "max-threads", decoderThreads, nullptr);
    } else if (std::strcmp(name, "hlsdemux2") == 0) {
        std::lock_guard lock(self->elementsMutex_);
        // A later demuxer takes the place of the earlier one, whose reference is released under
        // the lock that `hlsBufferedSeconds` takes.
        if (self->hlsDemux_) gst_object_unref(self->hlsDemux_);
        self->hlsDemux_ = GST_ELEMENT(gst_object_ref(element));
    }
}

void Playbin::onAboutToFinish(GstElement* pipeline, void* data) {
    auto* self = static_cast<Playbin*>(data);
    // playbin3 repeats without a gap when it is given the next URI here; playbin would hang
    // with audio and video, so it loops with segment seeks instead.
    if (self->looping_ && self->element_ == Element::playbin3) g_object_set(pipeline, "uri", self->uri_.c_str(), nullptr);
}

int Playbin::onNewSample(GstElement* appsink, void* data) {
    static_cast<Playbin*>(data)->deliverFrame(appsink, false);
    // OK even when the frame was discarded, since an error result would end the stream.
    return GST_FLOW_OK;
}

int Playbin::onNewPreroll(GstElement* appsink, void* data) {
    static_cast<Playbin*>(data)->deliverFrame(appsink, true);
    return GST_FLOW_OK;
}

// Parses caps only when they change and copies the result out under the lock. Caps that cannot be
// parsed leave the stored layout as it was.
bool Playbin::videoInfoFor(GstCaps* caps, GstVideoInfo& info) {
    if (!caps) return false;
    std::lock_guard lock(frameLayoutMutex_);
    // The layout holds its caps, so a pointer seen again is the same caps.
    if (!frameLayout_ || frameLayout_->caps != caps) {
        GstVideoInfo parsed;
        if (!gst_video_info_from_caps(&parsed, caps)) return false;
        auto layout = std::make_unique<FrameLayout>();
        layout->caps = gst_caps_ref(caps);
        layout->info = parsed;
        frameLayout_ = std::move(layout);
    }
    info = frameLayout_->info;
    return true;
}

void Playbin::deliverFrame(GstElement* appsink, bool preroll) {
    // Pulled even when the frame will be discarded: the sink holds one buffer and does not drop,
    // so a sample left there would block the streaming thread.
    GstSample* sample = preroll ? gst_app_sink_pull_preroll(GST_APP_SINK(appsink))
                                : gst_app_sink_pull_sample(GST_APP_SINK(appsink));
    if (!sample) return;
    if (retired_) {
        gst_sample_unref(sample);
        return;
    }
    // The frame keeps the sample and its mapping: the pixels are the decoder's buffer, not a copy.
    struct Mapped {
        GstSample* sample = nullptr;
        GstVideoFrame frame{};
        bool isMapped = false;
        // Runs when the last holder of `frame.pixels` lets go, or at the early return below, where
        // the mapping failed and only the sample is released.
        ~Mapped() {
            if (isMapped) gst_video_frame_unmap(&frame);
            gst_sample_unref(sample);
        }
    };
    auto mapped = std::make_shared<Mapped>();
    mapped->sample = sample;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    mapped->isMapped = buffer && videoInfoFor(gst_sample_get_caps(sample), info) &&
                       gst_video_frame_map(&mapped->frame, &info, buffer, GST_MAP_READ);
    if (!mapped->isMapped) return;
    VideoFrame frame;
    frame.format = PixelFormat::bgrx;
    frame.width = GST_VIDEO_FRAME_WIDTH(&mapped->frame);
    frame.height = GST_VIDEO_FRAME_HEIGHT(&mapped->frame);
    // Rows must be stepped by this, not by the width: 1366 pixels take 5464 bytes, and the buffer
    // may pad each row beyond that.
    frame.stride = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped->frame, 0);
    auto* data = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped->frame, 0));
    // Points at the pixels but shares ownership of `mapped`, so any copy of the frame keeps the
    // buffer mapped.
    frame.pixels = std::shared_ptr<const std::uint8_t>(mapped, data);
    GstClockTime pts = GST_BUFFER_PTS(buffer);
    if (const GstSegment* segment = gst_sample_get_segment(sample); segment && GST_CLOCK_TIME_IS_VALID(pts)) {
        // Buffer times become stream time, the scale that seeks and positions use. A time outside
        // the segment comes back invalid, hence the second check below.
        pts = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts);
    }
    if (GST_CLOCK_TIME_IS_VALID(pts)) {
        frame.presentationTime = Time(pts / GST_USECOND, 1000000);
        auto previous = lastFramePts_.exchange(static_cast<std::int64_t>(pts));
        // A jump back of more than half a second is a new pass. After 59.96 s a frame at 0 s gives
        // 0.5 < 59.96, a loop; one at 59.80 s gives 60.30 and is only out of order.
        if (!preroll && looping_ && previous >= 0 && static_cast<std::int64_t>(pts) + GST_SECOND / 2 < previous) {
            emit(Event::of(Event::Type::looped));
        }
    }
    // Taken only now because `emit` above locks the same mutex. Holding it while delivering keeps
    // `attach` from changing the output midway; without an output only the newest frame is held.
    std::lock_guard lock(receiversMutex_);
    if (output_) {
        output_->deliver(frame);
    } else {
        heldFrame_ = std::move(frame);
    }
}

}  // namespace zuvo::media::gst
