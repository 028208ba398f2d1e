// Staged and timed ring effects: ring walls and arcs built over a few
// consecutive frames, on a period, away from the owner, or with sizes that
// change from launch to launch.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>

namespace {

// Frame count that ProcessEndlessRingArcs treats as a second start: on reaching it the counter
// goes back to 0 and the arcs are launched again.
constexpr int kStagedRestartFrame = 99999998;
constexpr const char* kStagedCloudTexture = "effect\\cloud11.tga";

// Yields whole numbers below count, so callers scale it into small steps: 0.01f * StagedRand(101)
// goes no higher than 1.0. A count of zero would divide by zero.
float StagedRand(int count) { return static_cast<float>(CTalEffect::Rand() % count); }

// Complements StagedLayer, which leaves heights and reached untouched. Every entry of both arrays
// gets the same value.
void StagedFill(RingBand& b, float height, uint8_t done) {
    std::fill(std::begin(b.heights), std::end(b.heights), height);
    std::fill(std::begin(b.reached), std::end(b.reached), done);
}

// One layer line: arc / height / startAngle / alpha / radius / tilt, on,
// waiting no frames, flat.
void StagedLayer(RingBand& b, int arc, float height, int startAngle, int alpha, float radius, int tilt) {
    // The tag is not set here, so builders that need one write it themselves. The int arguments
    // are narrowed to 16 bits and must fit.
    b.enabled = 1;
    b.ticks = 0;
    // Only y is cleared. A caller that wants its own point, as ProcessOffsetRing does, has to
    // write it after this call.
    b.points[0].y = 0.0f;
    b.arc = static_cast<int16_t>(arc);
    b.amplitude = height;
    b.startAngle = static_cast<int16_t>(startAngle);
    b.alpha = static_cast<int16_t>(alpha);
    b.size = radius;
    b.tilt = static_cast<int16_t>(tilt);
}

// Disables bands from the given index up to the fourth and changes nothing else in them. Passing 0
// disables all four, after which the caller enables the ones it fills.
void StagedLayersOff(CEffectPrim* p, int from) {
    for (int i = from; i < 4; ++i) p->bands[i].enabled = 0;
}

// Three flat rings opening one after another (frames 0, -step, -2 step),
// each turned a little further: the portal and pulse rings.
void StagedOpeningRings(CEffectPrim* p, int step, int style, int lastTag) {
    for (int i = 0; i < 3; ++i) {
        RingBand& b = p->bands[i];
        // The start angles come out as 0, 25 and 50 and the tilts as 2, 3 and 4. Radius and alpha
        // both start at zero.
        StagedLayer(b, 360, 6.001f, 25 * i, 0, 0.0f, 2 + i);
        // Has to follow StagedLayer, which sets ticks to 0. With step 10 the three rings get 0,
        // -10 and -20.
        b.ticks = -step * i;
        b.tag = static_cast<int16_t>(style);
        StagedFill(b, 0.0f, 1);
    }
    // The fourth band is disabled but still carries lastTag, so it can't be replaced by a plain
    // StagedLayersOff call without losing that value.
    RingBand& last = p->bands[3];
    last.enabled = 0;
    last.ticks = 0;
    last.tag = static_cast<int16_t>(lastTag);
}

// Four cloud arcs a quarter turn apart, climbing as they shrink.
void StagedCloudArcs(CEffectPrim* p, const float (&heights)[4], const float (&radii)[4], int style) {
    for (int i = 0; i < 4; ++i) {
        RingBand& b = p->bands[i];
        // Start angles 0, 90, 180 and 270 with arcs of 30 leave a gap of 60 between neighbours.
        StagedLayer(b, 30, heights[i], 90 * i, 0, radii[i], 90);
        b.tag = static_cast<int16_t>(style);
        StagedFill(b, 1.5f, 0);
    }
}

// Three open arcs leaning out: heights 15, 13, 11 and tilts 55, 50, 45.
void StagedLeaningArcs(CEffectPrim* p, float height0, float radius0, int alpha) {
    for (int i = 0; i < 3; ++i) {
        RingBand& b = p->bands[i];
        // An arc of 315 leaves an opening of 45, which the start angle moves round by 90 per
        // layer. Heights drop by 2 from height0, so the 13.0f passed by StagedTargetArcs gives 13,
        // 11 and 9, while each radius grows by 0.2.
        StagedLayer(b, 315, height0 - 2.0f * static_cast<float>(i), 90 * i, alpha,
                    radius0 + 0.2f * static_cast<float>(i), 55 - 5 * i);
        StagedFill(b, 0.0f, 0);
    }
    StagedLayersOff(p, 3);
}

// Launches once, on frame 0, so the target point and vec2 must already be set by then; later
// changes to them are not read here.
void StagedTargetArcs(CTalEffect& e, const char* texture, bool tagged) {
    if (e.frameCounter != 0) return;
    CEffectPrim* p = e.LaunchKindPrim(121, {texture});
    if (!p) return;
    p->scale = 4.0f;
    p->offset = e.targetPoint;
    p->base = e.vec2;
    // Arcs aimed along the ground (no rise) are drawn wider.
    StagedLeaningArcs(p, 13.0f, e.vec2.y != 0.0f ? 2.4f : 3.4f, 0);
    // Untagged arcs keep whatever tag the launch left in the band, since StagedLeaningArcs doesn't
    // write one.
    if (tagged)
        for (int i = 0; i < 3; ++i) p->bands[i].tag = 99;
}

}  // namespace

