// Petal, leaf, wing, valentine and stop-sign sprites: each launch is one
// sprite primitive with only its first layer on; the sprite sheet and its
// actions are named on the primitive, which animates itself.
#include "3dlib/TrigTables.h"
#include "actor/CRenderObject.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <string>

namespace {

// Reserved counter value that asks PetalDrift to start over. It must stay above every lastFrame,
// or an ordinary drift would meet it on its way.
constexpr int kPetalRestartFrame = 99999998;

// Sprite names are in the client's code page: "이팩트\" is the folder.
#define PETAL_FOLDER "\xc0\xcc\xc6\xd1\xc6\xae\\"
constexpr const char* kPetalSakuraSpr = PETAL_FOLDER "sakura01.spr";
constexpr const char* kPetalSakuraAct = PETAL_FOLDER "sakura01.act";
// "이팩트\단풍": the maple leaf.
constexpr const char* kPetalMapleSpr = PETAL_FOLDER "\xb4\xdc\xc7\xb3.spr";
constexpr const char* kPetalMapleAct = PETAL_FOLDER "\xb4\xdc\xc7\xb3.act";

// One row per variant of ProcessAngelWings, searched by value because the numbers jump from 4 to
// 10. Keep them unique: the search doesn't stop at the first match, so a later duplicate would
// win.
struct PetalWingSprite {
    int variant;
    const char* name;  // without the extension
    // Replaces the primitive's flags outright, so a row must give the full value. 513 is 512 + 1,
    // and 5 is 4 + 1.
    int32_t renderFlags;
    float lift;  // start height above the effect
};

// 천사, 천사날개, 깃털1..3, 한복천사, 한복천사(날개).
const PetalWingSprite kPetalWings[] = {
    {0, PETAL_FOLDER "\xc3\xb5\xbb\xe7", 5, 40.0f},
    {1, PETAL_FOLDER "\xc3\xb5\xbb\xe7\xb3\xaf\xb0\xb3", 5, 40.0f},
    {2, PETAL_FOLDER "\xb1\xea\xc5\xd0\x31", 5, 40.0f},
    {3, PETAL_FOLDER "\xb1\xea\xc5\xd0\x32", 5, 40.0f},
    {4, PETAL_FOLDER "\xb1\xea\xc5\xd0\x33", 5, 40.0f},
    {10, PETAL_FOLDER "\xc7\xd1\xba\xb9\xc3\xb5\xbb\xe7", 513, 30.0f},
    {11, PETAL_FOLDER "\xc7\xd1\xba\xb9\xc3\xb5\xbb\xe7(\xb3\xaf\xb0\xb3)", 5, 30.0f},
};

// "이팩트\스톱": the stop sign.
constexpr const char* kPetalStop = PETAL_FOLDER "\xbd\xba\xc5\xe9";
constexpr const char* kPetalConfine = PETAL_FOLDER "cconfine";
// Keeps the folder prefix for names joined at run time in ProcessValentine, since the macro is
// undefined just below.
constexpr const char* kPetalFolder = PETAL_FOLDER;
#undef PETAL_FOLDER

// Draws whole numbers whose size stays below count, so PetalRand(300) never gives 300. A count of
// 0 would divide by zero.
float PetalRand(int count) { return static_cast<float>(CTalEffect::Rand() % count); }

void PetalOtherLayersOff(CEffectPrim& p) {
    for (int i = 1; i < 4; ++i) p.bands[i].enabled = 0;
}

void PetalSprite(CEffectPrim& p, const std::string& spr, const std::string& act) {
    p.SetSprName(spr);
    p.SetActName(act);
}

// The .spr and .act of one name (without its extension).
void PetalSpritePair(CEffectPrim& p, const std::string& name) { PetalSprite(p, name + ".spr", name + ".act"); }

void PetalTumble(RingBand& band) {
    for (int i = 0; i < 4; ++i) band.heights[i] = PetalRand(360);
}

// A drift of pieces falling from a square of 300 units, 200 above the effect.
struct PetalDriftLook {
    // Exclusive bound on the launch frames: with 300 the last piece leaves on frame 298.
    int lastFrame;
    // The layer's amplitude is heightStep times a whole number from 2 to 2 + heightSpread, so 0.03
    // with a spread of 3 gives 0.06 to 0.15.
    float heightStep;
    int heightSpread;
    // Smallest scale in hundredths. A draw of 0 to 5 is added, so 22 gives 0.22 to 0.27.
    int sizeBase;
    uint8_t done;
    bool leaf;
};

// Launches at most one piece per call, so the density of the drift comes from being called once
// per frame. The look supplies everything in which petals and leaves differ.
void PetalDrift(CTalEffect& e, const PetalDriftLook& look) {
    e.FollowOwner();
    // Has to come before the frame gate, which would reject this large value. After the reset the
    // counter is 0, so the first new piece leaves in the same call, already with the endless
    // lifetime.
    if (e.frameCounter == kPetalRestartFrame) {
        e.frameCounter = 0;
        e.lifeTime = CTalEffect::kEndless;
    }
    // Even frames only: a bound of 300 gives 150 launches and 200 gives 100. The negative test is
    // needed because -2 % 2 is also 0.
    if (e.frameCounter % 2 != 0 || e.frameCounter >= look.lastFrame || e.frameCounter < 0) return;
    CEffectPrim* p = e.LaunchPrim(40);
    // A failed launch costs just this piece, as the next even frame tries again.
    if (!p) return;
    p->lifeTime = e.lifeTime;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.amplitude = look.heightStep * (2.0f + PetalRand(look.heightSpread + 1));
    PetalTumble(band);
    band.points[2].x = e.pos[0] - 150.0f + PetalRand(300);
    band.points[2].y = e.pos[1] - 200.0f;
    band.points[2].z = e.pos[2] - 150.0f + PetalRand(300);
    band.reached[0] = look.done;
    p->scale = static_cast<float>(look.sizeBase + CTalEffect::Rand() % 6) / 100.0f;
    p->alpha = 200.0f;
    if (look.leaf) {
        p->SetActName(kPetalMapleAct);
        p->SetSprName(kPetalMapleSpr);
        p->SetAction(0, 36, 0);
    } else {
        PetalSprite(*p, kPetalSakuraSpr, kPetalSakuraAct);
        p->SetAction(CTalEffect::Rand() % 3, 36, 0);
    }
    p->CopyToSegments();
    PetalOtherLayersOff(*p);
}

// The magic square the angels leave on the ground, four quads a quarter apart.
void PetalAngelSquare(CTalEffect& e, int turn) {
    // Uses one primitive for all four quads. A turn of 0 puts them at 0, 90, 180 and 270 degrees,
    // and a turn of 45 at 45, 135, 225 and 315.
    CEffectPrim* p = e.LaunchPrim(75);
    if (!p) return;
    p->renderFlags = 5;
    p->lifeTime = e.lifeTime;
    CTalEffect::SetPrimTextures(p, {"effect\\ring_blue.tga"});
    p->scale = 4.0f;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.amplitude = 2.0f;
        band.startAngle = static_cast<int16_t>(90 * i + turn);
        band.alpha = 0;
        band.size = 2.0f;
        band.heights[0] = 1.0f;
        band.reached[0] = 0;
    }
}

}  // namespace

