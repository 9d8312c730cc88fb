#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Platform/UI/View.h"
#include "Public/PlayerView/AudioOnlyPlaceholder.h"

#include <memory>

namespace zuvo {

class ZuvoPlayer;

/// The on-screen player: the video of its player with the plugins' views stacked over it in
/// the plugins' order. Made only by `ZuvoPlayerViewBuilder::build`; views a host tries to add
/// are ignored. It keeps its player alive. Used on the main queue.
class ZuvoPlayerView final : public ui::View {
public:
    /// Used by the builder only.
    static std::shared_ptr<ZuvoPlayerView> create(std::shared_ptr<ZuvoPlayer> player);
    explicit ZuvoPlayerView(std::shared_ptr<ZuvoPlayer> player);

    void addSubview(std::shared_ptr<ui::View> view) override {}
    void insertSubview(std::shared_ptr<ui::View> view, std::size_t index) override {}
    void insertSubviewAbove(std::shared_ptr<ui::View> view, const ui::View* sibling) override {}
    void insertSubviewBelow(std::shared_ptr<ui::View> view, const ui::View* sibling) override {}

    void layoutSubviews() override;
    void traitCollectionDidChange(std::optional<ui::TraitCollection> previous) override;

private:
    /// Re-adds the plugins' views in plugin order, each pinned to this view's edges.
    void setupPluginViews();

    std::shared_ptr<ZuvoPlayer> player_;
    /// Over the video and under the plugins' views.
    std::shared_ptr<AudioOnlyPlaceholder> audioOnly_;
    CancellableSet cancellables_;
};

}  // namespace zuvo
