#include "Platform/Media/Gst/GstRuntime.h"

#include "Core/ZuvoLogger/Logger.h"
#include "Platform/Media/Gst/SoupRequestMonitor.h"

#include <dlfcn.h>
#include <gst/gst.h>

#include <atomic>
#include <thread>
#include <mutex>

namespace zuvo::media::gst {

namespace {

/// GStreamer's HTTP elements use whichever libsoup is already in the process and load
/// libsoup 3 otherwise. libsoup 3 crashes when a cancelled download's body stream is closed
/// (which every flushing seek during an HLS download does), so libsoup 2.4 goes in first.
void* preferLibsoup2() {
    if (void* library = dlopen("libsoup-2.4.so.1", RTLD_NOW | RTLD_GLOBAL)) return library;
    Logger("ZuvoMedia").warning("ZuvoMedia.gstreamer.libsoup2Missing", {std::string(dlerror())});
    return nullptr;
}

}  // namespace

void ensureInitialized() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* libsoup = preferLibsoup2();
        gst_init(nullptr, nullptr);
        // Without the hooks, HTTP faults are only what GStreamer reports by itself.
        if (libsoup && !soup::install(libsoup)) {
            Logger("ZuvoMedia").warning("ZuvoMedia.gstreamer.httpWatchUnavailable");
        }
    });
}

namespace {

bool sinkOpens(const char* factory) {
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (!sink) return false;
    bool opens = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return opens;
}

}  // namespace

bool hasAudioDevice() {
    static const bool hasDevice = [] {
        ensureInitialized();
        // Quiet the sinks' own complaints while probing: a failure here is an answer, not an error.
        GstDebugLevel level = gst_debug_get_default_threshold();
        gst_debug_set_default_threshold(GST_LEVEL_NONE);
        bool found = sinkOpens("pulsesink") || sinkOpens("pipewiresink") || sinkOpens("alsasink");
        gst_debug_set_default_threshold(level);
        return found;
    }();
    return hasDevice;
}

namespace {

std::atomic<std::uint64_t> audioBuffers{0};

GstPadProbeReturn countAudioBuffer(GstPad*, GstPadProbeInfo* info, gpointer) {
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
        audioBuffers += gst_buffer_list_length(GST_PAD_PROBE_INFO_BUFFER_LIST(info));
    } else {
        ++audioBuffers;
    }
    return GST_PAD_PROBE_OK;
}

GstElement* countingAudioBuffers(GstElement* sink) {
    if (GstPad* pad = gst_element_get_static_pad(sink, "sink")) {
        gst_pad_add_probe(pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                          countAudioBuffer, nullptr, nullptr);
        gst_object_unref(pad);
    }
    return sink;
}

}  // namespace

std::uint64_t audioBuffersRendered() { return audioBuffers.load(); }

GstElement* makeAudioSink() {
    if (hasAudioDevice()) {
        if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) return countingAudioBuffers(sink);
    }
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, nullptr);
    return countingAudioBuffers(sink);
}

dispatch::SerialQueue& controlQueue() {
    static dispatch::SerialQueue queue("zuvo.media.gst-control");
    return queue;
}

dispatch::SerialQueue& teardownQueue() {
    static dispatch::SerialQueue queue("zuvo.media.gst-teardown");
    return queue;
}

}  // namespace zuvo::media::gst
