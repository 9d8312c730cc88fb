#pragma once

#include <string>

namespace zuvo::media {

/// One entry of an asset's common metadata ("title", "artist", "creationDate", ...).
struct MetadataItem {
    std::string commonKey;
    std::string stringValue;

    friend bool operator==(const MetadataItem&, const MetadataItem&) = default;
};

}  // namespace zuvo::media
