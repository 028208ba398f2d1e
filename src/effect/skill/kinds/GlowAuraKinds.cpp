// Glows, flashes and auras on the owner: rising titles with sparkles, the
// concentration glows that tint their owner, centre flashes with rays, a
// sand storm and a pond of water panels.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "world/WorldHost.h"

#include <algorithm>

namespace {

constexpr const char* kGlowAuraSparkleTexture = "effect\\ac_center2.tga";
constexpr const char* kGlowAuraDownTexture = "effect\\alpha_down.tga";
constexpr const char* kGlowAuraRayTexture = "EFFECT\\alpha_center.tga";
constexpr const char* kGlowAuraCenterTexture = "effect\\alpha_center.tga";

// A lifetime used as a divisor: never zero.
float GlowAuraDivisor(int lifeTime) { return static_cast<float>(lifeTime != 0 ? lifeTime : 1); }

// The point (0, 0, d) turned by the prim's matrix.
Vector3 GlowAuraRotatedPoint(const Matrix& m, float d) { return m.Row(2) * d + m.Row(3); }

// Works on floats because the pond panels sit at half-degree offsets: 22.5 degrees comes out as an
// eighth of kTablePi.
float GlowAuraRadians(float degrees) { return degrees / 180.0f * kTablePi; }

// The channels count only when set is true. A default GlowAuraColour therefore means the sparkle
// keeps whatever colour the launch gave it, not white.
struct GlowAuraColour {
    bool set = false;
    int red = 255, green = 255, blue = 255;
};

// The ray bursts of the flashes differ only in these.
struct GlowAuraRays {
    int lifeTime;
    int cornerLow, cornerHigh;  // corner angle in tenths
    int heightLow, heightHigh;
    // Drawn as whole numbers and then divided by heightSpeedDivisor. A negative divisor turns
    // growth into shrinking: 150 over -10 gives -15.0.
    int heightSpeedLow, heightSpeedHigh;
    float heightSpeedDivisor;
    float maxAlpha, alphaSpeed;
    bool fadeOut;
};

constexpr GlowAuraRays kGlowAuraSignumRays{35, 15, 39, 30, 89, 95, 129, 10.0f, 200.0f, 20.0f, false};
constexpr GlowAuraRays kGlowAuraSparkRays{40, 5, 29, 20, 59, 20, 49, 10.0f, 200.0f, 20.0f, true};
// These start tall and collapse. A height speed of -15.0 to -17.9 over 20 frames adds up to -300
// to -358, nearly all of the starting 350 to 379, so the life, the height and the divisor have to
// be tuned together.
constexpr GlowAuraRays kGlowAuraFallingRays{20, 5, 29, 350, 379, 150, 179, -10.0f, 150.0f, 15.0f, true};

// The keyframe animation is drawn where the owner stands on screen.
void GlowAuraScreenAnchor(CTalEffect& e) {
    Vector3 screen;
    // When the projection fails, the last good screen point stays in place, so the animation does
    // not jump to an unset position.
    if (CTalEffect::ProjectToScreen(e.OwnerPos(), screen)) {
        e.screenPointX = screen.x;
        e.screenPointY = screen.y;
    }
}

// A small rising glint around the owner.
void GlowAuraSparkle(CTalEffect& e, int lifeTime, float divisor, float height, GlowAuraColour colour,
                     float maxAlpha) {
    // A launch can yield null. The helpers then give up quietly, and the effect carries on without
    // that primitive.
    CEffectPrim* p = e.LaunchPrim(16);
    if (!p) return;
    p->lifeTime = lifeTime;
    // The matrix does two jobs in turn. The random turn about Y first serves to place base 2 to 8
    // units from the centre, then MakeXRotation replaces it with the orientation the glint keeps.
    // Reading base after that second call would put every sparkle in the same direction.
    p->matrix.MakeYRotation(GetRadian(CTalEffect::Rand() % 360));
    const int d = CTalEffect::Rand() % 7 + 2;
    p->base = GlowAuraRotatedPoint(p->matrix, static_cast<float>(d));
    p->matrix.MakeXRotation(GetRadian(90));
    // The divisor sets the pace of the rise: 100 gives 0.20 to 0.69, while 60 gives about 0.33 to
    // 1.15.
    p->speed = static_cast<float>(CTalEffect::Rand() % 50 + 20) / divisor;
    p->width = static_cast<float>(CTalEffect::Rand() % 60 + 30) / 10.0f;
    p->height = height;
    if (colour.set) {
        p->red = colour.red;
        p->green = colour.green;
        p->blue = colour.blue;
    }
    p->alpha = 0.0f;
    p->alphaMax = maxAlpha;
    // Twenty steps lead from 0 to maxAlpha, and the fade-out starts 20 frames before the end. A
    // life of 40 has therefore just reached full alpha when it begins to fade, and a shorter one
    // would be cut off before that.
    p->alphaSpeed = maxAlpha / 20.0f;
    p->fadeOutFrame = lifeTime - 20;
    CTalEffect::SetPrimTextures(p, {kGlowAuraSparkleTexture});
    p->bands[0].enabled = 0;
}

// Thin spinning rays out of the centre; the falling ones keep the owner's
// ground point in their velocity.
void GlowAuraRayBurst(CTalEffect& e, int count, const GlowAuraRays& r, bool falling) {
    for (int i = 0; i < count; ++i) {
        CEffectPrim* p = e.LaunchPrim(3);
        // Rays launched before a failure stay alive, so a burst may come out thinner than count.
        if (!p) return;
        p->lifeTime = r.lifeTime;
        if (falling) {
            p->stopFrame = -1;
            const Vector3 at = e.OwnerPos();
            // Velocity serves as storage here rather than as motion: its y takes the owner's world
            // z, not a height.
            p->velocity.x = at.x;
            p->velocity.y = at.z;
        }
        p->base.y = -40.0f;
        p->alpha = 0.0f;
        p->direction = static_cast<float>(CTalEffect::Rand() % 360);
        p->paramFloat12 = static_cast<float>(CTalEffect::RandRange(10, 69)) / 10.0f;
        // Sized to take off two thirds of paramFloat12 over the whole life. With 3.0 and 40 frames
        // it is -0.05, which makes -2.0 in all and leaves 1.0.
        p->paramFloat13 = p->paramFloat12 / static_cast<float>(r.lifeTime) / -1.5f;
        p->paramFloat1 = static_cast<float>(CTalEffect::RandRange(r.cornerLow, r.cornerHigh)) / 10.0f;
        p->height = static_cast<float>(CTalEffect::RandRange(r.heightLow, r.heightHigh));
        p->heightSpeed = static_cast<float>(CTalEffect::RandRange(r.heightSpeedLow, r.heightSpeedHigh)) /
                         r.heightSpeedDivisor;
        p->alphaMax = r.maxAlpha;
        p->alphaSpeed = r.alphaSpeed;
        // Whole-number division decides the last third: 40 frames fade from 27 and 20 frames from
        // 14. Without the flag the launch value of fadeOutFrame stays.
        if (r.fadeOut) p->fadeOutFrame = r.lifeTime - r.lifeTime / 3;
        CTalEffect::SetPrimTextures(p, {kGlowAuraRayTexture});
    }
}

// The widening centre flash of the stone curse and the over-thrust.
void GlowAuraStoneFlash(CTalEffect& e, int lifeTime) {
    CEffectPrim* p = e.LaunchPrim(4);
    if (!p) return;
    p->lifeTime = lifeTime;
    p->base.y = -20.0f;
    p->paramFloat1 = 10.0f;
    p->paramFloat4 = 10.0f;
    p->paramFloat15 = 7.0f;
    // The extra 40 in the divisor makes a 40-frame flash come to rest exactly: 7 / 80 * -2 is
    // -0.175, and 40 steps of that cancel the starting 7.0. Longer lives lose more than 7.0 in
    // total; 120 frames lose 10.5.
    p->paramFloat16 = 7.0f / GlowAuraDivisor(lifeTime + 40) * -2.0f;
    p->fadeOutFrame = 0;
    CTalEffect::SetPrimTextures(p, {kGlowAuraCenterTexture});
}

// The title picture of the agility blessings; mode 99 keeps it stepping
// in frames without a logic tick.
void GlowAuraTitle(CTalEffect& e, const char* texture, uint8_t mode) {
    CEffectPrim* p = e.LaunchPrim(0);
    if (!p) return;
    // The title lives as long as the effect, so the effect's lifeTime has to be final before this
    // runs on frame 0.
    const int life = e.lifeTime;
    p->lifeTime = life;
    p->direction = 0.0f;
    p->speed = 1.5f;
    // The total change is 1.2 times the starting speed, so the title slows, stops at about five
    // sixths of its life and drifts back slightly. For 60 frames the step is -0.03, taking 1.5 to
    // -0.3.
    p->speedAccel = 1.5f / GlowAuraDivisor(life) * -1.2f;
    p->width = 40.0f;
    p->height = 20.0f;
    p->alpha = 0.0f;
    p->alphaMax = 200.0f;
    p->alphaSpeed = 200.0f / 15.0f;
    // Fading in takes 15 steps and fading out the last 15 frames, so the life should be 30 or more
    // for the title to reach full alpha.
    p->fadeOutFrame = life - 15;
    CTalEffect::SetPrimTextures(p, {texture});
    // For the title this field carries a mode number and not just an on or off flag.
    p->bands[0].enabled = mode;
}

void GlowAuraBlessing(CTalEffect& e, const char* wave, const char* texture, uint8_t mode) {
    GlowAuraScreenAnchor(e);
    e.FollowOwner();
    // The wave and the title belong to frame 0 alone, while the sparkles below keep coming on each
    // even frame for as long as the effect is processed.
    if (e.frameCounter == 0) {
        e.PlayEffectWave(wave);
        GlowAuraTitle(e, texture, mode);
    }
    if (e.frameCounter % 2 == 0) GlowAuraSparkle(e, 50, 100.0f, 0.18f, {}, 200.0f);
}

// The tint holds until the glow ends after frame 150, which clears it.
bool GlowAuraConcentration(CTalEffect& e, int tintG, int tintB, const char* wave, GlowAuraColour sparkle) {
    if (e.frameCounter == 0) {
        // The first tint channel is fixed at 250, and the callers choose only the other two.
        e.SendOwnerMsg(127, 250, tintG, tintB);
        e.LaunchAlphaDownRing(1.0f, 50);
    }
    if (e.frameCounter == 18) {
        e.ShakeCamera(1);
        // A null wave means a silent glow; the camera shake on the same frame still happens.
        if (wave) e.ListenerCue(wave);
    }
    e.FollowOwner();
    // Multiples of four between 13 and 109 run from 16 to 108, which makes 24 sparkles in all.
    if (e.frameCounter >= 13 && e.frameCounter <= 109 && e.frameCounter % 4 == 0)
        GlowAuraSparkle(e, 40, 60.0f, 0.2f, sparkle, 180.0f);
    // The result is dropped on purpose of the frame count below: this glow ends by frameCounter,
    // whereas ProcessSignum ends with its animation.
    e.StepStrAnimation(0.0f, -80.0f, 0.0f);
    if (e.frameCounter > 150) {
        // This is the one place that sends message 128, so any new early exit from the glow has to
        // send it too or the owner stays tinted.
        e.SendOwnerMsg(128);
        return false;
    }
    return true;
}

// Panels standing around the pond, one per eighth of the circle.
void GlowAuraPondPanel(CTalEffect& e, int angle, bool glow) {
    CEffectPrim* p = e.LaunchPrim(15);
    if (!p) return;
    const float a = static_cast<float>(angle);
    // Assigned rather than or-ed, so the water panels lose any launch flags while the glow panels
    // keep theirs.
    if (!glow) p->motionFlags = 2;
    // Glow panels live 30 frames and are renewed every 10, so up to three sets overlap and the
    // shimmer has no gaps.
    p->lifeTime = glow ? 30 : 130;
    // The half step of 22.5 puts the panel in the middle of its 45-degree slice, and the 112.5
    // used further down is the same angle plus a quarter turn. For angle 45 the panel stands at
    // 67.5 and is turned to 157.5.
    p->matrix.MakeYRotation(GlowAuraRadians(a + 22.5f));
    if (glow) {
        p->base = GlowAuraRotatedPoint(p->matrix, 13.8f);
        p->rotation.MakeZRotation(GetRadian(90));
        // Appended after the Z turn. Rotations do not commute, so swapping the two would leave the
        // panel tilted differently.
        p->rotation.AppendYRotation(GlowAuraRadians(a + 112.5f));
        p->alpha = 100.0f;
        p->fadeOutFrame = 0;
        p->width = 5.5f;
        p->height = 1.0f;
        CTalEffect::SetPrimTextures(p, {kGlowAuraDownTexture});
    } else {
        // Smaller y is higher, so the -2.0 lifts the water panel, which also stands 1.6 units
        // nearer the centre than the glow.
        p->base = GlowAuraRotatedPoint(p->matrix, 12.2f) + Vector3{0.0f, -2.0f, 0.0f};
        p->rotation.MakeYRotation(GlowAuraRadians(a + 112.5f));
        p->alpha = 120.0f;
        p->width = 5.0f;
        p->height = 2.7f;
        CTalEffect::SetPrimTextures(p, {"effect\\pond_water.bmp"});
    }
}

}  // namespace

