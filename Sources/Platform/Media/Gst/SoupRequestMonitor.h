#pragma once

#include "Platform/Media/Gst/HttpActivity.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _GObject GObject;

namespace zuvo::media::gst::soup {

/// Watches every HTTP request that GStreamer's elements send through libsoup 2.4 (souphttpsrc,
/// and hlsdemux2's own downloader, which has no source element to hook into), by emission hooks
/// on libsoup's session and message signals, and files each request under the pipeline it
/// belongs to. A message is also seen as it is made (SoupMessage's `set_property` is wrapped
/// to see its URI set), before its session queues it.
///
/// A session is filed under the watched pipeline whose URI has the same host and port as the
/// session's first request, preferring one whose folder holds the request, then the newest; a
/// session whose first request matches no pipeline's host and port is filed under the only
/// pipeline watched, if there is just one.

/// Installs the hooks once, with the symbols of the libsoup 2.4 that `library` (a `dlopen`
/// handle) names. False when that is not possible; requests then go unwatched.
bool install(void* library);

/// Files the requests of sessions that match `uri` under `activity` from now on.
void watch(const std::shared_ptr<HttpActivity>& activity, const std::string& uri);
/// No session is filed under `activity` any more.
void forget(const std::shared_ptr<HttpActivity>& activity);

/// What a watched message carries: the pipeline it belongs to; its destruction ends the request.
struct RequestTag {
    std::weak_ptr<HttpActivity> activity;
    std::uintptr_t key;
};
/// The tag of a libsoup message; null when its request is not watched.
const RequestTag* requestTagOf(GObject* message);

}  // namespace zuvo::media::gst::soup
