// Styled ring walls, glass walls and heals: ring-wall primitives whose
// layers carry a style word besides the ring values (portal and teleport
// columns, glass walls rising in stages, heal rings with their sparkles,
// and the guard and sword walls with a second texture).
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>

namespace {

// Launches primitives of kinds 58 to 61 on fixed frames of an effect and fills their layers once;
// no pointer is kept, so a wall is not touched here after the call that launched it. The Process
// methods follow the owner, compare frameCounter with the launch frames and hand table rows to the
// helpers, which write them into the bands. A launch can return null: its layers are then skipped,
// while the frame's sound still plays. Most frame tests are equalities, so a stage appears only if
// its method runs on that very frame.
constexpr int kStyledWallLayers = 4;
constexpr int kStyledWallPoints = 21;
constexpr const char* kStyledWallGlassWave = "effect\\EF_GlassWall.wav";
constexpr const char* kStyledWallHealWave = "_heal_effect.wav";
// Drawn by the wall instead of given: the layer's start angle.
constexpr int16_t kStyledWallRandomAngle = -1;

// One table row for StyledWallLayer, which puts height into amplitude, radius into size and style
// into tag. The tables fill the fields by position, so a new or moved field means editing every
// table.
struct StyledWall {
    int16_t startAngle;  // kStyledWallRandomAngle: drawn 0 to 359
    float height;
    float radius;
    int16_t tilt;
    int16_t style;
};

// Clears one layer's 21 wall points and sets their reached entries to mark: 0 for walls built by
// StyledWallLayer, 2 for the portal. Both arrays must hold at least kStyledWallPoints entries,
// since fill_n checks no bounds.
void StyledWallPoints(RingBand& band, uint8_t mark) {
    std::fill_n(band.heights, kStyledWallPoints, 0.0f);
    std::fill_n(band.reached, kStyledWallPoints, mark);
}

// A closed wall with its points cleared; random start angles are drawn in
// the order the layers are set.
void StyledWallLayer(CEffectPrim& p, int i, const StyledWall& wall) {
    RingBand& band = p.bands[i];
    band.enabled = 1;
    band.ticks = 0;
    band.arc = 360;
    band.alpha = 0;
    band.points[0].y = 0.0f;
    StyledWallPoints(band, 0);
    // The marker -1 lies outside the drawn range, so 0 stays usable as a fixed angle: a row with 0
    // starts at 0 and costs no draw, a row with -1 costs one.
    band.startAngle = wall.startAngle == kStyledWallRandomAngle ? static_cast<int16_t>(CTalEffect::RandRange(0, 359))
                                                                 : wall.startAngle;
    band.amplitude = wall.height;
    band.size = wall.radius;
    band.tilt = wall.tilt;
    band.tag = wall.style;
}

// A kind-60 column of three walls, layer 3 off.
void StyledWallTriple(CTalEffect& e, const char* texture, float size, const StyledWall (&walls)[3]) {
    // The array reference in the signature accepts only tables of exactly three rows, which keeps
    // the loop below within the table.
    CEffectPrim* p = e.LaunchKindPrim(60, {texture});
    if (!p) return;
    p->scale = size;
    for (int i = 0; i < 3; ++i) StyledWallLayer(*p, i, walls[i]);
    // The rows fill layers 0 to 2, so the fourth is switched off here and not left as the launch
    // set it.
    p->bands[3].enabled = 0;
}

// Each row is 1 unit taller and 0.3 narrower than the one before, so the walls nest with the
// tallest innermost. Tilt 25 leans this stage, while the later ones stand upright at 90.
constexpr StyledWall kStyledWallRiseFirst[3] = {
    {kStyledWallRandomAngle, 13.0f, 3.6f, 25, 3080},
    {kStyledWallRandomAngle, 14.0f, 3.3f, 25, 3080},
    {kStyledWallRandomAngle, 15.0f, 3.0f, 25, 3080},
};
constexpr StyledWall kStyledWallRiseSecond[3] = {
    {kStyledWallRandomAngle, 34.0f, 3.6f, 90, 3080},
    {kStyledWallRandomAngle, 37.0f, 3.3f, 90, 3080},
    {kStyledWallRandomAngle, 40.0f, 3.0f, 90, 3080},
};
constexpr StyledWall kStyledWallRiseThird[3] = {
    {kStyledWallRandomAngle, 74.0f, 1.3f, 90, 3080},
    {kStyledWallRandomAngle, 77.0f, 1.0f, 90, 3080},
    {kStyledWallRandomAngle, 80.0f, 0.7f, 90, 3080},
};
// The short rise stops half way.
constexpr StyledWall kStyledWallRiseShort[3] = {
    {kStyledWallRandomAngle, 24.0f, 3.6f, 90, 3080},
    {kStyledWallRandomAngle, 27.0f, 3.3f, 90, 3080},
    {kStyledWallRandomAngle, 30.0f, 3.0f, 90, 3080},
};
// Same sizes as the second rise stage; only the widest wall differs, by its style word.
constexpr StyledWall kStyledWallGlass[3] = {
    {kStyledWallRandomAngle, 34.0f, 3.6f, 90, 5500},
    {kStyledWallRandomAngle, 37.0f, 3.3f, 90, 3080},
    {kStyledWallRandomAngle, 40.0f, 3.0f, 90, 3080},
};

// Carries no angle or style: ProcessPortal draws an angle per layer and gives all four the same
// style word.
struct StyledWallPortalRing {
    float height;
    float radius;
    int16_t tilt;
};

// Two upright walls and two rings lying almost flat at their foot.
constexpr StyledWallPortalRing kStyledWallPortal[kStyledWallLayers] = {
    {30.0f, 3.7f, 90},
    {30.0f, 3.4f, 90},
    {4.0f, 3.6f, 10},
    {4.0f, 3.7f, 5},
};

// Set from the top layer down: the narrow tall wall is layer 0.
constexpr StyledWall kStyledWallTeleport[kStyledWallLayers] = {
    {270, 180.0f, 1.8f, 90, 58},
    {180, 70.0f, 2.0f, 88, 60},
    {90, 45.0f, 2.2f, 86, 60},
    {0, 20.0f, 2.4f, 84, 60},
};

// The two tall walls have fixed angles a quarter turn apart; only the two low, leaning rings draw,
// so using this table costs two random draws.
constexpr StyledWall kStyledWallHealInner[kStyledWallLayers] = {
    {0, 90.0f, 4.2f, 90, 40},
    {90, 90.0f, 4.3f, 90, 40},
    {kStyledWallRandomAngle, 10.0f, 5.3f, 46, 30},
    {kStyledWallRandomAngle, 10.0f, 5.4f, 44, 30},
};

float StyledWallRand(int a, int b) { return static_cast<float>(CTalEffect::RandRange(a, b)); }

// Twinkles around the effect in two pictures; each layer starts from its
// own random seeds.
void StyledWallSparkle(CTalEffect& e, float radiusBase, float spreadBase) {
    CEffectPrim* p = e.LaunchKindPrim(59, {"effect\\pok1.tga", "effect\\pok3.tga"});
    if (!p) return;
    p->scale = 0.0f;
    p->SetPos({e.pos[0], e.pos[1], e.pos[2]});
    for (int i = 0; i < kStyledWallLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        // Tenths above the base: with radiusBase 2.0 the size falls between 2.0 and 2.9.
        band.size = radiusBase + 0.1f * StyledWallRand(0, 9);
        band.heights[8] = 0.0f;
        band.alpha = 0;
        // Whole-unit offsets from -6 to 6 on x and z, which scatter the layers over a square
        // centred on the effect at its own height.
        band.points[0].x = e.pos[0] - 6.0f + StyledWallRand(0, 12);
        band.points[0].z = e.pos[2] - 6.0f + StyledWallRand(0, 12);
        band.points[0].y = e.pos[1];
        band.startAngle = 0;
        band.heights[1] = 0.0f;
        // With spreadBase 0.4 this gives 0.40 to 0.79 in steps of 0.01, drawn anew for each layer.
        band.heights[2] = 0.01f * StyledWallRand(0, 39) + spreadBase;
        band.arc = 0;
        band.reached[0] = 0;
        band.reached[1] = 1;
        band.reached[2] = 11;
        band.heights[7] = 0.0f;
    }
}

// A one-layer wall with a second picture for its glow.
void StyledWallTwoTexture(CTalEffect& e, const char* wave, const char* texture, const char* second, float height,
                          uint8_t look) {
    // The frame test sits here, so callers can call this on every frame and still get one sound
    // and one wall.
    if (e.frameCounter != 0) return;
    e.PlayEffectWave(wave);
    CEffectPrim* p = e.LaunchKindPrim(61, {texture, second});
    if (!p) return;
    p->scale = 11.0f;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.amplitude = height;
    band.alpha = 0;
    band.size = 1.0f;
    band.heights[0] = 0.0f;
    // The caller's look is handed on through the first reached entry; it is the only layer value
    // besides the height that differs between the sword and the guard.
    band.reached[0] = look;
    for (int i = 1; i < kStyledWallLayers; ++i) p->bands[i].enabled = 0;
}

}  // namespace

