// A host's own test built against the installed kit: it drives a player deterministically with
// the kit's testing library.
#include <Zuvo/Zuvo.h>
#include <Zuvo/ZuvoTesting.h>

#include <cstdio>

namespace {

// The host's own integration test: a player on the virtual clock and the simulated backend.
bool playerPlaysOnTheSimulatedBackend() {
    zuvo::testing::ZuvoTestEnvironment environment;
    environment.scriptPlayable("http://127.0.0.1/clip.mp4", 30);
    auto player = zuvo::ZuvoPlayer::create(zuvo::ZuvoPlayerSettings(false));
    player->loadContent(zuvo::ContentType::mp4(*zuvo::Url::fromString("http://127.0.0.1/clip.mp4"), false));
    environment.makeReady(30);
    bool ready = player->state().value().is<zuvo::PlayerState::Ready>() && player->duration().value() == 30;
    player->play();
    environment.advance(2);
    bool playing = player->state().value().is<zuvo::PlayerState::Playing>() && player->currentTime().value() >= 1;
    if (!ready || !playing) {
        std::fprintf(stderr, "consumer: player state %s, time %.1f\n", player->state().value().description().c_str(),
                     player->currentTime().value());
    }
    return ready && playing;
}

}  // namespace

int main() {
    if (!playerPlaysOnTheSimulatedBackend()) return 1;
    std::printf("host tests: ok\n");
    return 0;
}