void CTalEffect::ProcessIncAgiDex() { GlowAuraBlessing(*this, "effect\\EF_IncAgiDex.wav", "effect\\dex_agi_up.bmp", 0); }

void CTalEffect::ProcessIncAgility() {
    GlowAuraBlessing(*this, "effect\\EF_IncAgility.wav", "effect\\agi_up.bmp", CEffectPrim::kModeEveryFrame);
}

bool CTalEffect::ProcessConcentrationGlow() {
    return GlowAuraConcentration(*this, 120, 120, "effect\\ac_concentration.wav", {true, 240, 0, 0});
}

// Shares the whole timetable of ProcessConcentrationGlow but passes no wave, a paler tint and
// yellowish sparkles.
bool CTalEffect::ProcessAcCenter2Glow() {
    return GlowAuraConcentration(*this, 250, 200, nullptr, {true, 240, 240, 120});
}

bool CTalEffect::ProcessSignum() {
    GlowAuraScreenAnchor(*this);
    // Everything but the animation waits for frame 30. The flash and the rays are independent, so
    // a failed flash launch still lets the rays try.
    if (frameCounter == 30) {
        PlayEffectWave("effect\\EF_Signum.wav");
        PlayEffectWave("effect\\EF_Bash.wav");
        if (CEffectPrim* p = LaunchPrim(4)) {
            const int life = 40;
            p->lifeTime = life;
            p->motionFlags |= 1;
            p->base.y = -40.0f;
            p->paramFloat14 = 100.0f;
            p->alpha = 0.0f;
            p->alphaMax = 170.0f;
            p->alphaSpeed = 170.0f / 6.0f;
            p->fadeOutFrame = life - life / 3;
            SetPrimTextures(p, {kGlowAuraDownTexture});
        }
        GlowAuraRayBurst(*this, 20, kGlowAuraSignumRays, false);
    }
    // The animation decides the lifetime, and its result goes straight back to the caller.
    return StepStrAnimation(0.0f, -80.0f, 0.0f);
}

