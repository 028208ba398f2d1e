/*
 * Builds, animates and draws auras made of textured particles that Process moves onto the effect's
 * position. Init fills the particle lists, Process advances their counters and matrices, Render
 * draws them and ReleaseParticles hands them back. Ribbon vertices are laid out once, in rising
 * segment order, because prevInner and prevOuter carry the shared edge from one segment to the
 * next. The generic fields (iParam, fParam, counter, angle) mean something different in each list,
 * so the code that creates a particle and its Process step must be changed together. The auras
 * cycle without end and live until the owner is gone.
 */
#include "effect/object/kinds/LevelAuraEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/kinds/RibbonRingEffects.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kAuraRenderFlags = 13;
constexpr float kAuraQuarterTurn = 1.5707963f;

struct AuraCamera {
    float latitude = 0.0f;
    float longitude = 0.0f;
};

// Without a host or a view both angles are 0, so the effects keep stepping with an unturned
// camera. The angles are in degrees.
AuraCamera AuraCameraAngles() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    if (!view) return {};
    return {view->latitude, view->longitude};
}

// Colours come from launchers; -1 keeps a component, anything else is held
// within a byte so that it cannot spill into its neighbours when packed.
int16_t AuraColorComponent(int32_t value) {
    if (value == -1) return -1;
    return static_cast<int16_t>(std::clamp(value, 0, 255));
}

// Each component is handled on its own: (-1, 300, -5) keeps the red and sets green to 255 and blue
// to 0.
void AuraSetColor(const std::vector<CParticle*>& list, int32_t r, int32_t g, int32_t b) {
    for (CParticle* p : list) p->SetColor(AuraColorComponent(r), AuraColorComponent(g), AuraColorComponent(b));
}

void AuraSetDestBlend(const std::vector<CParticle*>& list, int32_t blend) {
    if (blend == -1) return;
    for (CParticle* p : list) p->destBlend = blend;
}

// Clearing the list matters as much as freeing: a later Process, Render or second release then
// finds no stale pointers.
void AuraFree(std::vector<CParticle*>& list) {
    for (CParticle* p : list) FreeParticle(p);
    list.clear();
}

// The pulse phase: 3 degrees a tick, kept within 0..359.
int AuraStepPhase(int phase) { return phase + 3 >= 360 ? phase - 357 : phase + 3; }

// One segment of a ribbon ring: its outer edge rises and leans outwards by
// the profile `height`; a segment after the first joins the edge of the
// segment built before it.
struct AuraRibbon {
    // Angles are whole degrees because they index the sine tables; segment i stands at startAngle
    // + i * angleStep.
    int startAngle;
    float radius;
    int tilt;
    int angleStep;
    float baseY;
};

// Call this for i = 0 first and then in rising order with the same two prev arrays, since they
// hold the edge that the next segment joins.
void AuraBuildSegment(CParticle* p, int i, const AuraRibbon& ribbon, float height, float prevInner[3],
                      float prevOuter[3]) {
    const int theta = (ribbon.angleStep * i + ribbon.startAngle) % 360;
    const float c = GetCos(theta), s = GetSin(theta);
    // The tilt splits the height into an outward and an upward part. With tilt 80 and height 30
    // the outer edge leans out by about 5.2 and rises by about 29.5; the rise is subtracted
    // because y grows downwards.
    const float lean = GetCos(ribbon.tilt) * height;
    const float inner[3] = {ribbon.radius * c, ribbon.baseY, ribbon.radius * s};
    const float outer[3] = {lean * c + ribbon.radius * c, ribbon.baseY - GetSin(ribbon.tilt) * height,
                            lean * s + ribbon.radius * s};
    tal::JoinRibbonSegment(*p, i > 0, inner, outer, prevInner, prevOuter);
}

void AuraFollow(CParticle* p, const float position[3]) { std::copy_n(position, 3, p->position); }

