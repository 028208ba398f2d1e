// Stones, ice shards and spikes raised out of the ground: bursts around the
// owner, a wall, a 5 x 5 field, and lines that run to the target point.
// Every piece is a kind-9 quad that travels along its matrix.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kStoneIceStone = "effect\\stone.bmp";
constexpr const char* kStoneIceIce = "effect\\ice.tga";
constexpr const char* kStoneIceSpikeWave = "effect\\wizard_earthspike.wav";
// A line stops once its travel point is this close to the target.
constexpr float kStoneIceReach = 2.5f;

// The piece's pitch and yaw, its travel matrix and its drawn orientation.
void StoneIceTurn(CEffectPrim* prim, int pitch, int yaw) {
    prim->pitch = static_cast<float>(pitch);
    prim->direction = static_cast<float>(yaw);
    // Pitch is applied first and yaw appended, so the piece leans and is then swung round the
    // vertical axis. The copy into rotation comes last, so it holds both turns.
    prim->matrix.MakeXRotation(GetRadian(pitch));
    prim->matrix.AppendYRotation(GetRadian(yaw));
    prim->rotation = prim->matrix;
}

// Pitch and yaw drawn yaw first, as most pieces draw them.
void StoneIceTurnYawFirst(CEffectPrim* prim, int pitchLow, int pitchHigh) {
    // The order of the two draws decides which random number each angle gets.
    // ProcessEarthSpikeGrid draws pitch first and therefore calls StoneIceTurn directly.
    const int yaw = CTalEffect::RandRange(0, 359);
    const int pitch = CTalEffect::RandRange(pitchLow, pitchHigh);
    StoneIceTurn(prim, pitch, yaw);
}

// Turns whole random numbers into fractions: 300 to 349 over 100 gives scales from 3.00 to 3.49.
float StoneIceRandOver(int low, int high, float divisor) {
    return static_cast<float>(CTalEffect::RandRange(low, high)) / divisor;
}

}  // namespace

void CTalEffect::ProcessEarthSpikeGrid() {
    FollowOwner();
    if (frameCounter != 0) return;
    PlayEffectWave(kStoneIceSpikeWave);
    ShakeCamera(0);
    const int base = GetLifeTime();
    // Caps at INT_MAX instead of overflowing. A life of 100 becomes 150.
    const int extended = base > INT_MAX - 50 ? INT_MAX : base + 50;
    SetLifeTime(extended);
    // Both loops take -10, -5, 0, 5 and 10, giving 25 stones. A failed launch ends the whole grid,
    // not just one stone.
    for (int z = -10; z <= 10; z += 5) {
        for (int x = -10; x <= 10; x += 5) {
            CEffectPrim* p = LaunchPrim(9);
            if (!p) return;
            const int spread = RandRange(0, 29);
            // The test is made before the addition so the sum can't overflow. With an extended
            // life of 150, stones last from 140 to 169 frames and don't all vanish together.
            p->lifeTime = extended > INT_MAX - spread ? INT_MAX : spread + extended - 10;
            p->motionFlags = 1;
            p->motionFlags |= 2;
            p->base = {static_cast<float>(x), 10.0f, static_cast<float>(z)};
            p->scale = StoneIceRandOver(300, 349, 100.0f);
            p->height = StoneIceRandOver(1, 60, 10.0f) + 9.0f;
            const int pitch = RandRange(80, 99);
            const int yaw = RandRange(0, 359);
            StoneIceTurn(p, pitch, yaw);
            p->switchVelocity.y = -1.0f;
            p->switchExtra.y = -0.01f;
            p->speed = 1.0f;
            p->speedAccel = 0.01f;
            p->switchFrame = 11;
            // Opposite in sign to speed, with the switch set for frame 11, ahead of the stop at
            // 14.
            p->switchSpeed = -1.2f;
            p->switchSpeedAccel = 0.0f;
            p->stopFrame = 14;
            SetPrimTextures(p, {kStoneIceStone});
        }
    }
}

