#pragma once

#include <optional>

#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"

namespace zuvo {

/// The attribute list of one parse. A parse takes its thread's list, which keeps its buffers
/// from parse to parse, so that a short playlist allocates none of them; a parse that starts
/// while that list is taken (from a callback of another parse) gets a list of its own.
class M3U8AttributeListLease {
public:
    M3U8AttributeListLease();
    ~M3U8AttributeListLease();
    M3U8AttributeListLease(const M3U8AttributeListLease&) = delete;
    M3U8AttributeListLease& operator=(const M3U8AttributeListLease&) = delete;

    M3U8AttributeList& list() { return *list_; }

private:
    std::optional<M3U8AttributeList> own_;
    M3U8AttributeList* list_;
};

}  // namespace zuvo
