#pragma once

#include "Platform/UI/Controls/Control.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Text/AttributedString.h"

#include <map>
#include <optional>

namespace zuvo::ui {

/// A control showing an image and/or a title for its state, centred in its bounds, that
/// fires `touchUpInside` on a tap. It keeps single taps from tap recognisers of its
/// ancestors.
class Button : public Control {
public:
    static std::shared_ptr<Button> create();
    explicit Button(const Rect& frame = {}) : Control(frame) {}

    /// nullptr removes the image for `state`; states without one use the normal state's.
    void setImage(ImagePtr image, ControlState state = ControlState::normal);
    ImagePtr image(ControlState state = ControlState::normal) const;
    ImagePtr currentImage() const;

    void setAttributedTitle(std::optional<AttributedString> title, ControlState state = ControlState::normal);
    std::optional<AttributedString> attributedTitle(ControlState state = ControlState::normal) const;
    void setTitle(const std::string& title, ControlState state = ControlState::normal);
    void setTitleColor(const Color& color) { titleColor_ = color; setNeedsDisplay(); }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    /// Draws the content dimmed while a touch is down on it (default true).
    void setAdjustsImageWhenHighlighted(bool adjusts) { dimsWhenHighlighted_ = adjusts; }

    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    bool allowsAncestorGesture(const GestureRecognizer& recognizer, const Touch& touch) const override;

private:
    std::map<ControlState, ImagePtr> images_;
    std::map<ControlState, AttributedString> titles_;
    Color titleColor_ = Color::white(1);
    EdgeInsets contentInsets_;
    bool dimsWhenHighlighted_ = true;
};

}  // namespace zuvo::ui