// Launches one central spike and then six around it, all on frame 0. Variant 2 swaps in the ice
// texture and one of three numbered sounds.
void CTalEffect::ProcessEarthSpike(uint8_t variant) {
    if (frameCounter != 0) return;
    const char* texture = kStoneIceStone;
    if (variant == 2) {
        char wave[64];
        std::snprintf(wave, sizeof wave, "effect\\EF_IceArrow%d.wav", RandRange(1, 3));
        PlayEffectWave(wave);
        texture = kStoneIceIce;
    } else {
        // Variants no id uses look and sound like the stone one.
        PlayEffectWave(kStoneIceSpikeWave);
    }
    ShakeCamera(1);
    if (tal::WorldHost* host = tal::GetWorldHost()) {
        // The message carries the addresses of these locals as integers, so they are valid only
        // until this block ends and the receiver must not keep them.
        float amplitudes[3] = {1.0f, 0.24f, 0.2f};
        host->SendMsg(135, reinterpret_cast<int64_t>(&amplitudes[0]), reinterpret_cast<int64_t>(&amplitudes[1]),
                      reinterpret_cast<int64_t>(&amplitudes[2]), 0);
    }

    CEffectPrim* p = LaunchPrim(9);
    if (!p) return;
    p->lifeTime = 240;
    p->motionFlags = 1;
    p->motionFlags |= 2;
    p->base = {0.0f, 10.0f, 0.0f};
    p->scale = StoneIceRandOver(300, 349, 100.0f);
    p->height = 18.0f;
    // A pitch between 80 and 99 keeps the central spike close to upright, in a random direction.
    StoneIceTurnYawFirst(p, 80, 99);
    p->speed = 1.0f;
    p->speedAccel = 0.01f;
    p->alpha = 250.0f;
    p->stopFrame = 15;
    p->switchFrame = 12;
    p->switchSpeed = -1.2f;
    p->switchSpeedAccel = 0.0f;
    p->fadeOutFrame = p->lifeTime - 10;
    SetPrimTextures(p, {texture});

    // Six outer spikes, each leaning into its own sixth of the circle.
    for (int sector = 60; sector <= 360; sector += 60) {
        const int lean = RandRange(0, sector - 1);
        p = LaunchPrim(9);
        if (!p) return;
        p->lifeTime = 240;
        p->motionFlags |= 2;
        const int a = RandRange(0, 359);
        // Places the spike on a circle of radius 3.5 at a random angle, which is independent of
        // its sector and yaw.
        p->base = {3.5f * GetSin(a), 20.0f, -3.5f * GetCos(a)};
        p->scale = StoneIceRandOver(400, 499, 100.0f);
        p->height = 20.0f;
        // For sector 60 the yaw runs from 0 to 59, and for 120 from 60 to 179. At 360 the sum can
        // pass a full turn, so it is held at 360.
        StoneIceTurn(p, 100, std::min(360, sector - 60 + lean));
        p->speed = 1.5f;
        p->speedAccel = 0.0f;
        p->alpha = 250.0f;
        p->stopFrame = 2;
        p->fadeOutFrame = p->lifeTime - 10;
        SetPrimTextures(p, {texture});
    }
}

void CTalEffect::ProcessIceWall() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\wizard_icewall.wav");
    // Has to come before the loop, because each piece copies its life from GetLifeTime.
    SetLifeTime(9999);
    for (int i = -2; i <= 2; i += 2) {
        CEffectPrim* p = LaunchPrim(9);
        if (!p) return;
        p->lifeTime = GetLifeTime();
        p->motionFlags |= 2;
        const int a = RandRange(0, 359);
        // With i at -2, 0 and 2, the middle piece stays at the centre and the outer two shift
        // along z by at most 2 units; x doesn't vary.
        p->base = {0.0f, 30.0f, -static_cast<float>(i) * GetCos(a)};
        p->scale = 2.5f;
        p->height = StoneIceRandOver(300, 399, 10.0f);
        StoneIceTurnYawFirst(p, 87, 92);
        p->stopFrame = 20;
        p->alpha = 200.0f;
        p->speed = 3.0f;
        // Gives 3 / 40 * -2 = -0.15 per frame, which uses up the speed of 3 in 20 frames, the same
        // as stopFrame.
        p->speedAccel = p->speed / 40.0f * -2.0f;
        p->fadeOutFrame = p->lifeTime - 10;
        SetPrimTextures(p, {kStoneIceStone});
    }
}

void CTalEffect::ProcessFrostDiver2() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_FrostDiver2.wav");
    for (int i = 0; i < 8; ++i) {
        CEffectPrim* p = LaunchPrim(9);
        if (!p) return;
        p->lifeTime = 40;
        p->motionFlags |= 2;
        const int a = RandRange(0, 359);
        // Keeps the eight shards in a tight cluster, between 0.1 and 0.4 units from the centre.
        const float r = StoneIceRandOver(1, 4, 10.0f);
        p->base = {GetSin(a) * r, 30.0f, -GetCos(a) * r};
        p->scale = StoneIceRandOver(100, 349, 100.0f);
        p->height = StoneIceRandOver(200, 299, 10.0f);
        StoneIceTurnYawFirst(p, 80, 99);
        p->speed = 3.0f;
        // With a life of 40 this is -0.15 per frame, so the speed runs out at frame 20, where
        // stopFrame is set. Changing the life or the speed means checking stopFrame too.
        p->speedAccel = p->speed / static_cast<float>(p->lifeTime) * -2.0f;
        p->stopFrame = 20;
        p->alpha = 200.0f;
        p->fadeOutFrame = p->lifeTime - 10;
        SetPrimTextures(p, {kStoneIceIce});
    }
}

