#pragma once

#include "Core/ZuvoFoundation/Error.h"

#include <optional>
#include <string>

typedef struct _GError GError;
typedef struct _GstMessage GstMessage;

namespace zuvo::media::gst {

/// Turns a GStreamer error into the layer's error. `httpStatus` is the message's
/// `http-status-code` detail where it has one (souphttpsrc and hlsdemux2 give it): a failure
/// status (300 and up) gives an HTTP error with that status; 200 (or any 2xx) a body cut short;
/// 0 (and libsoup's transport codes below 100) a connection that failed or timed out. Without
/// the detail (the discoverer gives none), a status in the debug text ("... (404), URL: ...")
/// decides, and otherwise the error's domain and code.
ErrorPtr mediaErrorFrom(const GError* error, const char* debug, const std::string& url,
                        std::optional<int> httpStatus = std::nullopt);

/// The `http-status-code` detail of an error message; absent when it has none.
std::optional<int> httpStatusDetail(GstMessage* message);

/// The HTTP status in a GStreamer debug text, or 0.
int httpStatusIn(const std::string& debug);

}  // namespace zuvo::media::gst
