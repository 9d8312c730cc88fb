#pragma once

#include <memory>

typedef struct _GstElement GstElement;

namespace zuvo::media {
class ResourceLoader;
}

namespace zuvo::media::gst {

/// The URL scheme whose resources the player reads through an asset's resource loader.
inline constexpr const char* customScheme = "tech.zuvo.custom.scheme";

/// Registers "zuvocustomschemesrc": a source element (a `GstBaseSrc` that handles the custom
/// scheme as a URI handler) which reads its bytes from a resource loader's delegate. The bytes
/// are asked for once per element, on its streaming thread, at the first buffer; later starts
/// of the same element reuse them.
void registerCustomSchemeSource();

/// True when `element` is one of those sources.
bool isCustomSchemeSource(GstElement* element);

/// Gives the source the loader to ask (done from a pipeline's "source-setup").
void setCustomSchemeLoader(GstElement* element, std::shared_ptr<ResourceLoader> loader);

}  // namespace zuvo::media::gst