namespace {

// Frame 0 of a line: face the target and take the step per frame; the ice
// line starts a little farther out than its step.
void StoneIceStartLine(CTalEffect& effect, float lead, float step) {
    // Must come first, since the turn below is built from the angle that facing the target sets.
    effect.FaceTo(effect.targetPoint.x, effect.targetPoint.z);
    Matrix turn;
    turn.MakeYRotation(GetRadian(-PrimToInt(effect.angle)));
    // vec2 briefly holds the starting lead, which is taken off travel, and is then overwritten
    // with the step that each later frame subtracts.
    effect.vec2 = turn.TransformPoint({0.0f, 0.0f, lead});
    effect.travel = effect.travel - effect.vec2;
    effect.vec2 = turn.TransformPoint({0.0f, 0.0f, step});
}

// Marks the line done once its travel point is on the target.
void StoneIceReachTest(CTalEffect& effect) {
    // travel is an offset from the effect's position, so the two are added before comparing with
    // the target. Height is ignored.
    const float dx = effect.pos[0] + effect.travel.x - effect.targetPoint.x;
    const float dz = effect.pos[2] + effect.travel.z - effect.targetPoint.z;
    if (std::sqrt(dx * dx + dz * dz) <= kStoneIceReach) effect.landed = 1;
}

}  // namespace

void CTalEffect::ProcessIceLine(uint8_t variant) {
    if (MinimalEffects()) return;
    // The line starts 5 units out and moves 2 per frame. As that is less than the reach of 2.5, a
    // line heading through the target can't step over it between tests.
    if (frameCounter == 0) StoneIceStartLine(*this, 5.0f, 2.0f);
    if (landed) return;
    // Tested after the landed check, so the frame that reaches the target still launches its shard
    // and only the following frames stop.
    StoneIceReachTest(*this);
    CEffectPrim* p = LaunchPrim(9);
    if (p) {
        p->lifeTime = 40;
        p->motionFlags |= 2;
        p->bands[0].reached[0] = variant == 3 ? 3 : 0;
        const int a = RandRange(0, 359);
        const float r = StoneIceRandOver(5, 14, 10.0f);
        // The small random ring of 0.5 to 1.4 units is shifted by travel, which strings the shards
        // along the line.
        p->base = Vector3{GetSin(a) * r, 30.0f, -GetCos(a) * r} + travel;
        p->scale = StoneIceRandOver(60, 99, 100.0f);
        p->height = StoneIceRandOver(150, 179, 10.0f);
        StoneIceTurnYawFirst(p, 75, 104);
        p->speed = 3.0f;
        p->speedAccel = p->speed / static_cast<float>(p->lifeTime) * -2.0f;
        p->stopFrame = 20;
        p->fadeOutFrame = p->lifeTime - 10;
        SetPrimTextures(p, {kStoneIceIce});
    }
    // Advances even when the launch failed, so a missing shard leaves a gap but doesn't hold up
    // the line.
    travel = travel - vec2;
}

void CTalEffect::ProcessFrostDiver() {
    if (frameCounter == 0) {
        PlayEffectWave("effect\\EF_FrostDiver.wav");
        StoneIceStartLine(*this, 2.0f, 2.0f);
    }
    if (landed) return;
    // Stones appear on every third frame while travel moves on every frame, so they stand 6 units
    // apart. The reach test runs on the same frames as the launches.
    if (frameCounter % 3 == 0) {
        StoneIceReachTest(*this);
        if (CEffectPrim* p = LaunchPrim(9)) {
            p->lifeTime = 40;
            p->motionFlags |= 2;
            p->base = Vector3{0.0f, 20.0f, 0.0f} + travel;
            p->scale = StoneIceRandOver(60, 99, 100.0f);
            p->height = 10.0f;
            StoneIceTurnYawFirst(p, 75, 104);
            p->speed = 3.0f;
            p->speedAccel = p->speed / static_cast<float>(p->lifeTime) * -2.0f;
            p->stopFrame = 6;
            p->fadeOutFrame = p->lifeTime - 10;
            SetPrimTextures(p, {kStoneIceStone});
        }
    }
    travel = travel - vec2;
}

// Raises three long-lived stones in a triangle around the effect, once, on frame 0.
void CTalEffect::ProcessStoneTriad() {
    if (frameCounter != 0) return;
    static constexpr float kStoneIceTriad[3][3] = {{0.0f, 40.0f, -12.0f}, {12.0f, 40.0f, 6.0f}, {-12.0f, 40.0f, 6.0f}};
    for (int i = 0; i < 3; ++i) {
        CEffectPrim* p = LaunchPrim(9);
        if (!p) return;
        p->motionFlags |= 2;
        p->renderFlags |= 0x200;
        // Set only after a successful launch, so the effect's own life is left alone if the first
        // stone fails.
        SetLifeTime(1000);
        p->lifeTime = 1000;
        p->base = {kStoneIceTriad[i][0], kStoneIceTriad[i][1], kStoneIceTriad[i][2]};
        p->scale = 0.9f;
        p->height = 25.0f;
        // Yaws are 720, 600 and 480, the same directions as 0, 240 and 120.
        StoneIceTurn(p, 75, 720 - 120 * i);
        p->speed = 3.5f;
        p->speedAccel = 0.001f;
        p->stopFrame = 10;
        p->fadeOutFrame = p->lifeTime - 10;
        SetPrimTextures(p, {kStoneIceStone});
    }
}