// The level-150 colours: blue, yellow or red by which of the three ids of a
// kind was launched, with the share n of the two weaker components; false
// (white kept) for any other id.
bool AuraTint(int32_t effectId, const int32_t (&ids)[3], int n, int16_t rgb[3]) {
    const auto share = static_cast<int16_t>(n);
    if (effectId == ids[0]) {
        rgb[0] = share, rgb[1] = share, rgb[2] = 255;
    } else if (effectId == ids[1]) {
        rgb[0] = 255, rgb[1] = 255, rgb[2] = share;
    } else if (effectId == ids[2]) {
        rgb[0] = 255, rgb[1] = share, rgb[2] = share;
    } else {
        // The array rgb is left untouched here, so a caller must either fill it beforehand or read
        // it only after a true result.
        return false;
    }
    return true;
}

// The position in the list selects the colour in AuraTint, so both lists must keep the order blue,
// yellow, red.
constexpr int32_t kAuraMainIds[3] = {978, 1022, 1226};
constexpr int32_t kAuraSubIds[3] = {979, 1023, 1227};

const CLevel99SparkEffect::Look kAuraSparkLook976 = {5, "effect\\whitelight.tga", 1.8f, true, false};
const CLevel99SparkEffect::Look kAuraSparkLook977 = {13, "effect\\freezing_circle.bmp", 0.55f, false, true};

// Spark heights relative to the owner, negative being above. The stretch from -20 to -30 takes
// about 67 ticks at speed 0.15, and losing 4 alpha a tick empties 255 in 64, so a spark is dark
// before it restarts. Changing the speed, the fade step or either limit upsets this.
constexpr float kAuraSparkRestart = -30.0f;
constexpr float kAuraSparkFade = -20.0f;

// Turns a wandering angle towards its target, drawing a new target once it
// is close.
void AuraWander(float& current, float& target) {
    // The distance is taken before the step. At 100 with target 102 the angle goes to 103 and the
    // new target falls in 0..99, so it swings back; at 100 with target 99 it goes to 98 and the
    // new target falls in 260..359.
    const int g = static_cast<int>(current);
    const int d = static_cast<int>(target) - g;
    current = static_cast<float>(d > 0 ? g + 3 : g - 2);
    if (std::abs(d) >= 3) return;
    // The current angle is the modulus of the random draw, so an angle of 0 needs its own branch
    // to avoid a division by zero.
    const int span = std::abs(g);
    if (d > 0)
        target = static_cast<float>(span == 0 ? 0 : tal::PrimRand() % span);
    else
        target = static_cast<float>(span == 0 ? 359 : 359 - tal::PrimRand() % span);
}

}  // namespace

// ---- Level 99: two ground sparkles and three turning ribbon rings ------------

CLevel99Effect::CLevel99Effect() : CEffect(200) {}
CLevel99Effect::~CLevel99Effect() = default;

void CLevel99Effect::Init() {
    for (int j = 0; j < 2; ++j) {
        CParticle* p = NewParticle(position[0], position[1], position[2], kAuraRenderFlags);
        if (!p) continue;
        p->effectId = effectId;
        p->SetTexture("effect\\pikapika2.bmp");
        p->index = j;
        p->counter = 0;
        p->state = 1;
        p->alpha = 200;
        // The two quads are turned 22 degrees apart, and their pulse phases in iParam1 lie half a
        // cycle apart, so one swells while the other shrinks.
        p->angle = static_cast<float>(22 * j);
        p->iParam1 = 180 * j;
        p->size = 9.0f;
        CParticle::ResetQuad(p->vertices);
        sparkles.push_back(p);
    }
    BuildRings();
}

