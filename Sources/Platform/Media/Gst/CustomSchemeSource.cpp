/*
 * Feeds a GStreamer pipeline with media that a `ResourceLoader` supplies for custom URL schemes.
 * Registering a scheme makes a subtype of one shared source element, so GStreamer can pick that
 * element by URI; the loader is then handed to the instance before data flows. On the streaming
 * thread the first `create` fetches the whole resource into memory, and later calls cut buffers
 * from it until the end. Calls from other threads meet the streaming thread in `SourceState`,
 * under its mutex, and cancel a pending request to wake it.
 */
#include "Platform/Media/Gst/CustomSchemeSource.h"

#include "Platform/Media/ResourceLoader.h"

#include <gst/base/gstbasesrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::media::gst {

namespace {

/// How long a source waits for the delegate before the pipeline fails.
constexpr std::chrono::milliseconds delegateTimeout{15000};

// The element's C++ data, guarded by `mutex`. `bytes` is empty until a load succeeds, so a loaded
// resource of zero length differs from one not loaded. `inflight` is set only while `resolve`
// waits, which is what `unlock` and `stop` cancel.
struct SourceState {
    std::mutex mutex;
    std::string uri;
    std::shared_ptr<ResourceLoader> loader;
    std::optional<std::vector<std::uint8_t>> bytes;
    std::shared_ptr<LoadingRequest> inflight;
    std::size_t offset = 0;
};

}  // namespace

}  // namespace zuvo::media::gst

using zuvo::media::gst::SourceState;

extern "C" {

typedef struct {
    // Must stay the first member: GObject casts between parent and child rely on both starting at
    // the same address.
    GstBaseSrc parent;
    // Held by pointer because GObject allocates the instance as raw memory and runs no C++
    // constructors; the instance init creates it and `finalize` deletes it.
    SourceState* state;
} ZuvoCustomSchemeSrc;

typedef struct {
    GstBaseSrcClass parent_class;
} ZuvoCustomSchemeSrcClass;

static void zuvo_custom_scheme_src_uri_handler_init(gpointer iface, gpointer data);

G_DEFINE_TYPE_WITH_CODE(ZuvoCustomSchemeSrc, zuvo_custom_scheme_src, GST_TYPE_BASE_SRC,
                        G_IMPLEMENT_INTERFACE(GST_TYPE_URI_HANDLER, zuvo_custom_scheme_src_uri_handler_init))

}  // extern "C"

namespace {

ZuvoCustomSchemeSrc* self(gpointer object) { return reinterpret_cast<ZuvoCustomSchemeSrc*>(object); }

GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);

void finalize(GObject* object) {
    delete self(object)->state;
    G_OBJECT_CLASS(zuvo_custom_scheme_src_parent_class)->finalize(object);
}

gboolean start(GstBaseSrc* src) {
    auto* state = self(src)->state;
    std::lock_guard lock(state->mutex);
    // Only the read position is reset. Bytes already loaded stay, so a restarted element serves
    // them again without asking the loader.
    state->offset = 0;
    return TRUE;
}

gboolean stop(GstBaseSrc* src) {
    auto* state = self(src)->state;
    std::lock_guard lock(state->mutex);
    if (state->inflight) state->inflight->cancel();
    state->inflight.reset();
    return TRUE;
}

gboolean isSeekable(GstBaseSrc*) { return FALSE; }

/// Says the source is a stream, as GStreamer's HTTP sources do: playbin3 then builds the
/// pipeline a bare http:// URI gets, without the extra multiqueue (and its threads) it puts
/// after a demuxer of a local source.
gboolean query(GstBaseSrc* src, GstQuery* query) {
    if (!GST_BASE_SRC_CLASS(zuvo_custom_scheme_src_parent_class)->query(src, query)) return FALSE;
    if (GST_QUERY_TYPE(query) != GST_QUERY_SCHEDULING) return TRUE;
    GstSchedulingFlags flags;
    gint minimum = 0, maximum = 0, align = 0;
    gst_query_parse_scheduling(query, &flags, &minimum, &maximum, &align);
    // Setting replaces all the scheduling fields, so the parent's answer is read first and written
    // back with just the one flag added.
    gst_query_set_scheduling(query, GstSchedulingFlags(flags | GST_SCHEDULING_FLAG_BANDWIDTH_LIMITED), minimum, maximum,
                             align);
    return TRUE;
}

