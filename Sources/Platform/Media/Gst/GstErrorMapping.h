#pragma once

#include "Core/ZuvoFoundation/Error.h"

#include <string>

typedef struct _GError GError;

namespace zuvo::media::gst {

/// Turns a GStreamer error into the layer's error: an HTTP status found in the debug text
/// ("... (404), URL: ...") gives an HTTP error, otherwise the error's domain and code decide.
ErrorPtr mediaErrorFrom(const GError* error, const char* debug, const std::string& url);

/// The HTTP status in a GStreamer debug text, or 0.
int httpStatusIn(const std::string& debug);

}  // namespace zuvo::media::gst
