/*
 * Builds the render primitives for a group of skill effects: boxes of upright quads, standing and
 * flat rings, a column with sparks around it, and single sprites. The Process methods look at
 * frameCounter to pick the frames on which they launch something, often frame 0 alone, and then
 * fill in sizes, speeds, alpha and textures. A launch can yield null, and the method then either
 * stops or goes on to its next piece. The two bool methods also step an animation and return false
 * when they are over.
 */
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CRenderObject.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

namespace {

// Practically endless: the pieces stay until something else ends the effect.
constexpr int kRingWallLongLife = 9999;

// "effect\대폭발.tga" in the client's code page.
constexpr const char* kRingWallExplosion = "effect\\\xB4\xEB\xC6\xF8\xB9\xDF.tga";

// Turned about X by the pitch, then about Y by the yaw (whole degrees).
void RingWallRotation(CEffectPrim& prim, float pitch, float yaw) {
    // The two turns do not commute: the pitch tilts the shape first, and the yaw then swings that
    // tilt round.
    prim.matrix.MakeXRotation(GetRadian(PrimToInt(pitch)));
    prim.matrix.AppendYRotation(GetRadian(PrimToInt(yaw)));
}

// A per-frame rate that spreads an amount over a lifetime; nothing for an
// empty one.
float RingWallPerFrame(float amount, int lifeTime) {
    // 1.75 over 20 frames gives 0.0875. Without the zero test, an effect with no lifetime would
    // put an infinity into a speed or acceleration field.
    return lifeTime != 0 ? amount / static_cast<float>(lifeTime) : 0.0f;
}

struct RingWallQuad {
    int lifeTime;
    float offset;  // distance of the quad from the owner
    float width;
    float height;
};

// Callers fill this by position, so reordering the members changes every wall built from it.
struct RingWallBoxLook {
    RingWallQuad across;  // the quads that face along the owner's heading
    RingWallQuad along;   // the quads beside the owner
    float alpha;
    float maxAlpha;  // 0: the alpha stays
    int fadeOutFrame;  // negative: that many frames before the quad's end
    const char* texture;
};

// Four upright quads around the owner, turned with its heading: for each
// side one quad across the heading and one along it.
void RingWallBox(CTalEffect& effect, const RingWallBoxLook& look) {
    const int heading = effect.FrontHeading();
    Matrix turn;
    turn.MakeYRotation(GetRadian(heading));
    for (const float side : {1.0f, -1.0f}) {
        for (const bool across : {true, false}) {
            const RingWallQuad& quad = across ? look.across : look.along;
            CEffectPrim* prim = effect.LaunchPrim(15);
            // Quads launched before a failure stay, so the box can end up with fewer than four
            // sides.
            if (!prim) return;
            prim->lifeTime = quad.lifeTime;
            prim->motionFlags = 0x28;
            prim->period = 50;
            // Row 2 is the turned z axis and row 0 the turned x axis. At heading 0 the across
            // quads sit at z = +offset and -offset, the along quads at x = +offset and -offset.
            const Vector3 axis = turn.Row(across ? 2 : 0);
            const Vector3 centre = turn.Translation();
            prim->base = {side * quad.offset * axis.x + centre.x, side * quad.offset * axis.y + centre.y,
                          side * quad.offset * axis.z + centre.z};
            prim->direction = static_cast<float>(across ? heading + 90 : heading);
            prim->width = quad.width;
            prim->height = quad.height;
            prim->heightSpeed = 0.25f;
            prim->alpha = look.alpha;
            // With a maximum of 180 the speed is 30, six steps from alpha 0. With a maximum of 0,
            // both fields keep what the launch gave them.
            if (look.maxAlpha > 0.0f) {
                prim->alphaMax = look.maxAlpha;
                prim->alphaSpeed = prim->alphaMax / 6.0f;
            }
            // A look of -35 on a 9999-frame quad gives frame 9964; zero or a positive value is
            // taken as the frame itself.
            prim->fadeOutFrame = look.fadeOutFrame < 0 ? prim->lifeTime + look.fadeOutFrame : look.fadeOutFrame;
            CTalEffect::SetPrimTextures(prim, {look.texture});
        }
    }
}

// The point (0, 0, distance) of the matrix: its third row scaled, plus the
// translation.
Vector3 RingWallAlongZ(const Matrix& matrix, float distance) {
    const Vector3 row = matrix.Row(2);
    const Vector3 centre = matrix.Translation();
    return {row.x * distance + centre.x, row.y * distance + centre.y, row.z * distance + centre.z};
}

}  // namespace

