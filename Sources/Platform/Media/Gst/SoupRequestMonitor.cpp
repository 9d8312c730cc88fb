/*
 * Ties libsoup requests to the pipeline they belong to and reports their stages to that pipeline's
 * `HttpActivity`. `install` looks up libsoup's functions at run time, replaces the message class's
 * property setter and adds process-wide signal hooks; `watch` and `forget` keep the registry that
 * these callbacks search by URI. A message gets one tag when its URI is set and another when its
 * session queues it; the second leads later callbacks and the body watch back to the activity.
 * Registry and tags hold activities weakly, so a request may outlive its pipeline. `watch` must
 * come before a pipeline's first request for that request to be matched.
 */
#include "Platform/Media/Gst/SoupRequestMonitor.h"

#include "Platform/Media/Gst/SoupBodyWatch.h"

#include <dlfcn.h>
#include <glib-object.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace zuvo::media::gst::soup {

namespace {

using GetType = GType (*)();
using GetUri = void* (*)(void* message);
using UriToString = char* (*)(void* uri, gboolean justPathAndQuery);
using HeadersEncoding = int (*)(void* headers);
using HeadersLength = gint64 (*)(void* headers);
using HeadersValue = const char* (*)(void* headers, const char* name);

/// libsoup's SOUP_ENCODING_CONTENT_LENGTH.
constexpr int encodingContentLength = 2;

// Filled once by `install`, which adds the hooks only when every pointer was found, so the
// callbacks call them without null checks.
struct Symbols {
    GetUri messageUri = nullptr;
    UriToString uriToString = nullptr;
    HeadersEncoding headersEncoding = nullptr;
    HeadersLength headersLength = nullptr;
    HeadersValue headerValue = nullptr;
};
Symbols symbols;

/// Host and port, and the folder of the path ("/media/hls/"), of an absolute URI.
struct Place {
    std::string authority;
    std::string folder;

    static Place of(const std::string& uri) {
        Place place;
        auto scheme = uri.find("://");
        if (scheme == std::string::npos) return place;
        auto start = scheme + 3;
        auto slash = uri.find('/', start);
        place.authority = uri.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos) return place;
        // The query is cut off before the last slash is sought, so "/media/hls/a.m3u8?t=1/2" gives
        // the folder "/media/hls/". Without a query or fragment the count is still larger than the
        // path, and `substr` takes the rest.
        auto path = uri.substr(slash, uri.find_first_of("?#", slash) - slash);
        place.folder = path.substr(0, path.rfind('/') + 1);
        return place;
    }
};

struct Watched {
    std::weak_ptr<HttpActivity> activity;
    Place place;
    std::uint64_t serial;
};

// Guards `registry` and `nextSerial`: pipelines register on their own threads while libsoup
// callbacks search.
std::mutex registryMutex;
std::vector<Watched> registry;
std::uint64_t nextSerial = 0;

// Only entries of the same host and port compete. One whose folder occurs in the URI beats one
// whose folder does not, and among equals the latest watched wins: for "/a/1.ts", a pipeline in
// "/a/" is chosen over a newer one in "/b/", but of two in "/a/" the newer one is.
std::shared_ptr<HttpActivity> activityFor(const std::string& uri) {
    Place place = Place::of(uri);
    std::lock_guard lock(registryMutex);
    std::erase_if(registry, [](const Watched& w) { return w.activity.expired(); });
    const Watched* best = nullptr;
    auto rank = [&](const Watched& w) { return uri.find(w.place.folder) != std::string::npos ? 1 : 0; };
    for (const auto& watched : registry) {
        if (watched.place.authority != place.authority) continue;
        if (!best || rank(watched) > rank(*best) || (rank(watched) == rank(*best) && watched.serial > best->serial)) {
            best = &watched;
        }
    }
    // hlsdemux2's first request may go to another host than the pipeline's playlist (variants
    // on a CDN of their own): with one pipeline watched, that session can only be its.
    if (!best && registry.size() == 1) best = &registry.front();
    // `best` points into the registry, so it is locked while the mutex is still held. The result
    // is null when the activity ended after the sweep above.
    return best ? best->activity.lock() : nullptr;
}

GQuark sessionQuark() {
    static GQuark quark = g_quark_from_static_string("zuvo-http-activity");
    return quark;
}

GQuark messageQuark() {
    static GQuark quark = g_quark_from_static_string("zuvo-http-request");
    return quark;
}

// Kept apart from `messageQuark` because the two tags report different ends: this one ends the
// made state, the other the request itself.
GQuark madeQuark() {
    static GQuark quark = g_quark_from_static_string("zuvo-http-made");
    return quark;
}

