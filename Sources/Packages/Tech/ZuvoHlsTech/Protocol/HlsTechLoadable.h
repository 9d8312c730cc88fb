#pragma once

#include "Core/Url/Url.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"
#include "Packages/Tech/ZuvoTech/HlsQualityWish.h"
#include "Packages/Tech/ZuvoTech/TechTimeouts.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

class ZuvoHlsTech;

/// The HLS engine's own load operation: the master playlist first, then a quality.
class HlsTechLoadable {
public:
    /// Called once the master playlist was handled: with the engine and the error, absent on success.
    using LoadCompletion = std::function<void(std::shared_ptr<ZuvoHlsTech>, std::optional<HlsError>)>;

    virtual ~HlsTechLoadable() = default;

    /// `load(with:reduceStalling:timeouts:quality:completion:)`; returns at once. `timeouts` are
    /// in milliseconds; `reduceStalling` lets the player wait to minimise stalls.
    virtual void load(const Url& with, bool reduceStalling, TechTimeouts timeouts,
                      std::optional<HlsQualityWish> quality = std::nullopt, LoadCompletion completion = {}) = 0;
};

}  // namespace zuvo