// Each further ring starts 90 degrees later, leans out more (tilt 55, 50, 45), is lower (height
// 15, 13, 11) and a little wider (radius 3.9, 4.1, 4.3).
void CLevel99Effect::BuildRings() {
    for (int k = 0; k < kRingCount; ++k) {
        const int tilt = 55 - 5 * k;
        const int start = 90 * k;
        for (int i = 0; i < kSegmentsPerRing; ++i) {
            CParticle* p = NewParticle(position[0], position[1], position[2], kAuraRenderFlags);
            if (!p) continue;
            p->effectId = effectId;
            p->SetTexture("effect\\ring_blue.tga");
            p->index = i;
            // The ring number is kept in counter because Process derives the turning speed from
            // it.
            p->counter = k;
            p->state = 3;
            p->SetColor(100, 100, 255);
            p->alpha = 120;
            p->angle = static_cast<float>(start);
            p->iParam2 = 315;
            p->speed = static_cast<float>(15 - 2 * k);
            p->size = 3.9f + 0.2f * static_cast<float>(k);
            p->iParam1 = tilt;
            p->fParam0 = 0.0f;
            CParticle::ResetQuad(p->vertices);
            rings.push_back(p);
            // 315 / 20 is cut to 15 degrees, and the 21 slices between 22 segments then cover
            // exactly 315 degrees, leaving a gap of 45 in the ring.
            const AuraRibbon ribbon{start, p->size, tilt, static_cast<int>(315 / 20.0), 0.0f};
            // The sine makes the ribbon start at height 0, peak at segment 10 (90 degrees) and
            // come back to 0 at segment 20.
            AuraBuildSegment(p, i, ribbon, GetSin(9 * i) * p->speed, prevInner, prevOuter);
        }
    }
}

void CLevel99Effect::Process() {
    for (CParticle* p : sparkles) {
        AuraFollow(p, position);
        p->iParam1 = AuraStepPhase(p->iParam1);
        // The sine is shifted to 0..2, so a sparkle of size 9 pulses between 9 and 10.8 and never
        // drops below its own size.
        const float s = (GetSin(p->iParam1) + 1.0f) * p->size * 0.1f + p->size;
        p->localMatrix.MakeScale(s, s, 1.0f);
        // The spin about Z comes while the quad is still upright in its own plane, and the quarter
        // turn then lays it flat. In the reverse order the spin would tip it off the ground.
        p->localMatrix.AppendZRotation(ParticleRadians(p->angle));
        p->localMatrix.AppendXRotation(kAuraQuarterTurn);
        p->age += 1;
    }
    // The segments of a ring share counter and starting angle, so they step alike and the ring
    // holds together. Ring 2 at 358 degrees goes to 363 and wraps to 3.
    for (CParticle* p : rings) {
        AuraFollow(p, position);
        // Ring k turns by 3 + k degrees a tick. Kept within a turn: a float
        // counting up for hours loses the degrees it adds and the ring stops.
        p->angle = static_cast<float>((tal::WholeDegrees(p->angle + static_cast<float>(p->counter) + 3.0f) + 360) % 360);
        p->localMatrix.MakeYRotation(ParticleRadians(p->angle));
        p->age += 1;
    }
}

void CLevel99Effect::Render() {
    for (CParticle* p : sparkles) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    constexpr float kSpan = static_cast<float>(kSegmentsPerRing - 1);
    for (CParticle* p : rings) {
        // A ring's first segment only starts its ribbon.
        if (p->index < 1) continue;
        tal::DrawRibbonSlice(*p, p->index, kSpan);
    }
}

void CLevel99Effect::ReleaseParticles() {
    AuraFree(sparkles);
    AuraFree(rings);
}

bool CLevel99Effect::IsAlive() { return IsOwnerPresent(); }

// Only particles that already exist are recoloured, so a call before Init has no effect on what
// Init builds.
void CLevel99Effect::SetColor(int32_t red, int32_t green, int32_t blue) {
    AuraSetColor(sparkles, red, green, blue);
    AuraSetColor(rings, red, green, blue);
}

// Sparkles and ribbons both take the one texture given, replacing the two different ones set at
// creation.
void CLevel99Effect::SetTextureName(std::string name) {
    for (CParticle* p : sparkles) p->SetTexture(name.c_str());
    for (CParticle* p : rings) p->SetTexture(name.c_str());
}

