#pragma once

#include <cstdint>
#include <string>

namespace zuvo::soak {

/// The process's memory at one moment, in bytes.
struct MemorySample {
    /// Resident set size (VmRSS).
    std::int64_t resident = 0;
    /// Heap bytes in use: the allocator's own count (the sanitizer's under ASan); 0 when unknown.
    std::int64_t heap = 0;
};

/// Hands freed heap pages back first (glibc keeps them otherwise), so that two samples taken
/// at quiet points compare what is still held.
MemorySample sampleMemory();

/// "12.3 MiB".
std::string mebibytes(std::int64_t bytes);

}  // namespace zuvo::soak
