#include "Platform/Media/Gst/GstRuntime.h"

#include <gst/gst.h>

#include <atomic>
#include <thread>
#include <mutex>

namespace zuvo::media::gst {

void ensureInitialized() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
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

GstElement* makeAudioSink() {
    if (hasAudioDevice()) {
        if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) return sink;
    }
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

dispatch::SerialQueue& controlQueue() {
    static dispatch::SerialQueue queue("zuvo.media.gst-control");
    return queue;
}

}  // namespace zuvo::media::gst
