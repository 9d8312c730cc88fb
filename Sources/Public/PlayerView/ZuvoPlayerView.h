#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Platform/UI/View.h"
#include "Public/PlayerView/AudioOnlyPlaceholder.h"

#include <memory>

namespace zuvo {

class ZuvoPlayer;
class ZuvoPlayerViewBuilder;

/// The on-screen player: the video of its player with the plugins' views stacked over it in
/// the plugins' order. Made only by `ZuvoPlayerViewBuilder::build`; views a host tries to add
/// are ignored. It keeps its player alive. By default it fills each superview it is added to
/// (its four edges pinned, so it follows the superview's resizes). Used on the main queue.
class ZuvoPlayerView final : public ui::View {
public:
    void addSubview(std::shared_ptr<ui::View> view) override {}
    void insertSubview(std::shared_ptr<ui::View> view, std::size_t index) override {}
    void insertSubviewAbove(std::shared_ptr<ui::View> view, const ui::View* sibling) override {}
    void insertSubviewBelow(std::shared_ptr<ui::View> view, const ui::View* sibling) override {}

    /// Whether the view pins its edges to the superview it is added to (true by default). A host
    /// that places the view with constraints of its own turns it off before adding the view.
    void setFillsSuperview(bool fills) { fillsSuperview_ = fills; }
    bool fillsSuperview() const { return fillsSuperview_; }

    void layoutSubviews() override;
    void traitCollectionDidChange(std::optional<ui::TraitCollection> previous) override;

private:
    friend class ZuvoPlayerViewBuilder;
    static std::shared_ptr<ZuvoPlayerView> create(std::shared_ptr<ZuvoPlayer> player);
    explicit ZuvoPlayerView(std::shared_ptr<ZuvoPlayer> player);

    /// Re-adds the plugins' views in plugin order, each pinned to this view's edges.
    void setupPluginViews();
    void didMoveToSuperview() override;

    std::shared_ptr<ZuvoPlayer> player_;
    /// Over the video and under the plugins' views.
    std::shared_ptr<AudioOnlyPlaceholder> audioOnly_;
    CancellableSet cancellables_;
    bool fillsSuperview_ = true;
};

}  // namespace zuvo