gboolean getSize(GstBaseSrc* src, guint64* size) {
    auto* state = self(src)->state;
    std::lock_guard lock(state->mutex);
    // The size is unknown until the first `create` has loaded the resource.
    if (!state->bytes) return FALSE;
    *size = state->bytes->size();
    return TRUE;
}

gboolean unlock(GstBaseSrc* src) {
    auto* state = self(src)->state;
    std::lock_guard lock(state->mutex);
    if (state->inflight) state->inflight->cancel();
    return TRUE;
}

gboolean unlockStop(GstBaseSrc*) { return TRUE; }

/// Asks the loader for the bytes, once per element. Runs on the streaming thread.
GstFlowReturn resolve(GstBaseSrc* src, SourceState* state) {
    std::shared_ptr<zuvo::media::LoadingRequest> request;
    {
        std::lock_guard lock(state->mutex);
        if (state->bytes) return GST_FLOW_OK;
        auto url = zuvo::Url::fromString(state->uri);
        if (!state->loader || !url) {
            GST_ELEMENT_ERROR(src, RESOURCE, NOT_FOUND, ("No resource loader for %s", state->uri.c_str()), (nullptr));
            return GST_FLOW_ERROR;
        }
        request = state->loader->start(*url);
        // Stored under the same lock that started the request, so `unlock` never finds a started
        // request it cannot cancel.
        state->inflight = request;
    }
    // Waits without the mutex; otherwise `unlock` and `stop` would block on it and could not
    // cancel the wait.
    auto result = request->wait(zuvo::media::gst::delegateTimeout);
    std::lock_guard lock(state->mutex);
    state->inflight.reset();
    // Checked before the result, so a cancelled load ends as flushing and posts no error on the
    // bus.
    if (request->isCancelled()) return GST_FLOW_FLUSHING;
    if (result.isFailure()) {
        auto text = result.error()->localizedDescription();
        GST_ELEMENT_ERROR(src, RESOURCE, READ, ("%s", text.c_str()), ("resource loader failed for %s", state->uri.c_str()));
        return GST_FLOW_ERROR;
    }
    state->bytes = result.value();
    return GST_FLOW_OK;
}

// Ignores the requested offset, since the source is not seekable, and reads on from
// `state->offset`. With 10000 bytes and a length of 4096 the buffers hold 4096, 4096 and 1808
// bytes, and the next call returns EOS. An empty resource gives EOS at once.
GstFlowReturn create(GstBaseSrc* src, guint64, guint length, GstBuffer** out) {
    auto* state = self(src)->state;
    if (GstFlowReturn ret = resolve(src, state); ret != GST_FLOW_OK) return ret;
    std::lock_guard lock(state->mutex);
    const auto& bytes = *state->bytes;
    if (state->offset >= bytes.size()) return GST_FLOW_EOS;
    std::size_t count = std::min<std::size_t>(length ? length : 4096, bytes.size() - state->offset);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, count, nullptr);
    gst_buffer_fill(buffer, 0, bytes.data() + state->offset, count);
    GST_BUFFER_OFFSET(buffer) = state->offset;
    state->offset += count;
    GST_BUFFER_OFFSET_END(buffer) = state->offset;
    *out = buffer;
    return GST_FLOW_OK;
}

GstURIType uriType(GType) { return GST_URI_SRC; }

/// Each registered scheme has a subtype of the source; its protocol list hangs on the type.
GQuark protocolsQuark() {
    static const GQuark quark = g_quark_from_static_string("zuvo-custom-scheme-protocols");
    return quark;
}

// GStreamer passes the concrete type, so each subtype reports its own scheme. Type data is not
// inherited: the base type has no list and gets the empty one.
const gchar* const* protocols(GType type) {
    static const gchar* const none[] = {nullptr};
    auto* list = static_cast<const gchar* const*>(g_type_get_qdata(type, protocolsQuark()));
    return list ? list : none;
}

