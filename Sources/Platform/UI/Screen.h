#pragma once

#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Platform/UI/Geometry.h"

namespace zuvo::ui {

/// The display the kit draws on. The host sets its scale and bounds to match its window and
/// follows `brightnessValue()` to apply the brightness to the real display, if it can.
class Screen {
public:
    static Screen& main();

    /// Device pixels per point (default 2).
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale > 0 ? scale : 1; }
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds) { bounds_ = bounds; }

    /// 0...1.
    double brightness() const { return _brightness.value(); }
    /// Clamped to 0...1; observers see the change at once.
    void setBrightness(double brightness);
    /// The current brightness on subscription, then each change.
    Value<double> brightnessValue() const { return _brightness.wrappedValue(); }

private:
    Screen() = default;
    double scale_ = 2;
    Rect bounds_{0, 0, 1280, 720};
    ValueSubject<double> _brightness{0.5};
};

}  // namespace zuvo::ui
