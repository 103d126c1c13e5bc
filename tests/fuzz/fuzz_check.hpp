// A property a fuzz target checks; a failure ends the run as a crash, with its input saved.
// Alone in its header, for the targets that need none of the harness in fuzz_support.hpp.
#pragma once
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                 \
    do {                                                                            \
        if (!(condition)) {                                                         \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, #condition); \
            std::abort();                                                           \
        }                                                                           \
    } while (0)