gchar* getUri(GstURIHandler* handler) {
    auto* state = self(handler)->state;
    std::lock_guard lock(state->mutex);
    // The caller owns the copy and frees it with `g_free`.
    return state->uri.empty() ? nullptr : g_strdup(state->uri.c_str());
}

gboolean setUri(GstURIHandler* handler, const gchar* uri, GError** error) {
    auto* state = self(handler)->state;
    std::lock_guard lock(state->mutex);
    state->uri = uri ? uri : "";
    // Bytes of the former URI must not be served for the new one; dropping them makes the next
    // `create` ask the loader again.
    state->bytes.reset();
    return TRUE;
}

}  // namespace

extern "C" {

static void zuvo_custom_scheme_src_class_init(ZuvoCustomSchemeSrcClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = finalize;
    auto* elementClass = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(elementClass, &srcTemplate);
    gst_element_class_set_static_metadata(elementClass, "Zuvo custom scheme source", "Source/Network",
                                          "Reads a resource from the kit's resource loader", "Zuvo");
    auto* baseClass = GST_BASE_SRC_CLASS(klass);
    baseClass->start = start;
    baseClass->stop = stop;
    baseClass->is_seekable = isSeekable;
    baseClass->query = query;
    baseClass->get_size = getSize;
    baseClass->unlock = unlock;
    baseClass->unlock_stop = unlockStop;
    baseClass->create = create;
}

static void zuvo_custom_scheme_src_init(ZuvoCustomSchemeSrc* src) {
    src->state = new SourceState();
    gst_base_src_set_format(GST_BASE_SRC(src), GST_FORMAT_BYTES);
}

static void zuvo_custom_scheme_src_uri_handler_init(gpointer iface, gpointer) {
    auto* handler = static_cast<GstURIHandlerInterface*>(iface);
    handler->get_type = uriType;
    handler->get_protocols = protocols;
    handler->get_uri = getUri;
    handler->set_uri = setUri;
}

}  // extern "C"

namespace zuvo::media::gst {

// True when the scheme is registered, also by an earlier call. False when the name is not a valid
// protocol or another source element already handles it.
bool registerCustomSchemeSource(const std::string& scheme) {
    static std::mutex mutex;
    static std::map<std::string, GType> registered;
    std::lock_guard lock(mutex);
    if (registered.count(scheme)) return true;
    if (!gst_uri_protocol_is_valid(scheme.c_str()) || gst_uri_protocol_is_supported(GST_URI_SRC, scheme.c_str())) {
        return false;
    }
    auto index = std::to_string(registered.size());
    GTypeQuery query;
    g_type_query(zuvo_custom_scheme_src_get_type(), &query);
    GTypeInfo info{};
    // The subtype adds no fields, so it takes the parent's sizes and inherits its class functions
    // and URI interface.
    info.class_size = static_cast<guint16>(query.class_size);
    info.instance_size = static_cast<guint16>(query.instance_size);
    GType type = g_type_register_static(zuvo_custom_scheme_src_get_type(), ("ZuvoCustomSchemeSrc" + index).c_str(),
                                        &info, GTypeFlags(0));
    // Lives as long as the type: for the whole process.
    auto** list = g_new0(gchar*, 2);
    list[0] = g_strdup(scheme.c_str());
    // Must come before the element is registered, because `gst_element_register` reads the
    // protocols from the type then.
    g_type_set_qdata(type, protocolsQuark(), list);
    if (!gst_element_register(nullptr, ("zuvocustomschemesrc" + index).c_str(), GST_RANK_PRIMARY, type)) return false;
    registered.emplace(scheme, type);
    return true;
}

bool isCustomSchemeSource(GstElement* element) {
    // Matches the subtypes too, as the check follows inheritance.
    return element && G_TYPE_CHECK_INSTANCE_TYPE(element, zuvo_custom_scheme_src_get_type());
}

// Does nothing for other elements, so it can be called with whichever source a pipeline made. Call
// it before streaming starts: `resolve` fails with NOT_FOUND when no loader is set.
void setCustomSchemeLoader(GstElement* element, std::shared_ptr<ResourceLoader> loader) {
    if (!isCustomSchemeSource(element)) return;
    auto* state = self(element)->state;
    std::lock_guard lock(state->mutex);
    state->loader = std::move(loader);
}

}  // namespace zuvo::media::gst