void CTalEffect::ProcessSakuraPetals() { PetalDrift(*this, {300, 0.1f, 1, 22, 0, false}); }

void CTalEffect::ProcessMapleLeaves() { PetalDrift(*this, {200, 0.03f, 3, 35, 1, true}); }

// Launches a petal on each of frames 0 to 19, twice as often as PetalDrift, and has no restart
// value.
void CTalEffect::ProcessSakuraFireArrows() {
    FollowOwner();
    // Four frames in a row each play one of three waves picked at random. This stands before the
    // launch, so the sound doesn't depend on getting a primitive.
    if (frameCounter >= 12 && frameCounter <= 15) {
        const std::string wave = "effect\\EF_FireArrow" + std::to_string(1 + Rand() % 3) + ".wav";
        PlayEffectWave(wave.c_str());
    }
    if (frameCounter < 0 || frameCounter >= 20) return;
    CEffectPrim* p = LaunchPrim(124);
    if (!p) return;
    p->lifeTime = lifeTime;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.amplitude = 0.15f * (2.0f + PetalRand(3));
    // One draw serves both cosine and sine, which keeps the start point on a circle of radius 8.
    // Separate draws would scatter it off the circle.
    const int r = Rand() % 360;
    band.points[2] = {pos[0] + 8.0f * GetCos(r), pos[1], pos[2] + 8.0f * GetSin(r)};
    PetalTumble(band);
    p->scale = static_cast<float>(22 + Rand() % 6) / 70.0f;
    p->alpha = 250.0f;
    PetalOtherLayersOff(*p);
    PetalSprite(*p, kPetalSakuraSpr, kPetalSakuraAct);
    p->SetAction(Rand() % 3, 36, 0);
    p->CopyToSegments();
}

