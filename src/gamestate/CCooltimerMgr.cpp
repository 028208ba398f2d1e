#include "gamestate/CCooltimerMgr.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "network/PlayClock.h"
#include "platform/Clock.h"

#include <cmath>

namespace {

constexpr uint32_t kLastMinuteMs = 60000;
// Fans lie on top of everything: nearest depth, no perspective.
constexpr float kFanDepth = 0.000001f;
constexpr float kFanRhw = 0.999999f;
constexpr float kDegreesToRadians = 0.017453292f;

// tan of an angle of 0 to 45 degrees (a little past is fine) as the ratio
// of two short polynomials: within a float's rounding of the library's tan
// there, and several times cheaper; every fan calls it each frame.
float TanOfSmallDegrees(float degrees) {
    const float x = degrees * kDegreesToRadians;
    const float x2 = x * x;
    return x * (945.0f - x2 * (105.0f - x2)) / (945.0f - x2 * (420.0f - 15.0f * x2));
}

constexpr float kOctantStart[8] = {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f};

// The octant of an angle of the turn, as truncating angle / 45 would give
// it: that quotient reaches each whole number exactly at the multiple of 45,
// so comparisons find it without a division. NaN and anything from 315 on
// fall into the last octant.
uint32_t OctantOf(float angle) {
    if (!(angle >= 0.0f && angle < 315.0f)) return 7u;
    return static_cast<uint32_t>(angle >= 45.0f) + static_cast<uint32_t>(angle >= 90.0f) +
           static_cast<uint32_t>(angle >= 135.0f) + static_cast<uint32_t>(angle >= 180.0f) +
           static_cast<uint32_t>(angle >= 225.0f) + static_cast<uint32_t>(angle >= 270.0f);
}

CCooltimerMgr* g_cooltimerMgr = nullptr;

struct FanPoint {
    float x, y;
};

}  // namespace

uint32_t CooltimerNow() { return tal::PlayClockNow(); }

float CCooltimer::UpdateAngle(uint32_t now) {
    uint32_t gone = now - start + static_cast<uint32_t>(offset);
    if (growing && !lastMinute && static_cast<uint32_t>(total) - gone <= kLastMinuteMs) {
        // The last minute starts over on a one-minute scale, in orange.
        lastMinute = 1;
        offset = static_cast<int32_t>(gone - static_cast<uint32_t>(total) + kLastMinuteMs);
        total = static_cast<int32_t>(kLastMinuteMs);
        start = now;
        angle = 0.0f;
        colour = kLastMinuteColour;
        gone = static_cast<uint32_t>(offset);
    }
    const uint32_t span = static_cast<uint32_t>(total);
    if (span != 0) {
        // Nothing gone gives 0 as it is.
        angle = static_cast<float>(gone) / static_cast<float>(span) * 360.0f;
        octant = OctantOf(angle);
        vertexCount = growing ? 3 * static_cast<int32_t>(octant + 1) : kVertexCount - 3 * static_cast<int32_t>(octant);
        angle = 90.0f - (angle - kOctantStart[octant]);
    }
    CoolEdge& edge = edges[octant & 7u];
    if (gone >= span) return edge.base;
    // The hand's distance from the octant's start: extent / tan(angle), with
    // angle = 90 - the degrees run within the octant.
    const float t = static_cast<float>(edge.extent) * TanOfSmallDegrees(90.0f - angle);
    edge.current = edge.increasing ? edge.base + t : edge.base - t;
    return edge.current;
}

void CCooltimer::SetEdge(int octantKey, float base, int extent, bool increasing) {
    if (octantKey < 0 || octantKey > 7) return;
    const uint8_t bit = static_cast<uint8_t>(1u << octantKey);
    if (edgesMade & bit) return;
    edges[static_cast<size_t>(octantKey)] = CoolEdge{base, base, extent, increasing};
    edgesMade |= bit;
}

bool CCooltimerMgr::CreateInstance() {
    if (g_cooltimerMgr) return false;
    g_cooltimerMgr = new CCooltimerMgr;
    return true;
}

void CCooltimerMgr::DestroyInstance() {
    delete g_cooltimerMgr;
    g_cooltimerMgr = nullptr;
}

CCooltimerMgr& CCooltimerMgr::GetInstance() {
    if (!g_cooltimerMgr) g_cooltimerMgr = new CCooltimerMgr;
    return *g_cooltimerMgr;
}

CCooltimerMgr::~CCooltimerMgr() { Clear(); }

void CCooltimerMgr::AddTimer(int32_t id, int32_t total, uint32_t start, int32_t offset) {
    timers.erase(id);
    timers.emplace(id, CCooltimer(0, 0, 0, total, start, offset, 1));
}

bool CCooltimerMgr::RemoveTimer(int32_t id) { return timers.erase(id) != 0; }

const CCooltimer* CCooltimerMgr::FindTimer(int32_t id) const {
    const auto it = timers.find(id);
    return it == timers.end() ? nullptr : &it->second;
}

CCooltimer* CCooltimerMgr::FindTimer(int32_t id) {
    const auto it = timers.find(id);
    return it == timers.end() ? nullptr : &it->second;
}

void CCooltimerMgr::Clear() {
    timers.clear();
    windowClocks.clear();
    statusClocks.clear();
}

uint32_t CCooltimerMgr::Now() const { return frameTimeSet_ ? frameTime_ : CooltimerNow(); }

