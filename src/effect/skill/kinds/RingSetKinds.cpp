// Ring sets, fans, towers and crosses: one layered ring primitive (or a
// short series of them) whose four layers each describe a ring by its arc,
// wall height, radius, tilt and start angle. The primitive draws and fades
// the rings itself.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>

namespace {

// Launches layered ring primitives and describes each ring in one of the four bands. A handler
// follows the owner, checks that the frame is one of its launch frames, calls LaunchKindPrim and
// returns on null. RingSetLayerOn then switches a band on with neutral values, which the handler
// overwrites from a constant table or a formula. Handlers with several launch frames make a
// separate primitive on each of them, and count on being called on those exact frames.
constexpr int kRingSetLayers = 4;
constexpr int kRingSetPoints = 21;

// A layer switched on and starting at once, transparent.
RingBand& RingSetLayerOn(CEffectPrim& p, int i) {
    // Returns a reference into the primitive, so callers write straight to the band. Since alpha
    // is zeroed here, a handler that wants a visible start has to set it afterwards.
    RingBand& band = p.bands[i];
    band.enabled = 1;
    band.ticks = 0;
    band.alpha = 0;
    return band;
}

// Leaves points alone, which lets ProcessWideningRings and the wall handlers keep values there.
void RingSetClearPoints(RingBand& band) {
    std::fill_n(band.heights, kRingSetPoints, 0.0f);
    std::fill_n(band.reached, kRingSetPoints, uint8_t{0});
}

// Switches off layers from first upward: 1 keeps only layer 0, and 2 keeps layers 0 and 1.
void RingSetLayersOff(CEffectPrim& p, int first = 0) {
    for (int i = first; i < kRingSetLayers; ++i) p.bands[i].enabled = 0;
}

// The heading toward the effect's target point in whole degrees.
int RingSetHeadingToTarget(const CTalEffect& e) {
    uint16_t heading = 0;
    // The vector runs from the effect to the target. Swapping the operands would turn the heading
    // by half a circle.
    FloatVectorAngle(e.targetPoint.x - e.pos[0], e.targetPoint.z - e.pos[2], heading);
    return heading;
}

float RingSetRand(int a, int b) { return static_cast<float>(CTalEffect::RandRange(a, b)); }

// One ring per row. ProcessNestedRings chooses the row set by launch frame.
struct RingSetNested {
    int16_t startAngle;
    float radius;
    int16_t tilt;
};

// The second launch shifts every ring a little, so the two blur together.
constexpr RingSetNested kRingSetNested[2][kRingSetLayers] = {
    {{270, 2.5f, 53}, {0, 5.0f, 60}, {90, 7.5f, 55}, {180, 10.0f, 50}},
    {{271, 2.7f, 52}, {1, 5.2f, 59}, {91, 7.7f, 54}, {181, 10.2f, 49}},
};

// One wall per row, applied by RingSetWallLayer, where height becomes the band's amplitude and
// radius its size.
struct RingSetWall {
    int16_t arc;
    float height;
    int16_t startAngle;
    float radius;
    int16_t tilt;
};

// Three open walls leaning out inside a closed upright one.
constexpr RingSetWall kRingSetFireWall[kRingSetLayers] = {
    {315, 25.0f, 0, 2.4f, 70},
    {315, 22.0f, 90, 2.7f, 57},
    {315, 19.0f, 180, 3.0f, 45},
    {360, 30.0f, 0, 2.2f, 90},
};

// Each ring is one unit lower and 0.1 narrower than the one before it and starts a quarter turn
// further on.
constexpr RingSetWall kRingSetTower[kRingSetLayers] = {
    {360, 40.0f, 180, 8.0f, 90},
    {360, 39.0f, 270, 7.9f, 90},
    {360, 38.0f, 0, 7.8f, 90},
    {360, 37.0f, 90, 7.7f, 90},
};

// The two halves of the open pair lean differently and turn the other way.
constexpr RingSetWall kRingSetOpenPair[2][kRingSetLayers] = {
    {{315, 27.0f, 0, 4.5f, 85}, {315, 28.0f, 90, 5.0f, 80}, {315, 29.0f, 180, 5.5f, 70}, {315, 30.0f, 270, 5.0f, 75}},
    {{315, 30.0f, 90, 5.5f, 50}, {315, 29.0f, 180, 6.0f, 55}, {315, 28.0f, 270, 6.5f, 65}, {315, 27.0f, 0, 6.0f, 60}},
};

// A closed or open wall with its points cleared.
RingBand& RingSetWallLayer(CEffectPrim& p, int i, const RingSetWall& wall) {
    // The layer must be switched on first, but its alpha of 0 is kept, so a wall starts out
    // transparent.
    RingBand& band = RingSetLayerOn(p, i);
    band.arc = wall.arc;
    band.amplitude = wall.height;
    band.startAngle = wall.startAngle;
    band.size = wall.radius;
    band.tilt = wall.tilt;
    band.points[0].y = 0.0f;
    RingSetClearPoints(band);
    return band;
}

// ProcessGrandCross stores first in reached[0] and second in reached[1] of the layer.
struct RingSetCross {
    int16_t startAngle;
    uint8_t first;
    uint8_t second;
};

// Each quarter of the cross joins two arms; the bytes pick the arm ends.
constexpr RingSetCross kRingSetGrandCross[kRingSetLayers] = {
    {180, 23, 23},
    {90, 23, 233},
    {0, 233, 233},
    {270, 233, 23},
};

}  // namespace

