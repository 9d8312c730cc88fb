/*
 * Holds one of three menu-entry behaviours in a variant. The private constructor leaves the static
 * factories as the way to build one from a payload, and a reader tests the case with `is` or takes
 * its payload with `get`, which gives null when another case is held.
 */
#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace zuvo {

// Declared ahead because the two types refer to each other: a record returns an element by value,
// while an element needs records only by reference and shared pointer.
class PlayerSettingsRecord;
using PlayerSettingsRecordPtr = std::shared_ptr<const PlayerSettingsRecord>;

/// What a settings-menu entry does: run an action with the chosen entry, open a nested list,
/// or divide entries (not selectable).
class PlayerSettingsElementRecord {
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

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    template <class Case>
    const Case* get() const { return std::get_if<Case>(&value_); }

private:
    using Storage = std::variant<Action, Submenu, Separator>;
    PlayerSettingsElementRecord(Storage value) : value_(std::move(value)) {}

    Storage value_;
};

}  // namespace zuvo
