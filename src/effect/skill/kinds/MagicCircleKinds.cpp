// Magic circles, squares, fans and ground glows: one flat or upright
// primitive laid at the caster on a chosen frame; three of them keep their
// effect alive for ever and lay a fresh one at each restart.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <bit>

namespace {

// The square and the fan both write bands[0] to bands[3], so a primitive handed to them needs at
// least four bands.
constexpr int kMagicCircleLayers = 4;
constexpr int kMagicCircleRestartFrame = 99999998;
constexpr const char* kMagicCircleGreen = "effect\\magic_green.tga";
constexpr const char* kMagicCircleBlue = "effect\\magic_blue.tga";
constexpr const char* kMagicCircleWhite = "effect\\white02.bmp";

// The shared launch with one texture; a null name keeps the primitive's own
// array instead of loading an empty name.
CEffectPrim* MagicCircleLaunch(CTalEffect& e, int kind, const char* texture) {
    return texture ? e.LaunchKindPrim(kind, {texture}) : e.LaunchKindPrim(kind);
}

// Used before a member fills the layers it needs: with all of them off first, a layer that is not
// set up afterwards stays disabled instead of keeping what the launch gave it.
void MagicCircleLayersOff(CEffectPrim& p) {
    for (RingBand& band : p.bands) band.enabled = 0;
}

// The remainder gives whole numbers, so a count of 11 yields 0 to 10 as long as Rand() is not
// negative. The count is a divisor and must not be 0.
float MagicCircleRand(int count) { return static_cast<float>(CTalEffect::Rand() % count); }

// The endless members start over at the restart frame; true on a frame that
// lays a fresh primitive.
bool MagicCircleEndlessDue(CTalEffect& e) {
    // The reset comes before the test below, so the restart frame itself counts as frame 0 and a
    // fresh primitive is laid on that very call. On the frames in between the result is false.
    if (e.frameCounter == kMagicCircleRestartFrame) {
        e.frameCounter = 0;
        e.lifeTime = CTalEffect::kEndless;
    }
    return e.frameCounter == 0;
}

// A glow laid flat on the ground just under the owner's feet.
CEffectPrim* MagicCircleGroundGlow(CTalEffect& e, int kind, const char* texture, uint8_t mode) {
    // The result is null when the launch fails, so a caller has to test it before setting a size
    // or colour.
    CEffectPrim* p = e.LaunchPrim(kind);
    if (!p) return nullptr;
    // Or-ed in, so the flags the primitive came with are kept; ProcessEndlessDisc overwrites them
    // instead.
    p->renderFlags |= 512;
    p->lifeTime = e.lifeTime;
    CTalEffect::SetPrimTextures(p, {texture});
    // This moves the effect's own position, not a field of the primitive, and is reached only
    // after a launch that succeeded.
    e.pos[1] -= 9.0f;
    MagicCircleLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.amplitude = 0.0f;
    band.alpha = 0;
    band.reached[10] = mode;
    return p;
}

// Four quads turned a quarter apart make the square.
void MagicCircleSquare(CEffectPrim& p, int angle, float height, uint8_t done) {
    for (int i = 0; i < kMagicCircleLayers; ++i) {
        RingBand& band = p.bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.amplitude = height;
        // An angle of 45 gives 45, 135, 225 and 315. The sum is not wrapped at 360: an angle of
        // 300 ends at 570, which still fits the 16 bits.
        band.startAngle = static_cast<int16_t>(angle + 90 * i);
        band.alpha = 0;
        band.size = 2.0f;
        band.heights[0] = 1.0f;
        band.reached[0] = done;
    }
}

// The two fan members fill this by position, so reordering the fields would silently change their
// looks.
struct MagicCircleFanLook {
    int kind;
    float size;
    bool randomFrame;
    float heightBase;
    float radius;
    float foot;
    int16_t alpha;
};

// Ivy blades fanned 45 degrees apart from the base tilt.
void MagicCircleFan(CTalEffect& e, const char* texture, int baseTilt, const MagicCircleFanLook& look) {
    // The frame test sits here, so the fan members can call this on every frame and still get one
    // fan.
    if (e.frameCounter != 0) return;
    CEffectPrim* p = MagicCircleLaunch(e, look.kind, texture);
    if (!p) return;
    p->scale = look.size;
    MagicCircleLayersOff(*p);
    for (int k = 0; k < kMagicCircleLayers; ++k) {
        RingBand& band = p->bands[k];
        band.enabled = 1;
        // With randomFrame the layers start at different counts between -19 and 0; without it all
        // four start together at 0.
        band.ticks = look.randomFrame ? -(CTalEffect::Rand() % 20) : 0;
        // The random part adds 0 to 2 in steps of 0.2, so a heightBase of 4 gives 4 to 6.
        band.amplitude = look.heightBase + 0.2f * MagicCircleRand(11);
        band.size = look.radius;
        band.heights[0] = look.foot;
        band.startAngle = static_cast<int16_t>(CTalEffect::Rand() % 360);
        // A base tilt of 10 gives 10, 55, 100 and 145.
        band.tilt = static_cast<int16_t>(45 * k + baseTilt);
        band.alpha = look.alpha;
        // The arc lies between 180 and 270 degrees, so a blade spans at least half a turn.
        band.arc = static_cast<int16_t>(180 + CTalEffect::Rand() % 91);
        band.heights[1] = 3.0f + MagicCircleRand(4);
    }
}

// Filled by position, like the fan's look. frameSpread is used as a divisor and must not be 0.
struct MagicCircleFlareLook {
    int frameBase, frameSpread;
    float rise, grow;
    uint8_t life;
};

// Lens flares strewn about the owner, each starting after its own delay.
void MagicCircleFlares(CTalEffect& e, const char* texture, int style, const MagicCircleFlareLook& look) {
    CEffectPrim* p = MagicCircleLaunch(e, 44, texture);
    if (!p) return;
    e.pos[1] -= 9.0f;
    // All the layers of the primitive are filled here, so none has to be switched off first.
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        // Subtracting the random part pushes the start further back: a base of -10 with a spread
        // of 25 gives counts from -34 to -10.
        band.ticks = look.frameBase - CTalEffect::Rand() % look.frameSpread;
        band.size = -10.0f;
        band.heights[0] = look.rise;
        band.tilt = static_cast<int16_t>(CTalEffect::Rand() % 360);
        band.arc = static_cast<int16_t>(CTalEffect::Rand() % 360);
        band.heights[1] = look.grow;
        band.alpha = 0;
        band.reached[0] = static_cast<uint8_t>(style);
        band.reached[1] = look.life;
    }
}

}  // namespace

