/*
 * Loads the live badge image and fixes the view to its device size; the width goes to both the
 * image and the constraint, so the two agree.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/LiveIcon.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Extensions/KitImage.h"

namespace zuvo {

LiveIcon::LiveIcon() {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setImage(kitImage(imageName, forCurrentDevice(width)));
    ui::LayoutConstraint::activate({widthAnchor().constraintEqualToConstant(forCurrentDevice(width)),
                                    heightAnchor().constraintEqualToConstant(forCurrentDevice(height))});
}

}  // namespace zuvo