void CTalEffect::ProcessEmpShockRing(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(98, {texture});
    if (!p) return;
    p->scale = 0.0f;
    RingBand& band = RingSetLayerOn(*p, 0);
    band.size = 5.0f;
    // The ring is placed at the target point, while the heading below is still measured from the
    // effect's own position.
    band.points[0] = targetPoint;
    band.arc = static_cast<int16_t>(RandRange(0, 359));
    // Turns the ring at right angles to the line toward the target. A heading of 300 gives 390,
    // which wraps to 30; one subtraction is enough for headings below 360.
    int tilt = RingSetHeadingToTarget(*this) + 90;
    if (tilt >= 360) tilt -= 360;
    band.tilt = static_cast<int16_t>(tilt);
    for (int i = 1; i < kRingSetLayers; ++i) {
        p->bands[i].enabled = 0;
        p->bands[i].alpha = 0;
    }
}

void CTalEffect::ProcessEmpShockPulse(const char* texture, uint8_t ignored) {
    FollowOwner();
    // A restart value is turned into frame 0 and an endless lifetime, so the test below lets it
    // launch in the same call.
    if (frameCounter >= 99999998) {
        frameCounter = 0;
        lifeTime = kEndless;
    }
    // Two launches ten frames apart give two overlapping sets of four rings.
    if (frameCounter != 0 && frameCounter != 10) return;
    CEffectPrim* p = LaunchKindPrim(132, {texture});
    if (!p) return;
    p->scale = 1.0f;
    for (int i = 0; i < kRingSetLayers; ++i) {
        RingBand& band = RingSetLayerOn(*p, i);
        // Later rings wait their turn: 20 frames apart.
        band.ticks = -20 * i;
        band.arc = static_cast<int16_t>(RandRange(0, 359));
        band.amplitude = 10.0f;
        band.startAngle = static_cast<int16_t>(RandRange(0, 359));
        // Replaces the transparent start from RingSetLayerOn, so these rings begin at alpha 200.
        band.alpha = 200;
        band.heights[3] = static_cast<float>(i);
        band.heights[4] = 10.0f;
        band.heights[5] = static_cast<float>(ignored);
    }
}

void CTalEffect::ProcessCloudRings(const char* texture) {
    FollowOwner();
    // Frame 4 adds a second, identical set.
    if (frameCounter != 0 && frameCounter != 4) return;
    CEffectPrim* p = LaunchKindPrim(106, {texture});
    if (!p) return;
    p->scale = 4.0f;
    for (int i = 0; i < kRingSetLayers; ++i) {
        RingBand& band = RingSetLayerOn(*p, i);
        band.amplitude = 8.0f;
        band.size = 8.0f;
        band.arc = 360;
        band.heights[0] = 10.0f;
        // The layers are tilted by 0, 45, 90 and 135 degrees, with 0, 22, 44 and 66 in heights[1].
        band.tilt = static_cast<int16_t>(45 * i);
        band.heights[1] = 22.0f * static_cast<float>(i);
    }
}