void CTalEffect::ProcessAlphaCenterSparks() {
    GlowAuraScreenAnchor(*this);
    if (frameCounter == 0) GlowAuraRayBurst(*this, 20, kGlowAuraSparkRays, false);
    if (frameCounter == 35 && owner) SendOwnerMsg(63);
}

void CTalEffect::ProcessBashRingLiner() {
    if (frameCounter == 37) PlayEffectWave("effect\\EF_Bash.wav");
    GlowAuraScreenAnchor(*this);
    if (frameCounter == 0) {
        if (CEffectPrim* p = LaunchPrim(4)) {
            const int life = 20;
            p->paramFloat14 = 370.0f;
            // Takes 370 down to zero in exactly 20 steps of 18.5. The 20.0 repeats life by hand,
            // so change both together.
            p->paramFloat15 = -370.0f / 20.0f;
            p->lifeTime = life;
            p->motionFlags |= 1;
            p->base.y = -40.0f;
            p->alpha = 0.0f;
            p->alphaMax = 130.0f;
            p->alphaSpeed = 130.0f / 6.0f;
            p->fadeOutFrame = life - 10;
            SetPrimTextures(p, {kGlowAuraDownTexture});
        }
        GlowAuraRayBurst(*this, 5, kGlowAuraFallingRays, true);
    }
    FollowOwner();
    if (frameCounter == 50) {
        CEffectPrim* p = LaunchPrim(15);
        // Leaves the whole method, which is harmless only while this block stays last.
        if (!p) return;
        const int life = 30;
        p->lifeTime = life;
        p->spin = 90.0f;
        p->widthSpeed = p->heightSpeed = 1.5f;
        p->base.y = -7.0f;
        p->widthAccel = p->heightAccel = 0.15f;
        p->alpha = 150.0f;
        p->fadeOutFrame = life - 10;
        p->switchFrame = 15;
        p->switchWidthSpeed = p->switchHeightSpeed = 0.5f;
        // From switchFrame 15 the ring grows at 0.5, and 15 steps of about -0.0333 bring that to
        // zero just as its 30 frames run out.
        p->switchWidthAccel = p->switchHeightAccel = -0.0333333f;
        p->CopyToSegments();
        SetPrimTextures(p, {"effect\\ring_liner.tga"});
    }
}

