#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Player/PlayerPlugin.h"
#include "Platform/Net/Session.h"

#include <memory>

namespace zuvo {

/// Sends the content's statistics requests as playback proceeds: "video_load" at the first
/// `ready` of a content, "video_start" at the first `playing` of a run, "video_end" at its
/// `completed` (never for a looping MP4). Each matching record is requested once, fire and
/// forget: answers are ignored, and requests already started finish even when the plugin goes.
class ZuvoStatisticsPlugin final : public PlayerPlugin, public std::enable_shared_from_this<ZuvoStatisticsPlugin> {
public:
    struct Settings final : PlayerPluginSettings {
        explicit Settings(net::SessionConfiguration configuration) : configuration(configuration) {}
        net::SessionConfiguration configuration;
    };

    static std::shared_ptr<ZuvoStatisticsPlugin> create(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                                        const PlayerPluginSettingsPtr& settings);

    /// Waiting for connectivity, one second without a byte moving.
    static net::SessionConfiguration defaultConfiguration();

    explicit ZuvoStatisticsPlugin(net::SessionConfiguration configuration);

private:
    void handleState(const PlayerState& state);
    void fireStatistics(const std::string& event) const;
    void fireNetworkQuery(const std::string& urlTemplate, HTTPMethod method, const std::optional<std::string>& body) const;

    std::shared_ptr<net::Session> urlSession_;
    PlayerContentPtr currentContent_;
    bool alreadyLoaded_ = false;
    bool alreadyStarted_ = false;
    CancellableSet cancellables_;
    Logger log_{"ZuvoStatisticsPlugin"};
};

}  // namespace zuvo
