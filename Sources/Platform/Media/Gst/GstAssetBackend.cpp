#include "Platform/Media/Gst/GstAssetBackend.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/Media/Gst/CustomSchemeSource.h"
#include "Platform/Media/Gst/GstErrorMapping.h"
#include "Platform/Media/Gst/GstRuntime.h"
#include "Platform/Media/MediaError.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <atomic>

namespace zuvo::media::gst {

namespace {

constexpr GstClockTime discovererTimeout = 15 * GST_SECOND;

Time timeFrom(GstClockTime t) {
    if (!GST_CLOCK_TIME_IS_VALID(t)) return Time::indefinite();
    return Time(static_cast<std::int64_t>(t / GST_USECOND), 1000000);
}

std::string codecOf(GstDiscovererStreamInfo* info) {
    GstCaps* caps = gst_discoverer_stream_info_get_caps(info);
    if (!caps) return "";
    std::string codec = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    gst_caps_unref(caps);
    return codec;
}

void addTracks(GstDiscovererInfo* info, Time duration, AssetDescription& description) {
    int id = 1;
    GList* videos = gst_discoverer_info_get_video_streams(info);
    for (GList* l = videos; l; l = l->next) {
        auto* video = GST_DISCOVERER_VIDEO_INFO(l->data);
        AssetTrack track;
        track.trackId = id++;
        track.mediaType = MediaType::video;
        track.naturalSize = {static_cast<double>(gst_discoverer_video_info_get_width(video)),
                             static_cast<double>(gst_discoverer_video_info_get_height(video))};
        track.timeRange = {Time::zero(), duration};
        track.codec = codecOf(GST_DISCOVERER_STREAM_INFO(video));
        description.tracks.push_back(track);
    }
    gst_discoverer_stream_info_list_free(videos);
    GList* audios = gst_discoverer_info_get_audio_streams(info);
    for (GList* l = audios; l; l = l->next) {
        AssetTrack track;
        track.trackId = id++;
        track.mediaType = MediaType::audio;
        track.timeRange = {Time::zero(), duration};
        track.codec = codecOf(GST_DISCOVERER_STREAM_INFO(l->data));
        description.tracks.push_back(track);
    }
    gst_discoverer_stream_info_list_free(audios);
}

void addMetadata(GstDiscovererInfo* info, AssetDescription& description) {
    const GstTagList* tags = gst_discoverer_info_get_tags(info);
    if (!tags) return;
    static const std::pair<const char*, const char*> commonKeys[] = {
        {GST_TAG_TITLE, "title"},         {GST_TAG_ARTIST, "artist"},        {GST_TAG_ALBUM, "albumName"},
        {GST_TAG_COMMENT, "description"}, {GST_TAG_COPYRIGHT, "copyrights"}, {GST_TAG_GENRE, "type"},
        {GST_TAG_ENCODER, "software"},    {GST_TAG_LANGUAGE_CODE, "language"},
    };
    for (auto [tag, key] : commonKeys) {
        gchar* value = nullptr;
        if (gst_tag_list_get_string(tags, tag, &value) && value) description.commonMetadata.push_back({key, value});
        g_free(value);
    }
}

AssetDescription describe(GstDiscovererInfo* info, const GError* error, const std::string& uri) {
    AssetDescription description;
    switch (info ? gst_discoverer_info_get_result(info) : GST_DISCOVERER_ERROR) {
        case GST_DISCOVERER_OK:
            description.playable = true;
            description.duration = gst_discoverer_info_get_live(info) ? Time::indefinite()
                                                                      : timeFrom(gst_discoverer_info_get_duration(info));
            addTracks(info, description.duration, description);
            addMetadata(info, description);
            break;
        case GST_DISCOVERER_MISSING_PLUGINS:
            // Readable, but this machine cannot decode it: loaded, and not playable.
            description.duration = timeFrom(gst_discoverer_info_get_duration(info));
            break;
        case GST_DISCOVERER_TIMEOUT:
            description.error = MediaError::make(MediaError::Code::network, "timed out reading " + uri);
            break;
        case GST_DISCOVERER_URI_INVALID:
            description.error = MediaError::make(MediaError::Code::unsupported, "invalid URI " + uri);
            break;
        default:
            description.error = mediaErrorFrom(error, nullptr, uri);
            break;
    }
    return description;
}

}  // namespace

/// One asynchronous discovery. Lives on the GLib thread from start to stop; the main queue only
/// starts and cancels it.
struct Discovery : std::enable_shared_from_this<Discovery> {
    std::string uri;
    std::shared_ptr<ResourceLoader> loader;
    std::weak_ptr<Asset> asset;
    std::atomic<bool> cancelled{false};
    GstDiscoverer* discoverer = nullptr;  // GLib thread only
    /// Keeps the discovery alive while its discoverer may still call it.
    std::shared_ptr<Discovery> self;

