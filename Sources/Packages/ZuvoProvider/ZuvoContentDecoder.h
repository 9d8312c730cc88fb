#pragma once

#include "Packages/Player/ProviderError.h"
#include "Core/ZuvoFoundation/Result.h"
#include "Packages/ZuvoProvider/ZuvoContent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zuvo {

using ZuvoContentResult = Result<std::shared_ptr<const ZuvoContent>, ProviderError>;

/// Turns a content-service body into a `ZuvoContent`: decodes the JSON answer ("Response":
/// "playback", "stat" and "subtitle", keys also accepted in snake case), takes the first
/// playback record's stream, keeps the statistics records with a known method and the SRT
/// subtitle records, and picks the content type from the stream URL's suffix. Logs the
/// provider's warnings for every failure and dropped subtitle record.
ZuvoContentResult decodeZuvoContent(const std::vector<std::uint8_t>& body);

}  // namespace zuvo