// Builds the wall in separate primitives 30 frames apart, each added to the earlier ones. Variant
// 1 gets the short second stage at frame 30 and no third; other variants get the full second stage
// at 30 and the third, without a sound, at 60. The result is false only on the frame where the
// counter equals lifeTime.
bool CTalEffect::ProcessGlassWallRise(const char* texture, int variant) {
    FollowOwner();
    if (frameCounter == 0) StyledWallTriple(*this, texture, 16.0f, kStyledWallRiseFirst);
    if (variant == 1) {
        if (frameCounter == 30) {
            PlayEffectWave(kStyledWallGlassWave);
            StyledWallTriple(*this, texture, 16.0f, kStyledWallRiseShort);
        }
    } else if (frameCounter == 30) {
        PlayEffectWave(kStyledWallGlassWave);
        StyledWallTriple(*this, texture, 16.0f, kStyledWallRiseSecond);
    } else if (frameCounter == 60) {
        StyledWallTriple(*this, texture, 16.0f, kStyledWallRiseThird);
    }
    return frameCounter != lifeTime;
}

bool CTalEffect::ProcessGlassWallRings(const char* texture) {
    FollowOwner();
    if (frameCounter == 0) {
        PlayEffectWave(kStyledWallGlassWave);
        StyledWallTriple(*this, texture, 10.0f, kStyledWallGlass);
    }
    // Runs on every call, not just the first. Its result is dropped, because here the lifetime
    // alone decides the return value.
    StepStrAnimation(0.0f, -80.0f, 0.0f);
    return frameCounter != lifeTime;
}

