#pragma once

#include "Platform/UI/View.h"

#include <memory>

namespace zuvo::ui {

class Touch;

/// A pointer event in window coordinates: the input entry point of the toolkit. A press,
/// moves while pressed and the release make one touch sequence; moves without a press are
/// ignored.
struct PointerEvent {
    enum class Type { down, move, up, cancel };
    Type type;
    Point location;
    /// Seconds; absent means the main queue's current time.
    std::optional<double> timestamp = std::nullopt;
};

/// The root of a view tree as the host shows it: its size, its safe-area insets and traits
/// come from the host, and it routes pointer input to hit testing, controls and gesture
/// recognisers.
class Window : public View {
public:
    static std::shared_ptr<Window> create(Size size);
    explicit Window(Size size);
    ~Window() override;

    void setSafeAreaInsets(const EdgeInsets& insets);
    /// Sets the traits of the whole tree; each view whose traits change is told.
    void setTraitCollection(const TraitCollection& traits);

    /// Lays out if needed, then routes the event. Returns whether a touch sequence is in
    /// progress or was just completed on a view.
    bool sendPointerEvent(const PointerEvent& event);

private:
    void began(Point location, double time);
    void moved(Point location, double time);
    void ended(Point location, double time);
    void cancelled(double time);
    void claim(GestureRecognizer* winner);
    void flush();
    void finishSequence();

    std::unique_ptr<Touch> touch_;
    std::shared_ptr<View> touchView_;
    std::vector<std::shared_ptr<GestureRecognizer>> active_;
    bool viewReceives_ = false;
};

}  // namespace zuvo::ui