void CCooltimerMgr::BuildFan(int cx, int cy, int rx, int ry, CCooltimer& clock, int yLimit, int windowX, int windowY) {
    if (clock.x <= 0 || clock.y <= 0 || (clock.colour >> 24) == 0) return;
    if (clock.edgesMade != 0xFF) MakeEdges(clock, cx, cy, rx, ry);

    CoolFanLayout layout{cx, cy, rx, ry, 0.0f, 0.0f, 0, clock.growing, -1, true};
    std::vector<RPFace*>* queue = nullptr;
    float hand = 0.0f;
    if (clock.total != 0) {
        // The last-minute switch may turn the clock orange, so the colour is
        // read after the update.
        hand = clock.UpdateAngle(Now());
        const uint32_t octant = clock.octant & 7u;
        const uint32_t triangle = clock.growing ? octant : 7u - octant;
        layout.moving = static_cast<int>(3u * triangle + 2u);
        // Without a renderer nothing is queued, so the fan stays where it was laid out.
        if (!g_renderer) {
        } else if (clock.growing) {
            queue = &statusClocks;
            layout.dx = static_cast<float>(clock.x);
            layout.dy = static_cast<float>(clock.y);
        } else if (clock.y < (yLimit != 0 ? yLimit : 6)) {
            queue = &windowClocks;
            layout.dx = static_cast<float>(clock.x + windowX + kSlotHalf);
            layout.dy = static_cast<float>(clock.y + windowY + kSlotHalf);
        }
    }
    layout.colour = clock.colour;
    if (!(clock.laidOut == layout)) LayOutFan(clock, layout);
    if (layout.moving >= 0) {
        // The hand runs along the top or the bottom in octants 0, 3, 4 and
        // 7, along a side in the others.
        TLVertex& moving = clock.vertices[layout.moving];
        const bool alongX = (0x99u >> (clock.octant & 7u)) & 1u;
        float& coordinate = alongX ? moving.x : moving.y;
        coordinate = hand + (alongX ? layout.dx : layout.dy);
    }
    if (queue) Queue(clock, *queue);
}

void CCooltimerMgr::MakeEdges(CCooltimer& clock, int cx, int cy, int rx, int ry) {
    const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
    // Where the hand runs in each octant: along the top, the right side,
    // the bottom or the left side, and which way. Set once, by the first build.
    clock.SetEdge(0, fx, rx, true);
    clock.SetEdge(1, static_cast<float>(cy - ry), ry, true);
    clock.SetEdge(2, fy, ry, true);
    clock.SetEdge(3, static_cast<float>(cx + rx), rx, false);
    clock.SetEdge(4, fx, rx, false);
    clock.SetEdge(5, static_cast<float>(cy + ry), ry, false);
    clock.SetEdge(6, fy, ry, false);
    clock.SetEdge(7, static_cast<float>(cx - rx), rx, true);
}

void CCooltimerMgr::LayOutFan(CCooltimer& clock, const CoolFanLayout& layout) {
    const float fx = static_cast<float>(layout.cx), fy = static_cast<float>(layout.cy);
    const float top = static_cast<float>(layout.cy - layout.ry), bottom = static_cast<float>(layout.cy + layout.ry);
    const float left = static_cast<float>(layout.cx - layout.rx), right = static_cast<float>(layout.cx + layout.rx);
    // The two outer points of each of the eight triangles, clockwise from
    // twelve o'clock (growing) or anticlockwise back to it (shrinking).
    const FanPoint growingFan[8][2] = {{{fx, top}, {right, top}},      {{right, top}, {right, fy}},
                                       {{right, fy}, {right, bottom}}, {{right, bottom}, {fx, bottom}},
                                       {{fx, bottom}, {left, bottom}}, {{left, bottom}, {left, fy}},
                                       {{left, fy}, {left, top}},      {{left, top}, {fx, top}}};
    const FanPoint shrinkingFan[8][2] = {{{fx, top}, {left, top}},       {{left, top}, {left, fy}},
                                         {{left, fy}, {left, bottom}},   {{left, bottom}, {fx, bottom}},
                                         {{fx, bottom}, {right, bottom}}, {{right, bottom}, {right, fy}},
                                         {{right, fy}, {right, top}},     {{right, top}, {fx, top}}};
    const auto& outer = layout.growing ? growingFan : shrinkingFan;
    for (int k = 0; k < 8; ++k) {
        const FanPoint points[3] = {{fx, fy}, outer[k][0], outer[k][1]};
        for (int i = 0; i < 3; ++i) {
            TLVertex& v = clock.vertices[3 * k + i];
            v = TLVertex{};
            v.x = points[i].x + layout.dx;
            v.y = points[i].y + layout.dy;
            v.z = kFanDepth;
            v.rhw = kFanRhw;
            v.diffuse = layout.colour;
        }
    }
    clock.laidOut = layout;
}

void CCooltimerMgr::Queue(CCooltimer& clock, std::vector<RPFace*>& queue) {
    RPFace& face = clock.face;
    face = RPFace{};
    face.vertices = clock.vertices;
    face.vertexCount = clock.vertexCount;
    face.texture = &DefaultTexture;
    queue.push_back(&face);
}

void CCooltimerMgr::SubmitWindowClocks() {
    if (g_renderer) g_renderer->AddRPs(windowClocks.data(), windowClocks.size(), kFanFlags);
    windowClocks.clear();
}

void CCooltimerMgr::SubmitStatusClocks() {
    if (g_renderer) g_renderer->AddRPs(statusClocks.data(), statusClocks.size(), kFanFlags);
    statusClocks.clear();
}