// The style decides three things apart from each other: the code in scale, the radius and the
// bright or dim look. Style 3, for example, has the large radius of 40 but the dim look.
void CTalEffect::ProcessGroundMagicCircle(const char* texture, int style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = MagicCircleLaunch(*this, 26, texture);
    if (!p) return;
    const bool wide = style == 4 || style == 14;
    p->scale = wide ? 111.0f : style == 5 ? 112.0f : 110.0f;
    MagicCircleLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    // The parameter slot holds the bit pattern of a float, so it is reinterpreted, not converted.
    // Only styles 4 and 14 use it as a radius; a value that is zero, negative or not a number
    // fails the comparison and falls back to 40.
    const float given = std::bit_cast<float>(param[0]);
    if (style == 2 || style == 3)
        band.size = 40.0f;
    else if (wide)
        band.size = given > 0.0f ? given : 40.0f;
    else
        band.size = 30.0f;
    const bool bright = style == 0 || style == 2 || style == 4 || style == 5 || style == 14;
    band.startAngle = bright ? 0 : 358;
    band.alpha = bright ? 250 : 50;
    band.heights[0] = bright ? -0.5f : -0.4f;
    band.heights[4] = static_cast<float>(style);
}

void CTalEffect::ProcessMagicCircleGlints(const char* texture, int8_t lift, int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = MagicCircleLaunch(*this, 27, texture);
    if (!p) return;
    p->scale = 0.0f;
    // The lift is doubled and negated because up is negative y: a lift of 5 puts the points at
    // -10.
    const float h = -2.0f * static_cast<float>(lift);
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.amplitude = 0.15f;
        band.size = 1.0f;
        for (int i = 0; i < 8; ++i) band.heights[i] = MagicCircleRand(360);
        for (Vector3& point : band.points) point = {0.0f, h, 0.0f};
        band.reached[0] = 1;
        band.reached[1] = variant == 2 ? 2 : 0;
    }
}

void CTalEffect::ProcessPikaDisc(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = MagicCircleLaunch(*this, 28, texture);
    if (!p) return;
    p->scale = 4.0f;
    MagicCircleLayersOff(*p);
    // Two layers with tilts 0 and 180, so they lie half a turn apart.
    for (int i = 0; i < 2; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.size = 46.0f;
        band.alpha = 25;
        band.heights[0] = -1.0f;
        band.tilt = static_cast<int16_t>(180 * i);
    }
}

void CTalEffect::ProcessEndlessDisc(const char* texture, int style) {
    FollowOwner();
    // FollowOwner has already run, so the disc keeps following its owner on the frames when
    // nothing is launched.
    if (!MagicCircleEndlessDue(*this)) return;
    CEffectPrim* p = MagicCircleLaunch(*this, 28, texture);
    if (!p) return;
    // A plain assignment: whatever flags the launch set are dropped.
    p->renderFlags = 13;
    p->scale = style == 1 ? 15.0f : style == 2 ? 17.0f : style == 3 ? 18.0f : 4.0f;
    MagicCircleLayersOff(*p);
    for (int i = 0; i < 2; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.size = style == 3 ? 24.0f : 15.0f;
        band.alpha = 200;
        band.heights[0] = -1.0f;
        band.tilt = static_cast<int16_t>(180 * i);
    }
}