std::string uriOf(GObject* message) {
    void* uri = symbols.messageUri(message);
    if (!uri) return {};
    char* text = symbols.uriToString(uri, FALSE);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// Destroy notify of the queued tag, so a message that goes away still ends its request. GLib runs
// it before the message's memory is released, so the key, which is the message's address, is given
// up before a new message can reuse it.
void endRequest(gpointer data) {
    auto* tag = static_cast<RequestTag*>(data);
    if (auto activity = tag->activity.lock()) activity->requestEnded(tag->key);
    delete tag;
}

// Also the destroy notify of the made tag, which covers a message dropped without ever being
// queued.
void dropMadeRequest(gpointer data) {
    auto* tag = static_cast<RequestTag*>(data);
    if (auto activity = tag->activity.lock()) activity->madeRequestEnded(tag->key);
    delete tag;
}

using SetProperty = void (*)(GObject*, guint, const GValue*, GParamSpec*);
/// SoupMessage's own `set_property`, which `onMessagePropertySet` calls first.
SetProperty messageSetProperty = nullptr;

/// A message is made (its URI set as it is created) well before its session queues it:
/// hlsdemux2 hands it to its download thread in between (see `HttpActivity::requestMade`).
void onMessagePropertySet(GObject* message, guint id, const GValue* value, GParamSpec* pspec) {
    // The URI must be stored first, since `uriOf` below reads it back from the message.
    messageSetProperty(message, id, value, pspec);
    // A message that already has either tag is not counted as made again when its URI is set once
    // more.
    if (std::strcmp(pspec->name, "uri") != 0 || g_object_get_qdata(message, messageQuark()) ||
        g_object_get_qdata(message, madeQuark())) {
        return;
    }
    auto activity = activityFor(uriOf(message));
    if (!activity) return;
    auto key = reinterpret_cast<std::uintptr_t>(message);
    activity->requestMade(key);
    g_object_set_qdata_full(message, madeQuark(), new RequestTag{activity, key}, dropMadeRequest);
}

/// The message leaves the made state: its session has queued it.
void noteMadeRequestQueued(GObject* message) {
    // Stealing detaches the tag without running its destroy notify, so the explicit call reports
    // the end of the made state exactly once.
    if (gpointer tag = g_object_steal_qdata(message, madeQuark())) dropMadeRequest(tag);
}

/// The pipeline a session is filed under, found at its first request.
std::shared_ptr<HttpActivity> sessionActivity(GObject* session, const std::string& uri) {
    // Once filed, a session stays with its activity whatever host or folder its later requests go
    // to. If that activity is gone, the search runs again and the new entry replaces and frees the
    // old one; a session without a match is not filed and is looked up again at its next request.
    auto* filed = static_cast<std::weak_ptr<HttpActivity>*>(g_object_get_qdata(session, sessionQuark()));
    if (filed) {
        if (auto activity = filed->lock()) return activity;
    }
    auto activity = activityFor(uri);
    if (!activity) return nullptr;
    g_object_set_qdata_full(session, sessionQuark(), new std::weak_ptr<HttpActivity>(activity),
                            [](gpointer data) { delete static_cast<std::weak_ptr<HttpActivity>*>(data); });
    return activity;
}

// In an emission hook `params[0]` is the emitting object and the signal's arguments follow. Every
// path returns TRUE, because FALSE would remove the hook for the whole process.
gboolean onRequestQueued(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
    if (count < 2) return TRUE;
    auto* session = G_OBJECT(g_value_get_object(&params[0]));
    auto* message = G_OBJECT(g_value_get_object(&params[1]));
    noteMadeRequestQueued(message);
    std::string uri = uriOf(message);
    auto activity = sessionActivity(session, uri);
    if (!activity) return TRUE;
    // hlsdemux2 retries a failing fragment at once: the retry waits here, on its downloader.
    if (double delay = activity->retryDelaySeconds(); delay > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    }
    auto key = reinterpret_cast<std::uintptr_t>(message);
    // Reported after the wait above, so the activity does not hear of a delayed retry until it is
    // about to go on.
    activity->requestStarted(key, uri);
    g_object_set_qdata_full(message, messageQuark(), new RequestTag{activity, key}, endRequest);
    return TRUE;
}

gboolean onRequestUnqueued(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
    if (count < 2) return TRUE;
    auto* message = G_OBJECT(g_value_get_object(&params[1]));
    if (auto* tag = requestTagOf(message)) {
        // The tag stays on the message, so `endRequest` reports the same key again when the
        // message is destroyed.
        if (auto activity = tag->activity.lock()) activity->requestEnded(tag->key);
    }
    return TRUE;
}

// A HEAD answer may announce a length but carries no body, so holding it against the length would
// make it look cut short.
bool isHead(GObject* message) {
    char* method = nullptr;
    g_object_get(message, "method", &method, nullptr);
    bool head = method && std::strcmp(method, "HEAD") == 0;
    g_free(method);
    return head;
}

/// The Content-Length of `headers` when the body bytes read must add up to it: decoded bytes of
/// a content coding do not.
std::optional<std::uint64_t> plainContentLength(void* headers) {
    const char* coding = symbols.headerValue(headers, "Content-Encoding");
    if (coding && g_ascii_strcasecmp(coding, "identity") != 0) return std::nullopt;
    if (symbols.headersEncoding(headers) != encodingContentLength) return std::nullopt;
    gint64 announced = symbols.headersLength(headers);
    // A negative length would turn into a huge unsigned one.
    if (announced < 0) return std::nullopt;
    return static_cast<std::uint64_t>(announced);
}

/// The body length the answer's headers announce, when the body read can be held against it.
std::optional<std::uint64_t> announcedBodyBytes(GObject* message, guint status) {
    // For a 206 the announced length is that of the part sent: 100 bytes out of a file of 1000
    // announce 100, which is what the reader gets.
    if ((status != 200 && status != 206) || isHead(message)) return std::nullopt;
    GParamSpec* property = g_object_class_find_property(G_OBJECT_GET_CLASS(message), "response-headers");
    if (!property) return std::nullopt;
    GValue value = G_VALUE_INIT;
    g_value_init(&value, property->value_type);
    g_object_get_property(message, "response-headers", &value);
    // The headers belong to `value`, so the length has to be read before `g_value_unset`.
    void* headers = g_value_get_boxed(&value);
    auto length = headers ? plainContentLength(headers) : std::nullopt;
    g_value_unset(&value);
    return length;
}

gboolean onGotHeaders(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
    if (count < 1) return TRUE;
    auto* message = G_OBJECT(g_value_get_object(&params[0]));
    auto* tag = requestTagOf(message);
    if (!tag) return TRUE;
    guint status = 0;
    g_object_get(message, "status-code", &status, nullptr);
    if (auto activity = tag->activity.lock()) {
        // Error statuses are reported too, just without a body length.
        activity->requestAnswered(tag->key, static_cast<int>(status), announcedBodyBytes(message, status));
    }
    return TRUE;
}

// The lookup gives 0 until the class that defines the signal exists, which is why `install`
// references both classes first.
bool hook(GType type, const char* signal, GSignalEmissionHook callback) {
    guint id = g_signal_lookup(signal, type);
    if (id == 0) return false;
    g_signal_add_emission_hook(id, 0, callback, nullptr, nullptr);
    return true;
}

}  // namespace

