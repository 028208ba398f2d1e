#pragma once
// One cooldown clock: where its fan is drawn and how far it has run. The
// game state's cooldown records keep them for the skill icons; the status
// icons keep theirs in CCooltimerMgr, which also lays out and queues the
// fan (CCooltimerMgr::BuildFan). The fan's vertices live in the clock and
// are handed to the renderer by address, so a built clock must not move
// before the frame is drawn.
#include "3dlib/renderer/RenderPrimitives.h"

#include <cstdint>
#include <map>

// The edge of the icon that the hand runs along within one octant.
struct CoolEdge {
    float base = 0.0f;     // the coordinate at the octant's start
    float current = 0.0f;  // the last coordinate computed
    int extent = 0;        // half the side the edge runs along
    bool increasing = true;
};

class CCooltimer {
public:
    static constexpr int kVertexCount = 24;
    static constexpr uint32_t kGrowingColour = 0xAAFFFFFFu;
    static constexpr uint32_t kShrinkingColour = 0xAA000000u;
    static constexpr uint32_t kLastMinuteColour = 0xAAFF6633u;

    // flag non-zero: a growing (light) clock, else a shrinking (dark) one.
    CCooltimer(int x, int y, int size, int32_t total, uint32_t start, int32_t elapsed, int32_t flag)
        : x(x), y(y), size(size), total(total), start(start), elapsed(elapsed), flag(flag),
          colour(flag ? kGrowingColour : kShrinkingColour) {}

    // Advances the clock to now and answers the hand's coordinate on the
    // edge of the current octant.
    float UpdateAngle(uint32_t now);

    int x = 0, y = 0, size = 0;
    int32_t total = 0;    // ms
    uint32_t start = 0;   // client ms when the clock was set
    int32_t elapsed = 0;  // ms already gone at start
    int32_t flag = 0;

    // ---- The fan, written by CCooltimerMgr::BuildFan --------------------------
    std::map<int, CoolEdge> edges;  // one per octant, made by the first build
    uint32_t octant = 0;
    int32_t vertexCount = kVertexCount;
    float angle = 0.0f;
    uint32_t lastMinute = 0;
    uint32_t colour = kShrinkingColour;
    TLVertex vertices[kVertexCount];
};