void CTalEffect::ProcessPoisonGlow(int variant) {
    FollowOwner();
    if (!MagicCircleEndlessDue(*this)) return;
    // The texture and the mode byte both come from the variant; any variant but 0 gets the white
    // picture.
    CEffectPrim* p =
        MagicCircleGroundGlow(*this, 72, variant == 0 ? "effect\\poison_f.bmp" : kMagicCircleWhite,
                              static_cast<uint8_t>(variant));
    if (p) p->bands[0].size = 30.0f;
}

void CTalEffect::ProcessTintedGlow(int mode, uint8_t c1, uint8_t c2, uint8_t c3) {
    FollowOwner();
    if (!MagicCircleEndlessDue(*this)) return;
    CEffectPrim* p = MagicCircleGroundGlow(*this, 172, kMagicCircleWhite, static_cast<uint8_t>(mode));
    // Packs c1 into the lowest byte, c2 above it and c3 above that, leaving the top byte 0: 0x11,
    // 0x22 and 0x33 become 0x00332211.
    if (p) p->packedColor = static_cast<uint32_t>(c3) << 16 | static_cast<uint32_t>(c2) << 8 | c1;
}

void CTalEffect::ProcessMagicGreenSquare(int angle) {
    FollowOwner();
    if (frameCounter == 5) {
        if (CEffectPrim* p = MagicCircleLaunch(*this, 75, kMagicCircleGreen)) {
            p->scale = 9.0f;
            MagicCircleSquare(*p, angle, 2.0f, 0);
        }
    }
    // This runs on every call, not just on frame 5, but for angle 0 alone, so calls that add
    // squares at other angles do not step the animation again.
    if (angle == 0) StepStrAnimation(0.0f, 0.0f, 0.0f);
}

// There is no frame test, so each call lays another square; the caller has to choose the frame.
// ProcessMagicBlueSquareFlat tests for frame 0 itself.
void CTalEffect::ProcessMagicBlueSquare(int angle) {
    FollowOwner();
    CEffectPrim* p = MagicCircleLaunch(*this, 75, kMagicCircleBlue);
    if (!p) return;
    p->scale = 4.0f;
    MagicCircleSquare(*p, angle, 1.5f, 0);
}

void CTalEffect::ProcessMagicBlueSquareFlat(int angle) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = MagicCircleLaunch(*this, 75, kMagicCircleBlue);
    if (!p) return;
    p->scale = 4.0f;
    MagicCircleSquare(*p, angle, 0.0f, 1);
}

void CTalEffect::ProcessFireIvyFan(const char* texture, int baseTilt, uint8_t) {
    FollowOwner();
    // The height works out at 2 to 4, and the blades start at staggered counts.
    MagicCircleFan(*this, texture, baseTilt, {91, 10.0f, true, 2.0f, 5.0f, -10.0f, 0});
}

void CTalEffect::ProcessIvyFan(const char* texture, int baseTilt, int mode) {
    FollowOwner();
    // Mode 1 changes nothing but the scale. The height works out at 4 to 6, and all blades start
    // together.
    MagicCircleFan(*this, texture, baseTilt, {77, mode == 1 ? 10.0f : 4.0f, false, 4.0f, 14.0f, -14.0f, 100});
}

void CTalEffect::ProcessStormColumn(const char* texture, int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = MagicCircleLaunch(*this, 103, texture);
    if (!p) return;
    p->scale = 0.0f;
    MagicCircleLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.alpha = 0;
    band.startAngle = static_cast<int16_t>(Rand() % 360);
    band.heights[1] = 5.0f;
    band.reached[4] = static_cast<uint8_t>(variant);
    // Variant 10 alone takes the short set of values below; variant 2 keeps the long ones and
    // differs in reached[5].
    const bool shortColumn = variant == 10;
    band.amplitude = shortColumn ? 14.0f : 40.0f;
    band.size = shortColumn ? 0.0f : 2.0f;
    band.heights[0] = shortColumn ? 70.0f : 50.0f;
    band.reached[0] = shortColumn ? 14 : 10;
    band.reached[5] = shortColumn ? 1 : variant == 2 ? 10 : 0;
}

void CTalEffect::ProcessLensFlares(const char* texture, int style) {
    FollowOwner();
    if (frameCounter != 0) return;
    MagicCircleFlares(*this, texture, style, {-10, 25, 3.0f, 0.7f, 24});
}

void CTalEffect::ProcessLensFlaresLate(const char* texture, int style) {
    // The frame test comes before FollowOwner, so these flares take the owner's position on frame
    // 0 and do not follow it later, unlike ProcessLensFlares.
    if (frameCounter != 0) return;
    FollowOwner();
    // Starting counts fall between -29 and -20, a narrower and on the whole later spread than in
    // ProcessLensFlares.
    MagicCircleFlares(*this, texture, style, {-20, 10, 2.0f, 1.0f, 16});
}