// ---- Level 99 companions: sixteen sparks rising around the owner --------------

CLevel99SparkEffect::CLevel99SparkEffect(int32_t id, const Look& look) : CEffect(id), look_(look) {}
CLevel99SparkEffect::~CLevel99SparkEffect() = default;

CLevel99Orb1Effect::CLevel99Orb1Effect() : CLevel99SparkEffect(976, kAuraSparkLook976) {}
CLevel99Orb2Effect::CLevel99Orb2Effect() : CLevel99SparkEffect(977, kAuraSparkLook977) {}

void CLevel99SparkEffect::Init() {
    for (int k = 0; k < 4; ++k) {
        for (int a = 0; a < 4; ++a) {
            CParticle* p = NewParticle(position[0], position[1], position[2], look_.renderFlags);
            if (!p) continue;
            p->effectId = effectId;
            p->SetTexture(look_.texture);
            p->index = a;
            p->counter = k;
            p->state = 2;
            p->speed = 0.15f;
            p->size = look_.size;
            if (look_.tinted) p->SetColor(80, 80, 255);
            p->alpha = 0;
            float* spark = sparks[a + 4 * k];
            spark[0] = 0.0f;
            // The random depth of 0..99 below the owner staggers the sparks. A spark at 60 climbs
            // unseen at alpha 0 for about 400 ticks, at 0.15 a tick, before it comes up.
            spark[1] = static_cast<float>(tal::PrimRand() % 100);
            spark[2] = 0.0f;
            // fParam0 and fParam1 are the current sway angles for x and z; fParam2 and fParam3 are
            // the targets UpdateSpark turns them towards.
            p->fParam0 = static_cast<float>(tal::PrimRand() % 360);
            p->fParam1 = static_cast<float>(tal::PrimRand() % 360);
            p->fParam2 = static_cast<float>(tal::PrimRand() % 360);
            p->fParam3 = static_cast<float>(tal::PrimRand() % 360);
            sparkParticles.push_back(p);
        }
    }
}

// Chooses by the height before this tick's step: past the top the spark is drawn afresh below,
// above the owner it sways and shows, and below the owner it only climbs. The matrix is rebuilt in
// all three cases.
bool CLevel99SparkEffect::UpdateSpark(CParticle* p) {
    const int s = p->index + 4 * p->counter;
    // The index is checked apart from the slot, because index 5 with counter 0 would give slot 5,
    // which belongs to index 1 of counter 1.
    if (p->index < 0 || p->index > 3 || s < 0 || s >= kSparkCount) return false;
    float* spark = sparks[s];
    const float c = p->speed;
    const float y = spark[1];
    if (y < kAuraSparkRestart) {
        spark[0] = 0.0f;
        spark[2] = 0.0f;
        spark[1] = static_cast<float>(tal::PrimRand() % 100);
        p->fParam0 = static_cast<float>(tal::PrimRand() % 360);
        p->fParam1 = static_cast<float>(tal::PrimRand() % 360);
        p->fParam2 = static_cast<float>(tal::PrimRand() % 360);
        p->fParam3 = static_cast<float>(tal::PrimRand() % 360);
        p->alpha = 0;
    } else if (y < 0.0f) {
        AuraWander(p->fParam0, p->fParam2);
        AuraWander(p->fParam1, p->fParam3);
        spark[0] += GetSin(static_cast<int>(p->fParam0)) * c;
        spark[2] += GetSin(static_cast<int>(p->fParam1)) * c;
        // Alpha jumps to 255 as soon as the spark is above the owner and falls by 4 a tick only
        // over the last stretch.
        p->alpha = y < kAuraSparkFade ? std::max(p->alpha - 4, 0) : 255;
    }
    // World y grows downwards: the spark rises.
    spark[1] -= c;
    const float latitude = ParticleRadians(AuraCameraAngles().latitude);
    p->localMatrix.MakeScale(p->size, p->size, 1.0f);
    if (look_.upsideDown) p->localMatrix.AppendXRotation(kTablePi);
    p->localMatrix.AppendXRotation(latitude);
    // The translation must come last; before the scale and the turns it would be shrunk and
    // rotated along with the quad.
    p->localMatrix.AppendTranslation({spark[0], spark[1], spark[2]});
    return true;
}

