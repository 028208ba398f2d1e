#include "world/CGameObject.h"

#include "world/WorldHost.h"

#include <atomic>
#include <cmath>

namespace {
std::atomic<uint64_t> g_lastSerial{0};
}

uint64_t CGameObjectIDGenerator::Next() { return ++g_lastSerial; }
uint64_t CGameObjectIDGenerator::Last() { return g_lastSerial.load(); }

CGameObject::CGameObject() : serial(CGameObjectIDGenerator::Next()) {}

CGameObject::~CGameObject() = default;

int CGameObject::GetDirection(float angle) {
    if (!tal::GetWorldHost()) return 0;
    return TruncatedDirection(RelativeToCamera(angle));
}

float RelativeToCamera(float angle) {
    const tal::WorldHost* mode = tal::GetWorldHost();
    return RelativeToCamera(angle, mode ? mode->GetCameraRotation() : 0.0f);
}

float ReduceRelativeAngle(float a) {
    if (!std::isfinite(a)) return 0.0f;
    // The angles objects keep are near the range: a step or two brings them
    // in, exactly as the remainder would, without its cost.
    if (a <= -720.0f || a >= 720.0f) a = std::fmod(a, 360.0f);
    while (a < 0.0f) a += 360.0f;
    while (a >= 360.0f) a -= 360.0f;
    return a;
}
