/*
 * Draws four kinds of ground picture: a still sign, two spinning circles, a square of cells with a
 * scrolling texture, and a grid of animated grass. In each, Init frees what an earlier run left
 * and builds the particles, Process advances them and Render draws them. An id or param that Init
 * reads has to be set before it runs. IsAlive follows the owner's presence alone, so an effect
 * that built nothing still lives on.
 */
#include "effect/object/kinds/GroundDecalEffects.h"

#include <algorithm>
#include <cmath>

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CMultiTexParticle.h"
#include "effect/object/CParticle.h"
#include "effect/object/EffectMath.h"
#include "world/CView.h"
#include "world/CellGeometry.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kDecalRenderFlags = 5;
constexpr float kDecalPi = 3.141592f;
constexpr float kDecalLayFlat = 1.570796f;
// Whole texture heights the scroll may gather before it is taken back; the
// picture repeats, and a small offset keeps the step exact.
constexpr float kDecalScrollWrap = 64.0f;

const CView* DecalView() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host ? host->GetView() : nullptr;
}

float DecalLongitude() {
    const CView* view = DecalView();
    return view ? view->longitude : 0.0f;
}

void DecalDrawBillboard(CParticle* p) { p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true); }

// A tool or caller value as a whole number, held within int range (NaN gives 0).
int32_t DecalWhole(float value) {
    // NaN fails both comparisons in std::clamp and would come out unchanged, and casting it to an
    // integer is undefined.
    if (std::isnan(value)) return 0;
    // The bound stays below INT32_MAX because that value, as a float, rounds up to 2147483648,
    // which no longer fits.
    return static_cast<int32_t>(std::clamp(value, -2.0e9f, 2.0e9f));
}

// A colour component for CParticle::SetColor: -1 keeps, the rest is a byte.
int16_t DecalColour(int32_t value) { return static_cast<int16_t>(std::clamp(value, -1, 255)); }

// The share of the texture surface the picture fills; a surface of no size
// counts as filled.
float DecalUsedShare(uint32_t used, uint32_t whole) {
    return whole == 0 ? 1.0f : static_cast<float>(used) / static_cast<float>(whole);
}

// Clearing the list keeps Process and Render from reaching freed particles, and makes a second
// release do nothing.
template <class Particle>
void DecalFreeAll(std::vector<Particle*>& list) {
    for (Particle* p : list) FreeParticle(p);
    list.clear();
}

}  // namespace

// ---- The trap sign --------------------------------------------------------------

CBindTrapEffect::CBindTrapEffect() : CEffect(1069) {}

CBindTrapEffect::~CBindTrapEffect() = default;

void CBindTrapEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    // The id picks the level: 1069, 1070 and 1071 give sizes 9, 15 and 21 below. Other ids build
    // nothing.
    if (effectId < 1069 || effectId > 1071) return;
    const int level = effectId - 1069;
    CParticle* p = NewParticle(position[0], position[1], position[2], kDecalRenderFlags);
    if (!p) return;
    p->SetTexture("effect\\hero_011.tga");
    p->effectId = effectId;
    p->state = 1;
    p->index = 0;
    p->counter = 0;
    p->iParam1 = 0;
    p->angle = 0.0f;
    p->alpha = 255;
    p->size = static_cast<float>(level) * 6.0f + 9.0f;
    CParticle::ResetQuad(p->vertices);
    particles.push_back(p);
}

void CBindTrapEffect::Process() {
    // The Y turn undoes the draw's turn toward the camera.
    const float unturn = -DecalLongitude() / 180.0f * kDecalPi;
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        p->localMatrix.MakeScale(p->size, p->size, 1.0f);
        // Laid flat first, so that the Y turn after it spins the sign within the ground plane. At
        // a longitude of 90 that turn is about -1.57.
        p->localMatrix.AppendXRotation(kDecalLayFlat);
        p->localMatrix.AppendYRotation(unturn);
        p->age += 1;
    }
}

void CBindTrapEffect::Render() {
    for (CParticle* p : particles) DecalDrawBillboard(p);
}

void CBindTrapEffect::ReleaseParticles() { DecalFreeAll(particles); }

bool CBindTrapEffect::IsAlive() { return IsOwnerPresent(); }

// ---- The floor circles ----------------------------------------------------------

CCommonFloorEffect::CCommonFloorEffect() : CEffect(1056) {}

CCommonFloorEffect::~CCommonFloorEffect() = default;

void CCommonFloorEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    for (int i = 0; i < 2; ++i) {
        // The circles start half a turn apart and keep that gap while both gain 6 degrees a tick,
        // one turn in 60 ticks.
        const int start = i * 180;
        CParticle* p = NewParticle(position[0], position[1], position[2], kDecalRenderFlags);
        if (!p) continue;
        p->SetTexture("effect\\ra_unlimit.tga");
        p->effectId = effectId;
        p->state = 1;
        p->index = i;
        p->counter = 0;
        p->alpha = 90;
        p->angle = static_cast<float>(start);
        p->iParam1 = start;
        p->speed = 6.0f;
        p->size = 5.0f;
        CParticle::ResetQuad(p->vertices);
        particles.push_back(p);
    }
}

void CCommonFloorEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        // Reduced whole, so that a tool's angle far outside a turn (or NaN)
        // still lands within one.
        int a = tal::WholeDegrees(p->speed + p->angle);
        // A negative result moves up one turn: -10 plus 6 gives -4, stored as 356. The angle is
        // kept whole, so fractions of a degree are not carried to the next tick.
        if (a < 0) a += 360;
        p->angle = static_cast<float>(a);
        p->localMatrix.MakeScale(p->size, p->size, 1.0f);
        // Spun about its own axis while still upright; once laid flat, the same Z turn would tilt
        // it out of the ground.
        p->localMatrix.AppendZRotation(static_cast<float>(a) / 180.0f * kDecalPi);
        p->localMatrix.AppendXRotation(kDecalLayFlat);
        p->age += 1;
    }
}

void CCommonFloorEffect::Render() {
    for (CParticle* p : particles) DecalDrawBillboard(p);
}

void CCommonFloorEffect::ReleaseParticles() { DecalFreeAll(particles); }

bool CCommonFloorEffect::IsAlive() { return IsOwnerPresent(); }

// Overwrites the circles that exist now and builds none, so a later Init brings its own values
// back. Size and angle take effect through the matrix of the next Process.
void CCommonFloorEffect::ApplyToParticles() {
    for (CParticle* p : particles) {
        p->renderFlags = kDecalRenderFlags;
        std::copy_n(position, 3, p->position);
        p->size = toolParam42;
        p->angle = static_cast<float>(toolParam17);
        p->iParam1 = DecalWhole(static_cast<float>(p->counter) * toolParam18);
        p->alpha = toolParam19;
        p->srcBlend = 5;   // source alpha
        p->destBlend = 7;  // destination alpha
        CParticle::ResetQuad(p->vertices);
        p->age = 0;
    }
}

void CCommonFloorEffect::SetColor(int32_t red, int32_t green, int32_t blue) {
    for (CParticle* p : particles) p->SetColor(DecalColour(red), DecalColour(green), DecalColour(blue));
}

void CCommonFloorEffect::SetTextureName(std::string name) {
    for (CParticle* p : particles) p->SetTexture(name.c_str());
}

// ---- The scrolling ground decal -------------------------------------------------

CEvilLandEffect::CEvilLandEffect() : CEffect(1555) {}

CEvilLandEffect::~CEvilLandEffect() = default;

void CEvilLandEffect::Init() {
    if (!tiles.empty()) ReleaseParticles();
    // Reset before the check on param, so that a launch without tiles does not keep the side of an
    // earlier one.
    tileSide = 0;
    if (param < 1) return;
    const int32_t n = std::min(param, kMaxSide);
    CTexture* a = CTexMgr::GetInstance().GetTexture("effect\\EVILLAND\\demonground.tga", 0, 0);
    CTexture* b = CTexMgr::GetInstance().GetTexture("effect\\EVILLAND\\demonground_alpha_translucent.tga", 0, 0);
    const float side = static_cast<float>(n);
    // The share of the texture one tile covers. With 4 tiles a side and 96 of 128 texels used,
    // that is 0.75 / 4 = 0.1875, so the last tile ends at 0.75 and the unused margin is not drawn.
    // A missing texture counts as filled.
    const float uA = (a ? DecalUsedShare(a->usedWidth, a->width) : 1.0f) / side;
    const float vA = (a ? DecalUsedShare(a->usedHeight, a->height) : 1.0f) / side;
    const float uB = (b ? DecalUsedShare(b->usedWidth, b->width) : 1.0f) / side;
    const float vB = (b ? DecalUsedShare(b->usedHeight, b->height) : 1.0f) / side;
    tileSide = n;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            CMultiTexParticle* tile = NewMultiTexParticle(position[0], position[1], position[2], -1);
            // A tile that could not be made leaves a hole; the others keep their cells, which come
            // from index and counter and not from the list order.
            if (!tile) continue;
            tile->effectId = effectId;
            tile->index = c;
            tile->counter = r;
            tile->state = 1;
            tile->textureA = a;
            tile->textureB = b;
            const float fc = static_cast<float>(c), fr = static_cast<float>(r);
            // Neighbouring tiles get the same values along their common edge, so the picture runs
            // on from one to the next.
            const float cornerU[4] = {fc, fc + 1.0f, fc, fc + 1.0f};
            const float cornerV[4] = {fr, fr, fr + 1.0f, fr + 1.0f};
            for (int k = 0; k < 4; ++k) {
                tile->uvA[k][0] = cornerU[k] * uA;
                tile->uvA[k][1] = cornerV[k] * vA;
                tile->uvB[k][0] = cornerU[k] * uB;
                tile->uvB[k][1] = cornerV[k] * vB;
            }
            tile->AllocVertices(4);
            tiles.push_back(tile);
        }
    }
}

