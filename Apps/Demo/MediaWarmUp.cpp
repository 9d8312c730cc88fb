#include "MediaWarmUp.h"

#include <Zuvo/Zuvo.h>

#include <gio/gio.h>
#include <gst/gst.h>

#include <cstring>
#include <functional>

namespace zuvo::demo {
namespace {

// In the order a pipeline first needs them: playbin3 and its sinks (the media layer probes the
// audio outputs before it builds the pipeline), the container's type, the HLS and MP4
// demuxers, the parsers, the decoders, then the conversions in front of the sinks. A name this
// GStreamer lacks is skipped.
constexpr const char* kPlugins[] = {
    "playback",     "coreelements", "app",         "pulseaudio",  "pipewire",          "alsa",
    "autodetect",   "typefindfunctions", "adaptivedemux2", "mpegtsdemux", "isomp4",    "videoparsersbad",
    "audioparsers", "libav",        "videoconvertscale", "videoconvert", "videoscale", "deinterlace",
    "videofilter",  "volume",       "audioconvert", "audioresample",
};
// By far the slowest to load (it registers every codec of libavcodec). GStreamer loads one
// plugin at a time and makes an element's class when the first one is made, and a pipeline
// made while this loads would wait for it; so one playbin3 is made (and dropped) before it.
constexpr const char* kDecoders = "libav";

// GStreamer's HLS downloads start with the system's proxy settings and TLS certificates, which
// GIO loads (with its modules) at the first download unless they are ready.
void warmUpHttp() {
    g_object_unref(g_object_ref(g_proxy_resolver_get_default()));
    if (GTlsDatabase* db = g_tls_backend_get_default_database(g_tls_backend_get_default())) g_object_unref(db);
}

void warmUp(std::thread& http) {
    media::MediaBackend::current();  // starts GStreamer
    // Only now: loading libsoup (which GStreamer's start does) takes the loader's lock and then
    // GLib's module lock, and GIO's module scan takes them the other way round.
    http = std::thread(warmUpHttp);
    for (const char* name : kPlugins) {
        if (std::strcmp(name, kDecoders) == 0) {
            if (GstElement* playbin = gst_element_factory_make("playbin3", nullptr))
                gst_object_unref(gst_object_ref_sink(playbin));
        }
        if (GstPlugin* plugin = gst_plugin_load_by_name(name)) gst_object_unref(plugin);
    }
}

}  // namespace

MediaWarmUp::MediaWarmUp() : thread_(warmUp, std::ref(http_)) {}

MediaWarmUp::~MediaWarmUp() {
    thread_.join();
    http_.join();
}

}  // namespace zuvo::demo
