/*
 * Runs two effects made of textured quads: a pulsing core with rays springing from it, and petals
 * that rise around the owner. Init creates the particles with random phases and angles, Process
 * steps them, and Render draws them all through the same quad call. Core and petals are placed by
 * their local matrix, while the rays have their vertices rewritten on every tick. The sphere ends
 * by itself once its alphas have run down to 0; the petals restart until the owner is gone.
 * Negative y offsets lie above the owner.
 */
#include "effect/object/kinds/LightSphereEffects.h"

#include <algorithm>
#include <cstdlib>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kLightSphereRenderFlags = 5;
constexpr float kLightSpherePi = 3.141592f;
// The height of the rays' root above the owner. It matches the -10 that Init gives the cores, so
// changing one alone pulls the rays off the core.
constexpr float kLightSphereRayRoot = 10.0f;
constexpr float kLightSphereRayReach = 10.0f;
// Ages in ticks after which alpha falls by 1 a tick. The rays start at 40 and are dark after 541
// ticks; the core has climbed to 255 by then and lasts until 555.
constexpr int kLightSphereCoreFadeAge = 300;
constexpr int kLightSphereRayFadeAge = 500;

struct LightSphereRgb {
    int16_t red, green, blue;
};

// Core tint, then the two ray tints of the coin, by id 1197, 1198, 1199.
constexpr LightSphereRgb kLightSphereCoreTints[3] = {{255, 124, 128}, {255, 255, 55}, {59, 204, 255}};
constexpr LightSphereRgb kLightSphereRayTints[3][2] = {
    {{255, 124, 128}, {255, 74, 78}}, {{255, 255, 155}, {255, 255, 55}}, {{59, 204, 255}, {109, 154, 255}}};

// An id no tint belongs to takes the first.
int LightSphereTintRow(int32_t effectId) { return effectId >= 1197 && effectId <= 1199 ? effectId - 1197 : 0; }

// In degrees; 0 when there is no host or view, which leaves the quads unpitched.
float LightSphereViewLatitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->latitude : 0.0f;
}

void LightSphereDrawBillboard(CParticle* p) { p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true); }

// Heights above the owner are compared as negative offsets: a petal fades beyond -20 and restarts
// beyond -30, while the depth is the range of its random start below.
constexpr int kBlossomRise = 30;
constexpr int kBlossomFadeHeight = 20;
constexpr int kBlossomMaxDepth = 100;

// Moves a sway angle toward its target and draws a new target on arrival.
void BlossomSway(float& current, float& target) {
    // The distance is measured before the step of +3 or -2. At 50 with target 51 the angle goes to
    // 53 and the new target falls in 0..49, which turns the sway round.
    const int c0 = static_cast<int>(current);
    const int d = static_cast<int>(target) - c0;
    current = static_cast<float>(d > 0 ? c0 + 3 : c0 - 2);
    if (std::abs(d) >= 3) return;
    const int reach = std::abs(c0);
    if (d > 0)
        target = static_cast<float>(reach == 0 ? 0 : tal::PrimRand() % reach);
    else
        target = static_cast<float>(reach == 0 ? 359 : 359 - tal::PrimRand() % reach);
}

// fParam0 and fParam1 are the sway angles for x and z, fParam2 and fParam3 their targets.
void BlossomDrawAngles(CParticle* p) {
    p->fParam0 = static_cast<float>(tal::PrimRand() % 360);
    p->fParam1 = static_cast<float>(tal::PrimRand() % 360);
    p->fParam2 = static_cast<float>(tal::PrimRand() % 360);
    p->fParam3 = static_cast<float>(tal::PrimRand() % 360);
}

}  // namespace

// ---- The light sphere -----------------------------------------------------------

CLightSphereEffect::CLightSphereEffect() : CEffect(1197) {}

CLightSphereEffect::~CLightSphereEffect() = default;

void CLightSphereEffect::Init() {
    // A repeated Init gives the old particles back first; otherwise the new ones would be added to
    // the same lists and drawn on top.
    if (!coreParticles.empty() || !rayParticles.empty()) ReleaseParticles();
    const LightSphereRgb tint = kLightSphereCoreTints[LightSphereTintRow(effectId)];
    for (int i = 0; i < kCoreCount; ++i) {
        CParticle* p = NewParticle(position[0], position[1], position[2], kLightSphereRenderFlags);
        if (!p) continue;
        p->SetTexture("effect\\thunder_center.bmp");
        p->effectId = effectId;
        p->index = i;
        p->counter = 0;
        p->state = 1;
        p->size = 3.5f;
        // IsAlive counts alpha from 1 upwards, so a core is already lit before its first Process.
        p->alpha = 1;
        p->fParam0 = -10.0f;
        p->fParam1 = 0.0f;
        p->SetColor(tint.red, tint.green, tint.blue);
        CParticle::ResetQuad(p->vertices);
        coreParticles.push_back(p);
    }
    AddRays(0);
    AddRays(1);
}

