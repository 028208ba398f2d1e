/*
 * Builds and draws three kinds of markers: a grid of cells around a skill unit, one flat square,
 * and hoops made of ribbon links. Init fills the effect's particle list, Process rebuilds matrices
 * or corners from the current position, and Render submits the quads after renewing a few look
 * settings. General CParticle fields are reused for cell offsets, link numbers and hoop geometry.
 * The hoops depend on the order of their list, because a link starts from the edge that the one
 * before it left behind.
 */
#include "effect/object/kinds/RangeMarkerEffects.h"

#include <algorithm>

#include "3dlib/TrigTables.h"
#include "actor/CSkill.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/kinds/RibbonRingEffects.h"
#include "effect/object/EffectMath.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kRangeRenderFlags = 5;
// Taken off the ground height in PlaceOnGround: smaller y is higher here, and the gap keeps the
// quads from lying in the terrain itself.
constexpr float kRangeLift = 1.2f;
constexpr int32_t kRangeSquareLife = 300;
// Each hoop's turn about the vertical axis in whole degrees; Init builds one hoop per entry.
constexpr int32_t kChainHoopTurns[] = {25, 50, 95, 120, 165};

// Null without a host; the two angle helpers below then fall back to 0.
const CView* RangeView() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host ? host->GetView() : nullptr;
}
float RangeViewLatitude() {
    const CView* view = RangeView();
    return view ? view->latitude : 0.0f;
}
float RangeViewLongitude() {
    const CView* view = RangeView();
    return view ? view->longitude : 0.0f;
}

}  // namespace

// ---- CCellRangeEffect ------------------------------------------------------------

CCellRangeEffect::CCellRangeEffect() : CEffect(1007) {}

CCellRangeEffect::~CCellRangeEffect() = default;

void CCellRangeEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    CGameObject* found = FindActor(ownerId);
    // Only a ground skill unit has a range to mark.
    const CSkill* unit = found ? found->AsSkill() : nullptr;
    if (!unit) return;
    // Caps the grid at 33 by 33, or 1089 quads. A range of 2 gives offsets -2 to 2 and 25 quads; a
    // negative range gives none.
    const int32_t r = std::min(unit->range, kMaxRange);
    for (int32_t dy = -r; dy <= r; ++dy) {
        for (int32_t dx = -r; dx <= r; ++dx) {
            CParticle* p = NewParticle(position[0], position[1], position[2], kRangeRenderFlags);
            if (!p) continue;
            p->effectId = effectId;
            // The cell's offset from the middle, which PlaceOnGround turns into a position. Until
            // the first Process all the quads lie at the centre.
            p->index = dx;
            p->counter = dy;
            p->state = 1;
            p->SetColor(255, 255, 255);
            p->alpha = 255;
            // Lasts only for ids other than 1007, since ApplyIdLook replaces the texture and size
            // for that one.
            p->SetTexture("effect\\torch_violet08.bmp");
            p->size = 8.0f;
            particles.push_back(p);
        }
    }
}

void CCellRangeEffect::Process() {
    for (CParticle* p : particles) {
        PlaceOnGround(p);
        p->age += 1;
    }
}

void CCellRangeEffect::PlaceOnGround(CParticle* p) {
    // Offset -2 with cells of 5 and the effect at x = 100 gives 90. This is worked out again each
    // tick, so the grid follows an effect that moves.
    const float x = static_cast<float>(p->index) * cellSize + position[0];
    const float z = static_cast<float>(p->counter) * cellSize + position[2];
    const CWorld* world = tal::CurrentWorld();
    const float ground = world ? world->GetHeight(x, z) : 0.0f;
    p->position[0] = x;
    p->position[1] = ground - kRangeLift;
    p->position[2] = z;
    p->localMatrix.MakeScale(p->size, p->size, 1.0f);
    // Tilts the quad by the camera's latitude, changed from degrees to radians, and then by a
    // further half turn. The scale comes first so that it acts on the quad's own axes.
    p->localMatrix.AppendXRotation(RangeViewLatitude() / 180.0f * kTablePi);
    p->localMatrix.AppendXRotation(kTablePi);
}

