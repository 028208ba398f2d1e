// Footprints behind a moving player character: a left and a right print per
// period, each turned to the way the character went since the last print.
#include "3dlib/TrigTables.h"
#include "actor/CPc.h"
#include "world/CView.h"
#include "world/WorldHost.h"

#include <cmath>

namespace {

// The launcher keeps a footprint this long.
constexpr int kFootTrailDuration = 333;
// The second trail shows only above this draw-pass value.
constexpr int kFootTrailMinCounter = 7;

// A frame drawn without a logic tick leaves the trail as it is.
bool FootTrailFrameTicked() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return !view || view->frameHadTick != 0;
}

// The table's rounding leaves cos 90 a hair above 0; this keeps the axes
// on their whole degree.
constexpr float kFootTrailTableSlack = 1e-6f;

// Whole degrees of the heading (dx, dz) by the shared cosine table.
int FootTrailHeading(float dx, float dz) {
    const float d = std::sqrt(dx * dx + dz * dz);
    const float cx = dx / d;
    int l = 180;
    for (int a = 0; a <= 180; ++a) {
        if (GetCos(a) <= cx + kFootTrailTableSlack) {
            l = a;
            break;
        }
    }
    return dz / d < 0.0f ? 360 - l : l;
}

}  // namespace

void CPc::ProcessFootTrail(int mode) {
    if (mode != 1 && mode != 2) return;
    if (!FootTrailFrameTicked()) return;
    const int period = mode == 1 ? 24 : 14;
    const int half = period / 2;
    ++footprintCount;
    if (footprintCount > period) footprintCount = 1;
    if (footprintCount <= 0) {
        footprintCount = 0;
        for (int i = 0; i < 3; ++i) footprintPos[i] = pos[i];
    }
    if (footprintCount != half && footprintCount != period) return;
    const float dx = pos[0] - footprintPos[0];
    const float dz = pos[2] - footprintPos[2];
    for (int i = 0; i < 3; ++i) footprintPos[i] = pos[i];
    if (dx == 0.0f && dz == 0.0f) return;
    int angle = FootTrailHeading(dx, dz) + 135;
    if (angle >= 360) angle -= 360;
    const bool left = footprintCount == half;
    int effectId = 0;
    if (mode == 1)
        effectId = left ? 326 : 327;
    else if (fxCounter > kFootTrailMinCounter)
        effectId = left ? 447 : 448;
    if (effectId == 0) return;
    if (tal::WorldHost* host = tal::GetWorldHost())
        host->LaunchDummyEffect(footprintPos, effectId, kFootTrailDuration, angle);
}
