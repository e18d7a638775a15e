#pragma once
#include <cstdio>
#include <cstdlib>

// A property the fuzz target holds to: when it fails, the target stops as a
// crash would, so that libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)
