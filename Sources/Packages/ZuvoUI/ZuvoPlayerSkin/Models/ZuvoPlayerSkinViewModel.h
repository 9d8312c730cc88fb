#pragma once

#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoContentUIType.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoPlayerSkinState.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoPlayerSkinTimeModel.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoViewMode.h"

#include <optional>
#include <string>

namespace zuvo {

/// Everything a new skin view is built from.
struct ZuvoPlayerSkinViewModel {
    ZuvoViewMode viewMode = ZuvoViewMode::normal;
    float volume = 1;
    ZuvoPlayerSkinState state = ZuvoPlayerSkinState::idle;
    ZuvoContentUIType contentType = ZuvoContentUIType::standard;
    /// Present only for `standard` content.
    std::optional<ZuvoPlayerSkinTimeModel> time;
    /// "en", "ru", or absent when the player has no locale.
    std::optional<std::string> localeLanguage;
};

}  // namespace zuvo
