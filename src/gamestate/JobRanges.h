#pragma once
// Membership of a job (or class) in a list of inclusive ranges; the look
// rules are written as such lists.
#include <initializer_list>

namespace tal::looks {

struct JobRange {
    int lo;
    int hi;
};

inline bool In(int value, std::initializer_list<JobRange> ranges) {
    for (const JobRange& r : ranges)
        if (value >= r.lo && value <= r.hi) return true;
    return false;
}

}  // namespace tal::looks