// Only the first call does the work; later ones return its result, whatever library they pass.
bool install(void* library) {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [library] {
        if (!library) return;
        auto sessionType = reinterpret_cast<GetType>(dlsym(library, "soup_session_get_type"));
        auto messageType = reinterpret_cast<GetType>(dlsym(library, "soup_message_get_type"));
        symbols.messageUri = reinterpret_cast<GetUri>(dlsym(library, "soup_message_get_uri"));
        symbols.uriToString = reinterpret_cast<UriToString>(dlsym(library, "soup_uri_to_string"));
        symbols.headersEncoding = reinterpret_cast<HeadersEncoding>(dlsym(library, "soup_message_headers_get_encoding"));
        symbols.headersLength = reinterpret_cast<HeadersLength>(dlsym(library, "soup_message_headers_get_content_length"));
        symbols.headerValue = reinterpret_cast<HeadersValue>(dlsym(library, "soup_message_headers_get_one"));
        // Checked before any class is touched, so a library lacking one of these functions is left
        // as it was.
        if (!sessionType || !messageType || !symbols.messageUri || !symbols.uriToString || !symbols.headersEncoding ||
            !symbols.headersLength || !symbols.headerValue) {
            return;
        }
        // The signals exist once the classes do; the references keep them for the process.
        g_type_class_ref(sessionType());
        auto* messageClass = G_OBJECT_CLASS(g_type_class_ref(messageType()));
        // Saved before the replacement goes in, because `onMessagePropertySet` calls through it at
        // once.
        messageSetProperty = messageClass->set_property;
        if (messageSetProperty) messageClass->set_property = onMessagePropertySet;
        installed = hook(sessionType(), "request-queued", onRequestQueued) &&
                    hook(sessionType(), "request-unqueued", onRequestUnqueued) &&
                    hook(messageType(), "got-headers", onGotHeaders) && installBodyWatch();
    });
    return installed;
}

// Null for a message that was not queued or matched no pipeline. The tag belongs to the message,
// so a caller that outlives the message needs a copy.
const RequestTag* requestTagOf(GObject* message) {
    return static_cast<RequestTag*>(g_object_get_qdata(message, messageQuark()));
}

void watch(const std::shared_ptr<HttpActivity>& activity, const std::string& uri) {
    std::lock_guard lock(registryMutex);
    registry.push_back(Watched{activity, Place::of(uri), ++nextSerial});
}

void forget(const std::shared_ptr<HttpActivity>& activity) {
    std::lock_guard lock(registryMutex);
    // Sessions already filed under the activity, and messages already tagged, still reach it for
    // as long as it lives; only new searches stop finding it.
    std::erase_if(registry, [&](const Watched& w) { return w.activity.expired() || w.activity.lock() == activity; });
}

}  // namespace zuvo::media::gst::soup
