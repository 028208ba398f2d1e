#pragma once
// The frame loop of the programs that time a session from login to the map.
#include <chrono>
#include <cstdio>
#include <functional>

namespace tal::bench {

// Runs frames until `done` holds; false after `seconds`.
inline bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        frame();
    }
    return true;
}

// Prints the program's failure and gives its exit code.
inline int Fail(const char* program, const char* what) {
    std::fprintf(stderr, "%s: %s\n", program, what);
    return 1;
}

}  // namespace tal::bench
