#pragma once

#include "Packages/Player/PlayerPluginKind.h"
#include "Packages/Player/PlayerPluginSettings.h"

#include <variant>

namespace zuvo {

/// One plugin a player view is built with: what to make, with which settings, and where it goes
/// in the creation order and in the stack of views.
struct PluginRecord {
    /// Lowest first: `ui` levels ascending, then `userInitiated`, then `system`.
    class Priority {
    public:
        struct UI {
            long level;
        };
        struct System {};
        struct UserInitiated {};

        static Priority ui(long level) { return Priority(UI{level}); }
        static Priority system() { return Priority(System{}); }
        static Priority userInitiated() { return Priority(UserInitiated{}); }

        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value_); }
        template <class Case>
        const Case& get() const { return std::get<Case>(value_); }

        friend bool operator<(const Priority& a, const Priority& b);
        friend bool operator==(const Priority& a, const Priority& b);

    private:
        explicit Priority(std::variant<UI, System, UserInitiated> value) : value_(value) {}
        std::variant<UI, System, UserInitiated> value_;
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
