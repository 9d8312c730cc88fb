#pragma once

#include "Platform/UI/View.h"

namespace zuvo {

/// Darkens the upper half of its area towards the top edge and the lower half towards the
/// bottom edge, the middle clear, so that white controls stay readable over any picture.
class ZuvoBlackoutView : public ui::View {
public:
    static ui::Color transparentBlack() { return ui::Color::white(0, 0.72); }
    static ui::Color transparent() { return ui::Color::clear(); }

    ZuvoBlackoutView();
};

}  // namespace zuvo
