/*
 * Turns the touches fed to a recogniser into tap and pan gestures and runs the registered actions.
 * The touch handlers measure movement in window space and report progress through setState(),
 * which either calls the actions at once or marks them pending until flushActions(). Failing and
 * resetting write the state directly, so they notify nobody. Recognisers keep a plain pointer to
 * the current touch, which must stay alive until reset() clears it.
 */
#include "Platform/UI/Gestures/GestureRecognizer.h"

#include "Platform/UI/Gestures/Touch.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <cmath>

namespace zuvo::ui {
namespace {

Length distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// A window-space vector expressed in `view`'s directions.
Point vectorIn(Point v, const View* view) {
    if (!view) return v;
    // A vector is a difference of two points, so the translation terms are left out. In a view
    // drawn at twice its size, a window movement of (10, 0) reads as (5, 0).
    Transform t = view->transformToRoot().inverted();
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

}  // namespace

// Touches are stored in window space and converted on each call, so even the start location is
// expressed through the view's geometry at the time of asking.
Point Touch::inView(Point windowPoint, const View* view) const {
    if (!view) return windowPoint;
    return view->convertFrom(windowPoint, nullptr);
}

Point Touch::locationIn(const View* view) const { return inView(location_, view); }
Point Touch::previousLocationIn(const View* view) const { return inView(previous_, view); }
Point Touch::startLocationIn(const View* view) const { return inView(start_, view); }

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Switching off in mid-gesture tells the actions it was cancelled; a recogniser still in
    // `possible` just keeps that state.
    if (!enabled && (state_ == State::began || state_ == State::changed)) setState(State::cancelled);
}

Point GestureRecognizer::locationIn(const View* view) const {
    if (!touch_) return {};
    return touch_->locationIn(view);
}

void GestureRecognizer::touchCancelled(const Touch& touch) {
    touch_ = &touch;
    // Actions that saw the gesture begin get a closing `cancelled`. One that had not begun fails
    // silently, and a finished one is left as it is.
    if (state_ == State::began || state_ == State::changed) setState(State::cancelled);
    else if (state_ == State::possible) state_ = State::failed;
}

void GestureRecognizer::reset() {
    state_ = State::possible;
    touch_ = nullptr;
}

void GestureRecognizer::fail() {
    // Has no effect once the gesture has begun or finished, so a claimed gesture cannot be failed
    // this way.
    if (state_ == State::possible) state_ = State::failed;
}

void GestureRecognizer::setState(State state) {
    // Stored before any action runs, so actions read the new state.
    state_ = state;
    if (state == State::failed || state == State::possible) return;
    if (deferring_) {
        // A flag, not a queue: several changes before the flush lead to one run of the actions,
        // which see the last state.
        pending_ = true;
        return;
    }
    // An action may release the last outside reference to this recogniser or add another target.
    // The extra reference and the copied list keep the loop valid in both cases.
    // shared_from_this() requires the recogniser to be owned by a shared_ptr.
    auto keep = shared_from_this();
    auto actions = actions_;
    for (auto& action : actions)
        if (action) action(*this);
}

void GestureRecognizer::flushActions() {
    // Both flags are cleared before the actions run, so a state change made inside an action is
    // delivered at once and not left waiting.
    deferring_ = false;
    if (!pending_) return;
    pending_ = false;
    auto keep = shared_from_this();
    auto actions = actions_;
    for (auto& action : actions)
        if (action) action(*this);
}

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(Action action) {
    auto r = std::make_shared<TapGestureRecognizer>();
    if (action) r->addTarget(std::move(action));
    return r;
}

void TapGestureRecognizer::touchBegan(const Touch& touch) { touch_ = &touch; }

void TapGestureRecognizer::touchMoved(const Touch& touch) {
    touch_ = &touch;
    // Straying too far fails the tap for the rest of the sequence, even if the finger returns. A
    // move of (6, 8) is exactly 10 points and still allowed.
    if (state() == State::possible && distance(touch.windowLocation(), touch.startLocationIn(nullptr)) > allowableMovement)
        fail();
}

void TapGestureRecognizer::touchEnded(const Touch& touch) {
    touch_ = &touch;
    if (state() != State::possible) return;
    // Checked again because the release can bring a new location that no move reported.
    if (distance(touch.windowLocation(), touch.startLocationIn(nullptr)) > allowableMovement) {
        fail();
        return;
    }
    setState(State::ended);
}

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create(Action action) {
    auto r = std::make_shared<PanGestureRecognizer>();
    if (action) r->addTarget(std::move(action));
    return r;
}

Point PanGestureRecognizer::windowTranslation() const {
    if (!touch_) return {};
    return touch_->windowLocation() - touch_->startLocationIn(nullptr) - offset_;
}

Point PanGestureRecognizer::translationIn(const View* view) const { return vectorIn(windowTranslation(), view); }

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    if (!touch_) return;
    // Choose the offset so that the translation now reads `translation` in `view`'s space.
    Transform toWindow = view ? view->transformToRoot() : Transform{};
    Point inWindow{toWindow.a * translation.x + toWindow.c * translation.y,
                   toWindow.b * translation.x + toWindow.d * translation.y};
    // After a 30 point drag, setting the translation to zero stores an offset of 30, so 5 more
    // points read as 5. An action can use this to consume the movement step by step.
    offset_ = touch_->windowLocation() - touch_->startLocationIn(nullptr) - inWindow;
}

Point PanGestureRecognizer::velocityIn(const View* view) const { return vectorIn(velocity_, view); }

void PanGestureRecognizer::touchBegan(const Touch& touch) {
    touch_ = &touch;
    lastTime_ = touch.timestamp();
}

void PanGestureRecognizer::touchMoved(const Touch& touch) {
    touch_ = &touch;
    double dt = touch.timestamp() - lastTime_;
    Point delta = touch.windowLocation() - touch.previousLocationIn(nullptr);
    // Moving 8 points in 0.016 seconds gives 500 points per second. When no time has passed the
    // earlier velocity stays, which avoids dividing by zero.
    if (dt > 0) velocity_ = {delta.x / dt, delta.y / dt};
    lastTime_ = touch.timestamp();
    if (state() == State::possible) {
        // The move that crosses the threshold reports `began`; the ones after it report `changed`.
        // The translation still counts from the press, so it is already at least 10 points long
        // here unless an offset was set.
        if (distance(touch.windowLocation(), touch.startLocationIn(nullptr)) >= minimumDistance) setState(State::began);
    } else if (state() == State::began || state() == State::changed) {
        setState(State::changed);
    }
}

void PanGestureRecognizer::touchEnded(const Touch& touch) {
    touch_ = &touch;
    // The velocity of the last move is kept, so an `ended` action can still read it.
    if (state() == State::began || state() == State::changed) setState(State::ended);
    else fail();
}

void PanGestureRecognizer::reset() {
    // `lastTime_` needs no clearing, because the next touchBegan() sets it.
    GestureRecognizer::reset();
    offset_ = {};
    velocity_ = {};
}

}  // namespace zuvo::ui
