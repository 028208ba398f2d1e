#include "gamestate/CCooltimerMgr.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"

#include <cmath>

namespace {

constexpr uint32_t kLastMinuteMs = 60000;

struct FanPoint {
    float x, y;
};

}  // namespace

uint32_t CooltimerNow() {
    return g_replayPlaying ? static_cast<uint32_t>(CReplayMgr::GetInstance().GetPlaybackClock())
                           : tal::platform::TimeGetTime();
}

float CCooltimer::UpdateAngle(uint32_t now) {
    uint32_t gone = now - start + static_cast<uint32_t>(elapsed);
    if (flag && !lastMinute && static_cast<uint32_t>(total) - gone <= kLastMinuteMs) {
        // The last minute starts over on a one-minute scale, in orange.
        lastMinute = 1;
        elapsed = static_cast<int32_t>(gone - static_cast<uint32_t>(total) + kLastMinuteMs);
        total = static_cast<int32_t>(kLastMinuteMs);
        start = now;
        angle = 0.0f;
        colour = kLastMinuteColour;
        gone = static_cast<uint32_t>(elapsed);
    }
    const uint32_t span = static_cast<uint32_t>(total);
    if (span != 0) {
        angle = gone == 0 ? 0.0f : static_cast<float>(gone) / static_cast<float>(span) * 360.0f;
        // NaN and anything from 315 on fall into the last octant.
        octant = angle >= 0.0f && angle < 315.0f ? static_cast<uint32_t>(angle / 45.0f) : 7u;
        vertexCount = flag ? 3 * static_cast<int32_t>(octant + 1) : kVertexCount - 3 * static_cast<int32_t>(octant);
        angle = 90.0f - (angle - 45.0f * static_cast<float>(octant));
    }
    CoolEdge& edge = edges[static_cast<int>(octant)];
    if (gone >= span) return edge.base;
    const float t = static_cast<float>(edge.extent) / std::tan(angle * 0.017453292f);
    edge.current = edge.increasing ? edge.base + t : edge.base - t;
    return edge.current;
}

CCooltimerMgr& CCooltimerMgr::GetInstance() {
    static CCooltimerMgr manager;
    return manager;
}

void CCooltimerMgr::AddTimer(int32_t id, int32_t total, uint32_t start, int32_t elapsed) {
    timers_[id] = std::make_unique<CCooltimer>(0, 0, 0, total, start, elapsed, 1);
}

bool CCooltimerMgr::RemoveTimer(int32_t id) { return timers_.erase(id) != 0; }

const CCooltimer* CCooltimerMgr::FindTimer(int32_t id) const {
    const auto it = timers_.find(id);
    return it == timers_.end() ? nullptr : it->second.get();
}

CCooltimer* CCooltimerMgr::FindTimer(int32_t id) {
    const auto it = timers_.find(id);
    return it == timers_.end() ? nullptr : it->second.get();
}

void CCooltimerMgr::Clear() {
    timers_.clear();
    statusClocks_.clear();
}

void CCooltimerMgr::BuildFan(int cx, int cy, int rx, int ry, CCooltimer& clock) {
    if (!LayOutFan(cx, cy, rx, ry, clock)) return;
    // Only the status icons' growing fans are queued here.
    if (!clock.flag || !g_renderer) return;
    for (TLVertex& v : clock.vertices) {
        v.x += static_cast<float>(clock.x);
        v.y += static_cast<float>(clock.y);
    }
    RPFace* rp = g_renderer->BorrowPolyRP();
    rp->Init(clock.vertices, clock.vertexCount);
    rp->texture = &DefaultTexture;
    statusClocks_.push_back(rp);
}

