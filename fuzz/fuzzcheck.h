#pragma once

#include <cstdio>
#include <cstdlib>

// A round trip that does not hold is a finding: abort, so the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                               \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)