void CTalEffect::ProcessPortal() {
    FollowOwner();
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_Portal.wav", -150.0f);
    CEffectPrim* p = LaunchKindPrim(60, {"effect\\ring_blue.tga"});
    if (!p) return;
    p->scale = 4.0f;
    for (int i = 0; i < kStyledWallLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.arc = 360;
        band.alpha = 0;
        band.tag = 1400;
        band.points[0].y = 0.0f;
        // Mark 2 in place of 0 is one reason these layers are filled here: StyledWallLayer would
        // clear the marks to 0.
        StyledWallPoints(band, 2);
        band.startAngle = static_cast<int16_t>(RandRange(0, 359));
        band.amplitude = kStyledWallPortal[i].height;
        band.size = kStyledWallPortal[i].radius;
        band.tilt = kStyledWallPortal[i].tilt;
    }
}

void CTalEffect::ProcessTeleportation(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_Teleportation.wav");
    CEffectPrim* p = LaunchKindPrim(60, {texture});
    if (!p) return;
    p->scale = 4.0f;
    // All four angles in this table are fixed, so the downward order uses no random draws.
    for (int i = kStyledWallLayers - 1; i >= 0; --i) StyledWallLayer(*p, i, kStyledWallTeleport[i]);
}

void CTalEffect::ProcessStyledHealRings(const char* texture, int variant) {
    FollowOwner();
    const int f = frameCounter;
    // Variant 2 is the quiet one: its caller plays its own sound and wants no sparkles.
    const bool sparkles = variant == 0 || variant == 1;
    if (f == 0) {
        CEffectPrim* p = LaunchKindPrim(60, {texture});
        if (p) {
            // Variant 2 shares style 40 and low ring height 18 with variant 1 and differs in its
            // size of 4; variant 0 has style 60 and height 12.
            p->scale = variant == 2 ? 4.0f : 9.0f;
            const int16_t style = variant == 0 ? 60 : 40;
            const float low = variant == 0 ? 12.0f : 18.0f;
            const StyledWall walls[kStyledWallLayers] = {
                {0, 60.0f, 4.6f, 90, style},
                {180, 60.0f, 5.0f, 90, style},
                {kStyledWallRandomAngle, low, 5.0f, 50, style},
                {kStyledWallRandomAngle, low, 5.2f, 48, style},
            };
            for (int i = 0; i < kStyledWallLayers; ++i) StyledWallLayer(*p, i, walls[i]);
        }
        if (sparkles) PlayEffectWave(kStyledWallHealWave);
    }
    // Fires on frames 6, 12 and so on up to 48, eight bursts in all. The test f > 0 keeps frame 0
    // out, since 0 % 6 is also 0.
    if (sparkles && f > 0 && f <= 50 && f % 6 == 0) StyledWallSparkle(*this, 2.0f, variant == 0 ? 0.4f : 0.6f);
    if (variant != 1) return;
    // Variant 1 adds its inner column one frame after the outer one, as a second primitive with
    // its own texture.
    if (f == 1) {
        CEffectPrim* p = LaunchKindPrim(60, {"effect\\alpha_down.tga"});
        if (p) {
            p->scale = 9.0f;
            for (int i = 0; i < kStyledWallLayers; ++i) StyledWallLayer(*p, i, kStyledWallHealInner[i]);
        }
    }
    // Frames 2, 11, 20, 29, 38 and 47. These leave remainder 2 when divided by 3 while the bursts
    // above fall on multiples of 3, so the two series don't share a frame.
    if (f >= 0 && f <= 50 && f % 9 == 2) StyledWallSparkle(*this, 2.4f, 0.4f);
}

