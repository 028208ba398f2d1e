// Elementary spells built of textured primitives: a timed volley of ice
// arrows with rings where they land, a row of ice-wall shards, napalm blasts,
// the red slash of a sonic blow and the shards of a frost gale.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Launches textured primitives frame by frame and sets their position, rotation, speed and fade at
// launch; their later motion is left to the primitive. The Process methods choose the frames and
// play the sounds, and the TexSpell helpers each build one piece and return quietly if the launch
// fails. The ice volley also keeps state on the effect: level is rescaled when the volley starts,
// and the landed flag, raised by an arrow, asks for an impact ring.
constexpr const char* kTexSpellIceTexture = "effect\\ice.tga";
// The volley's first arrow and the frames between arrows.
constexpr int kTexSpellVolleyStart = 12;
constexpr int kTexSpellVolleyStep = 10;

// Turned about X by the pitch, then about Y by the yaw (whole degrees).
void TexSpellPitchYaw(Matrix& m, float pitch, float yaw) {
    // MakeXRotation starts the matrix afresh and the yaw is appended to it. Rotations don't
    // commute, so swapping the two calls would point the piece elsewhere.
    m.MakeXRotation(GetRadian(PrimDegrees(pitch)));
    m.AppendYRotation(GetRadian(PrimDegrees(yaw)));
}

// Stores the owner's place on the screen. If the projection fails, the effect keeps the last point
// that worked.
void TexSpellScreenAnchor(CTalEffect& e) {
    Vector3 screen;
    if (CTalEffect::ProjectToScreen(e.OwnerPos(), screen)) {
        e.screenPointX = screen.x;
        e.screenPointY = screen.y;
    }
}

// One arrow from up beside the owner down onto a small random spot at its
// feet; the effect keeps the last aim.
void TexSpellIceArrow(CTalEffect& e) {
    CEffectPrim* p = e.LaunchPrim(16);
    if (!p) return;
    const int life = 70;
    p->lifeTime = life;
    // Assigned outright, replacing whatever flags the launch set, whereas the ice shards add their
    // bit to them.
    p->motionFlags = 0x14;
    p->base = {static_cast<float>(CTalEffect::RandRange(25, 34)), -60.0f,
               static_cast<float>(CTalEffect::RandRange(15, 24))};
    // The remainder 0 to 3 less 2 gives an aim from -2 to 1 on each axis, small beside the start
    // offsets of 25 to 34 and 15 to 24.
    const float aimX = static_cast<float>(CTalEffect::Rand() % 4 - 2);
    const float aimZ = static_cast<float>(CTalEffect::Rand() % 4 - 2);
    p->direction = -AngleBetween(p->base.x, p->base.z, aimX, aimZ);
    e.ownerAngle = p->direction;
    // The pitch comes from the height of 60 against the ground length of the start offset, not the
    // distance to the random aim point.
    p->pitch = AngleBetween(-std::fabs(p->base.y), std::sqrt(p->base.x * p->base.x + p->base.z * p->base.z), 0.0f,
                            0.0f);
    e.aimPitch = p->pitch;
    TexSpellPitchYaw(p->matrix, p->pitch, p->direction);
    p->speed = -2.75f;
    p->width = 11.5f;
    p->height = 3.8f;
    p->fadeOutFrame = life - 20;
    CTalEffect::SetPrimTextures(p, {"effect\\icearrow.tga"});
    p->bands[0].enabled = 0;
}

void TexSpellImpactRing(CTalEffect& e) {
    CEffectPrim* p = e.LaunchPrim(12);
    if (!p) return;
    const int life = 30;
    p->lifeTime = life;
    p->pitch = 90.0f;
    p->paramFloat15 = 1.2f;
    // Works out to 1.2 / 70 * -2, about -0.034. It goes into paramFloat15 35 times, more than the
    // ring's 30 frames.
    p->paramFloat16 = 1.2f / static_cast<float>(life + 40) * -2.0f;
    p->paramFloat4 = 10.0f;
    p->alpha = 0.0f;
    // A tenth of alphaMax, so ten steps lead from 0 to full; fading out starts at frame 20 of 30.
    p->alphaSpeed = p->alphaMax / 10.0f;
    p->fadeOutFrame = life - 10;
    p->CopyToSegments();
    CTalEffect::SetPrimTextures(p, {"effect\\ring_blue.tga"});
}

