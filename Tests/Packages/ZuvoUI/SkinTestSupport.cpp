/*
 * Supports the skin view tests with a delegate that turns each callback into a line of text, a
 * host that mounts a skin in a window, and helpers for models, coordinates and picture paths. A
 * test builds a model, passes it to makeSkinHost, sends pointer events through the window, and
 * then compares the recorder's calls with the strings it expects. The recorder only appends, so
 * the calls stay in the order they came and pile up for the life of one host.
 */
#include "SkinTestSupport.h"

#include <filesystem>

namespace zuvo::test {

void RecordingSkinDelegate::playbackButtonPressed(ZuvoPlaybackButtonType type) {
    // Indexed by the enumerator's value, so the names must stand in the enum's order, and a new
    // enumerator needs its name here first.
    const char* names[] = {"play", "pause", "restart"};
    calls.push_back(std::string("playbackButtonPressed(") + names[int(type)] + ")");
}

void RecordingSkinDelegate::seekButtonPressed(ZuvoSeekButtonType type) {
    calls.push_back(type == ZuvoSeekButtonType::back ? "seekButtonPressed(back)" : "seekButtonPressed(forward)");
}

void RecordingSkinDelegate::viewModeChanged(ZuvoViewMode to) {
    const char* names[] = {"normal", "fullscreen", "pip"};
    calls.push_back(std::string("viewModeChanged(") + names[int(to)] + ")");
}

void RecordingSkinDelegate::volumeChanged(float value) {
    // std::to_string writes six decimals, so 0.5 is recorded as "volumeChanged(0.500000)";
    // expected strings have to be built the same way.
    calls.push_back("volumeChanged(" + std::to_string(value) + ")");
}

void RecordingSkinDelegate::timelineDidChange(const ZuvoSliderState& state) {
    if (auto u = state.get<ZuvoSliderState::Updating>()) calls.push_back("updating(" + std::to_string(u->value) + ")");
    else if (auto f = state.get<ZuvoSliderState::Finished>()) calls.push_back("finished(" + std::to_string(f->value) + ")");
    else calls.push_back("started");
}

void SkinHost::tap(ui::Point point) const {
    window->sendPointerEvent({ui::PointerEvent::Type::down, point});
    window->sendPointerEvent({ui::PointerEvent::Type::up, point});
}

void SkinHost::drag(ui::Point from, const std::vector<ui::Point>& path) const {
    window->sendPointerEvent({ui::PointerEvent::Type::down, from});
    for (auto p : path) window->sendPointerEvent({ui::PointerEvent::Type::move, p});
    // An empty path has no last point, so the release falls on `from` and the drag amounts to a
    // tap.
    window->sendPointerEvent({ui::PointerEvent::Type::up, path.empty() ? from : path.back()});
}

SkinHost makeSkinHost(ui::Size size, ui::EdgeInsets insets, const ZuvoPlayerSkinViewModel& model,
                      const CustomizableAreaSettings& settings) {
    SkinHost host;
    host.window = ui::Window::create(size);
    host.window->setSafeAreaInsets(insets);
    host.skin = ZuvoPlayerSkinView::create(model, settings);
    // Otherwise constraints derived from the frame could conflict with the four edge constraints
    // below.
    host.skin->setTranslatesAutoresizingMaskIntoConstraints(false);
    host.delegate = std::make_shared<RecordingSkinDelegate>();
    host.skin->delegate = host.delegate;
    host.window->addSubview(host.skin);
    ui::LayoutConstraint::activate({
        host.skin->topAnchor().constraintEqualTo(host.window->topAnchor()),
        host.skin->leadingAnchor().constraintEqualTo(host.window->leadingAnchor()),
        host.skin->trailingAnchor().constraintEqualTo(host.window->trailingAnchor()),
        host.skin->bottomAnchor().constraintEqualTo(host.window->bottomAnchor()),
    });
    // Frames are settled on return, so tests can aim taps at once; values published through the
    // queue still need runUntilIdle.
    host.window->layoutIfNeeded();
    return host;
}

ui::Rect frameInWindow(const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); }

ui::Point centerInWindow(const ui::View& view) { return frameInWindow(view).center(); }

ZuvoPlayerSkinViewModel standardModel(double duration, double position, ZuvoViewMode mode) {
    ZuvoPlayerSkinViewModel model;
    model.viewMode = mode;
    model.volume = 0.5f;
    model.state = ZuvoPlayerSkinState::playing;
    model.contentType = ZuvoContentUIType::standard;
    // The time model takes the position first, the reverse of this function's parameters.
    model.time = ZuvoPlayerSkinTimeModel{position, duration};
    model.localeLanguage = "en";
    return model;
}

std::string renderedPath(const std::string& name) {
    // Does nothing when the directory is already there and throws when it can't be made.
    std::filesystem::create_directories(ZUVO_TEST_OUTPUT_DIR);
    return std::string(ZUVO_TEST_OUTPUT_DIR) + "/" + name + ".png";
}

}  // namespace zuvo::test