// Builds one effect over frames 0, 1 and 2, with a different primitive kind on each. Each stage
// tests for its exact frame, so a frame that is skipped loses its stage, and a failed launch loses
// only its own.
void CTalEffect::ProcessVioletRingStages(int style) {
    const bool red = style == 3;
    const float scale = red ? 10.0f : 4.0f;
    // Runs once, after the frame 0 walls have been launched and before the stages of frames 1 and
    // 2.
    if (frameCounter == 1) FollowOwner();
    if (frameCounter == 0) {
        CEffectPrim* p = LaunchKindPrim(60, {red ? "effect\\ring_red.tga" : "effect\\magic_violet.tga"});
        if (!p) return;
        p->scale = scale;
        for (int i = 0; i < 3; ++i) {
            RingBand& b = p->bands[i];
            // Radii are 4, 3 and 2, with the same height and a random start angle for each wall.
            StagedLayer(b, 360, 50.0f, Rand() % 360, 0, 4.0f - static_cast<float>(i), 90);
            b.tag = 1400;
            StagedFill(b, 0.0f, 1);
        }
        StagedLayersOff(p, 3);
    } else if (frameCounter == 1) {
        CEffectPrim* p = LaunchKindPrim(63, {red ? "effect\\ring_red.tga" : "effect\\ring_blue.tga"});
        if (!p) return;
        p->scale = scale;
        // Style 3 doubles the delay, giving ticks of 0, -20 and -40 instead of 0, -10 and -20. The
        // style itself travels in the disabled fourth band's tag.
        StagedOpeningRings(p, red ? 20 : 10, 3111, style);
    } else if (frameCounter == 2) {
        CEffectPrim* p = LaunchKindPrim(62, {kStagedCloudTexture});
        if (!p) return;
        p->scale = scale;
        StagedCloudArcs(p, {1.5f, 3.5f, 5.5f, 7.5f}, {9.0f, 7.5f, 6.0f, 4.5f}, 0);
    }
}

// Two stages only: walls on frame 0 and cloud arcs on frame 2, with nothing launched on frame 1.
// Unlike ProcessVioletRingStages, it never calls FollowOwner.
void CTalEffect::ProcessVioletRingCloud(int style) {
    const bool red = style == 3;
    const float scale = red ? 10.0f : 4.0f;
    if (frameCounter == 0) {
        CEffectPrim* p = LaunchKindPrim(60, {red ? "effect\\ring_red.tga" : "effect\\magic_violet.tga"});
        if (!p) return;
        p->scale = scale;
        for (int i = 0; i < 3; ++i) {
            RingBand& b = p->bands[i];
            // Radii shrink by 1.5 per wall: 7, 5.5 and 4.
            StagedLayer(b, 360, 80.0f, Rand() % 360, 0, 7.0f - 1.5f * static_cast<float>(i), 90);
            b.tag = style == 1 ? 90 : 1400;
            StagedFill(b, 0.0f, 3);
        }
        StagedLayersOff(p, 3);
    } else if (frameCounter == 2) {
        CEffectPrim* p = LaunchKindPrim(62, {kStagedCloudTexture});
        if (!p) return;
        p->scale = scale;
        StagedCloudArcs(p, {2.5f, 5.0f, 7.5f, 10.0f}, {13.0f, 11.0f, 9.0f, 8.0f}, 3);
    }
}

