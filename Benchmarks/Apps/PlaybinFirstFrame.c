/* The smallest GStreamer player of a stream's first picture: playbin3 on a URI with a fakesink
 * for video and the sound not selected (as the other players in the benchmark leave it off),
 * ending the process at the first video buffer. The start-up benchmark
 * runs it beside the demo as the floor of what a GStreamer player can do.
 * Usage: zuvo-bench-playbin3-first-frame URI */
#include <gst/gst.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static gint64 started;

static void firstBuffer(GstElement* sink, GstBuffer* buffer, GstPad* pad, gpointer data) {
    (void)sink, (void)buffer, (void)pad, (void)data;
    printf("first video buffer %.3f s after start\n", (g_get_monotonic_time() - started) / 1e6);
    fflush(stdout);
    _exit(0); /* the first picture is all this program is for */
}

static gboolean onBusMessage(GstBus* bus, GstMessage* message, gpointer loop) {
    (void)bus;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR || GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        GError* error = NULL;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) gst_message_parse_error(message, &error, NULL);
        fprintf(stderr, "no video buffer: %s\n", error ? error->message : "end of stream");
        if (error) g_error_free(error);
        g_main_loop_quit(loop);
    }
    return TRUE;
}

int main(int argc, char** argv) {
    started = g_get_monotonic_time();
    if (argc != 2) {
        fprintf(stderr, "usage: %s URI\n", argv[0]);
        return 2;
    }
    gst_init(NULL, NULL);
    GstElement* playbin = gst_element_factory_make("playbin3", NULL);
    GstElement* video = gst_element_factory_make("fakesink", NULL);
    GstElement* audio = gst_element_factory_make("fakesink", NULL);
    if (!playbin || !video || !audio) {
        fprintf(stderr, "playbin3 or fakesink missing\n");
        return 1;
    }
    g_object_set(video, "signal-handoffs", TRUE, NULL);
    g_signal_connect(video, "handoff", G_CALLBACK(firstBuffer), NULL);
    g_object_set(playbin, "uri", argv[1], "video-sink", video, "audio-sink", audio, NULL);
    guint flags = 0;
    g_object_get(playbin, "flags", &flags, NULL);
    g_object_set(playbin, "flags", flags & ~(guint)(1 << 1), NULL); /* GST_PLAY_FLAG_AUDIO */

    GMainLoop* loop = g_main_loop_new(NULL, FALSE);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_add_watch(bus, onBusMessage, loop);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    g_main_loop_run(loop);
    gst_element_set_state(playbin, GST_STATE_NULL);
    return 1;
}
