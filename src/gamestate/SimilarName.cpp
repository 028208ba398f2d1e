// The look-alike name test that warns about names imitating a friend or a
// guild member.
#include "gamestate/CGameState.h"

#include <cstdlib>

namespace {

// The name fields of the packets hold 24 bytes; longer texts are compared by
// their first 23 bytes.
constexpr size_t kComparedBytes = 23;

bool Matches(char x, char y) {
    return x == y || ((x == 'I' || x == 'l') && (y == 'I' || y == 'l'));
}

// Whether a[i + shift] matches b[i] for every i < n.
bool ShiftedMatch(const std::string& a, const std::string& b, size_t shift, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!Matches(a[i + shift], b[i])) return false;
    return true;
}

}  // namespace

int CGameState::IsSimilarName(const std::string& name, const std::string& listedName) {
    constexpr int kSimilar = 0, kDifferent = 1;
    const std::string a = name.substr(0, kComparedBytes);
    const std::string b = listedName.substr(0, kComparedBytes);
    const size_t la = a.size(), lb = b.size();
    const size_t n = la < lb ? la : lb;

    if (lb == 0) return kDifferent;
    // Two to four characters put in front, then one to four.
    if (la >= lb + 2 && la <= lb + 4 && ShiftedMatch(a, b, 2, n)) return kSimilar;
    if (la >= lb + 1 && la <= lb + 4 && ShiftedMatch(a, b, 1, n)) return kSimilar;
    if ((la > lb ? la - lb : lb - la) > 2) return kDifferent;

    size_t same = 0;
    for (size_t i = 0; i < n; ++i)
        if (Matches(a[i], b[i])) ++same;
    if (same + 2 >= n) return kSimilar;

    // One character of the tested name skipped.
    size_t count = 0, j = 0;
    bool skipped = false;
    for (size_t i = 0; i < n; ++i) {
        if (Matches(a[i], b[j])) ++count;
        if (!skipped && count < i + 1)
            skipped = true;
        else
            ++j;
    }
    return count + 1 == n ? kSimilar : kDifferent;
}
