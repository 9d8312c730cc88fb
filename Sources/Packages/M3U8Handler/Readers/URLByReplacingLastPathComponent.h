#pragma once

#include <string_view>

#include "Core/Url/Url.h"

namespace zuvo {

/// `url` with its last path component removed and `component` appended as a path component.
inline Url URLByReplacingLastPathComponent(const Url& url, std::string_view component) {
    return url.deletingLastPathComponent().appendingPathComponent(component);
}

}  // namespace zuvo
