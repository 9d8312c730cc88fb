/*
 * Builds a memory sample from two places: the kernel's /proc/self/status gives resident size and
 * threads, and the allocator or the sanitizer runtime gives heap bytes. Whether AddressSanitizer
 * is on is settled at compile time, and that one switch picks the heap counter and decides if
 * resident growth may be judged.
 */
#include "MemoryProbe.h"

#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUVO_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZUVO_SOAK_ASAN 1
#endif

#ifdef ZUVO_SOAK_ASAN
// The sanitizer runtime's count of live heap bytes (not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zuvo::soak {
namespace {

/// A number field of /proc/self/status ("VmRSS:", "Threads:").
std::int64_t statusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) != 0) continue;
        // Extraction skips the padding after the name and stops at the unit, so "VmRSS:   2048 kB"
        // gives 2048.
        std::istringstream fields(line.substr(name.size()));
        std::int64_t value = 0;
        fields >> value;
        return value;
    }
    return 0;
}

std::int64_t heapBytes() {
#ifdef ZUVO_SOAK_ASAN
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    auto info = mallinfo2();
    // glibc counts blocks it mapped separately in hblkhd, outside uordblks, so large allocations
    // need the sum.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace

MemorySample sampleMemory() {
    malloc_trim(0);
    return {statusField("VmRSS:") * 1024, heapBytes(), static_cast<int>(statusField("Threads:"))};
}

bool residentGrowthIsMeaningful() {
#ifdef ZUVO_SOAK_ASAN
    return false;
#else
    return true;
#endif
}

std::string mebibytes(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace zuvo::soak
