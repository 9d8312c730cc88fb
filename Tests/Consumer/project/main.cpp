// A host program built against the installed kit: it observes a value, logs a line and
// hands a content description over through a provider.
#include <Zuvo/Zuvo.h>

#include <cstdio>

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
    zuvo::Logger("Consumer").info("Consumer.started", {zuvo::ZuvoPlayerVersion::current().version});
    zuvo::ZuvoLogger::global().drain();

    if (changes != 2 || !delivered) {
        std::fprintf(stderr, "consumer: unexpected behaviour (changes %d, delivered %d)\n", changes, delivered);
        return 1;
    }
    std::printf("consumer: ok\n");
    return 0;
}
