/*
 * Builds an asset's description by inspecting a live pipeline instead of parsing the media. It
 * walks the elements inside the pipeline, keeps the video and audio decoders that have negotiated
 * input, and reads codec and picture size from their pad caps. Tags are translated separately
 * through a fixed key table, so a null pipeline still yields the duration and metadata.
 */
#include "Platform/Media/Gst/PipelineDescription.h"

#include <gst/gst.h>

#include <cstring>
#include <optional>
#include <string>

namespace zuvo::media::gst {

namespace {

// Matches on the factory's class string: "Codec/Decoder/Video" gives video, while
// "Generic/Bin/Decoder" names no medium and gives nothing, so a wrapping bin is not counted beside
// the decoder within it.
std::optional<MediaType> decodedMediaType(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    const char* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    if (!klass || !std::strstr(klass, "Decoder")) return std::nullopt;
    if (std::strstr(klass, "Video")) return MediaType::video;
    if (std::strstr(klass, "Audio")) return MediaType::audio;
    return std::nullopt;
}

/// The first structure of a pad's negotiated caps, passed to `read`; false without caps.
template <typename Read>
bool readPadCaps(GstElement* element, const char* padName, Read read) {
    GstPad* pad = gst_element_get_static_pad(element, padName);
    if (!pad) return false;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    gst_object_unref(pad);
    if (!caps) return false;
    bool ok = gst_caps_get_size(caps) > 0;
    // The structure belongs to `caps`, so `read` must take what it needs before the unref below.
    if (ok) read(gst_caps_get_structure(caps, 0));
    gst_caps_unref(caps);
    return ok;
}

std::optional<AssetTrack> trackOf(GstElement* decoder, MediaType type, Time duration) {
    AssetTrack track;
    track.mediaType = type;
    track.timeRange = {Time::zero(), duration};
    // A decoder that never received input belongs to no stream.
    if (!readPadCaps(decoder, "sink", [&](const GstStructure* s) { track.codec = gst_structure_get_name(s); })) {
        return std::nullopt;
    }
    if (type == MediaType::video) {
        // The result is ignored on purpose: a decoder with input but no output caps yet still
        // counts as a track, just without a size from here.
        readPadCaps(decoder, "src", [&](const GstStructure* s) {
            int width = 0, height = 0;
            gst_structure_get_int(s, "width", &width);
            gst_structure_get_int(s, "height", &height);
            track.naturalSize = {static_cast<double>(width), static_cast<double>(height)};
        });
    }
    return track;
}

void addTracks(GstElement* pipeline, Time duration, AssetDescription& description) {
    std::vector<AssetTrack> video, audio;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    for (bool more = true; more;) {
        switch (gst_iterator_next(it, &item)) {
            case GST_ITERATOR_OK: {
                auto* element = GST_ELEMENT(g_value_get_object(&item));
                if (auto type = decodedMediaType(element)) {
                    if (auto track = trackOf(element, *type, duration)) (*type == MediaType::video ? video : audio).push_back(*track);
                }
                g_value_reset(&item);
                break;
            }
            // The bin's contents changed during the walk. Iteration restarts from the beginning,
            // so the tracks gathered so far are dropped or they would appear twice.
            case GST_ITERATOR_RESYNC:
                video.clear();
                audio.clear();
                gst_iterator_resync(it);
                break;
            // Both the end of the walk and an iterator error land here; the tracks found until
            // then are kept.
            default:
                more = false;
                break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    // Ids run on across both lists: two video tracks and one audio track get 1, 2 and 3.
    int id = 1;
    for (auto* list : {&video, &audio}) {
        for (auto& track : *list) {
            track.trackId = id++;
            description.tracks.push_back(track);
        }
    }
}

void addCommonMetadata(const GstTagList* tags, AssetDescription& description) {
    if (!tags) return;
    static const std::pair<const char*, const char*> commonKeys[] = {
        {GST_TAG_TITLE, "title"},         {GST_TAG_ARTIST, "artist"},        {GST_TAG_ALBUM, "albumName"},
        {GST_TAG_COMMENT, "description"}, {GST_TAG_COPYRIGHT, "copyrights"}, {GST_TAG_GENRE, "type"},
        {GST_TAG_ENCODER, "software"},    {GST_TAG_LANGUAGE_CODE, "language"},
    };
    for (auto [tag, key] : commonKeys) {
        gchar* value = nullptr;
        if (gst_tag_list_get_string(tags, tag, &value) && value) description.commonMetadata.push_back({key, value});
        // The getter hands over an allocated string, and `g_free` accepts the null left by an
        // absent tag.
        g_free(value);
    }
}

}  // namespace

AssetDescription describePrerolledPipeline(GstElement* pipeline, const GstTagList* tags, Time duration) {
    AssetDescription description;
    description.playable = true;
    description.duration = duration;
    if (pipeline) addTracks(pipeline, duration, description);
    addCommonMetadata(tags, description);
    return description;
}

}  // namespace zuvo::media::gst
