#pragma once

#include "Platform/UI/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace zuvo::ui {

class Touch;
class View;

/// Recognises a gesture from the touches that begin in its view or the view's descendants
/// and calls its actions. Discrete gestures (tap) go from possible straight to `ended`;
/// continuous ones (pan) pass through began, changed, then ended or cancelled. The window
/// feeds the touches; once one recogniser claims a touch sequence the others fail, and the
/// touched view gets `touchesCancelled` when `cancelsTouchesInView` is set.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer() = default;

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    State state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

    /// The touch's current location in `view`'s bounds space.
    Point locationIn(const View* view) const;

    // Driven by the window.
    virtual void touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch& touch) = 0;
    virtual void touchEnded(const Touch& touch) = 0;
    virtual void touchCancelled(const Touch& touch);
    /// Back to `possible` after a sequence ends.
    virtual void reset();
    /// Another recogniser claimed the sequence.
    void fail();
    bool hasClaimed() const { return state_ == State::began || state_ == State::changed || state_ == State::ended; }
    bool isFinished() const { return state_ == State::ended || state_ == State::cancelled || state_ == State::failed; }

    void attach(View* view) { view_ = view; }
    /// While the window dispatches an event, state changes only queue the actions; it runs
    /// them with `flushActions()` once the touched view has been told.
    void setDeferringActions(bool deferring) { deferring_ = deferring; }
    void flushActions();

protected:
    void setState(State state);
    const Touch* touch_ = nullptr;

private:
    std::vector<Action> actions_;
    State state_ = State::possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool deferring_ = false;
    bool pending_ = false;
};

/// A single tap: press and release without moving more than a few points.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create(Action action = {});

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

    static constexpr Length allowableMovement = 10;
};

/// A drag: begins once the touch has moved `minimumDistance` points, then reports each move.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> create(Action action = {});

    /// Movement since the touch went down, in `view`'s coordinate directions (the window's
    /// when null), less any offset set with `setTranslation`.
    Point translationIn(const View* view) const;
    void setTranslation(Point translation, const View* view);
    /// Points per second in `view`'s directions, over the last move.
    Point velocityIn(const View* view) const;

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void reset() override;

    static constexpr Length minimumDistance = 10;

private:
    Point windowTranslation() const;
    Point offset_;  // in window space
    Point velocity_;
    double lastTime_ = 0;
};

}  // namespace zuvo::ui
