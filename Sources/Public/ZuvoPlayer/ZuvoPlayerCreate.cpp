/*
 * Supplies the kit's own content-player factory for hosts that pass none, by forwarding to the
 * three-argument overload.
 */
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

#include "Packages/ZuvoPlayerFactory/ZuvoPlayerFactory.h"

namespace zuvo {

std::shared_ptr<ZuvoPlayer> ZuvoPlayer::create(ZuvoPlayerSettings settings, std::optional<PlayerLocale> locale) {
    return create(settings, locale, ZuvoPlayerFactory::contentPlayer);
}

}  // namespace zuvo
