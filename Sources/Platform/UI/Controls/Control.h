#pragma once

#include "Platform/UI/View.h"

#include <cstdint>
#include <functional>

namespace zuvo::ui {

enum class ControlEvents : std::uint32_t {
    none = 0,
    touchDown = 1u << 0,
    touchDragInside = 1u << 2,
    touchDragOutside = 1u << 3,
    touchDragEnter = 1u << 4,
    touchDragExit = 1u << 5,
    touchUpInside = 1u << 6,
    touchUpOutside = 1u << 7,
    touchCancel = 1u << 8,
    valueChanged = 1u << 12,
    allTouchEvents = 0x0FFFu,
    allEvents = 0xFFFFFFFFu,
};
constexpr ControlEvents operator|(ControlEvents a, ControlEvents b) {
    return ControlEvents(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool intersects(ControlEvents a, ControlEvents b) { return (std::uint32_t(a) & std::uint32_t(b)) != 0; }

enum class ControlState { normal, highlighted, disabled, selected };

/// A view that turns touches into actions for control events. While a touch is tracked,
/// `beginTracking`, `continueTracking` and `endTracking` (or `cancelTracking`) are called;
/// subclasses override them and call the base. A disabled control is skipped by hit
/// testing, so touches reach what lies behind it.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(const Rect& frame = {}) : View(frame) {}

    /// Returns a token for `removeAction`.
    int addAction(ControlEvents events, Action action);
    void removeAction(int token);
    void removeAllActions() { actions_.clear(); }
    /// Runs the actions registered for any of `events`, in the order they were added.
    void sendActions(ControlEvents events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    ControlState state() const;

    virtual bool beginTracking(const Touch& touch) { return true; }
    virtual bool continueTracking(const Touch& touch) { return true; }
    virtual void endTracking(const Touch* touch) {}
    virtual void cancelTracking() {}

    View* hitTest(Point point) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

    /// How far outside its bounds a drag still counts as inside.
    static constexpr Length touchSlop = 70;

private:
    struct Entry {
        int token;
        ControlEvents events;
        Action action;
    };
    std::vector<Entry> actions_;
    int nextToken_ = 1;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    bool touching_ = false;
};

}  // namespace zuvo::ui