void CCooltimerMgr::BuildFan(int cx, int cy, int rx, int ry, CCooltimer& clock, int clipHeight, int windowX,
                             int windowY) {
    constexpr int kHalfIcon = 12;
    if (clock.y >= (clipHeight != 0 ? clipHeight : 6)) return;
    // Laid out around the icon's own corner (a clock keeps the edges of its
    // first build), then moved to where the window stands now.
    if (!LayOutFan(kHalfIcon + cx, kHalfIcon + cy, rx, ry, clock) || !g_renderer) return;
    for (TLVertex& v : clock.vertices) {
        v.x += static_cast<float>(windowX + clock.x);
        v.y += static_cast<float>(windowY + clock.y);
    }
    RPFace* rp = g_renderer->BorrowPolyRP();
    rp->Init(clock.vertices, clock.vertexCount);
    rp->texture = &DefaultTexture;
    g_renderer->AddRP(rp, kFanFlags);
}

bool CCooltimerMgr::LayOutFan(int cx, int cy, int rx, int ry, CCooltimer& clock) {
    if (clock.x <= 0 || clock.y <= 0 || (clock.colour >> 24) == 0) return false;
    const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
    const float top = static_cast<float>(cy - ry), bottom = static_cast<float>(cy + ry);
    const float left = static_cast<float>(cx - rx), right = static_cast<float>(cx + rx);
    // The two outer points of each of the eight triangles, clockwise from
    // twelve o'clock (growing) or anticlockwise back to it (shrinking).
    const FanPoint growing[8][2] = {{{fx, top}, {right, top}},       {{right, top}, {right, fy}},
                                    {{right, fy}, {right, bottom}},  {{right, bottom}, {fx, bottom}},
                                    {{fx, bottom}, {left, bottom}},  {{left, bottom}, {left, fy}},
                                    {{left, fy}, {left, top}},       {{left, top}, {fx, top}}};
    const FanPoint shrinking[8][2] = {{{fx, top}, {left, top}},       {{left, top}, {left, fy}},
                                      {{left, fy}, {left, bottom}},   {{left, bottom}, {fx, bottom}},
                                      {{fx, bottom}, {right, bottom}}, {{right, bottom}, {right, fy}},
                                      {{right, fy}, {right, top}},     {{right, top}, {fx, top}}};
    const auto& outer = clock.flag ? growing : shrinking;
    for (int k = 0; k < 8; ++k) {
        const FanPoint points[3] = {{fx, fy}, outer[k][0], outer[k][1]};
        for (int i = 0; i < 3; ++i) {
            TLVertex& v = clock.vertices[3 * k + i];
            v = TLVertex{};
            v.x = points[i].x;
            v.y = points[i].y;
            v.z = 0.000001f;
            v.rhw = 0.999999f;
            v.diffuse = clock.colour;
        }
    }
    // Where the hand runs in each octant: the varying coordinate's start,
    // its half side and its sense. A clock keeps the edges of its first build.
    const CoolEdge octantEdges[8] = {{fx, fx, rx, true},          {top, top, ry, true},
                                     {fy, fy, ry, true},          {right, right, rx, false},
                                     {fx, fx, rx, false},         {bottom, bottom, ry, false},
                                     {fy, fy, ry, false},         {left, left, rx, true}};
    for (int k = 0; k < 8; ++k) clock.edges.emplace(k, octantEdges[k]);
    if (clock.total == 0) return false;

    const float hand = clock.UpdateAngle(CooltimerNow());
    const uint32_t octant = clock.octant & 7u;
    const int triangle = clock.flag ? static_cast<int>(octant) : 7 - static_cast<int>(octant);
    TLVertex& moving = clock.vertices[3 * triangle + 2];
    // Octants 0, 3, 4 and 7 run along the top or bottom edge, the others along a side.
    if (octant == 0 || octant == 3 || octant == 4 || octant == 7) moving.x = hand;
    else moving.y = hand;
    for (TLVertex& v : clock.vertices) v.diffuse = clock.colour;
    return true;
}

void CCooltimerMgr::SubmitStatusClocks() {
    if (g_renderer)
        for (RPFace* rp : statusClocks_) g_renderer->AddRP(rp, kFanFlags);
    statusClocks_.clear();
}