void CTalEffect::ProcessTiltedRingFan(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(105, {texture});
    if (!p) return;
    // LaunchKindPrim has just set renderFlags to 5, so this has to come after the launch to take
    // effect.
    p->renderFlags = 0x201;
    p->scale = 100.0f;
    for (int i = 0; i < kRingSetLayers; ++i) {
        RingBand& band = RingSetLayerOn(*p, i);
        band.amplitude = 8.0f;
        band.size = 8.0f;
        band.arc = 360;
        band.heights[0] = 20.0f;
        band.tilt = static_cast<int16_t>(45 * i);
    }
}

void CTalEffect::ProcessHalfRing(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(104, {texture});
    if (!p) return;
    p->renderFlags = 0x201;
    p->scale = 0.0f;
    // Only layer 0 is used; the other three are switched off explicitly.
    RingSetLayersOff(*p, 1);
    RingBand& band = RingSetLayerOn(*p, 0);
    band.amplitude = 8.0f;
    band.size = 8.0f;
    band.arc = 180;
}

void CTalEffect::ProcessNestedRings(const char* texture) {
    FollowOwner();
    if (frameCounter != 1 && frameCounter != 2) return;
    CEffectPrim* p = LaunchKindPrim(107, {texture});
    if (!p) return;
    p->scale = 12.0f;
    // Frame 1 picks the first row set and frame 2 the second. The frame test above keeps the index
    // at 0 or 1, so widening it would need more rows.
    const RingSetNested* rings = kRingSetNested[frameCounter - 1];
    for (int i = 0; i < kRingSetLayers; ++i) {
        RingBand& band = RingSetLayerOn(*p, i);
        band.arc = 360;
        band.startAngle = rings[i].startAngle;
        band.size = rings[i].radius;
        // Each wall is as high as its ring is wide.
        band.amplitude = rings[i].radius;
        band.tilt = rings[i].tilt;
        band.points[0].y = 0.0f;
        RingSetClearPoints(band);
    }
}

void CTalEffect::ProcessFireWall(const char* texture, uint8_t) {
    // Unlike the other handlers, this one tests the frame before following the owner, so it does
    // not move the effect on later frames.
    if (frameCounter != 0) return;
    // The sound comes from where the effect was launched, before it joins its owner.
    PlayEffectWave("effect\\EF_FireWall.wav");
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(118, {texture});
    if (!p) return;
    p->scale = 13.0f;
    for (int i = 0; i < kRingSetLayers; ++i) RingSetWallLayer(*p, i, kRingSetFireWall[i]);
}

void CTalEffect::ProcessWideningRings(const char* texture, uint8_t size, int, int) {
    FollowOwner();
    // Four successive frames launch one primitive each, every set wider than the last.
    if (frameCounter < 0 || frameCounter > 3) return;
    CEffectPrim* p = LaunchKindPrim(169, {texture});
    if (!p) return;
    p->scale = static_cast<float>(size);
    RingSetLayersOff(*p);
    // Gives 0, 2, 4 and 6 for frames 0 to 3.
    const float step = 2.0f * static_cast<float>(frameCounter);
    for (int i = 0; i < kRingSetLayers; ++i) {
        RingBand& band = RingSetLayerOn(*p, i);
        band.arc = 360;
        band.amplitude = 15.0f + static_cast<float>(i);
        band.startAngle = static_cast<int16_t>(RandRange(0, 359));
        band.alpha = static_cast<int16_t>(RandRange(0, 99));
        band.tilt = 80;
        RingSetClearPoints(band);
        // Half-unit spacing inside a set: frame 0 gives 0.5, 1, 1.5 and 2, and frame 1 carries on
        // with 2.5 to 4, so the sets never share a radius.
        const float ring = step + 0.5f * static_cast<float>(i + 1);
        // Keeps the exact radius, while size below receives the shifted one.
        band.points[1].x = ring;
        // Alternate layers fall inside and outside their ring.
        const float wobble = 0.1f * RingSetRand(0, 20);
        // Layers 0 and 2 shrink and layers 1 and 3 grow. With a draw of 5 the shift is 0.5, so a
        // ring of 3.5 on layer 2 gets 3.
        band.size = i % 2 == 0 ? ring - wobble : ring + wobble;
    }
}

void CTalEffect::ProcessSingleRing(const char* texture, uint8_t size, int, int) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(36, {texture});
    if (!p) return;
    p->scale = static_cast<float>(size);
    RingSetLayersOff(*p, 1);
    RingBand& band = RingSetLayerOn(*p, 0);
    band.arc = 360;
    band.amplitude = 15.0f;
    band.startAngle = static_cast<int16_t>(RandRange(0, 359));
    // The opacity is random at launch and replaces the 0 set by RingSetLayerOn.
    band.alpha = static_cast<int16_t>(RandRange(0, 99));
    band.size = 2.6f;
    band.tilt = 80;
    RingSetClearPoints(band);
}

