#include "Public/PlayerView/ZuvoPlayerView.h"

#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

namespace zuvo {
namespace {

std::vector<std::shared_ptr<ViewablePlayerPlugin>> viewablePlugins(const ZuvoPlayer& player) {
    std::vector<std::shared_ptr<ViewablePlayerPlugin>> viewable;
    for (const auto& plugin : player.plugins())
        if (auto v = std::dynamic_pointer_cast<ViewablePlayerPlugin>(plugin)) viewable.push_back(std::move(v));
    return viewable;
}

}  // namespace

std::shared_ptr<ZuvoPlayerView> ZuvoPlayerView::create(std::shared_ptr<ZuvoPlayer> player) {
    return std::shared_ptr<ZuvoPlayerView>(new ZuvoPlayerView(std::move(player)));
}

ZuvoPlayerView::ZuvoPlayerView(std::shared_ptr<ZuvoPlayer> player)
    : ui::View(ui::Rect{}), player_(std::move(player)), audioOnly_(AudioOnlyPlaceholder::create()) {
    setBackgroundColor(ui::Color::black());
    setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::View::addSubview(audioOnly_);
    // Each new content starts without the icon; its tracks are usually known once it is ready.
    player_->state()
        .sink([this](const PlayerState&) { audioOnly_->update(layer()); })
        .store(cancellables_);
    // The tracks may be learnt after the last state change (a file engine asks for them after
    // the item is ready): the playing time's updates catch them.
    player_->currentTime()
        .sink([this](double) { audioOnly_->update(layer()); })
        .store(cancellables_);
}

void ZuvoPlayerView::layoutSubviews() {
    ui::View::layoutSubviews();
    player_->update(layer(), bounds());
    // Above the video layer, which `update` may have just added, and below the plugins' views.
    audioOnly_->removeFromSuperview();
    ui::View::addSubview(audioOnly_);
    audioOnly_->setFrame(AudioOnlyPlaceholder::frameIn(bounds()));
    setupPluginViews();
}

// Runs on every layout pass: removing a view from its superview drops its constraints, so they
// do not pile up.
void ZuvoPlayerView::setupPluginViews() {
    std::vector<ui::LayoutConstraintPtr> constraints;
    for (const auto& plugin : viewablePlugins(*player_)) {
        const auto view = plugin->view();
        // A plugin without a view is skipped for this pass and asked again on the next.
        if (!view) continue;
        view->removeFromSuperview();
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The qualified call is needed because this class overrides addSubview to do nothing.
        ui::View::addSubview(view);
        constraints.push_back(view->leadingAnchor().constraintEqualTo(leadingAnchor()));
        constraints.push_back(view->trailingAnchor().constraintEqualTo(trailingAnchor()));
        constraints.push_back(view->topAnchor().constraintEqualTo(topAnchor()));
        constraints.push_back(view->bottomAnchor().constraintEqualTo(bottomAnchor()));
    }
    // Activated after the loop, when the views are already under this one and share an ancestor
    // with it, which constraints between them need.
    ui::LayoutConstraint::activate(constraints);
}

void ZuvoPlayerView::didMoveToSuperview() {
    ui::View* parent = superview();
    if (!fillsSuperview_ || !parent) return;
    ui::LayoutConstraint::activate({leadingAnchor().constraintEqualTo(parent->leadingAnchor()),
                                    trailingAnchor().constraintEqualTo(parent->trailingAnchor()),
                                    topAnchor().constraintEqualTo(parent->topAnchor()),
                                    bottomAnchor().constraintEqualTo(parent->bottomAnchor())});
}

void ZuvoPlayerView::traitCollectionDidChange(std::optional<ui::TraitCollection> previous) {
    ui::View::traitCollectionDidChange(previous);
    // Portrait is judged by a regular vertical size class, not by comparing width and height.
    const bool portrait = traitCollection().verticalSizeClass == ui::UserInterfaceSizeClass::regular;
    for (const auto& plugin : viewablePlugins(*player_)) plugin->changeGeometry(portrait);
}

}  // namespace zuvo
