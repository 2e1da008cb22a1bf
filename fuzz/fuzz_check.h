#pragma once

// What every fuzz target does when a property it checks does not hold: say which, and stop so
// that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace lumora::fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool holds, const char* what) {
    if (!holds) {
        Fail(what);
    }
}

}  // namespace lumora::fuzz