// FollowOwner runs on every call, but the four arcs are launched only on frame 0. The mode picks
// the size formulas, and a mode without its own case uses the default ones.
void CTalEffect::ProcessCloudSwirl(int mode) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(62, {kStagedCloudTexture});
    if (!p) return;
    p->scale = mode == 1 ? 8.0f : 5.0f;
    for (int b = 0; b < 4; ++b) {
        RingBand& band = p->bands[b];
        const float fb = static_cast<float>(b);
        // Adds at most 20 to 80, so each arc leans a little differently around the upright 90.
        const int tilt = 80 + Rand() % 21;
        // Kept by the default case only, where the heights are 5, 7, 9 and 11.
        float height = 2.0f * fb + 5.0f;
        float radius = 0.0f;
        switch (mode) {
            case 1:
                height = 2.0f * fb + 3.0f;
                radius = 2.5f + 0.01f * StagedRand(101);
                break;
            case 2:
                // Arcs descend as they narrow: heights 48, 43, 38, 33 with radii 14, 12, 10, 8.
                // Mode 3 follows the same pattern from 28 and 6.
                height = 48.0f - 5.0f * fb;
                radius = 14.0f - 2.0f * fb;
                break;
            case 3:
                height = 28.0f - 5.0f * fb;
                radius = 6.0f - fb;
                break;
            default: radius = 4.5f + 0.03f * StagedRand(101); break;
        }
        StagedLayer(band, 30, height, 90 * b, 0, radius, tilt);
        // Split by number, not by case: a mode above 3 takes the default sizes but still gets tag
        // 2.
        band.tag = mode < 2 ? 1 : 2;
        StagedFill(band, 1.0f, 0);
    }
}

void CTalEffect::ProcessReadyPortal() {
    // The sound repeats on frames 0, 14, 28 and so on, whereas the rings below are launched once.
    if (frameCounter % 14 == 0) {
        FollowOwner();
        PlayEffectWave("effect\\EF_ReadyPortal.wav");
    }
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(63, {"effect\\ring_blue.tga"});
    if (!p) return;
    p->scale = 5.0f;
    StagedOpeningRings(p, 10, 100, 1);
}

void CTalEffect::ProcessWhiteRingPulse() {
    // The sign test is needed because -100 % 100 is also 0. Frames 0, 100, 200 and so on each
    // launch a new set of rings.
    if (frameCounter < 0 || frameCounter % 100 != 0) return;
    CEffectPrim* p = LaunchKindPrim(63, {"effect\\ring_white.tga"});
    if (!p) return;
    p->scale = 16.0f;
    StagedOpeningRings(p, 10, 100, 1);
}

void CTalEffect::ProcessEndlessRingArcs(const char* texture, int style) {
    FollowOwner();
    // Resetting the counter and falling through launches a fresh set of arcs in the same call;
    // from then on the effect has an endless life. Other nonzero frames return early.
    if (frameCounter == kStagedRestartFrame) {
        frameCounter = 0;
        lifeTime = kEndless;
    } else if (frameCounter != 0) {
        return;
    }
    CEffectPrim* p = LaunchKindPrim(23, {texture});
    if (!p) return;
    p->scale = style == 1 ? 7.0f : 4.0f;
    StagedLeaningArcs(p, 15.0f, 3.9f, 120);
}

void CTalEffect::ProcessWideRingArcs(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(23, {texture});
    if (!p) return;
    // Starts from a scale of zero, unlike the other leaning arcs.
    p->scale = 0.0f;
    StagedLeaningArcs(p, 15.0f, 12.9f, 50);
    // Comes after StagedLeaningArcs, which enables the three arcs but leaves their tags alone.
    for (int i = 0; i < 3; ++i) p->bands[i].tag = 1;
}

void CTalEffect::ProcessTargetRingArcs(const char* texture) { StagedTargetArcs(*this, texture, false); }

void CTalEffect::ProcessBlueTargetRingArcs() { StagedTargetArcs(*this, "effect\\ring_blue.tga", true); }