void CTalEffect::ProcessAngelWings(int variant, int) {
    FollowOwner();
    const bool flock = variant == 1 || variant == 11;
    // Variants 1 and 11 launch on frames 0, 3, 6 and so on up to 18, seven pieces in all. The
    // other variants launch once, on frame 0.
    const bool due = frameCounter == 0 || (flock && frameCounter > 0 && frameCounter <= 18 && frameCounter % 3 == 0);
    if (due) {
        if (CEffectPrim* p = LaunchPrim(85)) {
            p->lifeTime = lifeTime;
            RingBand& band = p->bands[0];
            band.ticks = 0;
            band.enabled = 1;
            band.reached[0] = static_cast<uint8_t>(variant);
            // Stores the launch frame, 0 to 18, so the pieces of one flock can be told apart.
            band.reached[1] = static_cast<uint8_t>(frameCounter & 0xFF);
            p->scale = 1.0f;
            p->alpha = 0.0f;
            // Used when no table row matches the variant, in which case names and flags also stay
            // as launched.
            float lift = 40.0f;
            for (const PetalWingSprite& wing : kPetalWings) {
                if (wing.variant != variant) continue;
                PetalSpritePair(*p, wing.name);
                p->renderFlags = wing.renderFlags;
                lift = wing.lift;
            }
            // Needs the lift found by the loop above. Height is subtracted because smaller y is
            // higher.
            band.points[0] = {pos[0], pos[1] - lift, pos[2]};
            p->SetAction(0, 16, 1);
            p->CopyToSegments();
            p->loopAnim = 1;
            p->curAction = 0;
            PetalOtherLayersOff(*p);
        }
    }
    // Two squares on successive frames, the second turned by 45 degrees, together make eight quads
    // 45 degrees apart. They don't depend on the wing launch having worked.
    if (variant == 0 || variant == 10) {
        if (frameCounter == 65) PetalAngelSquare(*this, 0);
        if (frameCounter == 66) PetalAngelSquare(*this, 45);
    }
}

void CTalEffect::ProcessValentine(int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\vallentine.wav");
    CEffectPrim* p = LaunchPrim(5);
    if (!p) return;
    // Adds a bit and keeps those already set, whereas ProcessConfineSprite assigns the whole field
    // for its variant 2.
    p->motionFlags |= 512;
    p->lifeTime = lifeTime;
    p->base.y = 0.0f;
    p->animDelay = 2;
    p->loopAnim = 0;
    const std::string folder = kPetalFolder;
    int action = 0;
    switch (variant) {
        case 2: PetalSpritePair(*p, folder + "05vallentine"); break;
        case 3:
            PetalSpritePair(*p, folder + "fast");
            p->animDelay = 4;
            break;
        case 4:
            p->renderFlags |= 512;
            PetalSpritePair(*p, folder + "ta2effect");
            p->animDelay = 4;
            break;
        // Here the variant doubles as the action number within one sprite: variant 1 plays action
        // 1. Variants 2 to 4 have sprites of their own and play action 0.
        default:
            PetalSpritePair(*p, folder + "vallentine");
            action = variant;
            break;
    }
    p->SetAction(action, 16, 1);
    p->CopyToSegments();
}

void CTalEffect::ProcessConfineSprite(int variant) {
    // Tested before FollowOwner, so this method takes the owner's position just once, on frame 0.
    // The other kinds here refresh it on every call.
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchPrim(51);
    if (!p) return;
    p->renderFlags |= 512;
    p->lifeTime = lifeTime;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.amplitude = 0.0f;
    p->scale = 1.0f;
    band.points[2] = {pos[0], pos[1] - (variant == 2 ? 0.0f : 7.0f), pos[2]};
    band.reached[4] = 1;
    // Variant 2 sits at the effect itself and sets no action here; the others stand 7 units higher
    // and choose action 0.
    if (variant == 2) {
        p->alpha = 100.0f;
        PetalSpritePair(*p, kPetalConfine);
        p->animDelay = 12;
        p->loopAnim = 0;
        p->motionFlags = 2048;
    } else {
        p->alpha = 200.0f;
        PetalSpritePair(*p, kPetalStop);
        p->animDelay = 4;
        p->SetAction(0, 16, 0);
    }
    p->CopyToSegments();
    PetalOtherLayersOff(*p);
}
