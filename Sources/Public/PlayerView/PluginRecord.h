#pragma once

#include "Packages/Player/PlayerPluginKind.h"
#include "Packages/Player/PlayerPluginSettings.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <string_view>
#include <variant>

namespace zuvo {

/// One plugin a player view is built with: what to make, with which settings, and where it goes
/// in the creation order and in the stack of views.
struct PluginRecord {
    /// Lowest first: `ui` levels ascending, then `userInitiated`, then `system`.
    class Priority : public TaggedUnion<Priority> {
    public:
        struct UI {
            long level;
        };
        struct System {};
        struct UserInitiated {};

        static Priority ui(long level) { return Priority(UI{level}); }
        static Priority system() { return Priority(System{}); }
        static Priority userInitiated() { return Priority(UserInitiated{}); }

        friend bool operator<(const Priority& a, const Priority& b);
        friend bool operator==(const Priority& a, const Priority& b);

    private:
        explicit Priority(std::variant<UI, System, UserInitiated> value) : cases_(value) {}
        static constexpr std::string_view caseNames[] = {"ui", "system", "userInitiated"};
        friend TaggedUnion<Priority>;
        std::variant<UI, System, UserInitiated> cases_;
    };

    /// A `ui` level is clamped into 0...1000.
    PluginRecord(PlayerPluginKind plugin, Priority priority, PlayerPluginSettingsPtr settings = nullptr);

    PlayerPluginKind plugin;
    Priority priority;
    PlayerPluginSettingsPtr settings;

    /// Records compare by their priority alone.
    friend bool operator<(const PluginRecord& a, const PluginRecord& b) { return a.priority < b.priority; }
    friend bool operator==(const PluginRecord& a, const PluginRecord& b) { return a.priority == b.priority; }
};

}  // namespace zuvo
