#include "Platform/Media/Gst/SoupBodyWatch.h"

#include "Platform/Media/Gst/SoupRequestMonitor.h"

#include "Core/ZuvoLogger/Logger.h"

#include <gio/gio.h>

#include <atomic>
#include <cstring>
#include <memory>

namespace zuvo::media::gst::soup {

namespace {

using Read = gssize (*)(GInputStream*, void*, gsize, GCancellable*, GError**);
using ReadNonblocking = gssize (*)(GPollableInputStream*, void*, gsize, GError**);

constexpr const char* clientStreamName = "SoupClientInputStream";

std::atomic<GType> clientStreamType{0};
std::atomic<Read> parentRead{nullptr};
std::atomic<ReadNonblocking> parentReadNonblocking{nullptr};

GQuark streamQuark() {
    static GQuark quark = g_quark_from_static_string("zuvo-http-body");
    return quark;
}

/// The request whose body `stream` carries, found at its first read (an unwatched one keeps an
/// empty tag).
const RequestTag& tagOf(GInputStream* stream) {
    if (auto* tag = static_cast<RequestTag*>(g_object_get_qdata(G_OBJECT(stream), streamQuark()))) return *tag;
    GObject* message = nullptr;
    g_object_get(stream, "message", &message, nullptr);
    const RequestTag* found = message ? requestTagOf(message) : nullptr;
    auto* tag = new RequestTag(found ? *found : RequestTag{});
    if (message) g_object_unref(message);
    g_object_set_qdata_full(G_OBJECT(stream), streamQuark(), tag, [](gpointer d) { delete static_cast<RequestTag*>(d); });
    return *tag;
}

gssize failRead(GError** error, GIOErrorEnum code, const char* text) {
    if (error && !*error) g_set_error_literal(error, G_IO_ERROR, code, text);
    return -1;
}

bool cutShort(GError** error) { return error && g_error_matches(*error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT); }

/// What the read of `read` bytes (or its end, or its failure) from `stream` becomes.
gssize judge(GInputStream* stream, gssize read, GError** error) {
    if (!G_TYPE_CHECK_INSTANCE_TYPE(stream, clientStreamType.load())) return read;
    if (read < 0 && !cutShort(error)) return read;  // would block, cancelled, or another failure
    const RequestTag& tag = tagOf(stream);
    auto activity = tag.activity.lock();
    if (!activity) return read;
    if (read < 0) {
        activity->bodyCutShort(tag.key);
        return read;
    }
    if (read == 0) {
        if (!activity->bodyEnded(tag.key)) return 0;
        activity->bodyCutShort(tag.key);
        return failRead(error, G_IO_ERROR_PARTIAL_INPUT, "Connection terminated unexpectedly");
    }
    if (activity->bodyReceived(tag.key, static_cast<std::uint64_t>(read))) return read;
    return failRead(error, G_IO_ERROR_MESSAGE_TOO_LARGE, "The answer's body is larger than the kit allows");
}

gssize countedRead(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable, GError** error) {
    return judge(stream, parentRead.load()(stream, buffer, count, cancellable, error), error);
}

gssize countedReadNonblocking(GPollableInputStream* stream, void* buffer, gsize count, GError** error) {
    return judge(G_INPUT_STREAM(stream), parentReadNonblocking.load()(stream, buffer, count, error), error);
}

/// Wraps the reads of `client`'s parent class, which `client` calls for every read of its own.
void wrapReadsOf(GType client) {
    if (clientStreamType.load() != 0) return;
    auto* parentClass = static_cast<GInputStreamClass*>(g_type_class_peek(g_type_parent(client)));
    auto* parentPollable = parentClass ? static_cast<GPollableInputStreamInterface*>(
                                             g_type_interface_peek(parentClass, G_TYPE_POLLABLE_INPUT_STREAM))
                                       : nullptr;
    if (!parentPollable || !parentClass->read_fn || !parentPollable->read_nonblocking) {
        // Bodies then go uncounted: no limit, and a cut on a closed connection passes for whole.
        Logger("ZuvoMedia").warning("ZuvoMedia.gstreamer.bodyWatchUnavailable");
        return;
    }
    // What the wrappers need is in place before any read can reach them.
    parentRead = parentClass->read_fn;
    parentReadNonblocking = parentPollable->read_nonblocking;
    clientStreamType = client;
    parentClass->read_fn = countedRead;
    parentPollable->read_nonblocking = countedReadNonblocking;
}

/// Runs as each class's interfaces are set up: the client stream's class, at its first stream,
/// before any read.
void onInterfaceInitialized(gpointer, gpointer vtable) {
    auto* iface = static_cast<GTypeInterface*>(vtable);
    if (iface->g_type != G_TYPE_POLLABLE_INPUT_STREAM) return;
    if (std::strcmp(g_type_name(iface->g_instance_type), clientStreamName) == 0) wrapReadsOf(iface->g_instance_type);
}

}  // namespace

bool installBodyWatch() {
    GType existing = g_type_from_name(clientStreamName);
    if (existing && g_type_class_peek(existing)) {
        wrapReadsOf(existing);
        return clientStreamType.load() != 0;
    }
    g_type_add_interface_check(nullptr, onInterfaceInitialized);
    return true;
}

}  // namespace zuvo::media::gst::soup
