#include "gamestate/CCooltimerMgr.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "network/CReplayMgr.h"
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

CCooltimerMgr* g_cooltimerMgr = nullptr;

struct FanPoint {
    float x, y;
};

}  // namespace

uint32_t CooltimerNow() {
    return g_replayPlaying ? static_cast<uint32_t>(CReplayMgr::GetInstance().GetPlaybackClock())
                           : tal::platform::TimeGetTime();
}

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
        angle = gone == 0 ? 0.0f : static_cast<float>(gone) / static_cast<float>(span) * 360.0f;
        // NaN and anything from 315 on fall into the last octant.
        octant = angle >= 0.0f && angle < 315.0f ? static_cast<uint32_t>(angle / 45.0f) : 7u;
        vertexCount = growing ? 3 * static_cast<int32_t>(octant + 1) : kVertexCount - 3 * static_cast<int32_t>(octant);
        angle = 90.0f - (angle - 45.0f * static_cast<float>(octant));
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
    const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
    const float top = static_cast<float>(cy - ry), bottom = static_cast<float>(cy + ry);
    const float left = static_cast<float>(cx - rx), right = static_cast<float>(cx + rx);
    // Where the hand runs in each octant: along the top, the right side,
    // the bottom or the left side, and which way. Set once, by the first build.
    if (clock.edgesMade != 0xFF) {
        clock.SetEdge(0, fx, rx, true);
        clock.SetEdge(1, top, ry, true);
        clock.SetEdge(2, fy, ry, true);
        clock.SetEdge(3, right, rx, false);
        clock.SetEdge(4, fx, rx, false);
        clock.SetEdge(5, bottom, ry, false);
        clock.SetEdge(6, fy, ry, false);
        clock.SetEdge(7, left, rx, true);
    }

    CoolFanLayout layout{cx, cy, rx, ry, 0.0f, 0.0f, 0, clock.growing, -1, true};
    std::vector<RPFace*>* queue = nullptr;
    float hand = 0.0f;
    bool handAlongX = false;
    if (clock.total != 0) {
        // The last-minute switch may turn the clock orange, so the colour is
        // read after the update.
        hand = clock.UpdateAngle(Now());
        const uint32_t octant = clock.octant & 7u;
        const int triangle = clock.growing ? static_cast<int>(octant) : 7 - static_cast<int>(octant);
        layout.moving = 3 * triangle + 2;
        handAlongX = octant == 0 || octant == 3 || octant == 4 || octant == 7;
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
    if (!(clock.laidOut == layout)) {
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
        const auto& outer = clock.growing ? growingFan : shrinkingFan;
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
    if (layout.moving >= 0) {
        TLVertex& moving = clock.vertices[layout.moving];
        if (handAlongX) moving.x = hand + layout.dx;
        else moving.y = hand + layout.dy;
    }
    if (queue) Queue(clock, *queue);
}

void CCooltimerMgr::Queue(CCooltimer& clock, std::vector<RPFace*>& queue) {
    if (!g_renderer) return;
    RPFace* rp = g_renderer->BorrowPolyRP();
    if (!rp) return;
    rp->Init(clock.vertices, clock.vertexCount);
    rp->texture = &DefaultTexture;
    queue.push_back(rp);
}

void CCooltimerMgr::SubmitWindowClocks() {
    if (g_renderer)
        for (RPFace* rp : windowClocks) g_renderer->AddRP(rp, kFanFlags);
    windowClocks.clear();
}

void CCooltimerMgr::SubmitStatusClocks() {
    if (g_renderer)
        for (RPFace* rp : statusClocks) g_renderer->AddRP(rp, kFanFlags);
    statusClocks.clear();
}