void CTalEffect::ProcessOffsetRing(const char* texture, float x, float z) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(110, {texture});
    if (!p) return;
    p->scale = 10.0f;
    constexpr float kHeights[2] = {12.0f, 25.0f};
    constexpr float kRadii[2] = {2.3f, 2.0f};
    constexpr int kTilts[2] = {86, 90};
    for (int i = 0; i < 2; ++i) {
        RingBand& b = p->bands[i];
        StagedLayer(b, 360, kHeights[i], Rand() % 360, 0, kRadii[i], kTilts[i]);
        // Read once at launch, so a later change of lifeTime doesn't reach the ring. A lifeTime of
        // 100 gives a tag of 75.
        b.tag = static_cast<int16_t>(lifeTime - 25);
        // Must stay below StagedLayer, which would otherwise put y back to 0.
        b.points[0] = {x, 1234.5f, z};
        StagedFill(b, 0.0f, 33);
    }
    StagedLayersOff(p, 2);
}

void CTalEffect::ProcessTeleportRingWalls(const char* texture, int s) {
    if (frameCounter != 0) return;
    FollowOwner();
    PlayEffectWave("effect\\EF_Teleportation.wav");
    CEffectPrim* p = LaunchKindPrim(57, {texture});
    if (!p) return;
    p->scale = 4.0f;
    const float fs = static_cast<float>(static_cast<int16_t>(s));
    constexpr float kLift[4] = {100.0f, 70.0f, 40.0f, 15.0f};
    constexpr float kRadius[4] = {1.5f, 3.0f, 4.0f, 5.0f};
    for (int i = 0; i < 4; ++i) {
        RingBand& b = p->bands[i];
        // Each unit of s adds 60 to every height and takes 2 off every radius. With s = 0 the
        // heights are 100, 70, 40 and 15; with s = 1 they are 160, 130, 100 and 75.
        const float height = 60.0f * fs + kLift[i];
        // The modulo keeps the start angles within one turn: 180, 270, 0 and 90. Alpha falls from
        // 100 to 40 and the tilt from 90 to 87.
        StagedLayer(b, 360, height, (180 + 90 * i) % 360, 100 - 20 * i, kRadius[i] - 2.0f * fs, 90 - i);
        std::fill(std::begin(b.heights), std::end(b.heights), 0.0f);
        b.reached[0] = 0;
        // Stored as a byte, so only heights from 0 to 255 survive the cast unchanged.
        b.reached[1] = static_cast<uint8_t>(PrimToInt(height));
    }
}

void CTalEffect::ProcessBlastBreak(const char* texture) {
    FollowOwner();
    const int f = frameCounter;
    // Here landed counts launches, so it has to start from zero with the effect.
    if (f == 0) landed = 0;
    if (f == 20) PlayEffectWave("permeter_attack.wav");
    if (f == 30) PlayEffectWave("effect\\EF_BlastBreak.wav");
    // Lets through every third frame from 27 to 54, which is ten bursts.
    if (f < 25 || f > 55 || f % 3 != 0) return;
    // The launch count caps the bursts at ten, whatever frames come.
    ++landed;
    if (landed >= 11) return;
    CEffectPrim* p = LaunchKindPrim(73, {texture});
    if (!p) return;
    p->scale = 5.0f;
    // Disables all four bands first; StagedLayer then enables the two in use.
    StagedLayersOff(p, 0);
    const float grown = static_cast<float>(f - 25);
    for (int i = 0; i < 2; ++i) {
        RingBand& b = p->bands[i];
        // On frame 30, grown is 5: height 16.5, radius 6, start angles 30 and 39, tilts 60 and 52.
        // Later bursts are lower, wider and turned further.
        StagedLayer(b, 360, 20.0f - 0.7f * grown, 6 * f + 9 * i - 150, 0, 0.2f * grown + 5.0f, 120 - 2 * f - 8 * i);
        b.tag = static_cast<int16_t>(i);
    }
}

void CTalEffect::ProcessWingQuads(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(76, {texture});
    if (!p) return;
    p->scale = 4.0f;
    StagedLayersOff(p, 2);
    for (int i = 0; i < 2; ++i) {
        RingBand& b = p->bands[i];
        b.enabled = 1;
        b.ticks = 0;
        b.amplitude = 10.0f;
        b.size = 2.0f;
        // Only the first height is written, and these bands skip StagedLayer, so their points and
        // tags stay as the launch left them.
        b.heights[0] = -8.0f;
        b.startAngle = 0;
        b.arc = 0;
        b.alpha = 200;
        b.tilt = 0;
    }
}

