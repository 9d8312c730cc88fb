#pragma once

#include "Packages/Player/PlayerSettingsElementRecord.h"

#include <string>

namespace zuvo {

/// One entry of a player's settings menu. The kit draws no menu: the host reads the player's
/// `menu` and presents it.
class PlayerSettingsRecord {
public:
    virtual ~PlayerSettingsRecord() = default;

    /// Unique within the menu.
    virtual std::string id() const = 0;
    /// Sort key in the player's combined menu (ascending).
    virtual long index() const = 0;
    /// The entry is the current choice.
    virtual bool isActive() const = 0;
    virtual std::string group() const = 0;
    virtual std::string title() const = 0;
    virtual PlayerSettingsElementRecord element() const = 0;
};

}  // namespace zuvo
