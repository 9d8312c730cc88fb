#pragma once

#include <cstdint>
#include <string>

namespace zuvo::soak {

/// The process's memory at one moment, in bytes, and its threads.
struct MemorySample {
    /// Resident set size (VmRSS).
    std::int64_t resident = 0;
    /// Heap bytes in use: the allocator's own count (the sanitizer's under ASan); 0 when unknown.
    std::int64_t heap = 0;
    /// Threads of the process: pipelines that never stopped keep theirs.
    int threads = 0;
};

/// Hands freed heap pages back first (glibc keeps them otherwise), so that two samples taken
/// at quiet points compare what is still held.
MemorySample sampleMemory();

/// False under AddressSanitizer, whose quarantine keeps freed memory resident: resident growth
/// then says nothing about leaks (the heap count still does).
bool residentGrowthIsMeaningful();

/// "12.3 MiB".
std::string mebibytes(std::int64_t bytes);

}  // namespace zuvo::soak
