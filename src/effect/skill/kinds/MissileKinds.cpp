// Pieces sent from the owner to the target point or down from the sky:
// homing sparks, fire-ball salvoes, a rain of fire arrows with embers and
// landing rings, and a falcon strike of feathers and counted green strikes.
// The primitives fly, home and land by themselves; these only aim them.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Korean resource names are in the client's code page: "이팩트\\" and
// "effect\\불화살".
#define kMissileEffectFolder "\xc0\xcc\xc6\xd1\xc6\xae\\"
// These names are macros because the compiler joins neighbouring string literals: kMissileArrow
// "1.tga" becomes one literal, which a constexpr pointer could not do. They are undefined again at
// the end so they do not leak into other code.
#define kMissileArrow "effect\\\xba\xd2\xc8\xad\xbb\xec"
constexpr const char* kMissileFireBallWave = "effect\\EF_FireBall.wav";
// More sparks than this from one effect are not drawn.
constexpr int kMissileMaxSparks = 16;

// Draws a whole number and then divides, which gives fractions in even steps: 60 to 149 over 100
// yields 0.60 to 1.49.
float MissileRandOver(int low, int high, float divisor) {
    return static_cast<float>(CTalEffect::RandRange(low, high)) / divisor;
}

// A lifetime of 0 gives a rate of 0 instead of a division by zero.
float MissilePerFrame(float value, int lifeTime) {
    return lifeTime != 0 ? value / static_cast<float>(lifeTime) : 0.0f;
}

// An effect without an owner falls back on its own angle, so callers need no null test.
float MissileOwnerAngle(const CTalEffect& effect) { return effect.owner ? effect.owner->angle : effect.angle; }

void MissileSprite(CEffectPrim* prim, const char* name) {
    prim->SetSprName(std::string(name) + ".spr");
    prim->SetActName(std::string(name) + ".act");
}

// turn counts only when turned is set, and the colour and alpha only when coloured is set;
// otherwise the ball keeps what FaceTo and the launch gave it.
struct MissileBallLook {
    float turn = 0.0f;
    bool turned = false;
    bool coloured = false;
    int red = 0, green = 0, blue = 0;
    float alpha = 0.0f;
    float size = 1.0f;
};

// One fire ball that covers the distance to the target in its lifetime.
void MissileFireBall(CTalEffect& effect, const MissileBallLook& look) {
    CEffectPrim* p = effect.LaunchPrim(5);
    if (!p) return;
    p->lifeTime = 20;
    p->motionFlags |= 0x120;
    p->base = {0.0f, -15.0f, 0.0f};
    p->FaceTo(effect.targetPoint.x, effect.targetPoint.z);
    if (look.turned) {
        p->angle += look.turn;
        // One correction either way is enough for small turns: a heading of 2 turned by -5 becomes
        // -3 and then 357.
        if (p->angle < 0.0f) p->angle += 360.0f;
        if (p->angle >= 360.0f) p->angle -= 360.0f;
    }
    // The direction has to be taken before the angle is mirrored on the next line. A heading of 30
    // gives direction -30 and angle 150; one of 200 gives direction -200 and angle -20, which
    // wraps to 340.
    p->direction = -p->angle;
    p->angle = 180.0f - p->angle;
    if (p->angle < 0.0f) p->angle += 360.0f;
    // Depends on the position and lifetime set above. A target 100 away gives -5 a frame over the
    // 20 frames; the turn does not change this, so turned balls travel as far as straight ones.
    p->speed = -MissilePerFrame(p->DistanceTo(effect.targetPoint.x, effect.targetPoint.z), p->lifeTime);
    p->matrix.MakeYRotation(GetRadian(PrimToInt(p->direction)));
    p->scale = look.size;
    p->animDelay = 1;
    if (look.coloured) {
        p->red = look.red;
        p->green = look.green;
        p->blue = look.blue;
        p->alpha = look.alpha;
    }
    MissileSprite(p, kMissileEffectFolder "fireball");
    p->CopyToSegments();
}