// The variant chooses sound, timing and tint, while the picture and its growth are shared.
// Variants without a sound still launch the primitive.
void CTalEffect::ProcessDetecting(uint8_t variant) {
    if (frameCounter != 0) return;
    switch (variant) {
        case 0: PlayEffectWave("effect\\hunter_detecting.wav"); break;
        case 2: PlayEffectWave("effect\\priest_benedictio.wav"); break;
        case 4: PlayEffectWave("effect\\cru_grand cross.wav"); break;
        case 5: PlayEffectWave("effect\\ANALYZE.wav"); break;
        default: break;
    }
    CEffectPrim* prim = LaunchPrim(15);
    if (!prim) return;
    prim->lifeTime = 57;
    prim->widthSpeed = 1.5f;
    prim->heightSpeed = 1.5f;
    // Derived from the speeds just set, so those must come first: 1.5 / 14 is about 0.107.
    prim->widthAccel = prim->widthSpeed / 14.0f;
    prim->heightAccel = prim->heightSpeed / 14.0f;
    prim->base.y = -7.0f;
    prim->velocity.y = -0.5f;
    prim->spin = 90.0f;
    const bool quick = variant == 3 || variant == 6;
    prim->switchFrame = quick ? 10 : 17;
    prim->fadeOutFrame = quick ? 30 : 40;
    struct Tint {
        uint8_t variant;
        int red, green, blue;
    };
    // A variant missing from this table keeps the colour the primitive was launched with.
    static constexpr Tint kTints[] = {
        {4, 255, 140, 140}, {5, 210, 250, 210}, {6, 10, 10, 10}, {7, 250, 210, 140}, {8, 140, 255, 140}};
    for (const Tint& tint : kTints) {
        if (tint.variant != variant) continue;
        prim->red = tint.red;
        prim->green = tint.green;
        prim->blue = tint.blue;
    }
    prim->switchWidthSpeed = 0.1f;
    prim->switchHeightSpeed = 0.1f;
    prim->switchWidthAccel = prim->switchWidthSpeed / 30.0f;
    prim->switchHeightAccel = prim->switchHeightSpeed / 30.0f;
    prim->base.y = -5.0f;
    SetPrimTextures(prim, {"effect\\fashasha.tga"});
}

void CTalEffect::ProcessGreatExplosion() {
    if (frameCounter != 0) return;
    CEffectPrim* prim = LaunchPrim(14);
    if (!prim) return;
    prim->lifeTime = 250;
    prim->paramFloat14 = 13.5f;
    prim->base.y = -10.0f;
    prim->direction = 2.0f;
    prim->alpha = 100.0f;
    SetPrimTextures(prim, {kRingWallExplosion});
}

void CTalEffect::ProcessGreenWall() {
    if (frameCounter != 0) return;
    // The effect's own lifetime is raised along with that of its quads, so neither is set to end
    // before the other.
    lifeTime = kRingWallLongLife;
    const RingWallQuad quad{kRingWallLongLife, 2.5f, 2.5f, 15.0f};
    // Starts at alpha 180 with no climb. The 9964 is the same fade frame that the violet wall
    // reaches through its -35.
    RingWallBox(*this, {quad, quad, 180.0f, 0.0f, 9964, "effect\\magic_green.tga"});
}