void CCellRangeEffect::ApplyIdLook(CParticle* p) {
    if (p->effectId != 1007) return;
    p->SetTexture("effect\\makibishi.bmp");
    // PlaceOnGround puts the size into the matrix, so this value shows from the next Process on.
    p->size = 2.5f;
    p->destBlend = 6;  // inverse source alpha
}

void CCellRangeEffect::Render() {
    for (CParticle* p : particles) {
        ApplyIdLook(p);
        p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    }
}

void CCellRangeEffect::ReleaseParticles() {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

// Without an owner there is no range to mark: a marker launched for no one
// (a unit's area shower launches one per cell) would otherwise stay, empty,
// until the map is left, and the showers keep adding more.
bool CCellRangeEffect::IsAlive() { return ownerId != 0 && IsOwnerPresent(); }

// ---- CSquareRangeEffect ----------------------------------------------------------

CSquareRangeEffect::CSquareRangeEffect() : CEffect(991) {}

CSquareRangeEffect::~CSquareRangeEffect() = default;

void CSquareRangeEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    scale = 7.0f;
    CParticle* p = NewParticle(position[0], position[1], position[2], kRangeRenderFlags);
    if (!p) return;
    p->alpha = 255;
    p->SetColor(255, 255, 255);
    p->SetTexture("effect\\SquareRange.tga");
    // 7 * 2.5 = 17.5, which Process uses as the quad's scale.
    p->size = scale * 2.5f;
    lifeTime = kRangeSquareLife;
    p->SetColor(92, 92, 92);
    p->destBlend = 6;  // inverse source alpha
    particles.push_back(p);
}

void CSquareRangeEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        p->localMatrix.MakeScale(p->size, p->size, 1.0f);
        // A quarter turn lays the quad flat. No camera angle is used, unlike for the cell quads.
        p->localMatrix.AppendXRotation(1.570796f);
        p->age += 1;
    }
}

void CSquareRangeEffect::Render() {
    for (CParticle* p : particles) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

void CSquareRangeEffect::ReleaseParticles() {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

bool CSquareRangeEffect::IsAlive() { return !IsExpired(); }

// ---- CMapChainEffect -------------------------------------------------------------

CMapChainEffect::CMapChainEffect() : CEffect(1024) {}

CMapChainEffect::~CMapChainEffect() = default;

void CMapChainEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    // Five hoops of 2 passes, 6 chains and 21 links make 1260 particles when no allocation fails.
    for (int32_t turn : kChainHoopTurns) BuildHoop(turn);
}

void CMapChainEffect::BuildHoop(int32_t turn) {
    // Both passes build the same six chains in the same places. The first gets counters 0 to 5 and
    // keeps a steady alpha; the second gets 6 to 11, which StepLink takes as the sign to pulse.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < kChainsPerPass; ++k) {
            for (int i = 0; i < kLinksPerChain; ++i) {
                CParticle* p = NewParticle(position[0], position[1], position[2], kRangeRenderFlags);
                if (!p) continue;
                p->effectId = effectId;
                p->index = i;
                p->state = 1;
                p->speed = 10.0f;  // half the link's width
                p->size = 14.0f;   // the hoop's radius
                p->angle = static_cast<float>(60 * k);
                p->iParam1 = turn;
                p->alpha = 255;
                // 60 / 20 = 3 degrees per link, so link 20 sits 60 degrees on, where link 0 of the
                // next chain starts, and six chains close the circle.
                p->iParam2 = 60;  // the chain's span in degrees
                // Added to y: with radius 14 the hoop runs from -28 to 0, so it stands on the
                // position's height.
                p->fParam0 = -14.0f;
                p->fParam1 = 1.0f;
                CParticle::ResetQuad(p->vertices);
                p->SetTexture("effect\\hero_005.tga");
                if (pass == 0) {
                    p->counter = k;
                    p->destBlend = 6;  // inverse source alpha
                } else {
                    p->counter = kChainsPerPass + k;
                    p->srcBlend = 5;   // source alpha
                    p->destBlend = 7;  // destination alpha
                }
                particles.push_back(p);
            }
        }
    }
}

void CMapChainEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        StepLink(p);
        p->age += 1;
    }
}

void CMapChainEffect::StepLink(CParticle* p) {
    p->angle += p->fParam1;
    if (p->angle >= 360.0f) p->angle -= 360.0f;

    if (p->counter >= kChainsPerPass) {
        // A cycle of 600 ticks. Starting from 255, alpha stays full through age 250, falls by 3 a
        // tick to 0 at age 335, stays there, and climbs again from age 600. The clamp makes the
        // two rests.
        p->alpha += p->age % 600 <= 250 ? 3 : -3;
        p->alpha = std::clamp(p->alpha, 0, 255);
    }

    // Cancels the billboard's turn: the hoops keep their place in the world.
    p->localMatrix.MakeYRotation(RangeViewLongitude() / -180.0f * kTablePi);

    // Link 10 of a chain at angle 61 lies 3 * 10 + 61 = 91 degrees around the hoop.
    const int32_t a = tal::WholeDegrees(static_cast<float>(static_cast<int32_t>(p->iParam2 / 20.0) * p->index) +
                                        p->angle);
    const int32_t t = p->iParam1;
    const float radius = p->size, halfWidth = p->speed, lift = p->fParam0;
    // The hoop stands in the upright plane through direction t: at t = 0 it spans y and z. The
    // vector across is level and at right angles to that plane, which gives the link its width.
    const float centre[3] = {radius * GetSin(t) * GetCos(a), radius * GetSin(a) + lift, radius * GetCos(t) * GetCos(a)};
    const float across[3] = {halfWidth * GetCos(t), 0.0f, -halfWidth * GetSin(t)};
    const float corner1[3] = {centre[0] - across[0], centre[1] - across[1], centre[2] - across[2]};
    const float corner3[3] = {centre[0] + across[0], centre[1] + across[1], centre[2] + across[2]};
    // A link spans from the edge of the link before it to its own edge.
    tal::JoinRibbonSegment(*p, p->index > 0, corner3, corner1, prevCorner3, prevCorner1);
}

void CMapChainEffect::Render() {
    for (CParticle* p : particles) {
        // Link 0 only seeds the edge its neighbour starts from.
        if (p->index <= 0) continue;
        // Renewed each frame because ApplyToParticles gives all links destination alpha; the first
        // pass gets its own blend back here.
        if (p->counter < kChainsPerPass) p->destBlend = 6;  // inverse source alpha
        tal::DrawRibbonSlice(*p, p->index, static_cast<float>(kLinksPerChain));
    }
}

void CMapChainEffect::ReleaseParticles() {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

// There is no lifetime to count down: the hoops stay as long as their owner does.
bool CMapChainEffect::IsAlive() { return IsOwnerPresent(); }

// Puts the tool values into the living links. Index, counter, angle and hoop turn are kept, so the
// layout survives, and StepLink fills the reset corners again on the next tick.
void CMapChainEffect::ApplyToParticles() {
    for (CParticle* p : particles) {
        p->renderFlags = kRangeRenderFlags;
        std::copy_n(position, 3, p->position);
        p->speed = toolParam16;
        p->size = toolParam42;
        p->alpha = toolParam19;
        p->fParam0 = toolParams[0];
        p->fParam1 = toolParams[1];
        p->srcBlend = 5;   // source alpha
        p->destBlend = 7;  // destination alpha
        CParticle::ResetQuad(p->vertices);
        // Restarts the pulse of the second pass at its rising part.
        p->age = 0;
    }
}
