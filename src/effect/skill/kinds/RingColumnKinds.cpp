// Ring columns: four stacked ring walls raised around the owner on the
// effect's first frame (bubbles, water tops, spell columns, the rainstorm's
// music cylinders and a plain textured column).
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Raises four-ring columns on an effect's first frame. A handler calls RingColumnStarts to follow
// the owner and test the frame, describes its rings in a RingColumnLayers, and passes that to
// RingColumnRaise, which lengthens the effect, launches the primitive and copies the rings into
// its bands. The textures come last, because RingColumnRaise launches without any and
// SetNumberedTextures needs an existing primitive.
constexpr const char* kRingColumnBubbles = "effect\\W_bubble%02d.tga";
constexpr const char* kRingColumnWaterTops = "effect\\W_A_top%02d.tga";
constexpr const char* kRingColumnYellowFire = "effect\\YBfire_%02d.bmp";
constexpr const char* kRingColumnMusic = "effect\\new_severerainstorm\\new_severerainstorm_cylinder\\music_%02d.tga";
constexpr const char* kRingColumnSpellWave = "effect\\EF_BeginSpell.wav";
constexpr int kRingColumnBubbleCount = 27;

// The four rings of a column, layers 0 to 3.
struct RingColumnLayers {
    // Arc and radius are shared by all four rings, while height, start angle, alpha and tilt are
    // set per layer.
    int16_t arc;
    float height[4];
    int16_t startAngle[4];
    int16_t alpha[4];
    float radius;
    int16_t tilt[4];
};

// Steps 3 to 7 of every column: lifetime raised, one primitive, its rings.
CEffectPrim* RingColumnRaise(CTalEffect& e, int kind, int minimumLife, float size, int style,
                             const RingColumnLayers& l) {
    // Comes before the launch because LaunchKindPrim copies lifeTime into the child. The value is
    // only ever raised.
    if (e.lifeTime < minimumLife) e.lifeTime = minimumLife;
    CEffectPrim* p = e.LaunchKindPrim(kind);
    if (!p) return nullptr;
    p->scale = size;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.arc = l.arc;
        band.amplitude = l.height[i];
        band.startAngle = l.startAngle[i];
        band.alpha = l.alpha[i];
        band.size = l.radius;
        band.tilt = l.tilt[i];
        // Narrowed to a signed byte, so a style of 200 is stored as -56.
        band.tag = static_cast<int8_t>(style);
        band.points[0].y = 0.0f;
        std::fill(std::begin(band.heights), std::end(band.heights), 0.0f);
        std::fill(std::begin(band.reached), std::end(band.reached), uint8_t{0});
    }
    return p;
}

// Alphas of a column whose rings alternate with a twin's: a + 135 down to a.
void RingColumnAlphas(int16_t out[4], int alpha) {
    // For alpha 45 this gives 180, 135, 90 and 45; for alpha 25 it gives 160, 115, 70 and 25.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<int16_t>(alpha + 45 * (3 - i));
}

// The first frame only, following the owner.
bool RingColumnStarts(CTalEffect& e) {
    // Runs before the frame test, so the effect keeps following its owner on later frames, when
    // nothing is launched.
    e.FollowOwner();
    return e.frameCounter == 0;
}

}  // namespace

void CTalEffect::ProcessBubbleColumn(int alpha, const char*, uint8_t style) {
    if (!RingColumnStarts(*this)) return;
    // The empty braces zero the alphas, which RingColumnAlphas fills in on the next line.
    RingColumnLayers l{360, {30, 29, 28, 27}, {180, 270, 0, 90}, {}, 3.5f, {80, 80, 80, 80}};
    RingColumnAlphas(l.alpha, alpha);
    CEffectPrim* p = RingColumnRaise(*this, 158, 100, style == 1 ? 4.0f : 0.0f, style, l);
    if (p) CTalEffect::SetNumberedTextures(p, {{kRingColumnBubbles, 1, kRingColumnBubbleCount}});
}

