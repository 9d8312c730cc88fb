/*
 * Turns a touch sequence into highlight changes, tracking hooks and actions. `touchesBegan` opens
 * the sequence by setting `touching_`, and the later handlers ignore touches unless it is set.
 * Actions may release the last outside owner of the control, so the handlers hold a shared
 * reference while they run, which requires the control to be owned by a `shared_ptr`.
 */
#include "Platform/UI/Controls/Control.h"

#include "Platform/UI/Gestures/Touch.h"

#include <algorithm>

namespace zuvo::ui {

int Control::addAction(ControlEvents events, Action action) {
    // Tokens count up and are not reused after removal, so removing a stale token can't hit a
    // newer action.
    int token = nextToken_++;
    actions_.push_back({token, events, std::move(action)});
    return token;
}

void Control::removeAction(int token) {
    std::erase_if(actions_, [token](const Entry& e) { return e.token == token; });
}

void Control::sendActions(ControlEvents events) {
    auto keep = shared_from_this();
    // Iterating over a copy lets an action add or remove actions safely. One removed during the
    // round still runs in it, and one added waits for the next send.
    auto actions = actions_;
    for (auto& entry : actions)
        if (intersects(entry.events, events) && entry.action) entry.action(*this);
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    setNeedsDisplay();
}

// Flags can be set together and the first match wins: a selected control being pressed reports
// highlighted, and a disabled one always reports disabled.
ControlState Control::state() const {
    if (!enabled_) return ControlState::disabled;
    if (highlighted_) return ControlState::highlighted;
    if (selected_) return ControlState::selected;
    return ControlState::normal;
}

View* Control::hitTest(Point point) {
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

void Control::touchesBegan(const Touch& touch) {
    auto keep = shared_from_this();
    touching_ = true;
    touchInside_ = true;
    setHighlighted(true);
    sendActions(ControlEvents::touchDown);
    // Runs after the `touchDown` actions. Returning false only turns off the tracking hooks for
    // this touch; highlighting and drag events continue.
    tracking_ = beginTracking(touch);
}

void Control::touchesMoved(const Touch& touch) {
    if (!touching_) return;
    auto keep = shared_from_this();
    bool wasInside = touchInside_;
    // Negative insets grow the bounds: for a control 100 wide, x = 150 still counts as inside and
    // x = 180 does not.
    touchInside_ = bounds().insetBy(-touchSlop, -touchSlop).contains(touch.locationIn(this));
    setHighlighted(touchInside_);
    if (tracking_) tracking_ = continueTracking(touch);
    // The crossing event goes out before the plain drag event, so listeners learn of the change
    // first.
    if (touchInside_ != wasInside) sendActions(touchInside_ ? ControlEvents::touchDragEnter : ControlEvents::touchDragExit);
    sendActions(touchInside_ ? ControlEvents::touchDragInside : ControlEvents::touchDragOutside);
}

void Control::touchesEnded(const Touch& touch) {
    if (!touching_) return;
    auto keep = shared_from_this();
    // Cleared before any callback, so a nested end or cancel for the same touch is ignored.
    touching_ = false;
    touchInside_ = bounds().insetBy(-touchSlop, -touchSlop).contains(touch.locationIn(this));
    setHighlighted(false);
    // `tracking_` is reset only afterwards, so `isTracking()` is still true inside the hook.
    if (tracking_) endTracking(&touch);
    tracking_ = false;
    sendActions(touchInside_ ? ControlEvents::touchUpInside : ControlEvents::touchUpOutside);
}

void Control::touchesCancelled(const Touch&) {
    if (!touching_) return;
    auto keep = shared_from_this();
    touching_ = false;
    setHighlighted(false);
    if (tracking_) cancelTracking();
    tracking_ = false;
    sendActions(ControlEvents::touchCancel);
}

}  // namespace zuvo::ui