void CTalEffect::ProcessVioletWall() {
    if (frameCounter != 0) return;
    lifeTime = kRingWallLongLife;
    const RingWallQuad quad{kRingWallLongLife, 5.0f, 5.0f, 15.0f};
    RingWallBox(*this, {quad, quad, 0.0f, 180.0f, -35, "effect\\magic_violet.tga"});
}

// Returns false on the frame where the counter equals lifeTime, and true on other frames.
bool CTalEffect::ProcessGlassWall() {
    if (frameCounter == 0) {
        PlayEffectWave("effect\\EF_GlassWall.wav");
        // Offset and width are swapped between the two pairs, so the width of each wall equals its
        // neighbours' distance from the owner. Change them together.
        RingWallBox(*this, {{lifeTime, 2.6f, 3.0f, 40.0f}, {lifeTime, 3.0f, 2.6f, 40.0f}, 0.0f, 180.0f, -6,
                            "effect\\ring_blue.tga"});
    }
    StepStrAnimation(0.0f, -80.0f, 0.0f);
    return frameCounter != lifeTime;
}

// Launches one ring on frame 0 and another on frame 5. The later one is turned 100 degrees
// further, starts at alpha 205 instead of 240 and lives 15 frames instead of 20, so both end on
// the same effect frame.
void CTalEffect::ProcessRingSweep() {
    const int frame = frameCounter;
    if (frame != 0 && frame != 5) return;
    const int heading = FrontHeading();
    CEffectPrim* ring = LaunchPrim(13);
    if (!ring) return;
    ring->lifeTime = 20 - frame;
    ring->direction = static_cast<float>(heading + 20 * frame);
    // Uses the direction set just above, so the matrix has to be built after it.
    RingWallRotation(*ring, ring->pitch, ring->direction);
    ring->paramFloat5 = 8.0f;
    ring->paramFloat7 = 0.5f;
    ring->paramFloat9 = -0.03f;
    ring->paramFloat4 = 3.0f;
    ring->paramFloat6 = 0.5f;
    ring->paramFloat8 = -0.03f;
    ring->height = 3.5f;
    ring->alpha = static_cast<float>(240 - 7 * frame);
    // Whole-number halves: a life of 20 fades from frame 10, a life of 15 from frame 8.
    ring->fadeOutFrame = ring->lifeTime - ring->lifeTime / 2;
    SetPrimTextures(ring, {"effect\\ring_blue.tga"});
    // The flat ring belongs to the first launch only; the call on frame 5 ends here.
    if (frame != 0) return;

    CEffectPrim* flat = LaunchPrim(12);
    if (!flat) return;
    flat->lifeTime = 50;
    flat->renderFlags |= 0x200;
    flat->pitch = 90.0f;
    flat->paramFloat14 = 8.0f;
    flat->paramFloat15 = 0.7f;
    flat->paramFloat16 = -(flat->paramFloat15 / 30.0f);
    flat->paramFloat4 = 5.0f;
    flat->switchFrame = 20;
    flat->switchSpeedAccel = 0.0f;
    flat->switchSpeed = 0.08f;
    flat->alpha = 45.0f;
    flat->fadeOutFrame = 35;
    // Called after the last field is set, as for the other type 12 primitives here, so that the
    // segments take the finished values.
    flat->CopyToSegments();
    SetPrimTextures(flat, {"effect\\ring_yellow.tga"});
}

