// A host program built against the installed kit: it observes a value, logs a line, hands a
// content description over through a provider, and drives a player deterministically with the
// kit's testing library.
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
    zuvo::ValueSubject<zuvo::PlayerState> state(zuvo::PlayerState::uninitialized());
    int changes = 0;
    auto handle = state.wrappedValue().sink([&](const zuvo::PlayerState&) { ++changes; });
    state.send(zuvo::PlayerState::playing());

    auto content = std::make_shared<zuvo::CommonPlayerContent>(
        zuvo::ContentType::mp4(*zuvo::Url::fromString("http://127.0.0.1/a.mp4"), false),
        std::vector<zuvo::PlayerStatisticRecordPtr>{}, std::vector<zuvo::PlayerSubtitleRecordPtr>{});
    bool delivered = false;
    zuvo::CommonProvider(content).retrieveContent([&](zuvo::ProviderResult result) { delivered = result.isSuccess(); });

    zuvo::Logger::addDestination(std::make_shared<zuvo::XcodeLogDestination>("[%s] %p: %m", zuvo::LogLevel::info));
    zuvo::Logger("Consumer").info("Consumer.started", {zuvo::ZuvoPlayer::version().version});
    zuvo::ZuvoLogger::global().drain();

    bool played = playerPlaysOnTheSimulatedBackend();
    if (changes != 2 || !delivered || !played) {
        std::fprintf(stderr, "consumer: unexpected behaviour (changes %d, delivered %d, played %d)\n", changes, delivered,
                     played);
        return 1;
    }
    std::printf("consumer: ok\n");
    return 0;
}