    void start() {
        self = shared_from_this();
        GError* error = nullptr;
        discoverer = gst_discoverer_new(discovererTimeout, &error);
        if (!discoverer) {
            AssetDescription description;
            description.error = mediaErrorFrom(error, nullptr, uri);
            g_clear_error(&error);
            answer(description);
            self.reset();
            return;
        }
        g_signal_connect(discoverer, "source-setup", G_CALLBACK(onSourceSetup), this);
        g_signal_connect(discoverer, "discovered", G_CALLBACK(onDiscovered), this);
        gst_discoverer_start(discoverer);
        if (cancelled || !gst_discoverer_discover_uri_async(discoverer, uri.c_str())) {
            if (!cancelled) answer(describe(nullptr, nullptr, uri));
            stop();
        }
    }

    void stop() {
        if (discoverer) {
            g_signal_handlers_disconnect_by_data(discoverer, this);
            gst_discoverer_stop(discoverer);
            gst_object_unref(discoverer);
            discoverer = nullptr;
        }
        self.reset();
    }

    void answer(const AssetDescription& description) {
        if (cancelled) return;
        dispatch::mainQueue().async([weak = weak_from_this(), asset = asset, description] {
            auto discovery = weak.lock();
            auto target = asset.lock();
            if (!target || (discovery && discovery->cancelled)) return;
            target->resolve(description);
        });
    }

    static void onSourceSetup(GstDiscoverer*, GstElement* source, gpointer data) {
        setCustomSchemeLoader(source, static_cast<Discovery*>(data)->loader);
    }

    static void onDiscovered(GstDiscoverer*, GstDiscovererInfo* info, GError* error, gpointer data) {
        auto* discovery = static_cast<Discovery*>(data);
        discovery->answer(describe(info, error, discovery->uri));
        // A discoverer cannot be stopped from its own signal: do it on the next turn of this
        // thread's context, keeping the discovery alive until then.
        GSource* idle = g_idle_source_new();
        g_source_set_callback(
            idle,
            [](gpointer d) {
                (*static_cast<std::shared_ptr<Discovery>*>(d))->stop();
                return G_SOURCE_REMOVE;
            },
            new std::shared_ptr<Discovery>(discovery->shared_from_this()),
            [](gpointer d) { delete static_cast<std::shared_ptr<Discovery>*>(d); });
        g_source_attach(idle, g_main_context_get_thread_default());
        g_source_unref(idle);
    }
};

GstAssetBackend::GstAssetBackend(std::weak_ptr<Asset> asset) : asset_(std::move(asset)) {}

GstAssetBackend::~GstAssetBackend() { cancel(); }

void GstAssetBackend::load() {
    auto asset = asset_.lock();
    if (!asset) return;
    cancel();
    auto discovery = std::make_shared<Discovery>();
    discovery->uri = asset->url().absoluteString();
    discovery->loader = asset->resourceLoader();
    if (auto scheme = discovery->loader->scheme(); !scheme.empty()) registerCustomSchemeSource(scheme);
    discovery->asset = asset_;
    discovery_ = discovery;
    runOnGlibThread([discovery] { discovery->start(); });
}

void GstAssetBackend::cancel() {
    if (!discovery_) return;
    auto discovery = std::move(discovery_);
    discovery->cancelled = true;
    runOnGlibThread([discovery] { discovery->stop(); });
}

}  // namespace zuvo::media::gst