// Two bursts, at frames 7 and 20. Each primitive lives 20 frames, so the first burst is still
// showing when the second starts. The animation goes on until frame 300.
bool CTalEffect::ProcessBlastBreakBurst() {
    if (frameCounter == 7 || frameCounter == 20) {
        PlayEffectWave("effect\\EF_BlastBreak.wav");
        if (CEffectPrim* flat = LaunchPrim(12)) {
            flat->lifeTime = 20;
            flat->renderFlags |= 0x200;
            flat->alphaMax = 180.0f;
            flat->pitch = 90.0f;
            flat->paramFloat15 = 1.75f;
            // 1.75 / 20 * -0.5 is -0.04375, which over the 20 frames adds up to half of the
            // starting 1.75.
            flat->paramFloat16 = RingWallPerFrame(flat->paramFloat15, flat->lifeTime) * -0.5f;
            flat->paramFloat4 = 5.0f;
            flat->alpha = 0.0f;
            flat->alphaSpeed = flat->alphaMax / 15.0f;
            flat->fadeOutFrame = flat->lifeTime - 15;
            flat->CopyToSegments();
            SetPrimTextures(flat, {"effect\\ring_yellow.tga"});
        }
        // Tried even if the flat ring could not be launched.
        if (CEffectPrim* ring = LaunchPrim(14)) {
            ring->lifeTime = 20;
            ring->paramFloat15 = 1.35f;
            ring->paramFloat16 = RingWallPerFrame(ring->paramFloat15, ring->lifeTime) * -0.5f;
            ring->paramFloat12 = 3.0f;
            ring->alpha = 0.0f;
            ring->alphaMax = 240.0f;
            ring->alphaSpeed = ring->alphaMax / 7.0f;
            ring->fadeOutFrame = ring->lifeTime - 15;
            SetPrimTextures(ring, {kRingWallExplosion});
        }
    }
    if (frameCounter >= 300) return false;
    StepStrAnimation(0.0f, -80.0f, 0.0f);
    return true;
}

void CTalEffect::ProcessCurse() {
    if (frameCounter != 0) return;
    CEffectPrim* prim = LaunchPrim(15);
    if (!prim) return;
    prim->lifeTime = kRingWallLongLife;
    prim->direction = 0.0f;
    prim->paramFloat12 = 4.5f;
    // Shifts the height the launch gave, where other methods here overwrite it.
    prim->base.y -= 30.0f;
    prim->width = 4.0f;
    prim->height = 4.0f;
    SetPrimTextures(prim, {"effect\\curse.bmp"});
}

void CTalEffect::ProcessRingFountain() {
    if (frameCounter == 0) {
        if (CEffectPrim* flat = LaunchPrim(12)) {
            flat->lifeTime = lifeTime;
            flat->paramFloat1 = 22.5f;
            flat->scale = 7.0f;
            flat->pitch = 90.0f;
            flat->matrix.MakeXRotation(GetRadian(90));
            flat->alpha = 128.0f;
            // Marks the last third of the life, rounded down: 100 frames give 100 - 33 = 67.
            flat->fadeOutFrame = flat->lifeTime - flat->lifeTime / 3;
            flat->CopyToSegments();
            SetPrimTextures(flat, {"effect\\ring_yellow.tga"});
        }
        if (CEffectPrim* column = LaunchPrim(13)) {
            column->lifeTime = lifeTime;
            column->paramFloat5 = 6.0f;
            column->paramFloat4 = 6.0f;
            column->heightSpeed = 2.0f;
            // For a life of 60 this is about -0.022 per frame, so a third of the starting speed is
            // left at the end.
            column->heightAccel = RingWallPerFrame(column->heightSpeed, column->lifeTime) / -1.5f;
            column->maxHeight = 50.0f;
            column->alpha = 128.0f;
            column->fadeOutFrame = column->lifeTime - column->lifeTime / 3;
            SetPrimTextures(column, {"effect\\alpha_down.tga"});
        }
    }
    // Frame 0 passes as well, so the first spark comes with the ring and column. Minimal effects
    // cut the sparks to a third.
    if (frameCounter % (MinimalEffects() ? 15 : 5) != 0) return;
    CEffectPrim* spark = LaunchPrim(16);
    if (!spark) return;
    spark->lifeTime = 50;
    // The matrix serves twice: this random yaw only finds a spot 2 to 6 away from the centre, and
    // the X rotation below then sets the spark's pose. The base must be computed between the two.
    spark->matrix.MakeYRotation(GetRadian(RandRange(0, 359)));
    spark->base = RingWallAlongZ(spark->matrix, static_cast<float>(RandRange(2, 6)));
    spark->matrix.MakeXRotation(GetRadian(90));
    spark->speed = 2.0f;
    spark->width = 7.0f;
    spark->height = 0.25f;
    SetPrimTextures(spark, {"effect\\alpha_down.tga"});
    spark->bands[0].enabled = 0;
}

