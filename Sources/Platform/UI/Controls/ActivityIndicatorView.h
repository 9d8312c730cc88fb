#pragma once

#include "Core/Dispatch/RepeatingTimer.h"
#include "Platform/UI/View.h"

namespace zuvo::ui {

/// A spinning indicator. While stopped it is hidden (unless `hidesWhenStopped` is off);
/// while animating it turns on the main queue's clock.
class ActivityIndicatorView : public View {
public:
    enum class Style { medium, large };

    static std::shared_ptr<ActivityIndicatorView> create(Style style = Style::medium);
    explicit ActivityIndicatorView(Style style = Style::medium);
    ~ActivityIndicatorView() override;

    Style style() const { return style_; }
    void setStyle(Style style);
    Color color() const { return color_; }
    void setColor(const Color& color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }

    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;

    static constexpr int spokes = 12;
    /// Seconds per turn.
    static constexpr double period = 1.0;

private:
    Style style_;
    Color color_ = Color::white(0.6);
    bool hidesWhenStopped_ = true;
    std::shared_ptr<dispatch::RepeatingTimer> timer_;
};

}  // namespace zuvo::ui
