// A host program built against the installed kit without its testing library: it finds the
// kit's resources (the skin's icons) wherever the prefix now lies, lays a player view out in a
// window, observes a value, logs a line and hands a content description over through a provider.
#include <Zuvo/Zuvo.h>
#include <Platform/UI/Drawing/Image.h>

#include <cstdio>

namespace {

bool skinIconsPresent() {
    const auto kit = zuvo::Bundle::kit();
    for (const char* icon : {"play", "pause", "settings"}) {
        if (!kit->pathForResource(icon, "svg", "Images") || !zuvo::ui::Image::named(icon)) {
            std::fprintf(stderr, "host: no icon %s in the kit's bundle at %s\n", icon, kit->bundlePath().c_str());
            return false;
        }
    }
    return true;
}

bool viewFillsTheWindow() {
    auto player = zuvo::ZuvoPlayer::create(zuvo::ZuvoPlayerSettings(false));
    auto view = zuvo::ZuvoPlayerViewBuilder().build(player);
    auto window = zuvo::ui::Window::create({320, 180});
    window->addSubview(view);
    zuvo::ui::Renderer renderer;
    renderer.render(*window);
    return view->frame() == zuvo::ui::Rect{0, 0, 320, 180};
}

bool valuesAndProvidersWork() {
    zuvo::ValueSubject<zuvo::PlayerState> state(zuvo::PlayerState::uninitialized());
    int changes = 0;
    auto handle = state.wrappedValue().sink([&](const zuvo::PlayerState&) { ++changes; });
    state.send(zuvo::PlayerState::playing());
    auto content = std::make_shared<zuvo::CommonPlayerContent>(
        zuvo::ContentType::mp4(*zuvo::Url::fromString("http://127.0.0.1/a.mp4"), false),
        std::vector<zuvo::PlayerStatisticRecordPtr>{}, std::vector<zuvo::PlayerSubtitleRecordPtr>{});
    bool delivered = false;
    zuvo::CommonProvider(content).retrieveContent([&](zuvo::ProviderResult result) { delivered = result.isSuccess(); });
    return changes == 2 && delivered;
}

}  // namespace

int main() {
    zuvo::Logger::addDestination(std::make_shared<zuvo::XcodeLogDestination>("[%s] %p: %m", zuvo::LogLevel::info));
    zuvo::Logger("Consumer").info("Consumer.started", {zuvo::ZuvoPlayer::version().version});
    const bool icons = skinIconsPresent();
    const bool laidOut = viewFillsTheWindow();
    const bool works = valuesAndProvidersWork();
    zuvo::ZuvoLogger::global().drain();
    if (!icons || !laidOut || !works) {
        std::fprintf(stderr, "host: unexpected behaviour (icons %d, laid out %d, values %d)\n", icons, laidOut, works);
        return 1;
    }
    std::printf("host: ok\n");
    return 0;
}
