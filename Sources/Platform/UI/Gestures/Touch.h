#pragma once

#include "Platform/UI/Geometry.h"

#include <memory>

namespace zuvo::ui {

class View;
class Window;

/// One finger (or the pointer with its button down) from press to release.
class Touch {
public:
    enum class Phase { began, moved, ended, cancelled };

    Touch(Window* window, Point location, double timestamp) : window_(window), location_(location), previous_(location),
                                                              start_(location), timestamp_(timestamp) {}

    Phase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    /// The view the touch began in (the hit-test result), if it still exists.
    std::shared_ptr<View> view() const { return view_.lock(); }
    Window* window() const { return window_; }

    /// Location in `view`'s bounds space (in the window's when `view` is null).
    Point locationIn(const View* view) const;
    Point previousLocationIn(const View* view) const;
    /// Where the touch began, in `view`'s bounds space.
    Point startLocationIn(const View* view) const;
    Point windowLocation() const { return location_; }

    // Updated by the window.
    void update(Phase phase, Point location, double timestamp) {
        phase_ = phase;
        previous_ = location_;
        location_ = location;
        timestamp_ = timestamp;
    }
    void setPhase(Phase phase) { phase_ = phase; }
    void setView(std::weak_ptr<View> view) { view_ = std::move(view); }

private:
    Point inView(Point windowPoint, const View* view) const;

    Window* window_;
    Phase phase_ = Phase::began;
    Point location_, previous_, start_;
    double timestamp_;
    std::weak_ptr<View> view_;
};

}  // namespace zuvo::ui