void TexSpellIceWallShard(CTalEffect& e, int row) {
    CEffectPrim* p = e.LaunchPrim(9);
    if (!p) return;
    const int life = CTalEffect::kEndFrame;
    p->lifeTime = life;
    p->motionFlags |= 1;
    const float c = GetCos(CTalEffect::Rand() % 360);
    // The row is scaled by a random cosine, so rows -2 and 2 land anywhere within 2 units of the
    // centre and may swap sides, while row 0 stays in the middle.
    p->base = {0.0f, 30.0f, -(static_cast<float>(row) * c)};
    p->scale = 2.5f;
    p->height = static_cast<float>(CTalEffect::RandRange(300, 399)) / 10.0f;
    p->direction = static_cast<float>(CTalEffect::Rand() % 360);
    p->pitch = static_cast<float>(CTalEffect::RandRange(87, 92));
    p->stopFrame = 20;
    p->alpha = 200.0f;
    TexSpellPitchYaw(p->matrix, p->pitch, p->direction);
    p->rotation = p->matrix;
    p->speed = 3.0f;
    // Equals -0.15, so twenty steps cancel the speed of 3, the same count as stopFrame. Change the
    // speed, this value and stopFrame together.
    p->speedAccel = 3.0f / 40.0f * -2.0f;
    p->fadeOutFrame = life - 10;
    CTalEffect::SetPrimTextures(p, {kTexSpellIceTexture});
}

// The yaw and distance are drawn before the launch, the side angle after.
void TexSpellGaleShard(CTalEffect& e) {
    // Drawing first means a failed launch still uses up these two random numbers.
    const int yaw = CTalEffect::Rand() % 360;
    const int d = CTalEffect::Rand() % 25 + 3;
    CEffectPrim* p = e.LaunchPrim(9);
    if (!p) return;
    // Makes all shards end at effect frame 215 whenever they start: one launched at frame 58 lives
    // 157 frames, one at 145 lives 70.
    const int life = 215 - e.frameCounter;
    p->lifeTime = life;
    p->motionFlags |= 1;
    const int b = CTalEffect::Rand() % 360;
    // Places the shard on a circle of radius 3 to 27 around the effect. Angle b only sets the
    // place; the way it points comes from yaw, drawn separately.
    p->base = {GetSin(b) * static_cast<float>(d), 20.0f, -GetCos(b) * static_cast<float>(d)};
    p->scale = static_cast<float>(CTalEffect::RandRange(400, 499)) / 100.0f;
    p->height = 20.0f;
    p->direction = static_cast<float>(yaw);
    p->pitch = 100.0f;
    TexSpellPitchYaw(p->matrix, 100.0f, p->direction);
    p->rotation = p->matrix;
    p->speed = 1.5f;
    p->speedAccel = 0.0f;
    p->alpha = 250.0f;
    p->stopFrame = 3;
    p->fadeOutFrame = life - 10;
    CTalEffect::SetPrimTextures(p, {kTexSpellIceTexture});
}

}  // namespace

// Fires one arrow per level: level 3 becomes 30 at frame 12, and arrows follow at frames 12, 22
// and 32. The scaling relies on frame 12 being processed exactly once, and later readers of level
// see the scaled number.
void CTalEffect::ProcessIceArrow() {
    FollowOwner();
    if (frameCounter == kTexSpellVolleyStart) {
        char wave[40];
        std::snprintf(wave, sizeof wave, "effect\\EF_IceArrow%d.wav", Rand() % 3 + 1);
        PlayEffectWave(wave);
        // From here on the level counts the volley's frames: one arrow per 10.
        level *= kTexSpellVolleyStep;
    }
    const int since = frameCounter - kTexSpellVolleyStart;
    // The lower bound matters: at frame 2, since is -10, which also divides by 10 and is below
    // level.
    if (since >= 0 && since % kTexSpellVolleyStep == 0 && since < level) TexSpellIceArrow(*this);
    // An arrow that came down on the ground raised the flag.
    if (landed != 0) {
        // Cleared before the ring is launched, so one raised flag yields one ring and not one per
        // frame.
        landed = 0;
        TexSpellImpactRing(*this);
    }
}

void CTalEffect::ProcessIceWallStones() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\wizard_icewall.wav");
    lifeTime = kEndFrame;
    for (int row : {-2, 0, 2}) TexSpellIceWallShard(*this, row);
}

