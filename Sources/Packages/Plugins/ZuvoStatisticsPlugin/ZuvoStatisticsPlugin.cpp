/*
 * Follows the player's state and sends the statistics requests of its content. handleState turns
 * states into event names, fireStatistics picks the current content's records with that name, and
 * fireNetworkQuery sends one request for each. currentContent_ and the two flags carry the memory
 * between states, so a content state has to come before the others for anything to be sent.
 */
#include "Packages/Plugins/ZuvoStatisticsPlugin/ZuvoStatisticsPlugin.h"

namespace zuvo {

net::SessionConfiguration ZuvoStatisticsPlugin::defaultConfiguration() {
    auto configuration = net::SessionConfiguration::defaultConfiguration();
    configuration.waitsForConnectivity = true;
    configuration.timeoutIntervalForRequest = 1;
    return configuration;
}

std::shared_ptr<ZuvoStatisticsPlugin> ZuvoStatisticsPlugin::create(const PlayerPtr& player, const EventTransmittablePtr&,
                                                                   const PlayerPluginSettingsPtr& settings) {
    // Null settings, or settings of another type, leave own null and select the default
    // configuration.
    auto own = dynamic_cast<const Settings*>(settings.get());
    auto plugin = std::make_shared<ZuvoStatisticsPlugin>(own ? own->configuration : defaultConfiguration());
    player->state()
        .sink([weak = std::weak_ptr(plugin)](const PlayerState& state) {
            if (auto self = weak.lock()) self->handleState(state);
        })
        .store(plugin->cancellables_);
    return plugin;
}

ZuvoStatisticsPlugin::ZuvoStatisticsPlugin(net::SessionConfiguration configuration)
    : urlSession_(net::Session::create(configuration, nullptr, net::SessionEnding::finishTasksAndInvalidate)) {}

// For content, ready, playing, paused, playing, completed, playing the events are video_load,
// video_start, video_end, video_start: resuming sends nothing, while a replay starts a new run
// without a second load.
void ZuvoStatisticsPlugin::handleState(const PlayerState& state) {
    if (auto content = state.get<PlayerState::Content>()) {
        currentContent_ = content->content;
        alreadyLoaded_ = false;
        alreadyStarted_ = false;
    } else if (state.is<PlayerState::Ready>()) {
        if (alreadyLoaded_) return;
        alreadyLoaded_ = true;
        fireStatistics("video_load");
    } else if (state.is<PlayerState::Playing>()) {
        if (alreadyStarted_) return;
        alreadyStarted_ = true;
        fireStatistics("video_start");
    } else if (state.is<PlayerState::Completed>()) {
        if (!alreadyStarted_) return;
        if (!currentContent_) {
            alreadyStarted_ = false;
            return;
        }
        const auto type = currentContent_->content();
        // alreadyStarted_ stays true for a looping MP4, so its later rounds send no further
        // video_start either.
        if (auto mp4 = type.get<ContentType::Mp4>(); mp4 && mp4->loop) return;
        alreadyStarted_ = false;
        fireStatistics("video_end");
    }
}

void ZuvoStatisticsPlugin::fireStatistics(const std::string& event) const {
    if (!currentContent_) return;
    for (const auto& record : currentContent_->statistics()) {
        if (record->name() == event) fireNetworkQuery(record->urlTemplate(), record->method(), record->body());
    }
}

void ZuvoStatisticsPlugin::fireNetworkQuery(const std::string& urlTemplate, HTTPMethod method,
                                            const std::optional<std::string>& body) const {
    const auto url = Url::fromString(urlTemplate);
    // A template that makes no URL is logged and skipped; the remaining records are still sent.
    if (!url) {
        log_.warning("ZuvoStatistics.url.create.failed", {urlTemplate});
        return;
    }
    net::Request request(*url, net::CachePolicy::useProtocolCachePolicy, 60);
    request.httpMethod = method.rawValue();
    // A body is sent only with POST; for other methods it is dropped.
    if (method == HTTPMethod::post && body) request.httpBody = std::vector<std::uint8_t>(body->begin(), body->end());
    // The answer is ignored; the session lets a started request finish when the plugin goes.
    urlSession_->dataTask(std::move(request))->resume();
}

}  // namespace zuvo
