#pragma once

#include <cstdio>
#include <cstdlib>

// A property the fuzz target checks on every input; a violation aborts, so libFuzzer keeps the
// input that broke it (and the corpus replay test fails). Independent of NDEBUG.
#define ZUVO_FUZZ_CHECK(condition)                                                             \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
