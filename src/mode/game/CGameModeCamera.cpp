// The camera distance of the zoom input: kept for the whole run, so a map
// change (a new game mode) finds the player's zoom as it was.
#include "mode/game/CGameMode.h"
#include "world/CView.h"

#include <algorithm>

namespace {

// The platform's wheel reports 120 per notch.
constexpr int kWheelNotch = 120;

}  // namespace

float& CGameMode::KeptCameraDistance() {
    static float distance = 300.0f;
    return distance;
}

void CGameMode::SetCameraDistance(float distance) {
    cameraDistance = KeptCameraDistance() = std::clamp(distance, kMinCameraDistance, kMaxCameraDistance);
    if (view) view->destDistance = std::min(cameraDistance, kMaxCameraDistance);
}

// Wheel forward (positive) brings the camera closer.
void CGameMode::ProcessZoomInput(int wheel) {
    if (wheel == 0) return;
    SetCameraDistance(cameraDistance - kZoomStep * static_cast<float>(wheel) / kWheelNotch);
}
