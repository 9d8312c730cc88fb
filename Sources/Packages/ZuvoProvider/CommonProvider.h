#pragma once

#include "Packages/Player/Provider.h"

namespace zuvo {

/// Hands back a content description the host built: the completion runs at once, on the
/// caller's thread, before `retrieveContent` returns. It never fails.
class CommonProvider final : public Provider {
public:
    explicit CommonProvider(PlayerContentPtr content) : content(std::move(content)) {}

    void retrieveContent(std::function<void(ProviderResult)> completion) const override {
        completion(ProviderResult::success(content));
    }
    std::string description() const override {
        return "CommonProvider(" + (content ? content->content().description() : std::string("nil")) + ")";
    }

    PlayerContentPtr content;
};

}  // namespace zuvo
