/*
 * Compares and describes engine states by the case they hold; a case without a branch of its own
 * falls through to plain equality or its bare name.
 */
#include "Packages/Tech/ZuvoTech/TechState.h"

#include "Packages/Tech/ZuvoTech/HandleSeekTime.h"
#include "Core/ZuvoFoundation/Extensions/NumberDescription.h"

namespace zuvo {

bool operator==(const TechState& a, const TechState& b) {
    if (a.caseIndex() != b.caseIndex()) return false;
    if (auto sa = a.get<TechState::Seeking>()) {
        // The index check guarantees that `b` is seeking too. For example, 12.5004 and 12.5009
        // both give 12500 and are equal, while a position without a millisecond value is unequal
        // even to itself.
        auto ma = truncatedMilliseconds(sa->time);
        auto mb = truncatedMilliseconds(b.get<TechState::Seeking>()->time);
        return ma && mb && *ma == *mb;
    }
    if (auto ea = a.get<TechState::Error>()) return ea->error == b.get<TechState::Error>()->error;
    return true;
}

std::string TechState::description() const {
    if (auto c = get<Loading>()) return "loading(" + (c->quality ? c->quality->id() : std::string("nil")) + ")";
    if (auto c = get<Ready>()) return "ready(" + (c->duration ? describeNumber(*c->duration) : std::string("nil")) + ")";
    if (auto c = get<Seeking>()) return "seeking(" + describeNumber(c->time) + ")";
    if (auto c = get<Error>()) return "error(" + c->error.description() + ")";
    return caseName();
}

}  // namespace zuvo
