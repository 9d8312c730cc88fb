// A host that plays one piece of content with ZuvoPlayer: it loads the URL given on the command
// line, prints the state and the time as they change, starts playing once the content is ready,
// jumps to the middle once, and ends when playback completes or fails (exit status 0 or 1).
#include <Zuvo/Zuvo.h>

#include <cstdio>

int main(int argc, char** argv) {
    auto url = argc > 1 ? zuvo::Url::fromString(argv[1]) : std::nullopt;
    if (!url) {
        std::fprintf(stderr, "usage: zuvo-player-example URL (an HLS master playlist or an MP4 file)\n");
        return 2;
    }
    // The player installs a main loop on this thread; the host drives it below.
    auto player = zuvo::ZuvoPlayer::create(zuvo::ZuvoPlayerSettings(false));
    auto loop = zuvo::dispatch::RunLoop::installed();

    zuvo::CancellableSet subscriptions;
    bool jumped = false;
    std::optional<bool> succeeded;
    // Commands are given from the main queue, never from inside the player's own publication.
    player->state()
        .receiveOn(zuvo::dispatch::mainQueue())
        .sink([&](const zuvo::PlayerState& state) {
            std::printf("state %s\n", state.description().c_str());
            if (state.is<zuvo::PlayerState::Ready>()) player->play();
            if (state.is<zuvo::PlayerState::Completed>()) succeeded = true;
            if (auto* error = state.get<zuvo::PlayerState::Error>()) {
                std::printf("error %s\n", error->error.fullDescription().c_str());
                succeeded = false;
            }
        })
        .store(subscriptions);
    player->currentTime()
        .receiveOn(zuvo::dispatch::mainQueue())
        .sink([&](double time) {
            double duration = player->duration().value();
            std::printf("time %.1f of %.1f s\n", time, duration);
            if (!jumped && duration > 4 && time >= 1) {
                jumped = true;
                player->seek(duration / 2);
            }
        })
        .store(subscriptions);

    player->loadContent(zuvo::ContentType::autoType(*url));
    loop->runUntil([&] { return succeeded.has_value(); }, 120);
    std::fflush(stdout);
    return succeeded.value_or(false) ? 0 : 1;
}
