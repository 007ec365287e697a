#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the run when a property of the code under test does not hold, so that libFuzzer keeps
// the input that broke it as a crash.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}