void MissileHomingSparks(CTalEffect& effect, int count, int red, int green, int blue) {
    if (effect.frameCounter != 0) return;
    // A negative count becomes 0 and launches nothing.
    count = std::clamp(count, 0, kMissileMaxSparks);
    for (int i = 0; i < count; ++i) {
        CEffectPrim* p = effect.LaunchPrim(8);
        if (!p) return;
        p->lifeTime = 60;
        p->base = {0.0f, -10.0f, 0.0f};
        p->paramFloat14 = p->DistanceTo(effect.targetPoint.x, effect.targetPoint.z);
        p->FaceTo(effect.targetPoint.x, effect.targetPoint.z);
        p->direction = -p->angle;
        // Twice the average speed: a target 300 away gives 10 a frame over 60 frames, not 5. The
        // distance must be stored first, since it is read here.
        p->speed = MissilePerFrame(p->paramFloat14, p->lifeTime) * 2.0f;
        p->paramFloat2 = 2.0f;
        p->paramFloat3 = MissilePerFrame(p->paramFloat2, p->lifeTime) * -2.0f;
        p->pitchSpeed = -2.0f;
        // Added once a frame for 60 frames, this takes the pitch speed from -2 to 2, so the two
        // halves of the flight cancel out. paramFloat3 above is derived from paramFloat2 in the
        // same way, with the signs reversed.
        p->pitchAccel = MissilePerFrame(p->pitchSpeed, p->lifeTime) * -2.0f;
        // The first four sparks get -90, 0, 90 and 180, a quarter turn apart. A fifth gets 270,
        // the same heading as the first.
        p->spin = static_cast<float>(90 * i - 90);
        p->matrix.MakeYRotation(GetRadian(PrimToInt(p->direction)));
        // Must follow the rotation, because it reads the matrix's third row as turned towards the
        // target.
        p->paramVec = p->matrix.Row(2) + p->matrix.Translation();
        p->axis = p->paramVec;
        p->red = red;
        p->green = green;
        p->blue = blue;
        p->scale = 1.7f;
        MissileSprite(p, kMissileEffectFolder "particle1");
        p->segmentCount = 7;
        p->CopyToSegments();
    }
}

}  // namespace

void CTalEffect::ProcessHomingSparksRed(int count) { MissileHomingSparks(*this, count, 250, 100, 100); }

void CTalEffect::ProcessHomingSparksBlue() { MissileHomingSparks(*this, 3, 100, 100, 250); }

void CTalEffect::ProcessFireBallSalvo() {
    static constexpr int kMissileSalvoFrames[4] = {20, 24, 28, 32};
    static constexpr float kMissileSalvoAlpha[4] = {0.0f, 180.0f, 130.0f, 80.0f};
    for (int i = 0; i < 4; ++i) {
        // The four frames differ, so a call launches at most one ball, with its own sound.
        if (frameCounter != kMissileSalvoFrames[i]) continue;
        PlayEffectWave(kMissileFireBallWave);
        MissileBallLook look;
        look.size = 1.3f;
        // The first ball keeps the primitive's own colour and alpha.
        if (i > 0) {
            look.coloured = true;
            look.red = 246;
            look.green = 199;
            look.blue = 76;
            look.alpha = kMissileSalvoAlpha[i];
        }
        MissileFireBall(*this, look);
    }
}

void CTalEffect::ProcessFireBallVolley() {
    if (frameCounter == 5) ListenerCue(kMissileFireBallWave);
    // Three salvoes of four: straight blue, left green, right red, each fading.
    struct Salvo {
        int first;
        float turn;
        bool turned;
        int red, green, blue;
        int alphaBase;
    };
    static constexpr Salvo kMissileVolley[3] = {
        {0, 0.0f, false, 155, 155, 255, 200}, {6, -5.0f, true, 155, 255, 155, 440}, {12, 5.0f, true, 255, 155, 155, 680}};
    for (const Salvo& salvo : kMissileVolley) {
        // The windows are frames 0 to 3, 6 to 9 and 12 to 15. They do not overlap, so each of
        // these frames launches one ball and the gaps launch none.
        if (frameCounter < salvo.first || frameCounter > salvo.first + 3) continue;
        MissileBallLook look;
        look.turned = salvo.turned;
        look.turn = salvo.turn;
        look.coloured = true;
        look.red = salvo.red;
        look.green = salvo.green;
        look.blue = salvo.blue;
        // The bases make up for the later starts: the salvoes begin at 200 - 0, 440 - 240 and 680
        // - 480, all 200, and each falls by 40 a frame to 80.
        look.alpha = static_cast<float>(salvo.alphaBase - 40 * frameCounter);
        look.size = 1.0f;
        MissileFireBall(*this, look);
    }
}

