/*
 * Holds the behaviour of a menu entry as one of three cases in a variant, built through the static
 * factories. Submenus hold records that return elements of their own, so menus can nest.
 */
#pragma once

#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <functional>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace zuvo {

// A forward declaration is enough for the shared pointers and the reference below, and it avoids a
// circular include: the record's header includes this one.
class PlayerSettingsRecord;
using PlayerSettingsRecordPtr = std::shared_ptr<const PlayerSettingsRecord>;

/// What a settings-menu entry does: run an action with the chosen entry, open a nested list,
/// or divide entries (not selectable).
class PlayerSettingsElementRecord : public TaggedUnion<PlayerSettingsElementRecord> {
public:
    using ActionFunction = std::function<void(const PlayerSettingsRecord& chosen)>;

    struct Action {
        ActionFunction perform;
    };
    struct Submenu {
        std::vector<PlayerSettingsRecordPtr> records;
    };
    struct Separator {};

    static PlayerSettingsElementRecord action(ActionFunction perform) { return {Action{std::move(perform)}}; }
    static PlayerSettingsElementRecord submenu(std::vector<PlayerSettingsRecordPtr> records) {
        return {Submenu{std::move(records)}};
    }
    static PlayerSettingsElementRecord separator() { return {Separator{}}; }

private:
    using Storage = std::variant<Action, Submenu, Separator>;
    // Left non-explicit because the factories return braced values, which would not compile with
    // an explicit constructor.
    PlayerSettingsElementRecord(Storage value) : cases_(std::move(value)) {}

    static constexpr std::string_view caseNames[] = {"action", "submenu", "separator"};
    friend TaggedUnion<PlayerSettingsElementRecord>;

    Storage cases_;
};

}  // namespace zuvo
