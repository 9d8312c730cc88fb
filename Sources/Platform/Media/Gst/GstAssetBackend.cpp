#include "Platform/Media/Gst/GstAssetBackend.h"

#include "Platform/Dispatch/MainQueue.h"
#include "Platform/Media/Gst/CustomSchemeSource.h"
#include "Platform/Media/Gst/GstErrorMapping.h"
#include "Platform/Media/Gst/GstRuntime.h"
#include "Platform/Media/MediaError.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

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
        {GST_TAG_TITLE, "title"},         {GST_TAG_ARTIST, "artist"},     {GST_TAG_ALBUM, "albumName"},
        {GST_TAG_COMMENT, "description"}, {GST_TAG_COPYRIGHT, "copyrights"}, {GST_TAG_GENRE, "type"},
        {GST_TAG_ENCODER, "software"},    {GST_TAG_LANGUAGE_CODE, "language"},
    };
    for (auto [tag, key] : commonKeys) {
        gchar* value = nullptr;
        if (gst_tag_list_get_string(tags, tag, &value) && value) {
            description.commonMetadata.push_back({key, value});
        }
        g_free(value);
    }
}

void onSourceSetup(GstDiscoverer*, GstElement* source, gpointer data) {
    auto* loader = static_cast<std::shared_ptr<ResourceLoader>*>(data);
    setCustomSchemeLoader(source, *loader);
}

}  // namespace

GstAssetBackend::GstAssetBackend(std::weak_ptr<Asset> asset) : asset_(std::move(asset)) {}

GstAssetBackend::~GstAssetBackend() { ticket_->fetch_add(1); }

void GstAssetBackend::load() {
    auto asset = asset_.lock();
    if (!asset) return;
    std::uint64_t mine = ticket_->fetch_add(1) + 1;
    std::weak_ptr<Asset> weak = asset_;
    auto ticket = ticket_;
    std::string uri = asset->url().absoluteString();
    auto loader = asset->resourceLoader();
    discovererQueue().async([weak, ticket, mine, uri, loader] {
        if (ticket->load() != mine) return;
        AssetDescription description = discover(uri, loader);
        dispatch::mainQueue().async([weak, ticket, mine, description] {
            auto asset = weak.lock();
            if (!asset || ticket->load() != mine) return;
            asset->resolve(description);
        });
    });
}

void GstAssetBackend::cancel() { ticket_->fetch_add(1); }

AssetDescription GstAssetBackend::discover(const std::string& uri, const std::shared_ptr<ResourceLoader>& loader) {
    ensureInitialized();
    AssetDescription description;
    GError* error = nullptr;
    GstDiscoverer* discoverer = gst_discoverer_new(discovererTimeout, &error);
    if (!discoverer) {
        description.error = mediaErrorFrom(error, nullptr, uri);
        g_clear_error(&error);
        return description;
    }
    auto loaderCopy = loader;
    g_signal_connect(discoverer, "source-setup", G_CALLBACK(onSourceSetup), &loaderCopy);
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri.c_str(), &error);
    GstDiscovererResult result = info ? gst_discoverer_info_get_result(info) : GST_DISCOVERER_ERROR;
    switch (result) {
        case GST_DISCOVERER_OK: {
            description.playable = true;
            description.duration = timeFrom(gst_discoverer_info_get_duration(info));
            if (gst_discoverer_info_get_live(info)) description.duration = Time::indefinite();
            addTracks(info, description.duration, description);
            addMetadata(info, description);
            break;
        }
        case GST_DISCOVERER_MISSING_PLUGINS:
            // Readable, but this machine cannot decode it: loaded, and not playable.
            description.playable = false;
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
    g_clear_error(&error);
    if (info) gst_discoverer_info_unref(info);
    g_signal_handlers_disconnect_by_data(discoverer, &loaderCopy);
    gst_object_unref(discoverer);
    return description;
}

}  // namespace zuvo::media::gst