void CTalEffect::ProcessFourRingTower(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(24, {texture});
    if (!p) return;
    p->scale = 0.0f;
    // The table supplies the whole shape, and all four layers start together.
    for (int i = 0; i < kRingSetLayers; ++i) RingSetWallLayer(*p, i, kRingSetTower[i]);
}

void CTalEffect::ProcessOpenRingPair(const char* texture, uint8_t size, int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(108, {texture});
    if (!p) return;
    p->scale = static_cast<float>(size);
    // Only variant 1 selects the second set; any other value gets the first.
    const RingSetWall* walls = kRingSetOpenPair[variant == 1 ? 1 : 0];
    for (int i = 0; i < kRingSetLayers; ++i) {
        RingBand& band = RingSetWallLayer(*p, i, walls[i]);
        // The kind lets the wall breathe around its starting height.
        band.points[1].x = static_cast<float>(band.tilt);
        band.points[1].y = band.amplitude;
    }
}

void CTalEffect::ProcessOpenRingStack(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(113, {texture});
    if (!p) return;
    p->scale = 4.0f;
    for (int i = 0; i < kRingSetLayers; ++i) {
        RingBand& band = RingSetLayerOn(*p, i);
        band.arc = 315;
        band.amplitude = 15.0f;
        band.startAngle = static_cast<int16_t>(RandRange(0, 359));
        // Radii of 20, 19.5, 19 and 18.5 at one height and tilt. Random start angles put the
        // 45-degree gaps in different places.
        band.size = 20.0f - 0.5f * static_cast<float>(i);
        band.tilt = 50;
        band.points[0].y = 0.0f;
        RingSetClearPoints(band);
    }
}

void CTalEffect::ProcessCrossPillar(int colourSwitch) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(37, {colourSwitch != 0 ? "effect\\ring_black.tga" : "effect\\ring_yellow.tga"});
    if (!p) return;
    p->scale = 1.0f;
    for (int i = 0; i < 2; ++i) {
        RingBand& band = RingSetLayerOn(*p, i);
        band.amplitude = 60.0f;
        // Layers 0 and 1 start at 0 and 90 degrees, which makes the cross.
        band.startAngle = static_cast<int16_t>(90 * i);
        band.heights[0] = 24.0f;
        band.heights[1] = 3.2f;
        band.heights[2] = 0.0f;
    }
    RingSetLayersOff(*p, 2);
}

void CTalEffect::ProcessGrandCross(int alpha, int colourSwitch) {
    FollowOwner();
    if (frameCounter != 0) return;
    // Played before the launch, so it is heard even if no primitive is made.
    PlayEffectWave("effect\\cru_grand cross.wav");
    const bool dark = colourSwitch != 0;
    CEffectPrim* p = LaunchKindPrim(34, {dark ? "effect\\ring_black.tga" : "effect\\ring_white.tga"});
    if (!p) return;
    // The dark version is twelve times the scale of the light one.
    p->scale = dark ? 12.0f : 1.0f;
    for (int i = 0; i < kRingSetLayers; ++i) {
        RingBand& band = RingSetLayerOn(*p, i);
        band.arc = 90;
        band.amplitude = 120.0f;
        band.alpha = static_cast<int16_t>(alpha);
        band.size = 19.9f;
        band.tilt = 90;
        // Only the low byte is kept, whereas the texture and scale above depend on the whole
        // integer being non-zero.
        band.reached[4] = static_cast<uint8_t>(colourSwitch);
        // Each layer covers a 90-degree quarter, and the four start angles in the table close the
        // circle.
        band.startAngle = kRingSetGrandCross[i].startAngle;
        band.reached[0] = kRingSetGrandCross[i].first;
        band.reached[1] = kRingSetGrandCross[i].second;
    }
}

void CTalEffect::ProcessMagicTarget() {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(112, {"effect\\magic_target.tga"});
    if (!p) return;
    // The target mark needs a single layer. The scale is not set here and stays as LaunchKindPrim
    // returned it.
    RingSetLayersOff(*p, 1);
    RingSetLayerOn(*p, 0).startAngle = 0;
}