// Set 0 and set 1 differ in the direction of the ray's foot, along x or along z. The set is kept
// in fParam1, which for the core holds the pulse phase instead.
void CLightSphereEffect::AddRays(int set) {
    const int row = LightSphereTintRow(effectId);
    for (int k = 0; k < kRayRounds; ++k) {
        for (int i = 0; i < kRaysPerRound; ++i) {
            CParticle* p = NewParticle(position[0], position[1], position[2], kLightSphereRenderFlags);
            if (!p) continue;
            p->SetTexture("effect\\white02.bmp");
            p->effectId = effectId;
            p->index = i;
            p->counter = k;
            p->state = 1;
            p->alpha = 40;
            p->size = 1.0f;
            // iParam1 is the ray's elevation, angle its azimuth and iParam2 the phase of its
            // length; the first two stay fixed for the ray's life.
            p->iParam1 = tal::PrimRand() % 360;
            p->angle = static_cast<float>(tal::PrimRand() % 360);
            p->iParam2 = tal::PrimRand() % 360;
            p->fParam0 = kLightSphereRayRoot;
            p->fParam1 = static_cast<float>(set);
            const LightSphereRgb tint = kLightSphereRayTints[row][tal::PrimRand() % 2];
            p->SetColor(tint.red, tint.green, tint.blue);
            CParticle::ResetQuad(p->vertices);
            rayParticles.push_back(p);
        }
    }
}

void CLightSphereEffect::Process() {
    const float latitude = LightSphereViewLatitude() / 180.0f * kLightSpherePi;
    for (CParticle* p : coreParticles) {
        std::copy_n(position, 3, p->position);
        if (p->age < kLightSphereCoreFadeAge)
            p->alpha = std::min(255, p->alpha + 1);
        else
            p->alpha = std::max(0, p->alpha - 1);
        const int pulse = (static_cast<int>(p->fParam1) + 2) % 360;
        p->fParam1 = static_cast<float>(pulse);
        // The pulse is 5 percent either way: size 3.5 runs between 3.325 and 3.675.
        const float s = GetSin(pulse) * p->size * 0.05f + p->size;
        p->localMatrix.MakeScale(s, s, 1.0f);
        p->localMatrix.AppendXRotation(latitude);
        p->localMatrix.AppendTranslation({0.0f, p->fParam0, 0.0f});
        p->age += 1;
    }
    for (CParticle* p : rayParticles) {
        std::copy_n(position, 3, p->position);
        // From 1.0 the reach grows by 2 percent a tick and stops after 117 ticks, at just over 10.
        if (p->size < kLightSphereRayReach) p->size *= 1.02f;
        if (p->age > kLightSphereRayFadeAge) p->alpha = std::max(0, p->alpha - 1);
        // The random step of 1 or 2 degrees lets the rays' pulses drift apart instead of beating
        // together.
        p->iParam2 = (p->iParam2 + 1 + tal::PrimRand() % 2) % 360;
        // The length swings between 0 and twice the size and does not turn negative, so a ray
        // never flips through its root.
        const float h = GetSin(p->iParam2) * p->size + p->size;
        const int el = p->iParam1;
        const int az = static_cast<int>(p->angle);
        const float root = p->fParam0;
        TLVertex* v = p->vertices;
        v[0].x = GetCos(az) * GetCos(el) * h;
        v[0].y = GetSin(el) * h - root;
        v[0].z = GetSin(az) * GetCos(el) * h;
        // The first two corners coincide, which narrows the quad to a point at the tip; the other
        // two form a foot one unit wide at the root.
        v[1].x = v[0].x;
        v[1].y = v[0].y;
        v[1].z = v[0].z;
        const bool acrossZ = p->fParam1 != 0.0f;
        v[2].x = acrossZ ? 0.0f : -0.5f;
        v[2].y = -root;
        v[2].z = acrossZ ? -0.5f : 0.0f;
        v[3].x = acrossZ ? 0.0f : 0.5f;
        v[3].y = -root;
        v[3].z = acrossZ ? 0.5f : 0.0f;
        p->age += 1;
    }
}