void CEvilLandEffect::Process() {
    for (CMultiTexParticle* tile : tiles) {
        // One texture height takes 1000 ticks. The tiles all gain the same amount, which keeps the
        // picture joined across their edges.
        tile->vOffset += 0.001f;
        if (tile->vOffset >= kDecalScrollWrap) tile->vOffset -= kDecalScrollWrap;
    }
}

void CEvilLandEffect::Render() {
    int cx = 0, cy = 0;
    // The centre cell is looked up at draw time, so the square follows the effect in whole cells.
    // Without a cell nothing is drawn, but the tiles are kept.
    if (!tal::WorldToCell(position[0], position[2], cx, cy)) return;
    for (CMultiTexParticle* tile : tiles) {
        int x = 0, y = 0;
        TileCell(*tile, cx, cy, x, y);
        tile->RenderOnCell(x, y);
    }
}

void CEvilLandEffect::TileCell(const CMultiTexParticle& tile, int centreX, int centreY, int& cellX, int& cellY) const {
    // Whole division: side 3 covers offsets -1 to 1, while side 4 covers -2 to 1, one cell more on
    // the low side.
    const int half = tileSide / 2;
    cellX = centreX + tile.index - half;
    cellY = centreY + tile.counter - half;
}

void CEvilLandEffect::ReleaseParticles() { DecalFreeAll(tiles); }

bool CEvilLandEffect::IsAlive() { return IsOwnerPresent(); }

// ---- The grass grid -------------------------------------------------------------

CGrassGridEffect::CGrassGridEffect() : CEffect(1125) {}

CGrassGridEffect::~CGrassGridEffect() = default;

void CGrassGridEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    // The odd sides put one patch in the middle. Other values of param give 0, so the loops below
    // build no grass.
    switch (param) {
        case 1: case 2: gridSize = 5; break;
        case 3: case 4: gridSize = 7; break;
        case 5: gridSize = 9; break;
        default: gridSize = 0; break;
    }
    const int n = gridSize, h = gridSize / 2;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            CEZ2STRParticle* p = NewEZ2STRParticle(position[0], position[1], position[2], 1);
            if (!p) continue;
            p->effectId = effectId;
            p->index = 0;
            p->counter = 0;
            p->state = 1;
            p->loop = 1;
            // For side 5, h is 2 and the offsets run from -2 to 2 spacings. Process does not copy
            // the effect's position again, as it does for the sign and the circles.
            p->position[0] = position[0] + static_cast<float>(j - h) * kSpacing;
            p->position[1] = position[1];
            p->position[2] = position[2] + static_cast<float>(i - h) * kSpacing;
            CParticle::ResetQuad(p->vertices);
            p->LoadStr("su_meowgrass\\su_meowgrass.str");
            particles.push_back(p);
        }
    }
}

void CGrassGridEffect::Process() {
    for (CEZ2STRParticle* p : particles) {
        p->Step(0.0f, 0.0f, 0.0f);
        p->age += 1;
    }
}

void CGrassGridEffect::Render() {
    const CView* view = DecalView();
    if (!view) return;
    for (CEZ2STRParticle* p : particles) p->Render(view->viewMatrix);
}

void CGrassGridEffect::ReleaseParticles() { DecalFreeAll(particles); }

bool CGrassGridEffect::IsAlive() { return IsOwnerPresent(); }