void CTalEffect::ProcessWaterTopColumn(int alpha, const char*, uint8_t style) {
    if (!RingColumnStarts(*this)) return;
    // Read as signed, so a style of 128 or more turns negative and falls into the bubble branch
    // below.
    const int s = static_cast<int8_t>(style);
    RingColumnLayers l{360, {30, 29, 28, 27}, {180, 270, 0, 90}, {}, 4.1f, {80, 80, 80, 80}};
    RingColumnAlphas(l.alpha, alpha);
    CEffectPrim* p = RingColumnRaise(*this, 144, 100, s == 1 || s == 3 ? 4.0f : 0.0f, s, l);
    if (!p) return;
    // Styles up to 1 show bubbles, 2 and 3 show water tops, and 4 and above get an empty texture
    // list.
    if (s <= 1)
        CTalEffect::SetNumberedTextures(p, {{kRingColumnBubbles, 1, kRingColumnBubbleCount}});
    else if (s <= 3)
        CTalEffect::SetNumberedTextures(p, {{kRingColumnWaterTops, 1, 29}});
    else
        CTalEffect::SetNumberedTextures(p, {});
}

void CTalEffect::ProcessSpellColumn(int, const char*, uint8_t style) {
    if (!RingColumnStarts(*this)) return;
    // Played before the launch, so the sound starts even when no primitive can be made.
    PlayEffectWave(kRingColumnSpellWave, -100.0f);
    // All four rings are equally high and start transparent. Only their tilt differs, falling from
    // 75 to 40.
    const RingColumnLayers l{360, {23, 23, 23, 23}, {180, 270, 0, 90}, {0, 0, 0, 0}, 4.3f, {75, 63, 52, 40}};
    CEffectPrim* p = RingColumnRaise(*this, 149, 120, 0.0f, style, l);
    if (!p) return;
    if (style == 10)
        CTalEffect::SetNumberedTextures(p, {{kRingColumnYellowFire, 1, 4}});
    else
        CTalEffect::SetNumberedTextures(p, {{kRingColumnBubbles, 1, kRingColumnBubbleCount}});
}

void CTalEffect::ProcessSevereRainstormMusic(int, const char*, uint8_t style, float radius) {
    if (!RingColumnStarts(*this)) return;
    PlayEffectWave(kRingColumnSpellWave, -100.0f);
    // Arcs of 120 degrees start 90 degrees apart, so each overlaps the next by 30. The radius
    // comes from the caller.
    const RingColumnLayers l{120, {20, 20, 20, 20}, {0, 90, 180, 270}, {0, 0, 0, 0}, radius, {60, 55, 65, 70}};
    CEffectPrim* p = RingColumnRaise(*this, 173, 120, 0.0f, style, l);
    if (p) CTalEffect::SetNumberedTextures(p, {{kRingColumnMusic, 1, 9}});
}

void CTalEffect::ProcessRingColumn(int alpha, const char* texture, uint8_t style) {
    if (!RingColumnStarts(*this)) return;
    const int s = static_cast<int8_t>(style);
    const float top = s == 2 ? 25.0f : s == 22 ? 15.0f : 20.0f;
    // Heights step down by one from top: style 2 gives 25, 24, 23 and 22.
    RingColumnLayers l{360, {top, top - 1, top - 2, top - 3}, {180, 270, 0, 90}, {}, 4.1f, {80, 80, 80, 80}};
    RingColumnAlphas(l.alpha, alpha);
    CEffectPrim* p = RingColumnRaise(*this, 139, 56, 4.0f, s, l);
    if (!p) return;
    SetPrimTextures(p, {texture});
    // A short column starts its rings one after another.
    if (lifeTime <= 60) {
        // RingColumnRaise has already lifted lifeTime to at least 56, so this applies from 56 to
        // 60. It replaces the alphas computed above with 0 and starts the rings at ticks 0, -5,
        // -10 and -15.
        for (int i = 0; i < 4; ++i) {
            p->bands[i].alpha = 0;
            p->bands[i].ticks = -5 * i;
        }
    }
}

void CTalEffect::ProcessBubbleColumnPair() {
    FollowOwner();
    if (frameCounter != 0) return;
    // Both calls run in the same frame and make two columns with the same geometry. Their alphas
    // interleave: 180 to 45 for this one and 160 to 25 for the next.
    ProcessWaterTopColumn(45, "", 0);
    ProcessWaterTopColumn(25, "", 0);
}
