#pragma once

#include "Core/ZuvoFoundation/Error.h"
#include "Platform/Media/AssetContentType.h"
#include "Platform/Media/AssetDescription.h"
#include "Platform/Media/Gst/BufferingReports.h"
#include "Platform/Media/Gst/HttpActivity.h"
#include "Platform/Media/ResourceLoader.h"
#include "Platform/Media/Time.h"
#include "Platform/Media/VideoOutput.h"
#include "Core/Url/Url.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _GstElement GstElement;
typedef struct _GstTagList GstTagList;
typedef struct _GstMessage GstMessage;
typedef struct _GstBus GstBus;
typedef struct _GstStreamCollection GstStreamCollection;
typedef struct _GstCaps GstCaps;
typedef struct _GstVideoInfo GstVideoInfo;

namespace zuvo::media::gst {

/// One GStreamer playback pipeline for one item: `playbin3` for HLS (and the custom scheme),
/// `playbin` for files. Video goes to an appsink as BGRx frames (the view toolkit's own format)
/// into the player's video output; audio to the default sink or a silent, clock-keeping one.
///
/// State changes and seeks run on the control queue (`runOnControlQueue`), a retired pipeline's
/// stop on the teardown queue; `shutdown`, queries
/// and the volume are thread-safe. Bus messages are turned into `Event`s on the GStreamer thread
/// that posts them and handed to the event handler there.
///
/// A pipeline may start without a player: an asset's key loading prerolls it, and the player
/// of an item of that asset later takes it over with `attach`, receiving the events and the
/// preroll frame it missed. So keys, item and first frame cost one pipeline, not two.
class Playbin : public std::enable_shared_from_this<Playbin> {
public:
    enum class Element { playbin, playbin3 };

    struct Event {
        enum class Type {
            /// A state change or a flushing seek completed. `generation` is the newest seek that
            /// was sent before the message was posted.
            asyncDone,
            error,
            endOfStream,
            bufferingStarted,
            bufferingFinished,
            statePlaying,
            statePaused,
            /// A looping item started over: its first frame is being shown again.
            looped,
            /// The sound server took the audio output away (it corks the stream) or gave it back.
            audioInterrupted,
            audioResumed,
            /// The server answered a request with an error status (`uri`, `httpStatus`), each
            /// URI once; the pipeline may go on without posting anything.
            requestFailed,
        };
        Type type;
        std::uint64_t generation = 0;
        ErrorPtr error;
        /// For an error: the media is readable but this machine has no decoder for it.
        bool missingDecoder = false;
        /// When the pipeline posted it (events held for a player arrive later).
        std::chrono::steady_clock::time_point postedAt = std::chrono::steady_clock::now();
        std::string uri{};
        int httpStatus = 0;

        static Event of(Type type, std::uint64_t generation = 0, ErrorPtr error = nullptr) {
            return Event{type, generation, std::move(error)};
        }
    };
    using EventHandler = std::function<void(const Event&)>;

    /// `playbin3` for HLS; `playbin` for files (`unspecified` is resolved from `url` first).
    static Element elementFor(AssetContentType contentType, const Url& url);

    /// A pipeline for `url` played as `contentType`. Resources in the scheme of `loader`'s
    /// delegate are read through `loader`. Without an output and a handler (an asset's
    /// pipeline), frames and events wait for `attach`.
    static std::shared_ptr<Playbin> create(const Url& url, AssetContentType contentType,
                                           std::shared_ptr<ResourceLoader> loader,
                                           std::shared_ptr<VideoOutput> output, EventHandler handler);
    ~Playbin();

    Element element() const { return element_; }
    const std::string& uri() const { return uri_; }

    /// Posts `work` to the control queue with this pipeline kept alive.
    void runOnControlQueue(std::function<void(Playbin&)> work);

    /// Hands the pipeline to a player: from now on frames go to `output` and events to
    /// `handler`, the latest frame and every event posted so far first. Any thread, once.
    void attach(std::shared_ptr<VideoOutput> output, EventHandler handler);
    /// Calls `observer` once with the pipeline's first preroll (an `asyncDone`) or its first
    /// error, whichever came first: at once when it has come, otherwise on the GStreamer thread
    /// that posts it. Any thread.
    void whenPrerolled(std::function<void(const Event&)> observer);
    /// What the prerolled pipeline shows of its media (see `describePrerolledPipeline`).
    AssetDescription describe() const;

