/*
 * The constructor claims the calling thread's list by setting a flag, and the destructor trims and
 * frees it.
 */
#include "Packages/M3U8Handler/Parser/M3U8AttributeListLease.h"

namespace zuvo {
namespace {

struct ThreadList {
    M3U8AttributeList list;
    bool taken = false;
};

ThreadList& threadList() {
    thread_local ThreadList threadList;
    return threadList;
}

}  // namespace

M3U8AttributeListLease::M3U8AttributeListLease() {
    ThreadList& shared = threadList();
    if (shared.taken) {
        list_ = &own_.emplace();
    } else {
        shared.taken = true;
        list_ = &shared.list;
    }
}

M3U8AttributeListLease::~M3U8AttributeListLease() {
    // A nested lease never set the flag; clearing it would hand out the list its outer parse still
    // uses.
    if (own_) return;
    ThreadList& shared = threadList();
    shared.list.releaseLargeBuffers();
    shared.taken = false;
}

}  // namespace zuvo
