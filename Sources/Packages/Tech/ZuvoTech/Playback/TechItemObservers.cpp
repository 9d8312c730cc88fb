#include "Packages/Tech/ZuvoTech/Playback/TechItemObservers.h"

#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoFoundation/Combine/CombineLatest.h"

#include <cmath>
#include <tuple>

namespace zuvo {

namespace {

template <class T>
AnyPublisher<T> later(const AnyPublisher<T>& publisher) {
    return publisher.receiveOn(dispatch::mainQueue());
}

void observeStatus(const media::PlayerItem& item, const TechItemObservers& o, CancellableSet& cancellables) {
    if (o.statusAndLikelyToKeepUp) {
        auto handler = o.statusAndLikelyToKeepUp;
        // One subscriber only, so the pair needs no sharing (a shared stream lives only as long as
        // its publisher, which would end here).
        combineLatest<media::PlayerItemStatus, bool>(item.status(), item.isPlaybackLikelyToKeepUp())
            .sink([handler](const std::tuple<media::PlayerItemStatus, bool>& pair) {
                handler(std::get<0>(pair), std::get<1>(pair));
            })
            .store(cancellables);
    }
    if (o.itemError) item.error().sink(o.itemError).store(cancellables);
}

void observeTimeControlStatus(media::Player& player, const TechItemObservers& o, CancellableSet& cancellables) {
    auto status = player.timeControlStatus();
    if (!o.timeControlStatusOnMainQueue) {
        status.sink(o.timeControlStatus).store(cancellables);
        return;
    }
    // A status that is no longer the player's when its turn comes is dropped: the change that
    // replaced it is queued behind it. Acting on it would undo a command given in between (a
    // pause right after a play would see the play's `playing` and start the player again).
    auto handler = o.timeControlStatus;
    std::weak_ptr<media::Player> weak = player.weak_from_this();
    later<media::TimeControlStatus>(status)
        .sink([handler, weak](media::TimeControlStatus delivered) {
            auto player = weak.lock();
            if (player && delivered == player->timeControlStatus().value()) handler(delivered);
        })
        .store(cancellables);
}

}  // namespace

void setupItemObservers(const std::shared_ptr<media::PlayerItem>& item, media::Player& player,
                        media::AudioSession& audioSession, const TechItemObservers& o,
                        CancellableSet& cancellables, media::TimeObserverToken& timeObserver) {
    cancellables.removeAll();
    if (o.loadedTimeRanges) {
        auto handler = o.loadedTimeRanges;
        item->loadedTimeRanges().sink([handler](const std::vector<media::TimeRange>&) { handler(); }).store(cancellables);
    }
    if (o.likelyToKeepUp) item->isPlaybackLikelyToKeepUp().sink(o.likelyToKeepUp).store(cancellables);
    observeStatus(*item, o, cancellables);
    if (o.playerError) player.error().sink(o.playerError).store(cancellables);
    if (o.status) later<media::PlayerItemStatus>(item->status()).sink(o.status).store(cancellables);
    if (o.outputVolume) audioSession.outputVolume().sink(o.outputVolume).store(cancellables);
    if (timeObserver) player.removeTimeObserver(timeObserver);
    timeObserver.reset();
    if (o.tick) timeObserver = player.addPeriodicTimeObserver(media::Time(1000, 1000), o.tick);
    if (o.timeControlStatus) observeTimeControlStatus(player, o, cancellables);
}

double bufferedEnd(const media::PlayerItem* item) {
    if (!item) return 0;
    auto ranges = item->loadedTimeRanges().value();
    if (ranges.empty()) return 0;
    double end = ranges.back().end().seconds();
    return std::isnan(end) ? 0 : end;
}

}  // namespace zuvo