void CTalEffect::ProcessNapalmBeat() {
    TexSpellScreenAnchor(*this);
    // The screen anchor above is refreshed on every call, but blasts start only on frames 0 to 14,
    // one per frame.
    if (frameCounter < 0 || frameCounter >= 15) return;
    if (frameCounter == 0) PlayEffectWave("effect\\EF_NapalmBeat.wav");
    CEffectPrim* p = LaunchPrim(0);
    if (!p) return;
    const int life = 30;
    p->lifeTime = life;
    const float r = static_cast<float>(RandRange(10, 59));
    const int a = Rand() % 360;
    // A random point 10 to 59 units from a centre that lies 20 units above the anchor; z stays 0.
    p->base = {GetSin(a) * r, -GetCos(a) * r - 20.0f, 0.0f};
    p->width = p->height = static_cast<float>(RandRange(20, 59));
    p->alpha = 0.0f;
    p->alphaSpeed = p->alphaMax / 10.0f;
    p->fadeOutFrame = life - life / 3;
    p->loopAnim = 0;
    p->animDelay = 2;
    // Each name is split before its digit because a hex escape takes in all hex digits after it:
    // joined up, the digit would become part of the last escape.
    SetPrimTextures(p, {"effect\\\xc6\xf8\xb9\xdf" "1.TGA", "effect\\\xc6\xf8\xb9\xdf" "2.TGA", "effect\\\xc6\xf8\xb9\xdf" "3.TGA", "effect\\\xc6\xf8\xb9\xdf" "4.TGA",  // effect\폭발1.TGA, effect\폭발2.TGA, effect\폭발3.TGA, effect\폭발4.TGA
                        "effect\\\xc6\xf8\xb9\xdf" "5.TGA", "effect\\\xc6\xf8\xb9\xdf" "6.TGA", "effect\\\xc6\xf8\xb9\xdf" "7.TGA", "effect\\\xc6\xf8\xb9\xdf" "8.TGA"});  // effect\폭발5.TGA, effect\폭발6.TGA, effect\폭발7.TGA, effect\폭발8.TGA
    p->bands[0].enabled = 0;
}

void CTalEffect::ProcessSonicBlow() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\assasin_sonicblow.wav");
    const float facing = owner ? owner->angle : ownerAngle;
    // Turns the facing into a heading from 0 up: a facing of 270 gives -90, which becomes 270. One
    // correction is enough for facings up to 540.
    int h = PrimToInt(180.0f - facing);
    if (h < 0) h += 360;
    CEffectPrim* p = LaunchPrim(13);
    if (!p) return;
    const int life = 12;
    p->lifeTime = life;
    p->direction = static_cast<float>(h);
    p->pitch = -90.0f;
    TexSpellPitchYaw(p->matrix, p->pitch, p->direction);
    p->velocity = p->matrix.TransformDirection({0.0f, -2.0f, 0.0f});
    // Moves the start one velocity step ahead, 2 units along the rotated axis.
    p->offset += p->velocity;
    // Integer divisions: x is 0..2, y is -11..-1.
    const int x = (Rand() % 10 + 1) / 4;
    const int y = (Rand() % 20 + 1) / 2 - 11;
    p->base = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    p->speed = 0.4f;
    // About -0.0167, which over the 12 frames of life adds up to -0.2, half the starting speed.
    p->speedAccel = 0.4f / static_cast<float>(life) * -0.5f;
    p->paramFloat5 = 7.0f;
    p->paramFloat4 = 4.0f;
    p->height = 3.5f;
    p->fadeOutFrame = life - life / 2;
    SetPrimTextures(p, {"effect\\magic_red.tga"});
}

// Shards come in pairs on frames 58, 87, 116 and 145; frame 29 divides evenly too but falls before
// the window. With minimal effects they are left out, while the sound and animation go on. The
// animation's result decides the return value.
bool CTalEffect::ProcessFrostGale() {
    if (frameCounter == 0) PlayEffectWave("effect\\wizard_frostgale.wav");
    const bool shardFrame = frameCounter > 30 && frameCounter <= 150 && frameCounter % 29 == 0;
    if (shardFrame && !MinimalEffects()) {
        TexSpellGaleShard(*this);
        TexSpellGaleShard(*this);
    }
    return StepStrAnimation(0.0f, -80.0f, 0.0f);
}