void CTalEffect::ProcessOverThrust() {
    if (frameCounter == 0) PlayEffectWave("effect\\black_overthrust.wav");
    GlowAuraScreenAnchor(*this);
    if (frameCounter == 0) {
        // Replaces the effect's own lifetime, which is why the flash below gets a fixed 40 instead
        // of lifeTime.
        lifeTime = kEndFrame;
        PlayEffectWave("effect\\EF_StoneCurse.wav");
        GlowAuraStoneFlash(*this, 40);
    }
}

void CTalEffect::ProcessStoneCurse() {
    GlowAuraScreenAnchor(*this);
    if (frameCounter == 0) {
        PlayEffectWave("effect\\EF_StoneCurse.wav");
        GlowAuraStoneFlash(*this, lifeTime);
    }
}

void CTalEffect::ProcessSand() {
    GlowAuraScreenAnchor(*this);
    // Even frames from 0 to 58 let through 30 grains at most.
    if (frameCounter >= 60 || frameCounter % 2 != 0) return;
    CEffectPrim* p = LaunchPrim(0);
    if (!p) return;
    p->motionFlags = 8;
    // Up to 99 frames are taken off so the grains do not vanish together. The effect's lifeTime
    // must be above 99 for each grain to get a positive life.
    const int life = lifeTime - Rand() % 100;
    p->lifeTime = life;
    p->speed = static_cast<float>(RandRange(260, 559)) / 100.0f;
    p->direction = static_cast<float>(RandRange(130, 144));
    p->width = p->height = 30.0f;
    // Spreads the start over x from -500 to 139 and, on the next line, y from -240 to -191.
    p->base.x = static_cast<float>(Rand() % 640 - 500);
    p->base.y = static_cast<float>(Rand() % 50 - 240);
    p->stopFrame = Rand() % 10 + 10;
    p->alpha = 128.0f;
    p->fadeOutFrame = life - life / 3;
    SetPrimTextures(p, {"effect\\sand1.bmp"});
    p->bands[0].enabled = 0;
}

void CTalEffect::ProcessPondWater() {
    if (frameCounter == 0)
        for (int a = 0; a < 360; a += 45) GlowAuraPondPanel(*this, a, false);
    if (frameCounter % 10 == 0)
        for (int a = 0; a < 360; a += 45) GlowAuraPondPanel(*this, a, true);
    // Both panel loops have to come before this return, since the glow runs every 10 frames and
    // the ring only every 20.
    if (frameCounter % 20 != 0) return;
    CEffectPrim* p = LaunchPrim(12);
    if (!p) return;
    const int life = 25;
    p->lifeTime = life;
    p->paramFloat14 = 13.0f;
    p->paramFloat1 = 10.0f;
    p->scale = 1.25f;
    p->pitch = 90.0f;
    p->matrix.MakeXRotation(GetRadian(90));
    p->paramFloat15 = 0.25f;
    // Brings paramFloat15 to zero over the ring's life: 0.25 / 25 is 0.01 a frame. A ring outlives
    // the launch of the next one by five frames.
    p->paramFloat16 = -(0.25f / static_cast<float>(life));
    p->alpha = 100.0f;
    p->fadeOutFrame = 0;
    p->CopyToSegments();
    SetPrimTextures(p, {kGlowAuraCenterTexture});
}