void CTalEffect::ProcessFireArrow() {
    FollowOwner();
    const int f = frameCounter;
    if (f == 12) {
        char wave[64];
        std::snprintf(wave, sizeof wave, "effect\\EF_FireArrow%d.wav", RandRange(1, 3));
        PlayEffectWave(wave);
        // Turns the level into a span of frames for the arrow test below, so it must run before
        // that test on frame 12. Level 5 becomes 50, and arrows follow at 0, 10, 20, 30 and 40
        // frames after it. The limits keep the product from overflowing. The effect's level stays
        // multiplied from here on.
        level = level > INT_MAX / 10 ? INT_MAX : (level < INT_MIN / 10 ? INT_MIN : level * 10);
    }
    // One arrow every ten frames, as many as the level was.
    if (f >= 12 && (f - 12) % 10 == 0 && (f - 12) < level) {
        if (CEffectPrim* p = LaunchPrim(16)) {
            p->lifeTime = 70;
            p->motionFlags = 0x14;
            p->base.x = static_cast<float>(RandRange(25, 34));
            p->base.y = -60.0f;
            p->base.z = static_cast<float>(RandRange(15, 24));
            const float j1 = static_cast<float>(RandRange(-2, 1));
            const float j2 = static_cast<float>(RandRange(-2, 1));
            // Aims at a point within about two units of the origin, so the arrows do not all land
            // on one spot.
            p->direction = -AngleBetween(p->base.x, p->base.z, j2, j1);
            // The heading, and the pitch below, are kept on the effect because the embers further
            // down scatter around the last arrow's line.
            ownerAngle = p->direction;
            const float h = std::sqrt(p->base.x * p->base.x + p->base.z * p->base.z);
            // Works out the slope from the drop of 60 and the level distance h. A start of 30 and
            // 20 in x and z, for instance, gives an h of about 36.
            p->pitch = AngleBetween(-std::fabs(p->base.y), h, 0.0f, 0.0f);
            aimPitch = p->pitch;
            p->matrix.MakeXRotation(GetRadian(PrimToInt(p->pitch)));
            // The pitch is applied first and the heading after it; in the other order the arrow
            // would tip about the wrong axis.
            p->matrix.AppendYRotation(GetRadian(PrimToInt(p->direction)));
            p->speed = -2.75f;
            p->width = 14.0f;
            p->height = 3.5f;
            p->fadeOutFrame = p->lifeTime - 20;
            p->animDelay = 1;
            SetPrimTextures(p, {kMissileArrow "1.tga", kMissileArrow "2.tga", kMissileArrow "3.tga",
                                kMissileArrow "4.tga", kMissileArrow "5.tga", kMissileArrow "6.tga"});
            p->bands[0].enabled = 0;
        }
    }
    // One ember on every fourth frame from 4 on. It comes after the arrow block, so on a frame
    // that launches both, the ember already uses the new arrow's angles.
    if (f > 0 && f % 4 == 0) {
        if (CEffectPrim* p = LaunchPrim(5)) {
            p->lifeTime = RandRange(6, 29);
            // Spreads the embers up to 20 degrees either side of the heading; the next line does
            // the same with 10 degrees for the pitch.
            p->direction = static_cast<float>(RandRange(0, 39)) + ownerAngle - 20.0f;
            p->pitch = static_cast<float>(RandRange(0, 19)) + aimPitch - 10.0f;
            p->matrix.MakeXRotation(GetRadian(PrimToInt(p->pitch)));
            p->matrix.AppendYRotation(GetRadian(PrimToInt(p->direction)));
            p->base = targetPoint;
            p->speed = MissileRandOver(60, 149, 100.0f);
            // Sheds two thirds of the speed over the lifetime: 0.9 over 10 frames gives -0.06 a
            // frame and leaves 0.3.
            p->speedAccel = MissilePerFrame(p->speed, p->lifeTime) / -1.5f;
            p->scale = MissileRandOver(20, 49, 100.0f);
            // Added once a frame, this brings the scale down to zero just as the lifetime ends.
            p->paramFloat10 = -MissilePerFrame(p->scale, p->lifeTime);
            p->fadeOutFrame = 0;
            MissileSprite(p, kMissileEffectFolder "particle4");
            p->CopyToSegments();
        }
    }
    // Arrows that reached the ground this tick leave one ring.
    if (landed) {
        // Cleared before the launch, so a failed launch drops this ring instead of trying again on
        // the next frame.
        landed = 0;
        if (CEffectPrim* p = LaunchPrim(12)) {
            p->lifeTime = 30;
            p->pitch = 90.0f;
            p->paramFloat15 = 1.2f;
            // Adding 40 to the lifetime keeps the slowdown gentle: about -0.034 a frame takes 1.2
            // down to about 0.17 after 30 frames, so it does not turn negative.
            p->paramFloat16 = p->paramFloat15 / static_cast<float>(p->lifeTime + 40) * -2.0f;
            p->paramFloat4 = 10.0f;
            p->alpha = 0.0f;
            // Reaches full alpha in ten frames, and the fade begins on frame 20 of 30.
            p->alphaSpeed = p->alphaMax / 10.0f;
            p->fadeOutFrame = p->lifeTime - 10;
            p->CopyToSegments();
            SetPrimTextures(p, {"effect\\ring_yellow.tga"});
        }
    }
}

