// The README's "Embed the kit in your host" sample, compiled as it stands there (the README's
// lines are checked against the block between the markers below), then run for a few frames
// with the content service's default address, which nothing answers here.
#include <Zuvo/Zuvo.h>

#include <cstdio>

int main() {
    // README sample begins
    auto player = zuvo::ZuvoPlayer::create(zuvo::ZuvoPlayerSettings(false));  // installs the main loop
    auto view = zuvo::ZuvoPlayerViewBuilder().build(player);                  // skin, subtitles, overlays
    auto window = zuvo::ui::Window::create({1280, 720});                      // the host's surface
    window->addSubview(view);
    player->loadProvider(std::make_shared<zuvo::ZuvoProvider>("CONTENT-HASH"),
                         zuvo::PlayerTimeouts(5000, 3000), /*autoplay*/ true, /*position*/ 0);
    // Each frame: run the main queue's due work, render the window, show the pixels.
    zuvo::ui::Renderer renderer;
    const zuvo::ui::Bitmap& frame = renderer.render(*window);
    // README sample ends
    auto loop = std::dynamic_pointer_cast<zuvo::dispatch::RunLoop>(zuvo::dispatch::MainQueue::loop());
    for (int i = 0; i < 5 && loop; ++i) {
        loop->runFor(0.02);
        renderer.render(*window);
    }
    std::printf("rendered %dx%d\n", frame.width(), frame.height());
    return frame.width() == 1280 && frame.height() == 720 ? 0 : 1;
}
