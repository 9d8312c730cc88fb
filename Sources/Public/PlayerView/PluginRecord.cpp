/*
 * Builds plugin records and orders priorities by case first, then by level between two `ui`
 * priorities. Clamping happens only on construction of a record, so the operators compare a bare
 * `Priority` with its level as given.
 */
#include "Public/PlayerView/PluginRecord.h"

#include <algorithm>

namespace zuvo {
namespace {

PluginRecord::Priority clamped(const PluginRecord::Priority& priority) {
    if (!priority.is<PluginRecord::Priority::UI>()) return priority;
    // -5 becomes 0 and 1500 becomes 1000; the `L` bounds match `level`, as `std::clamp` needs one
    // type.
    return PluginRecord::Priority::ui(std::clamp(priority.get<PluginRecord::Priority::UI>()->level, 0L, 1000L));
}

// 0 for every ui level, then userInitiated, then system.
int rank(const PluginRecord::Priority& p) {
    if (p.is<PluginRecord::Priority::UI>()) return 0;
    return p.is<PluginRecord::Priority::UserInitiated>() ? 1 : 2;
}

}  // namespace

bool operator<(const PluginRecord::Priority& a, const PluginRecord::Priority& b) {
    if (rank(a) == 0 && rank(b) == 0) return a.get<PluginRecord::Priority::UI>()->level < b.get<PluginRecord::Priority::UI>()->level;
    // `ui(1000)` still precedes `userInitiated`, since 0 < 1.
    return rank(a) < rank(b);
}

bool operator==(const PluginRecord::Priority& a, const PluginRecord::Priority& b) {
    if (rank(a) != rank(b)) return false;
    // Ranks are equal here, so levels are read only when both are `ui`.
    return rank(a) != 0 || a.get<PluginRecord::Priority::UI>()->level == b.get<PluginRecord::Priority::UI>()->level;
}

PluginRecord::PluginRecord(PlayerPluginKind plugin, Priority priority, PlayerPluginSettingsPtr settings)
    : plugin(std::move(plugin)), priority(clamped(priority)), settings(std::move(settings)) {}

}  // namespace zuvo