void CLightSphereEffect::Render() {
    for (CParticle* p : coreParticles) LightSphereDrawBillboard(p);
    for (CParticle* p : rayParticles) LightSphereDrawBillboard(p);
}

void CLightSphereEffect::ReleaseParticles() {
    for (CParticle* p : coreParticles) FreeParticle(p);
    for (CParticle* p : rayParticles) FreeParticle(p);
    coreParticles.clear();
    rayParticles.clear();
}

// The rays' alpha can reach 0 before the core's, so both lists must be dark before the effect
// ends. With no particles at all it counts as finished.
bool CLightSphereEffect::IsAlive() {
    auto lit = [](const CParticle* p) { return p->alpha >= 1; };
    return std::any_of(coreParticles.begin(), coreParticles.end(), lit) ||
           std::any_of(rayParticles.begin(), rayParticles.end(), lit);
}

// ---- The petals -----------------------------------------------------------------

CCherryBlossomEffect::CCherryBlossomEffect() : CEffect(1013) {}

CCherryBlossomEffect::~CCherryBlossomEffect() = default;

void CCherryBlossomEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    for (int r = 0; r < kPetalRows; ++r) {
        for (int c = 0; c < kPetalColumns; ++c) {
            CParticle* p = NewParticle(position[0], position[1], position[2], kLightSphereRenderFlags);
            if (!p) continue;
            p->SetTexture("effect\\cherry_circle.bmp");
            p->effectId = effectId;
            p->index = c;
            p->counter = r;
            p->state = 2;
            p->speed = 0.15f;
            p->size = 0.55f;
            p->alpha = 0;
            float* o = petalOffsets[c + kPetalColumns * r];
            o[0] = 0.0f;
            // Starting 0..99 below the owner spreads the petals' arrival: at 0.15 a tick, one at
            // 30 needs about 200 ticks to come up.
            o[1] = static_cast<float>(tal::PrimRand() % kBlossomMaxDepth);
            o[2] = 0.0f;
            BlossomDrawAngles(p);
            particles.push_back(p);
        }
    }
}

// Three cases by height: past the top the petal is drawn afresh below, below the owner it only
// climbs, and above the owner it sways, shows and gets a new matrix. The first two may leave the
// old matrix standing because alpha is 0 there.
void CCherryBlossomEffect::StepPetal(CParticle* p) {
    // Index and counter are checked separately, since a column too large could still land on
    // another row's offset.
    if (p->index < 0 || p->index >= kPetalColumns || p->counter < 0 || p->counter >= kPetalRows) return;
    float* o = petalOffsets[p->index + kPetalColumns * p->counter];
    const float v = p->speed;
    if (o[1] < -static_cast<float>(kBlossomRise)) {
        o[0] = 0.0f;
        o[1] = static_cast<float>(tal::PrimRand() % kBlossomMaxDepth);
        o[2] = 0.0f;
        BlossomDrawAngles(p);
        p->alpha = 0;
        o[1] -= v;
        return;
    }
    if (o[1] >= 0.0f) {
        o[1] -= v;
        return;
    }
    BlossomSway(p->fParam0, p->fParam2);
    BlossomSway(p->fParam1, p->fParam3);
    o[0] += GetSin(static_cast<int>(p->fParam0)) * v;
    o[2] += GetSin(static_cast<int>(p->fParam1)) * v;
    // Losing 4 a tick empties 255 in 64 ticks, just within the 67 or so that the last 10 units
    // take, so the petal is dark before it jumps back down.
    p->alpha = o[1] < -static_cast<float>(kBlossomFadeHeight) ? std::max(0, p->alpha - 4) : 255;
    o[1] -= v;
    p->localMatrix.MakeScale(p->size, p->size, 1.0f);
    p->localMatrix.AppendXRotation(kLightSpherePi);
    p->localMatrix.AppendXRotation(LightSphereViewLatitude() / 180.0f * kLightSpherePi);
    // The offset is appended last so that the scale and the turns act on the quad alone and not on
    // its place around the owner.
    p->localMatrix.AppendTranslation({o[0], o[1], o[2]});
}

void CCherryBlossomEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        StepPetal(p);
        p->age += 1;
    }
}

void CCherryBlossomEffect::Render() {
    // Twice: the petals show at double strength under additive blending.
    for (CParticle* p : particles) {
        LightSphereDrawBillboard(p);
        LightSphereDrawBillboard(p);
    }
}

void CCherryBlossomEffect::ReleaseParticles() {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

bool CCherryBlossomEffect::IsAlive() { return IsOwnerPresent(); }