void CTalEffect::ProcessHealSparkle() {
    FollowOwner();
    if (frameCounter != 0) return;
    PlayEffectWave(kStyledWallHealWave, 150.0f);
    CEffectPrim* p = LaunchKindPrim(58, {"effect\\pikapika2.bmp"});
    if (!p) return;
    p->scale = 0.0f;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 10.0f;
    band.alpha = 0;
    // Smaller y is higher, so the layer starts 12 units above the effect.
    band.points[0] = {pos[0], pos[1] - 12.0f, pos[2]};
    band.heights[6] = 0.02f;
    band.arc = static_cast<int16_t>(RandRange(0, 359));
    band.reached[0] = 0;
    band.reached[2] = 1;
    band.heights[8] = StyledWallRand(0, 359);
    for (int i = 1; i < kStyledWallLayers; ++i) {
        p->bands[i].enabled = 0;
        p->bands[i].alpha = 0;
    }
}

void CTalEffect::ProcessMaximizePowerSword(const char* texture) {
    FollowOwner();
    StyledWallTwoTexture(*this, "effect\\black_maximize_power_sword_bic.wav", texture, "effect\\a01.bmp", 10.0f, 1);
}

void CTalEffect::ProcessKyrieGuard(const char* texture, int variant) {
    FollowOwner();
    // Variants 2 to 5 pass through as the look and all others become 0: 3 gives 3, while 1 and 6
    // give 0. Look 1 is thus left to the sword wall. The range test also keeps negative or large
    // values out of the narrowing cast.
    const uint8_t look = variant >= 2 && variant <= 5 ? static_cast<uint8_t>(variant) : 0;
    StyledWallTwoTexture(*this, "effect\\kyrie_guard.wav", texture, "effect\\guardK2.tga", 7.8f, look);
}
