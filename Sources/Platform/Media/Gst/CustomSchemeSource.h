#pragma once

#include <memory>
#include <string>

typedef struct _GstElement GstElement;

namespace zuvo::media {
class ResourceLoader;
}

namespace zuvo::media::gst {

/// Makes GStreamer read URIs in `scheme` from a resource loader's delegate: registers, once per
/// scheme, a source element (a `GstBaseSrc` that handles the scheme as a URI handler). The bytes
/// are asked for once per element, on its streaming thread, at the first buffer; later starts
/// of the same element reuse them. False when `scheme` is no valid URI scheme or GStreamer
/// already reads it with an element of its own (http, file, ...), which is never taken over.
/// Any thread.
bool registerCustomSchemeSource(const std::string& scheme);

/// True when `element` is one of those sources.
bool isCustomSchemeSource(GstElement* element);

/// Gives the source the loader to ask (done from a pipeline's "source-setup").
void setCustomSchemeLoader(GstElement* element, std::shared_ptr<ResourceLoader> loader);

}  // namespace zuvo::media::gst
