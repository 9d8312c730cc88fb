#pragma once

#include <cstdio>

namespace zuvo::soak {

/// Prepares `printThreads` (call once, early: the first backtrace loads its unwinder).
void prepareThreadDump();

/// Writes every thread of the process to standard error: its id, name, scheduler state and
/// kernel wait channel, and its stack as far as each thread can unwind it (each thread
/// unwinds itself on a signal; one that has signals blocked shows only its state).
void printThreads();

}  // namespace zuvo::soak
