/*
 * Builds the small floating player view: a video layer, a dark strip along the bottom and four
 * buttons that pass taps to the callbacks given at creation. The play button's image follows the
 * player only when `update` is called, so the owner has to call it regularly.
 */
#include "PipView.h"

namespace zuvo::demo {
namespace {

constexpr double kIcon = 22;
constexpr double kButton = 40;
constexpr double kBarHeight = 44;
constexpr double kSeekStep = 15;

// Null when there is no image of that name; callers then leave the button's image as it is.
ui::ImagePtr icon(const std::string& name) {
    auto image = ui::Image::named(name);
    return image ? image->resizedToWidth(kIcon) : nullptr;
}

}  // namespace

std::shared_ptr<PipView> PipView::create(Actions actions) { return std::make_shared<PipView>(std::move(actions)); }

PipView::PipView(Actions actions) : actions_(std::move(actions)), video_(ui::VideoLayer::create()) {
    setBackgroundColor(ui::Color::black());
    layer().addSublayer(video_);
    bar_ = ui::View::create();
    bar_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.45));
    addSubview(bar_);
    back_ = addButton("seek-back", [this] { actions_.seekBy(-kSeekStep); });
    playPause_ = addButton("pause", [this] { actions_.togglePlay(); });
    ahead_ = addButton("seek-forward", [this] { actions_.seekBy(kSeekStep); });
    close_ = addButton("", [this] { actions_.close(); });
    close_->setTitle("\u00d7");
    close_->setTitleColor(ui::Color::white(1));
    close_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.45));
    // Matches the pause image the button was just given, so the update that follows swaps it only
    // if the player is not playing.
    showsPause_ = true;
    update();
}

std::shared_ptr<ui::Button> PipView::addButton(const std::string& image, std::function<void()> action) {
    auto button = ui::Button::create();
    if (auto picture = icon(image)) button->setImage(picture);
    button->addAction(ui::ControlEvents::touchUpInside, [action](ui::Control&) { action(); });
    addSubview(button);
    return button;
}

void PipView::update() {
    const bool playing = actions_.isPlaying && actions_.isPlaying();
    // Avoids loading and resizing the image again on every call while the state stays the same.
    if (playing == showsPause_) return;
    showsPause_ = playing;
    if (auto picture = icon(playing ? "pause" : "play")) playPause_->setImage(picture);
}

void PipView::layoutSubviews() {
    const auto size = bounds().size;
    video_->setFrame({0, 0, size.width, size.height});
    bar_->setFrame({0, size.height - kBarHeight, size.width, kBarHeight});
    const double y = size.height - kBarHeight + (kBarHeight - kButton) / 2;
    const double middle = size.width / 2 - kButton / 2;
    // The buttons' left edges are 60 points apart, leaving gaps of 20: in a view 400 wide they
    // start at 120, 180 and 240.
    back_->setFrame({middle - kButton * 1.5, y, kButton, kButton});
    playPause_->setFrame({middle, y, kButton, kButton});
    ahead_->setFrame({middle + kButton * 1.5, y, kButton, kButton});
    close_->setFrame({size.width - 34, 6, 28, 28});
}

}  // namespace zuvo::demo