void CLevel99SparkEffect::Process() {
    for (CParticle* p : sparkParticles) {
        AuraFollow(p, position);
        UpdateSpark(p);
        p->age += 1;
    }
}

void CLevel99SparkEffect::Render() {
    for (CParticle* p : sparkParticles)
        for (int twice = 0; twice < 2; ++twice) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

void CLevel99SparkEffect::ReleaseParticles() { AuraFree(sparkParticles); }

bool CLevel99SparkEffect::IsAlive() { return IsOwnerPresent(); }

// ---- Level 150: two sets of bubble ribbons and four ground discs ---------------

CLevel150Effect::CLevel150Effect() : CEffect(978) {}
CLevel150Effect::~CLevel150Effect() = default;

void CLevel150Effect::Init() {
    BuildRibbons(45);
    BuildRibbons(25);
    BuildDiscs(2);
    BuildDiscs(3);
}

void CLevel150Effect::BuildRibbons(int32_t baseAlpha) {
    int16_t tint[3] = {255, 255, 255};
    // The share is 155 for the red id and 100 for the others. The tint is filled with white
    // beforehand, but it is applied only when the id has a colour.
    const bool tinted = AuraTint(effectId, kAuraMainIds, effectId == kAuraMainIds[2] ? 155 : 100, tint);
    for (int k = 0; k < kRingsPerSet; ++k) {
        const int start = (180 + 90 * k) % 360;
        for (int i = 0; i < kSegmentsPerRing; ++i) {
            CParticle* p = NewParticle(position[0], position[1], position[2], kAuraRenderFlags);
            if (!p) continue;
            p->effectId = effectId;
            char name[40];
            std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", i + 1);
            p->SetTexture(name);
            p->counter = k;
            p->index = i;
            p->state = 4;
            // The four rings get fainter in steps of 45: 180, 135, 90, 45 for base 45 and 160,
            // 115, 70, 25 for base 25.
            p->alpha = baseAlpha + 135 - 45 * k;
            if (tinted) p->SetColor(tint[0], tint[1], tint[2]);
            p->angle = static_cast<float>(start);
            p->iParam2 = 360;
            p->speed = static_cast<float>(30 - k);
            p->size = 3.5f;
            p->iParam1 = 80;
            p->fParam0 = 0.0f;
            p->age = 0;
            CParticle::ResetQuad(p->vertices);
            ribbons.push_back(p);
            // Steps of 18 degrees over 21 slices make 378 degrees, so the last slice overlaps the
            // first and the ribbon closes. The base of 5 puts the lower edge below the owner's
            // position.
            const AuraRibbon ribbon{start, 3.5f, 80, static_cast<int>(360 / 20.0), 5.0f};
            // The height swells by up to 15 percent: ring 0 goes from 30 at segment 0 to 34.5 at
            // segment 10. Process repeats this formula to undo it, so the two must stay equal.
            const float height = GetSin(9 * i) * p->speed * 0.15f + p->speed;
            AuraBuildSegment(p, i, ribbon, height, prevInner, prevOuter);
        }
    }
}

void CLevel150Effect::BuildDiscs(int32_t variant) {
    const bool wide = variant == 3;
    // The share of the weaker colour components: a lower value gives a stronger tint, so the wide
    // discs are more saturated than the narrow ones.
    int n = wide ? 35 : 105;
    if (effectId == kAuraMainIds[2]) n = wide ? 55 : 155;
    for (int j = 0; j < 2; ++j) {
        CParticle* p = NewParticle(position[0], position[1], position[2], kAuraRenderFlags);
        if (!p) continue;
        p->effectId = effectId;
        p->index = j;
        p->counter = 0;
        p->state = 1;
        p->iParam1 = 180 * j;
        p->alpha = 200;
        p->fParam0 = -1.0f;
        p->age = 0;
        p->SetTexture(wide ? "effect\\cir0002.tga" : "effect\\emp shock.tga");
        // The base size from which Process derives the scale: 18 pulses between 13.6 and 17.2, 11
        // between 8.7 and 10.9.
        p->fParam1 = wide ? 18.0f : 11.0f;
        discs.push_back(p);
        int16_t tint[3];
        if (AuraTint(effectId, kAuraMainIds, n, tint)) p->SetColor(tint[0], tint[1], tint[2]);
    }
}

void CLevel150Effect::Process() {
    const AuraCamera camera = AuraCameraAngles();
    for (CParticle* p : ribbons) {
        AuraFollow(p, position);
        // A ribbon widens by 0.07 a tick; from size 3.5 on it fades by 3, below that it brightens
        // by 10. Starting at alpha 180 it fades out on tick 60, then restarts at size 2.87 and
        // phase 74 and brightens again for some nine ticks.
        float grown = p->size + 0.07f;
        const int phase = p->iParam1 - 1;
        const int shown = phase >= 10 ? p->alpha : 0;
        p->iParam1 = std::max(phase, 10);
        if (grown >= 3.5f) {
            p->alpha = std::max(shown - 3, 0);
            if (shown - 3 <= 0) {
                grown = 2.87f;
                p->iParam1 = 74;
            }
        } else {
            p->alpha = shown + 10;
        }
        p->size = grown;
        // The ribbon was built with this height; its vertical extent now
        // follows the falling phase.
        const float built = GetSin(9 * p->index) * p->speed * 0.15f + p->speed;
        // Dividing by the built height takes out the swell. In ring 0 at segment 10, phase 79
        // gives about 29.4 / 34.5 = 0.85; as the phase falls, the ribbon sinks. The test keeps a
        // height of 0 from dividing.
        const float rise = built != 0.0f ? GetSin(p->iParam1) * p->speed / built : 0.0f;
        p->localMatrix.MakeScale(0.5f * grown, rise, 0.5f * grown);
        p->age += 1;
    }
    // The heading is -160 degrees less the camera's longitude, so the flat discs turn as the
    // camera circles; the second disc of a pair is 23 degrees further round.
    const float heading = -2.7925262f - static_cast<float>(tal::WholeDegrees(camera.longitude)) / 180.0f * kTablePi;
    for (CParticle* p : discs) {
        AuraFollow(p, position);
        p->iParam1 = AuraStepPhase(p->iParam1);
        const float s = p->fParam1 * 0.1f * GetSin(p->iParam1) + 1.0f + p->fParam1 * 0.8f;
        p->localMatrix.MakeScale(s, s, 1.0f);
        p->localMatrix.AppendXRotation(kAuraQuarterTurn);
        p->localMatrix.AppendYRotation(static_cast<float>(23 * p->index) / 180.0f * kTablePi + heading);
        p->age += 1;
    }
}

void CLevel150Effect::Render() {
    constexpr float kSpan = static_cast<float>(kSegmentsPerRing - 1);
    for (CParticle* p : ribbons) {
        if (p->index < 1) continue;
        // A 27-frame bubble animation following the segment's age.
        const int frame = ((p->age % kBubbleFrames) + kBubbleFrames) % kBubbleFrames + 1;
        // The frame runs from 1 to 27: age 26 gives 27, age 27 gives 1 again. The added
        // kBubbleFrames keeps it in that range even for a negative age.
        char name[40];
        std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", frame);
        p->SetTexture(name);
        tal::DrawRibbonSlice(*p, p->index + 1, kSpan);
    }
    for (CParticle* p : discs) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

void CLevel150Effect::ReleaseParticles() {
    AuraFree(ribbons);
    AuraFree(discs);
}

bool CLevel150Effect::IsAlive() { return IsOwnerPresent(); }

void CLevel150Effect::SetColor(int32_t red, int32_t green, int32_t blue) {
    AuraSetColor(ribbons, red, green, blue);
    AuraSetColor(discs, red, green, blue);
}

void CLevel150Effect::SetDestBlend(int32_t blend) {
    AuraSetDestBlend(ribbons, blend);
    AuraSetDestBlend(discs, blend);
}

// ---- Level 150 companion: four waves of upright shocks -------------------------

namespace {

// Wave colours by id: the wave's share n of the two weaker components.
constexpr int kAuraShockShares[CLevel150SubEffect::kWaves] = {105, 5, 55, 155};

}  // namespace

CLevel150SubEffect::CLevel150SubEffect() : CEffect(979) {}
CLevel150SubEffect::~CLevel150SubEffect() = default;

void CLevel150SubEffect::Init() { BuildShocks(); }

// The two shocks of a wave share size, colour and timing and differ in their random angle.
void CLevel150SubEffect::BuildShocks() {
    for (int w = 0; w < kWaves; ++w) {
        for (int j = 0; j < 2; ++j) {
            CParticle* p = NewParticle(position[0], position[1], position[2], kAuraRenderFlags);
            if (!p) continue;
            p->effectId = effectId;
            p->SetTexture("effect\\emp shock.tga");
            p->angle = static_cast<float>(tal::PrimRand() % 360);
            p->alpha = 200;
            p->fParam0 = 10.0f;  // size
            p->fParam1 = 10.0f;  // height above the feet
            p->counter = w;
            p->index = j;
            p->state = 1;
            // Later waves start later.
            p->age = -20 * w;
            shocks.push_back(p);
            int16_t tint[3];
            if (AuraTint(effectId, kAuraSubIds, kAuraShockShares[w], tint)) p->SetColor(tint[0], tint[1], tint[2]);
        }
    }
}

void CLevel150SubEffect::Process() {
    const int longitude = tal::WholeDegrees(AuraCameraAngles().longitude);
    for (CParticle* p : shocks) {
        AuraFollow(p, position);
        // Waves wait until age 1: wave 0 sits out one tick, and wave 3, which starts at -60, sits
        // out 61.
        if (p->age > 0) {
            // Growing 2 percent a tick, a shock passes 20 on its 36th step. It then loses 3 alpha
            // a tick while still growing, reaches alpha 2 at a size of about 74, and on the next
            // step restarts at size 10 with a new angle.
            double grown = static_cast<double>(p->fParam0) * 1.02;
            if (grown > 20.0) {
                if (p->alpha - 3 > 0) {
                    p->alpha -= 3;
                } else {
                    grown = 10.0;
                    p->angle = static_cast<float>(tal::PrimRand() % 360);
                    p->alpha = 200;
                }
            }
            p->fParam0 = static_cast<float>(grown);
            p->localMatrix.MakeScale(0.5f * p->fParam0, 0.5f * p->fParam0, 1.0f);
            // Subtracting the camera's longitude ties the upright quad's random angle to the view,
            // so the shock turns as the camera circles.
            p->localMatrix.AppendYRotation(static_cast<float>(tal::WholeDegrees(p->angle) - longitude) / 180.0f * kTablePi);
            p->localMatrix.AppendTranslation({0.0f, -p->fParam1, 0.0f});
        }
        p->age += 1;
    }
}

void CLevel150SubEffect::Render() {
    for (CParticle* p : shocks) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

void CLevel150SubEffect::ReleaseParticles() { AuraFree(shocks); }

bool CLevel150SubEffect::IsAlive() { return IsOwnerPresent(); }

void CLevel150SubEffect::SetColor(int32_t red, int32_t green, int32_t blue) { AuraSetColor(shocks, red, green, blue); }

void CLevel150SubEffect::SetDestBlend(int32_t blend) { AuraSetDestBlend(shocks, blend); }