void CTalEffect::ProcessFacingHalfRing(const char* texture, uint8_t) {
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(93, {texture});
    if (!p) return;
    // Turned to face the camera.
    const int16_t facing = static_cast<int16_t>(360 - PrimToInt(CameraLongitude()));
    p->bands[0].tag = facing;
    StagedLayersOff(p, 0);
    RingBand& b = p->bands[0];
    b.enabled = 1;
    b.ticks = 0;
    b.alpha = 0;
    b.size = 50.0f;
    b.arc = 180;
    b.startAngle = 0;
    // The same angle goes into the tag and the tilt: a camera longitude of 90 gives 270 in both.
    // StagedLayersOff changes only enabled, so the tag written before it survives.
    b.tilt = facing;
}

// Frame 0 launches two upright rings and returns; later calls launch sparks on every sixth frame
// until the variant's last one.
void CTalEffect::ProcessHealEffect(const char* texture, int variant) {
    FollowOwner();
    const int f = frameCounter;
    if (f == 0) {
        PlayEffectWave("_heal_effect.wav");
        CEffectPrim* p = LaunchKindPrim(60, {texture});
        if (!p) return;
        // Variants other than 0 and 1 keep the scale, tags and sizes that the launch gave them.
        if (variant == 0) p->scale = 9.0f;
        if (variant == 1) p->scale = 5.0f;
        float height = 0.0f, radius = 0.0f;
        for (int i = 0; i < 2; ++i) {
            RingBand& b = p->bands[i];
            b.enabled = 1;
            b.ticks = 0;
            b.points[0].y = 0.0f;
            b.arc = 360;
            b.startAngle = static_cast<int16_t>(Rand() % 360);
            b.alpha = 0;
            b.tilt = 90;
            StagedFill(b, 0.0f, 0);
            if (variant == 0) {
                b.tag = 60;
                b.amplitude = 40.0f;
                b.size = i == 0 ? 4.6f : 4.8f;
            } else if (variant == 1) {
                b.tag = 30;
                // Height and radius are drawn for the first ring only and kept outside the loop,
                // so the second ring has the same height and sits 0.2 farther out.
                if (i == 0) {
                    height = 40.0f + StagedRand(20);
                    radius = 4.5f + 0.005f * StagedRand(100);
                }
                b.amplitude = height;
                b.size = i == 0 ? radius : radius + 0.2f;
            }
        }
        StagedLayersOff(p, 2);
        return;
    }
    // Variant 0 sparks on frames 6 to 48, eight times; variant 1 on frames 6 to 24, four times.
    // The -1 stops all sparks for other variants.
    const int lastSpark = variant == 0 ? 50 : variant == 1 ? 25 : -1;
    if (f < 0 || f % 6 != 0 || f > lastSpark) return;
    CEffectPrim* p = LaunchPrim(59);
    if (!p) return;
    p->renderFlags = 5;
    p->lifeTime = lifeTime;
    p->SetPos({pos[0], pos[1], pos[2]});
    p->scale = 0.0f;
    if (variant == 0)
        SetPrimTextures(p, {"effect\\pok1.tga"});
    else
        SetPrimTextures(p, {"effect\\pok1.tga", "effect\\pok3.tga"});
    for (RingBand& b : p->bands) {
        b.enabled = 1;
        b.ticks = 0;
        b.size = 2.0f + 0.1f * StagedRand(10);
        // Adding 0 to 12 to a start of -6 scatters x, and likewise z, within 6 units of the
        // effect's position.
        b.points[0].x = pos[0] - 6.0f + StagedRand(13);
        b.points[0].y = pos[1];
        b.points[0].z = pos[2] - 6.0f + StagedRand(13);
        b.heights[2] = (variant == 1 ? 0.4f : 0.3f) + 0.01f * StagedRand(40);
        b.reached[1] = variant == 1 ? 1 : 0;
        b.reached[2] = 11;
        b.alpha = 0;
        b.startAngle = 0;
        b.arc = 0;
        b.heights[1] = 0.0f;
        b.heights[7] = 0.0f;
        b.heights[8] = 0.0f;
        b.reached[0] = 0;
    }
}