    // Control queue only.
    void setPlaying(bool playing);
    void setPaused();
    /// A new generation number for a seek about to be sent.
    std::uint64_t reserveGeneration() { return ++nextGeneration_; }
    /// Sends a seek; a flushing one makes `generation` the active one first. False when the
    /// pipeline refused it. On playbin3 a flushing seek first waits, for at most
    /// `requestStartWaitSeconds`, for a moment when it cancels every download hlsdemux2 has
    /// begun (`HttpActivity::waitForAMomentToCancel`).
    bool seek(std::uint64_t generation, double rate, double positionSeconds, int gstSeekFlags);
    static constexpr double requestStartWaitSeconds = 0.5;
    /// Changes the rate without flushing (playbin only).
    bool changeRateInstantly(double rate);
    /// Stops the pipeline at once (state NULL, sound and streaming threads stopped); no event
    /// follows, and later state changes and seeks do nothing. Any thread but the pipeline's own
    /// streaming threads. On the main thread the stop runs on a thread of its own, waited for
    /// for at most `stopWaitSeconds`: GStreamer can hang in it (hlsdemux2 joining a download
    /// thread whose loop never ends), and the main thread must go on.
    void shutdown();
    static constexpr double stopWaitSeconds = 3.0;
    bool isShutDown() const { return stopped_; }
    /// Shut down, or retired by its player: it reports nothing any more.
    bool isSilenced() const { return stopped_ || retired_; }
    /// The GStreamer pipeline, for diagnostics and tests.
    GstElement* pipeline() const { return pipeline_; }

    // Main queue.
    /// True from sending a flushing seek until the ASYNC_DONE that follows it.
    bool hasFlushingSeekInFlight() const { return settledGeneration_ < activeGeneration_; }
    /// Ends a pipeline that is being replaced: no event, frame or sound comes out of it from now
    /// on, and it stops (state NULL) before this returns. A flushing seek in flight, or the first
    /// preroll of a pipeline made a moment ago, is left to finish first (stopping hlsdemux2 in the
    /// middle of either is what breaks it: a failed assertion, or a crash in its playlist
    /// handling), for at most `graceSeconds`; a pipeline still stuck then is abandoned.
    void retire(double graceSeconds);
    /// The first preroll (or error) came.
    bool hasPrerolled() const;
    /// hlsdemux2 (GStreamer 1.22) may abort the process (`download_request_set_uri: assertion
    /// failed: (request->in_use == FALSE)`) when the downloads that a preroll or a landed seek
    /// has just restarted are cancelled, by a new flushing seek or by the stop: on playbin3 both
    /// wait until this long after the last ASYNC_DONE.
    static constexpr double hlsSettleSeconds = 0.3;
    /// Stops a pipeline that may be stuck, on a thread of its own, after the control work queued
    /// so far: a stuck pipeline must not hold up the control queue.
    void abandon();

    // Any thread.
    void setVolume(double volume);
    void setLooping(bool looping) { looping_ = looping; }
    bool isLooping() const { return looping_; }
    std::optional<double> positionSeconds() const;
    /// The stream time of the last video frame shown since the last flush; absent before one.
    std::optional<double> lastFrameSeconds() const;
    /// Numeric, or indefinite when the pipeline knows no end (live).
    Time duration() const;
    /// The buffered time ahead of the position reported by hlsdemux2; absent without it.
    std::optional<double> hlsBufferedSeconds() const;
    /// Where the window a live stream may seek in ends (it moves on as the playlist gains
    /// segments); absent when the pipeline offers no such window.
    std::optional<double> liveWindowEndSeconds() const;
    /// Switches the audio in place to the stream of `language` (the one whose id names `name`
    /// among several), keeping the video streams; false when the pipeline offers no such stream.
    bool selectAudio(const std::string& language, const std::string& name);
    /// The downloaded share (0 to 1) of a progressively downloaded file; absent when unknown.
    std::optional<double> downloadedFraction() const;
    /// True when one downloaded range of a progressively downloaded file spans all of it. Once
    /// it does, the pipeline is not asked again: the download buffer keeps the whole file.
    bool isDownloadedWhole() const;
    bool isStreamedOverHttp() const { return isHttp_; }
    /// When the pipeline was made (an asset's pipeline may be older than its player).
    std::chrono::steady_clock::time_point createdAt() const { return createdAt_; }
    /// How long this pipeline's oldest HTTP request still without an answer has waited.
    std::optional<double> longestUnansweredRequestSeconds() const { return http_->longestUnansweredSeconds(); }
    /// This pipeline's HTTP requests still in progress (fragments and playlists).
    std::size_t httpRequestsInFlight() const { return http_->requestsInFlight(); }
    /// The URI of that request.
    std::optional<std::string> oldestUnansweredRequestUri() const { return http_->oldestUnansweredUri(); }
    /// This pipeline's HTTP requests that have their answer and are still reading its body.
    std::size_t httpBodiesInProgress() const { return http_->bodiesInProgress(); }

