#pragma once
// One cool-down clock: where its fan is drawn and how far it has run. The
// shortcut bar and the quick slots keep theirs with the game state's
// cool-down records; the status icons keep theirs in CCooltimerMgr, which
// also lays out and queues every fan (CCooltimerMgr::BuildFan). The fan's
// vertices and the header it is queued with live in the clock and are
// handed to the renderer by address, so a clock built in a frame must not
// move before the frame is drawn.
#include "3dlib/renderer/RenderPrimitives.h"

#include <array>
#include <cstdint>

// The edge of the icon that the hand runs along within one octant.
struct CoolEdge {
    float base = 0.0f;     // the coordinate at the octant's start
    float current = 0.0f;  // the last coordinate computed
    int extent = 0;        // half the side the edge runs along
    bool increasing = true;
};

// What a fan's vertices were last laid out for. A build that matches it
// moves only the hand's vertex, so a running clock costs one vertex a frame.
struct CoolFanLayout {
    int cx = 0, cy = 0, rx = 0, ry = 0;
    float dx = 0.0f, dy = 0.0f;  // where the fan was queued; 0 when it was not
    uint32_t colour = 0;
    int32_t growing = 0;
    int moving = -1;  // the hand's vertex; -1 for a clock without a total
    bool valid = false;
    bool operator==(const CoolFanLayout&) const = default;
};

class CCooltimer {
public:
    static constexpr int kVertexCount = 24;
    static constexpr uint32_t kGrowingColour = 0xAAFFFFFFu;
    static constexpr uint32_t kShrinkingColour = 0xAA000000u;
    static constexpr uint32_t kLastMinuteColour = 0xAAFF6633u;

    // growing non-zero: a light clock of a timed status, else a dark clock
    // over a cooling slot. owner is the key of the slot the clock covers.
    CCooltimer(int32_t owner, int x, int y, int32_t total, uint32_t start, int32_t offset, int32_t growing)
        : owner(owner), x(x), y(y), total(total), start(start), offset(offset), growing(growing),
          colour(growing ? kGrowingColour : kShrinkingColour) {}

    // Advances the clock to now and answers the hand's coordinate on the
    // edge of the current octant.
    float UpdateAngle(uint32_t now);
    // Records where the hand runs in an octant; an octant keeps its first record.
    void SetEdge(int octant, float base, int extent, bool increasing);

    int32_t owner = 0;
    int x = 0, y = 0;
    int32_t total = 0;    // ms
    uint32_t start = 0;   // client ms when the clock was set
    int32_t offset = 0;   // ms already gone at start
    int32_t growing = 0;

    // ---- The fan, written by CCooltimerMgr::BuildFan --------------------------
    std::array<CoolEdge, 8> edges{};  // one per octant, made by the first build
    uint8_t edgesMade = 0;            // a bit per octant whose edge is recorded
    CoolFanLayout laidOut;
    uint32_t octant = 0;
    int32_t vertexCount = kVertexCount;
    float angle = 0.0f;
    uint32_t lastMinute = 0;
    uint32_t colour = kShrinkingColour;
    TLVertex vertices[kVertexCount]{};
    // What the queues hold: set up afresh each time the fan is queued.
    RPFace face;
};
