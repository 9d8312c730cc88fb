/*
 * Turns pointer events into one touch sequence at a time and shares it between the view under the
 * pointer and the gesture recognisers on that view and its ancestors. sendPointerEvent opens a
 * sequence through began, feeds it through moved, and closes it through ended or cancelled, which
 * both finish in finishSequence. A non-null touch_ is the mark of a sequence in progress, and the
 * view, the recogniser list and viewReceives_ are set and cleared along with it.
 */
#include "Platform/UI/Window.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/UI/Gestures/GestureRecognizer.h"
#include "Platform/UI/Gestures/Touch.h"
#include "Platform/UI/SceneRevision.h"

namespace zuvo::ui {

std::shared_ptr<Window> Window::create(Size size) { return std::make_shared<Window>(size); }

Window::Window(Size size) : View(Rect{{0, 0}, size}) {}

Window::~Window() = default;

void Window::setSafeAreaInsets(const EdgeInsets& insets) {
    if (insets == rootSafeAreaInsets_) return;
    rootSafeAreaInsets_ = insets;
    markLayoutChanged();
    setNeedsLayout();
}

void Window::setTraitCollection(const TraitCollection& traits) { propagateTraits(traits); }

bool Window::sendPointerEvent(const PointerEvent& event) {
    double time = event.timestamp.value_or(dispatch::mainQueue().now());
    switch (event.type) {
    case PointerEvent::Type::down:
        // A second press without a release first cancels the running sequence, so its view and
        // recognisers see an end before touch_ is replaced.
        if (touch_) cancelled(time);
        // Hit testing depends on the views' frames, so pending layout has to be done before began.
        layoutIfNeeded();
        began(event.location, time);
        break;
    case PointerEvent::Type::move:
        if (!touch_) return false;
        moved(event.location, time);
        break;
    case PointerEvent::Type::up:
        if (!touch_) return false;
        ended(event.location, time);
        // ended has already cleared touch_, so the result is given here and not by the test at the
        // bottom.
        return true;
    case PointerEvent::Type::cancel:
        if (!touch_) return false;
        cancelled(time);
        return true;
    }
    // False after a press that hit no view, because began then leaves touch_ null.
    return touch_ != nullptr;
}

void Window::began(Point location, double time) {
    View* hit = hitTest(location);
    if (!hit) return;
    touch_ = std::make_unique<Touch>(this, location, time);
    touchView_ = hit->shared_from_this();
    touch_->setView(touchView_);
    // Recognisers of the touched view first, then its ancestors'; a view between the touch
    // and a recogniser may keep the gesture to itself (a button its taps).
    for (View* v = hit; v; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled()) continue;
            bool allowed = true;
            // Asks the views from the hit one up to, but not including, the recogniser's own view
            // v. For a recogniser on the hit view itself the loop body never runs, so it is
            // allowed.
            for (View* w = hit; w && w != v; w = w->superview())
                if (!w->allowsAncestorGesture(*r, *touch_)) allowed = false;
            if (allowed) active_.push_back(r);
        }
    }
    viewReceives_ = true;
    for (auto& r : active_) {
        r->reset();
        // Deferral is switched on before the touch is delivered, and flush comes after the loop,
        // once the whole list has seen the touch.
        r->setDeferringActions(true);
        r->touchBegan(*touch_);
    }
    flush();
    touchView_->touchesBegan(*touch_);
}

// Makes one recogniser the winner by failing the others. If it cancels touches in the view, the
// view is told once: clearing viewReceives_ also keeps the later moves and the end of this
// sequence from it.
void Window::claim(GestureRecognizer* winner) {
    for (auto& r : active_)
        if (r.get() != winner) r->fail();
    if (winner->cancelsTouchesInView() && viewReceives_) {
        viewReceives_ = false;
        touch_->setPhase(Touch::Phase::cancelled);
        touchView_->touchesCancelled(*touch_);
        // The cancelled phase is meant for the view's call alone. The recognisers go on sharing
        // this Touch, so it returns to moved.
        touch_->setPhase(Touch::Phase::moved);
    }
}

void Window::flush() {
    // Loops over a copy, as an action that leads back into this window could change active_ and
    // invalidate the loop.
    auto recognizers = active_;
    for (auto& r : recognizers) r->flushActions();
}

void Window::moved(Point location, double time) {
    touch_->update(Touch::Phase::moved, location, time);
    for (auto& r : active_) {
        if (r->isFinished()) continue;
        // Only the change from unclaimed to claimed calls claim, so a winner does not fail the
        // others again on each move.
        bool claimedBefore = r->hasClaimed();
        r->setDeferringActions(true);
        r->touchMoved(*touch_);
        if (!claimedBefore && r->hasClaimed()) claim(r.get());
    }
    if (viewReceives_) touchView_->touchesMoved(*touch_);
    flush();
}

void Window::ended(Point location, double time) {
    touch_->update(Touch::Phase::ended, location, time);
    GestureRecognizer* claimant = nullptr;
    for (auto& r : active_) {
        if (r->state() == GestureRecognizer::State::failed) continue;
        bool claimedBefore = r->hasClaimed();
        r->setDeferringActions(true);
        r->touchEnded(*touch_);
        if (r->hasClaimed()) {
            // A claim made during an earlier move counts here too, but the others are failed only
            // if the claim is new.
            claimant = r.get();
            if (!claimedBefore) {
                for (auto& other : active_)
                    if (other != r) other->fail();
            }
        }
    }
    if (viewReceives_) {
        // The view gets either a cancel or an end, never both. If the claim came during a move and
        // cancelled the view's touch, viewReceives_ is already false and it gets neither.
        if (claimant && claimant->cancelsTouchesInView()) {
            touch_->setPhase(Touch::Phase::cancelled);
            touchView_->touchesCancelled(*touch_);
        } else {
            touchView_->touchesEnded(*touch_);
        }
    }
    flush();
    finishSequence();
}

void Window::cancelled(double time) {
    // A cancel reuses the last known location; the one in the event is not read.
    touch_->update(Touch::Phase::cancelled, touch_->windowLocation(), time);
    for (auto& r : active_) {
        r->setDeferringActions(true);
        r->touchCancelled(*touch_);
    }
    if (viewReceives_) touchView_->touchesCancelled(*touch_);
    flush();
    finishSequence();
}

void Window::finishSequence() {
    for (auto& r : active_) {
        r->setDeferringActions(false);
        r->reset();
    }
    active_.clear();
    touchView_.reset();
    touch_.reset();
    viewReceives_ = false;
}

}  // namespace zuvo::ui