    Playbin(Element element, std::string uri, std::shared_ptr<ResourceLoader> loader,
            std::shared_ptr<VideoOutput> output, EventHandler handler);

private:
    void build();
    void handle(GstMessage* message);
    void emit(Event event);
    /// Fails the item for a body fault of one of its requests (on the libsoup thread).
    void failForBody(HttpActivity::BodyFault fault, const std::string& uri);
    /// The end of the stream, or an error when data was lost on the way.
    void endOfStream();
    void deliverFrame(GstElement* appsink, bool preroll);
    /// The video info of frames with `caps`, parsed once per caps (the negotiated caps stay the
    /// same object from frame to frame, and parsing them costs more than the rest of a frame).
    bool videoInfoFor(GstCaps* caps, GstVideoInfo& info);
    /// `shutdown` unless another thread holds the state lock; true when it stopped the pipeline.
    bool tryShutdown();
    void shutdownLocked();
    void addTags(GstMessage* message);
    /// The buffering query's ranges, in GST_FORMAT_PERCENT units.
    std::vector<std::pair<std::int64_t, std::int64_t>> downloadedRanges() const;
    /// True, and remembered, when one of `ranges` spans the whole file.
    bool noteDownloadedWhole(const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges) const;
    /// Seconds until `hlsSettleSeconds` have passed since the last ASYNC_DONE (0 for playbin).
    double secondsUntilSettled() const;
    /// Stops on the teardown queue once settled.
    void shutdownWhenSettled();
    /// A retired pipeline's stop takes milliseconds (HLS); on a queue of its own it holds up no
    /// other pipeline's start or seek.
    void stopOnTeardownQueue();

    static int onBusMessage(GstBus* bus, GstMessage* message, void* data);
    static void onSourceSetup(GstElement* pipeline, GstElement* source, void* data);
    static void onElementSetup(GstElement* pipeline, GstElement* element, void* data);
    static void onAboutToFinish(GstElement* pipeline, void* data);
    static int onNewSample(GstElement* appsink, void* data);
    static int onNewPreroll(GstElement* appsink, void* data);

    const Element element_;
    const std::string uri_;
    const bool isHttp_;
    const std::chrono::steady_clock::time_point createdAt_ = std::chrono::steady_clock::now();
    std::shared_ptr<ResourceLoader> loader_;

    /// Guards the receivers and what waits for them.
    mutable std::mutex receiversMutex_;
    std::shared_ptr<VideoOutput> output_;
    EventHandler handler_;
    std::vector<Event> heldEvents_;
    std::optional<VideoFrame> heldFrame_;
    std::optional<Event> prerollOutcome_;
    std::vector<std::function<void(const Event&)>> prerollObservers_;
    mutable std::mutex tagsMutex_;
    GstTagList* tags_ = nullptr;

    /// Serialises state changes, seeks and the shutdown, so nothing restarts a stopped pipeline.
    std::mutex stateMutex_;
    std::shared_ptr<HttpActivity> http_;
    GstElement* pipeline_ = nullptr;
    mutable std::mutex elementsMutex_;
    GstElement* hlsDemux_ = nullptr;
    /// The latest stream collection posted (the streams one can select), or null.
    GstStreamCollection* streams_ = nullptr;

    std::atomic<std::uint64_t> nextGeneration_{0};
    std::atomic<std::uint64_t> activeGeneration_{0};
    std::atomic<std::uint64_t> settledGeneration_{0};
    /// When the last ASYNC_DONE came (steady clock ticks; 0: none yet).
    std::atomic<std::chrono::steady_clock::rep> settledAt_{0};
    /// Replaced: events and frames stop; stops at the next ASYNC_DONE.
    std::atomic<bool> retired_{false};
    std::atomic<bool> looping_{false};
    BufferingReports bufferingReports_;
    std::atomic<bool> stopped_{false};
    /// A buffering query found the whole file downloaded (a query walks the whole pipeline).
    mutable std::atomic<bool> downloadedWhole_{false};
    struct FrameLayout;
    std::mutex frameLayoutMutex_;
    std::unique_ptr<FrameLayout> frameLayout_;
    /// Stream time of the last frame shown, in nanoseconds (-1: none since the last flush);
    /// a loop shows as a jump back.
    std::atomic<std::int64_t> lastFramePts_{-1};
};

}  // namespace zuvo::media::gst