void CTalEffect::ProcessRingSpin() {
    if (frameCounter != 0) return;
    if (CEffectPrim* ring = LaunchPrim(13)) {
        ring->lifeTime = 55;
        RingWallRotation(*ring, ring->pitch, ring->direction);
        ring->speedAccel = -0.00007f;
        ring->paramFloat12 = -10.0f;
        ring->paramFloat5 = 6.0f;
        ring->paramFloat7 = 0.08f;
        ring->paramFloat4 = 5.0f;
        ring->height = 6.5f;
        ring->heightSpeed = -0.1f;
        ring->alpha = 5.0f;
        ring->alphaMax = 245.0f;
        // From 5 to 245 in steps of 10 takes 24 frames, well before the fade at frame 44.
        ring->alphaSpeed = 10.0f;
        ring->fadeOutFrame = ring->lifeTime - ring->lifeTime / 5;
        SetPrimTextures(ring, {"effect\\ring_blue.tga"});
    }
    if (CEffectPrim* column = LaunchPrim(13)) {
        column->lifeTime = 55;
        column->paramFloat1 = 45.0f;
        column->paramFloat12 = 10.0f;
        column->paramFloat5 = 4.5f;
        column->paramFloat4 = 4.5f;
        column->heightSpeed = 2.5f;
        // 2.5 / 55 * -2 is about -0.09, enough to use up the starting speed halfway through the
        // life.
        column->heightAccel = RingWallPerFrame(column->heightSpeed, column->lifeTime) * -2.0f;
        column->alpha = 160.0f;
        column->fadeOutFrame = column->lifeTime - column->lifeTime / 3;
        SetPrimTextures(column, {"effect\\ring_blue.tga"});
    }
}

void CTalEffect::ProcessFireIvy() {
    if (frameCounter != 0) return;
    // Played before the launch, so the sound is heard even if no primitive is to be had.
    PlayEffectWave("effect\\wizard_fire_ivy.wav");
    CEffectPrim* prim = LaunchPrim(15);
    if (!prim) return;
    prim->lifeTime = lifeTime;
    prim->motionFlags = 0x100;
    prim->renderFlags |= 2;
    prim->width = 3.5f;
    prim->height = 3.5f;
    // A whole-number rise per frame: it stays 0 for a life above 25 frames.
    prim->velocity.y = prim->lifeTime != 0 ? static_cast<float>(-(25 / prim->lifeTime)) : 0.0f;
    prim->base.y = -5.0f;
    SetPrimTextures(prim, {"effect\\fire_ivy.bmp"});
}

void CTalEffect::ProcessTripleRing(uint8_t t) {
    if (frameCounter != 0) return;
    for (int k = 1; k <= 3; ++k) {
        CEffectPrim* ring = LaunchPrim(13);
        if (!ring) return;
        ring->lifeTime = lifeTime;
        ring->paramFloat12 = -3.0f;
        ring->paramFloat5 = static_cast<float>(k) + 3.0f;
        ring->paramFloat4 = static_cast<float>(k) + 1.5f;
        // Gives 27.5, 15.5 and 7.5 for k = 1, 2 and 3: the wider the ring, the lower it stands.
        ring->height = static_cast<float>((8 - 2 * k) * (5 - k)) + 3.5f;
        ring->spinSpeed = -0.5f;
        ring->alpha = static_cast<float>(240 - 7 * frameCounter);
        SetPrimTextures(ring, {t == 0 ? "effect\\magic_red.tga" : "effect\\ring_white.tga"});
    }
}
