#pragma once
// One cooldown clock: where its fan is drawn and how far it has run. The
// game state's cooldown records keep them for the skill icons; the status
// icons keep theirs in CCooltimerMgr.
#include <cstdint>

class CCooltimer {
public:
    CCooltimer(int x, int y, int size, int32_t total, uint32_t start, int32_t elapsed, int32_t flag)
        : x(x), y(y), size(size), total(total), start(start), elapsed(elapsed), flag(flag) {}

    int x = 0, y = 0, size = 0;
    int32_t total = 0;    // ms
    uint32_t start = 0;   // client ms when the clock was set
    int32_t elapsed = 0;  // ms already gone at start
    int32_t flag = 0;
};