void CTalEffect::ProcessBlitzBeat() {
    if (frameCounter == 5) PlayEffectWave("effect\\hunter_blitzbeat_1st.wav");
    if (frameCounter == 30) PlayEffectWave("effect\\hunter_blitzbeat.wav");
    FollowOwner();
    if (frameCounter == 0) {
        // The count must start from 0 here, because the strikes from frame 36 on are measured
        // against the level with it.
        falconStrikes = 0;
        for (int i = 0; i < 10; ++i) {
            CEffectPrim* p = LaunchPrim(16);
            if (!p) break;
            p->lifeTime = 20;
            p->renderFlags |= 0x200;
            p->direction = MissileOwnerAngle(*this);
            p->matrix.MakeYRotation(GetRadian(PrimToInt(p->direction)));
            const int a = RandRange(0, 359);
            // The heading matrix is already set, so its third row points the feathers' shared
            // shift 15 units along it.
            p->velocity = p->matrix.Row(2) * 15.0f + p->matrix.Translation();
            p->offset += p->velocity;
            // Places each feather at a random angle on a circle of radius 3.5, raised by 7.
            p->base = {3.5f * GetSin(a), -7.0f, -3.5f * GetCos(a)};
            p->speed = -1.2f;
            p->speedAccel = -0.1f;
            p->width = MissileRandOver(20, 59, 10.0f);
            p->height = 0.2f;
            p->widthSpeed = 0.1f;
            p->widthAccel = -0.01f;
            p->alpha = 0.0f;
            p->alphaMax = 250.0f;
            p->switchFrame = 10;
            p->switchSpeed = -0.3f;
            p->switchSpeedAccel = 0.001f;
            // Half the maximum a frame, so a feather goes from 0 to 250 in two frames; its fade
            // starts two frames before the end.
            p->alphaSpeed = p->alphaMax * 0.5f;
            p->fadeOutFrame = p->lifeTime - 2;
            SetPrimTextures(p, {"effect\\ac_center2.tga"});
            p->bands[0].enabled = 0;
        }
    }
    // Strikes fall on frames 36, 39, 42 and so on until their number reaches the level: level 5
    // ends on frame 48. A level of 0 or less gives none.
    if (frameCounter <= 35 || frameCounter % 3 != 0 || falconStrikes >= level) return;
    const int b = RandRange(0, 9);
    const int c = RandRange(0, 19);
    CEffectPrim* p = LaunchPrim(13);
    if (!p) return;
    p->lifeTime = 12;
    p->direction = static_cast<float>(PrimToInt(MissileOwnerAngle(*this)));
    p->pitch = -90.0f;
    p->matrix.MakeXRotation(GetRadian(-90));
    p->matrix.AppendYRotation(GetRadian(PrimToInt(p->direction)));
    p->velocity = p->matrix.Row(2) - p->matrix.Row(1) * 2.0f + p->matrix.Translation();
    p->offset += p->velocity;
    // The divisions are between integers and drop the fraction. For x, draws 0 to 3 give 0, 4 to 8
    // give 1 and 9 gives 2, so the far offset is rare. For y the result runs from -12 to -2.
    p->base = {static_cast<float>((b + 1) / 5), static_cast<float>((c + 1) / 2 - 12), 0.0f};
    p->speed = 0.4f;
    // Takes away half the speed over the lifetime, from 0.4 to 0.2 in 12 frames.
    p->speedAccel = MissilePerFrame(p->speed, p->lifeTime) * -0.5f;
    p->paramFloat5 = 1.5f;
    p->paramFloat4 = 0.5f;
    p->height = 3.5f;
    p->fadeOutFrame = p->lifeTime - p->lifeTime / 2;
    SetPrimTextures(p, {"effect\\magic_green.tga"});
    // Reached only after a successful launch, so a strike that could not be made is not counted
    // and is tried again three frames later.
    if (falconStrikes < INT_MAX) ++falconStrikes;
}

#undef kMissileEffectFolder
#undef kMissileArrow
