#pragma once

#include "Platform/UI/Controls/Label.h"
#include "Platform/UI/View.h"

#include <memory>
#include <optional>
#include <string>

namespace zuvo {

/// A black panel with one centred, wrapping white message.
class ErrorView : public ui::View {
public:
    static constexpr const char* fontFamily = "Roboto";
    static constexpr ui::Length fontSize = 14;
    /// The label's horizontal inset from the safe area.
    static constexpr ui::Length padding = 50;

    explicit ErrorView(const std::optional<std::string>& title = std::nullopt);

    /// Replaces the message.
    void updateView(const std::string& text);

    /// The label shown, if any.
    std::shared_ptr<ui::Label> label;
};

}  // namespace zuvo
