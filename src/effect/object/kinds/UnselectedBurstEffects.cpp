/*
 * Builds, animates and draws short-lived particle bursts: screen wedges, glass panels, light
 * cylinders, a fire ball, ribbon columns, bouncing sparks, lightning arcs and petals. Init drops
 * old particles and sets the starting values, Process advances one frame, and Render queues the
 * quads that Process or Init left behind. Motion state lives in the particles' general-purpose
 * fields, so fParam0 may be an angle in one effect and an alpha step in another. Several loops
 * also pass members such as prevInner, arcStart or ringAlpha from one particle to later ones, so
 * the order of the particle lists matters.
 */
#include "effect/object/kinds/UnselectedBurstEffects.h"

#include <algorithm>
#include <cmath>

#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "effect/object/CEZ2STREffect.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/kinds/RibbonRingEffects.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CMapPropertyMgr.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

namespace {

constexpr float kBurstCueMaxDistance = 250.0f;
constexpr float kBurstCueMinDistance = 40.0f;

// Null when there is no world host, so callers need their own fallback: the screen burst leaves
// its screen point as it was, the lightning takes longitude 0.
const CView* BurstView() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host ? host->GetView() : nullptr;
}

// Whole degrees in 0..359; NaN and infinities give 0.
int BurstWrap(float degrees) { return (tal::WholeDegrees(degrees) + 360) % 360; }

// The step that brings `alpha` to 0 by the end of the lifetime from frame f on.
float BurstFadeStep(float alpha, int32_t lifeTime, int32_t f) {
    // Example: alpha 170, lifetime 40, frame 30 leaves 10 frames and gives -17 a frame. With no
    // frames left the whole alpha goes in one step, which also avoids dividing by zero.
    const int32_t left = lifeTime - f;
    return left > 0 ? -alpha / static_cast<float>(left) : -alpha;
}

// The clamp comes before the cast because converting a float outside the int32_t range is
// undefined. The cast drops the fraction, so a step of 28.333334 from 0 gives 28, 56, 84 and so
// on, until the cap holds it.
int32_t BurstHoldAlpha(float value, int32_t cap) {
    if (std::isnan(value)) return 0;
    return std::min(cap, std::max(0, static_cast<int32_t>(std::clamp(value, -1.0e9f, 1.0e9f))));
}

// A tool-like frame number kept as a float, as a whole frame.
int32_t BurstFrame(float value) {
    // NaN cannot be cast, so it becomes frame -1. The clamp keeps large values inside int32_t.
    if (std::isnan(value)) return -1;
    return static_cast<int32_t>(std::clamp(value, -2.0e9f, 2.0e9f));
}

// A sound played at once where the effect stands, as a positional cue would.
void BurstPlayNow(const CEffect& effect, const char* name) {
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host) return;
    float listener[3];
    GetPlayerPosition(listener);
    // The host gets the offset from the player, not a world position. The vertical part is passed
    // as 0, so a difference in height does not make the cue quieter.
    host->PlayWave(name, effect.position[0] - listener[0], 0.0f, effect.position[2] - listener[2],
                   kBurstCueMaxDistance, kBurstCueMinDistance, 1.0f);
}

// Turning {0, 0, r} gives a point on a horizontal circle of radius r; the y part passes through
// unchanged. The spark effects use this to turn an azimuth into an outward offset.
Vector3 BurstTurnY(const Vector3& v, float degrees) {
    Matrix m;
    m.MakeYRotation(ParticleRadians(degrees));
    return m.TransformDirection(v);
}

// Writes the position only; colour and texture coordinates of the corner stay as they are.
void BurstSetCorner(TLVertex& corner, const float p[3]) {
    corner.x = p[0];
    corner.y = p[1];
    corner.z = p[2];
}

// Clearing after the loop keeps freed pointers out of the list, so calling this twice or on an
// empty list does nothing more.
void BurstFreeAll(std::vector<CParticle*>& particles) {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

void BurstFreeAll(std::list<CSpriteParticle*>& sprites) {
    for (CSpriteParticle* p : sprites) FreeParticle(p);
    sprites.clear();
}

// Callers choose only the texture window. Passing v from 1 to 0 instead of 0 to 1 flips the image
// on the strip.
void BurstDrawStrip(CParticle* p, float vTop, float vBottom, float uLeft, float uRight) {
    ParticleDrawParams params;
    params.worldQuad = 0;
    params.vTop = vTop;
    params.vBottom = vBottom;
    params.uLeft = uLeft;
    params.uRight = uRight;
    params.writeDepth = 1;
    p->BuildVerticesFrom(params);
}

}  // namespace

// ---- Screen burst -------------------------------------------------------------

CScreenBurstEffect::CScreenBurstEffect() : CEffect(16) { lifeTime = 40; }
CScreenBurstEffect::~CScreenBurstEffect() = default;

// The world position is projected once, here. Process does not repeat it, so the burst stays at
// the same spot on the screen if the camera moves afterwards.
void CScreenBurstEffect::Init() {
    ReleaseParticles();
    const CView* view = BurstView();
    if (view && g_renderer) {
        TLVertex projected;
        g_renderer->ProjectVertex(position, view->viewMatrix, &projected);
        screenX = projected.x;
        // Screen y grows downwards, so subtracting 40 lifts the centre above the projected point.
        screenY = projected.y - 40.0f;
    }
    const float life = static_cast<float>(lifeTime);
    for (int i = 0; i < 10; ++i) {
        CParticle* p = tal::NewRibbonParticle(*this, "effect\\alpha_down.tga", 0, i, 1);
        if (!p) continue;
        // Ten sectors of 36 degrees close the circle.
        p->angle = 36.0f * static_cast<float>(i);
        p->size = 100.0f;
        p->speed = 28.333334f;
        // For the ring, fParam0 is the alpha step, fParam1 the frame where fading starts and
        // fParam2 the alpha cap. With lifetime 40 the fade starts at frame 30, and 170 falls by 17
        // a frame down to 0 on frame 39.
        p->fParam0 = 28.333334f;
        p->fParam1 = life - 10.0f;
        p->fParam2 = 170.0f;
        p->alpha = 0;
        ringParticles.push_back(p);
    }
    // Maps of the flagged type get half the cluster.
    const int centreCount = g_mapTypeFlag ? 10 : 20;
    for (int i = 0; i < centreCount; ++i) {
        CParticle* p = NewParticle(position[0], position[1], position[2], 1);
        if (!p) continue;
        p->effectId = effectId;
        p->index = i;
        p->state = 1;
        // For the wedges, fParam0 is the direction in degrees, fParam1 the turning speed, fParam3
        // half the opening angle, fParam4 the length and fParam5 its growth per frame.
        p->fParam0 = static_cast<float>(tal::PrimRand() % 360);
        p->fParam1 = static_cast<float>(tal::PrimRand() % 60 + 10) / 10.0f;
        // Slows the turning to a third of its starting speed over the lifetime: 6.0 with lifetime
        // 40 changes by -0.1 a frame and ends at 2.0. A lifetime of 0 would divide by zero, hence
        // the test.
        p->fParam2 = life > 0.0f ? p->fParam1 / life / -1.5f : 0.0f;
        p->fParam3 = static_cast<float>(tal::PrimRand() % 25 + 5) / 10.0f;
        p->fParam4 = static_cast<float>(tal::PrimRand() % 40 + 20);
        p->fParam5 = static_cast<float>(tal::PrimRand() % 30 + 20) / 10.0f;
        p->fParam6 = 200.0f;
        p->fParam7 = 20.0f;
        // Fading takes about the last third: with lifetime 40 the integer division gives 13, so it
        // starts at frame 27.
        p->fParam8 = life - static_cast<float>(lifeTime / 3);
        p->alpha = 0;
        p->SetTexture("EFFECT\\alpha_center.tga");
        centreParticles.push_back(p);
    }
}

// The fade step is computed on the one frame that equals the stored start frame. If frameCount
// jumped over that value, the particles would keep their rising step and stay at the cap.
void CScreenBurstEffect::Process() {
    for (CParticle* p : ringParticles) {
        if (frameCount == BurstFrame(p->fParam1))
            p->fParam0 = BurstFadeStep(static_cast<float>(p->alpha), lifeTime, frameCount);
        p->alpha = BurstHoldAlpha(static_cast<float>(p->alpha) + p->fParam0, BurstFrame(p->fParam2));
        p->age += 1;
    }
    for (CParticle* p : centreParticles) {
        // Speed changes first, then the direction, so the slowdown already counts in this frame's
        // turn.
        p->fParam1 += p->fParam2;
        p->fParam0 += p->fParam1;
        p->fParam4 += p->fParam5;
        if (frameCount == BurstFrame(p->fParam8))
            p->fParam7 = BurstFadeStep(static_cast<float>(p->alpha), lifeTime, frameCount);
        p->alpha = BurstHoldAlpha(static_cast<float>(p->alpha) + p->fParam7, BurstFrame(p->fParam6));
        p->age += 1;
    }
}

namespace {

// The corner is given directly in screen space. A depth near 0 puts it in front of the scene, and
// an rhw near 1 means no perspective is applied.
void BurstScreenVertex(TLVertex& v, float x, float y, float u, float t, uint32_t colour) {
    v.x = x;
    v.y = y;
    v.z = 0.000001f;
    v.rhw = 0.999999f;
    v.diffuse = colour;
    v.tu = u;
    v.tv = t;
}

// The quad points at the particle's own vertex array, so the corners must be filled in before this
// call.
void BurstQueueScreenQuad(CParticle* p) {
    p->quad.vertices = p->quad.quadVertices;
    p->quad.texture = p->texture;
    p->quad.srcBlend = p->srcBlend;
    p->quad.destBlend = p->destBlend;
    SubmitToRenderer(&p->quad, p->renderFlags);
}

}  // namespace

void CScreenBurstEffect::Render() {
    for (CParticle* p : ringParticles) {
        const int theta = BurstWrap(p->angle);
        const float s = p->size;
        // Four neighbouring sectors share one width of the texture, a quarter each: index 5 takes
        // u from 0.25 to 0.5.
        const float u0 = static_cast<float>(p->index % 4) * 0.25f;
        const uint32_t colour = p->PackedColor();
        TLVertex* v = p->quad.quadVertices;
        BurstScreenVertex(v[0], screenX + GetCos(theta) * s, screenY - GetSin(theta) * s, u0, 0.0f, colour);
        BurstScreenVertex(v[1], screenX + GetCos(theta + 36) * s, screenY - GetSin(theta + 36) * s, u0 + 0.25f, 0.0f,
                          colour);
        // Corners 2 and 3 both lie on the centre, so the quad closes to a triangular sector.
        BurstScreenVertex(v[2], screenX, screenY, u0, 1.0f, colour);
        BurstScreenVertex(v[3], screenX, screenY, u0, 1.0f, colour);
        BurstQueueScreenQuad(p);
    }
    for (CParticle* p : centreParticles) {
        const float a = p->fParam4;
        // The sine and cosine lookups take whole degrees, so both edges are wrapped first. A
        // direction of 90 with half-opening 2 gives edges at 88 and 92.
        const int left = BurstWrap(p->fParam0 - p->fParam3);
        const int right = BurstWrap(p->fParam0 + p->fParam3);
        const uint32_t colour = p->PackedColor();
        TLVertex* v = p->quad.quadVertices;
        BurstScreenVertex(v[0], screenX, screenY, 0.5f, 0.0f, colour);
        BurstScreenVertex(v[1], screenX + GetCos(left) * a, screenY - GetSin(left) * a, 1.0f, 1.0f, colour);
        BurstScreenVertex(v[2], screenX + GetCos(right) * a, screenY - GetSin(right) * a, 0.0f, 1.0f, colour);
        // The last corner repeats the first one on the centre, which turns the quad into a thin
        // wedge reaching out by fParam4.
        BurstScreenVertex(v[3], screenX, screenY, 0.5f, 0.0f, colour);
        BurstQueueScreenQuad(p);
    }
}

void CScreenBurstEffect::ReleaseParticles() {
    BurstFreeAll(ringParticles);
    BurstFreeAll(centreParticles);
}

bool CScreenBurstEffect::IsAlive() { return !IsExpired(); }

// ---- Glass panels ------------------------------------------------------------

CGlassPanelEffect::CGlassPanelEffect() : CEffect(13) { lifeTime = 9999; }

// The inner animation belongs to this effect, and ReleaseParticles frees just the panels, so the
// animation has to be released and deleted here.
CGlassPanelEffect::~CGlassPanelEffect() {
    if (strEffect) {
        strEffect->ReleaseParticles();
        delete strEffect;
    }
}

// The yaw is taken from the owner's facing once, at the start. Without an owner, or with one that
// is not an actor, facing counts as 0 and the yaw becomes 180.
void CGlassPanelEffect::Init() {
    ReleaseParticles();
    float facing = 0.0f;
    CGameObject* object = FindActor(ownerId);
    if (CGameActor* actor = object ? object->AsActor() : nullptr) facing = actor->angle;
    // Brings the result back to a positive angle: facing 270 gives -90, which becomes 270.
    int b = tal::WholeDegrees(180.0f - facing);
    if (b < 0) b += 360;
    const float yaw = static_cast<float>(b);
    const float front[3] = {0.0f, 0.0f, 2.6f}, back[3] = {0.0f, 0.0f, -2.6f};
    const float right[3] = {3.0f, 0.0f, 0.0f}, left[3] = {-3.0f, 0.0f, 0.0f};
    AddPanel(yaw + 90.0f, 3.0f, front);
    AddPanel(yaw + 90.0f, 3.0f, back);
    AddPanel(yaw, 2.6f, right);
    AddPanel(yaw, 2.6f, left);
    // A second Init would leak the earlier animation without this, because the ReleaseParticles
    // call above does not touch it.
    if (strEffect) {
        strEffect->ReleaseParticles();
        delete strEffect;
    }
    auto* animation = new CEZ2STREffect();
    animation->ownerId = ownerId;
    animation->targetId = targetId;
    std::copy_n(targetPosition, 3, animation->targetPosition);
    // The position is copied once. Process does not hand later changes of this effect's position
    // to the inner animation.
    std::copy_n(position, 3, animation->position);
    animation->effectId = effectId;
    animation->Init();
    strEffect = animation;
}

void CGlassPanelEffect::AddPanel(float yaw, float halfWidth, const float offset[3]) {
    CParticle* p = NewParticle(position[0], position[1], position[2], 1);
    if (!p) return;
    p->effectId = effectId;
    p->state = 1;
    p->size = halfWidth;
    p->speed = 0.25f;
    p->alpha = 0;
    p->angle = yaw;
    std::copy_n(offset, 3, p->offset);
    // fParam0 is the panel's height and fParam1 its alpha step; at 30 a frame the cap of 180 is
    // reached in six frames. fParam4 is the number of frames between reversals of the height
    // change.
    p->fParam0 = 40.0f;
    p->fParam1 = 30.0f;
    // Leaves six frames for the fade, so 180 falls by 30 a frame. The frame is fixed here;
    // changing lifeTime afterwards does not move it.
    p->fParam2 = static_cast<float>(lifeTime - 6);
    p->fParam3 = 180.0f;
    p->fParam4 = 50.0f;
    p->SetTexture("effect\\ring_blue.tga");
    panelParticles.push_back(p);
}

void CGlassPanelEffect::Process() {
    for (CParticle* p : panelParticles) {
        p->fParam0 += p->speed;
        const int32_t period = BurstFrame(p->fParam4);
        // The height grows and shrinks in turns: 50 frames at 0.25 make a swing of 12.5. The test
        // for a positive period guards the modulo against zero.
        if (period > 0 && frameCount % period == 0) p->speed = -p->speed;
        if (frameCount == BurstFrame(p->fParam2))
            p->fParam1 = BurstFadeStep(static_cast<float>(p->alpha), lifeTime, frameCount);
        p->alpha = BurstHoldAlpha(static_cast<float>(p->alpha) + p->fParam1, BurstFrame(p->fParam3));
        // Rotation comes before translation, so a panel turns on its own spot; the other way round
        // it would swing about the world origin.
        p->localMatrix.MakeYRotation(ParticleRadians(p->angle));
        p->localMatrix.AppendTranslation(
            {position[0] + p->offset[0], position[1] + p->offset[1], position[2] + p->offset[2]});
        // A smaller y is higher, so the two corners at -fParam0 form the top edge and the corners
        // at 0 stand on the base.
        const float corners[4][3] = {{0.0f, -p->fParam0, p->size},
                                     {0.0f, -p->fParam0, -p->size},
                                     {0.0f, 0.0f, p->size},
                                     {0.0f, 0.0f, -p->size}};
        for (int k = 0; k < 4; ++k) BurstSetCorner(p->vertices[k], corners[k]);
        p->age += 1;
    }
    if (strEffect) strEffect->Process();
}

void CGlassPanelEffect::Render() {
    for (CParticle* p : panelParticles) p->BuildVertices(true, 0.0f, 1.0f, 0.0f, 1.0f, true);
    if (strEffect) strEffect->Render();
}

// Leaves strEffect in place, so Process and Render go on running the inner animation after this
// call.
void CGlassPanelEffect::ReleaseParticles() { BurstFreeAll(panelParticles); }

bool CGlassPanelEffect::IsAlive() { return !IsExpired(); }

// ---- Light cylinders ---------------------------------------------------------

CLightCylinderEffect::CLightCylinderEffect() : CEffect(14) { lifeTime = 100; }
CLightCylinderEffect::~CLightCylinderEffect() = default;

// Three nested cylinders, with the outermost the tallest and brightest. It must be added last,
// because Process leaves the alpha of the last strip in ringAlpha for the sparks.
void CLightCylinderEffect::Init() {
    ReleaseParticles();
    AddRing(2.5f, 15.0f, 16.0f);
    AddRing(3.5f, 25.0f, 32.0f);
    AddRing(4.5f, 35.0f, 64.0f);
}

void CLightCylinderEffect::AddRing(float radius, float height, float alphaCap) {
    for (int i = 0; i < 10; ++i) {
        CParticle* p = tal::NewRibbonParticle(*this, "effect\\alpha_down.tga", 0, i, 1);
        if (!p) continue;
        p->speed = 5.0f;
        p->size = height;
        // Lower and upper radius are equal, which makes the ring a straight cylinder; different
        // values would make it a cone.
        p->fParam0 = p->fParam1 = radius;
        // The cap is reached in 30 frames. For the inner ring this step is 16 / 30, about 0.53, so
        // fParam6 holds the alpha as a float: added to a whole number and truncated, it would stay
        // at 0.
        p->fParam2 = alphaCap / 30.0f;
        p->fParam3 = static_cast<float>(fadeFrame);
        p->fParam4 = alphaCap;
        p->fParam5 = 0.0f;
        p->fParam6 = 0.0f;
        p->alpha = 0;
        p->SetColor(32, 176, 232);
        const int a0 = 36 * i, a1 = 36 * i + 36;
        const float r0 = p->fParam0, r1 = p->fParam1;
        const float corners[4][3] = {{GetCos(a0) * r1, 0.0f, GetSin(a0) * r1},
                                     {GetCos(a1) * r1, 0.0f, GetSin(a1) * r1},
                                     {GetCos(a0) * r0, -height, GetSin(a0) * r0},
                                     {GetCos(a1) * r0, -height, GetSin(a1) * r0}};
        // The corners are set once. Process spins the strip through localMatrix alone, so a new
        // height or radius needs a new Init.
        for (int k = 0; k < 4; ++k) BurstSetCorner(p->vertices[k], corners[k]);
        ringParticles.push_back(p);
    }
}

// Rings are updated before sparks because late sparks copy ringAlpha. A spark made on an even
// frame is already moved in the same call.
void CLightCylinderEffect::Process() {
    if (frameCount % 2 == 0) {
        const int az = tal::PrimRand() % 360;
        if (CSpriteParticle* spark = NewSpriteParticle(position[0], position[1], position[2], 1)) {
            spark->effectId = effectId;
            spark->state = 1;
            // Life is in seconds at 60 frames each, so 0.5 lasts 30 frames.
            spark->life = 0.5f;
            spark->size = 0.55f;
            spark->fParam0 = 3.0f;
            spark->fParam1 = static_cast<float>(az);
            // Upward speed, as negative y is up. It slows by about 0.027 a frame, from -1.2 to
            // -0.4 over 30 frames, so the spark rises about 23.6 units and does not fall back.
            spark->fParam2 = -1.2f;
            spark->fParam3 = 0.02666667f;
            spark->fParam4 = 20.0f;
            spark->fParam5 = 0.0f;
            // This is the fixed part of the spark's offset. Process adds another fParam0 in the
            // same direction, so sparks rise on a circle of radius 6, not 3.
            const Vector3 v = BurstTurnY({0.0f, 0.0f, 3.0f}, static_cast<float>(az));
            spark->spriteVector[0] = v.x;
            spark->spriteVector[1] = v.y;
            spark->spriteVector[2] = v.z;
            spark->SetSprite("\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.spr");  // 이팩트\particle2.spr
            spark->SetAction("\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.act");  // 이팩트\particle2.act
            spark->alpha = 254;
            sparkSprites.push_back(spark);
        }
    }
    for (CParticle* p : ringParticles) {
        std::copy_n(position, 3, p->position);
        // The angle grows by twice the speed, so a speed of 5 turns the ring 10 degrees a frame, a
        // full turn in 36 frames.
        p->localMatrix.MakeYRotation(ParticleRadians(p->fParam5 + p->speed));
        if (frameCount == BurstFrame(p->fParam3)) p->fParam2 = BurstFadeStep(p->fParam6, lifeTime, frameCount);
        p->fParam6 = std::min(p->fParam4, std::max(0.0f, p->fParam6 + p->fParam2));
        // Overwritten by each strip in turn; what remains after the loop is the value of the last
        // one.
        ringAlpha = static_cast<int32_t>(p->fParam6);
        // Whole turns keep the angle small over a long life.
        p->fParam5 = std::fmod(p->fParam5 + 2.0f * p->speed, 360.0f);
        p->alpha = ringAlpha;
        p->age += 1;
    }
    for (auto it = sparkSprites.begin(); it != sparkSprites.end();) {
        CSpriteParticle* spark = *it;
        // A life of 0 means no time limit of its own. The age is checked before moving, so a spark
        // gets 30 updates and is freed on the next.
        if (spark->life != 0.0f && static_cast<float>(spark->age) >= spark->life * 60.0f) {
            FreeParticle(spark);
            it = sparkSprites.erase(it);
            continue;
        }
        spark->fParam2 += spark->fParam3;
        spark->spriteVector[1] += spark->fParam2;
        const Vector3 out = BurstTurnY({0.0f, 0.0f, spark->fParam0}, spark->fParam1);
        spark->position[0] = position[0] + spark->spriteVector[0] + out.x;
        spark->position[1] = position[1] + spark->spriteVector[1] + out.y;
        spark->position[2] = position[2] + spark->spriteVector[2] + out.z;
        // Until fadeFrame a spark fades on its own, from age 20 to 29. The step is recomputed from
        // the current alpha, so rounding does not build up: 254 at age 20 loses 25.4 and becomes
        // 228.
        if (frameCount < fadeFrame) {
            const float fadeAge = spark->fParam4;
            float step = 0.0f;
            if (static_cast<float>(spark->age) >= fadeAge) {
                const int left = 30 - spark->age;
                step = left > 0 ? -static_cast<float>(spark->alpha) / static_cast<float>(left)
                                : -static_cast<float>(spark->alpha);
            }
            spark->alpha = BurstHoldAlpha(static_cast<float>(spark->alpha) + step, 255);
        } else {
            // From fadeFrame on, sparks take the ring's alpha whatever their age, so they go out
            // together with the cylinders.
            spark->alpha = ringAlpha;
        }
        spark->age += 1;
        ++it;
    }
}

void CLightCylinderEffect::Render() {
    for (CParticle* p : ringParticles) {
        const float u = static_cast<float>(p->index % 4) * 0.25f;
        BurstDrawStrip(p, 1.0f, 0.0f, u, u + 0.25f);
    }
    for (CSpriteParticle* spark : sparkSprites) spark->Render();
}

void CLightCylinderEffect::ReleaseParticles() {
    BurstFreeAll(ringParticles);
    BurstFreeAll(sparkSprites);
}

bool CLightCylinderEffect::IsAlive() { return !IsExpired(); }

// ---- Flame dome ---------------------------------------------------------------

CFlameDomeEffect::CFlameDomeEffect() : CEffect(17) { lifeTime = 30; }
CFlameDomeEffect::~CFlameDomeEffect() = default;

// Rings grow outwards flat on the ground while 50 textured patches form a growing ball around the
// same point. A lifetime of 0 or less is replaced by 1 to keep the divisions valid.
void CFlameDomeEffect::Init() {
    ReleaseParticles();
    const float life = lifeTime > 0 ? static_cast<float>(lifeTime) : 1.0f;
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 10; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, "effect\\ring_yellow.tga", 0, i, 513);
            if (!p) continue;
            p->angle = 36.0f * static_cast<float>(i);
            p->size = 0.0f;
            p->speed = 1.75f;
            // Takes away half the starting speed over the lifetime.
            p->fParam0 = 1.75f / life * -0.5f;
            p->fParam1 = 12.0f;
            p->fParam2 = 0.0f;
            ringParticles.push_back(p);
        }
    // Five bands from -90 to 54, each 36 degrees high, reach up to 90, so the patches close a full
    // ball. The angles are stored in index and counter, and Process and Render read them back from
    // there.
    for (int e = -90; e <= 54; e += 36)
        for (int z = 0; z <= 324; z += 36) {
            CParticle* p = NewParticle(position[0], position[1], position[2], 1);
            if (!p) continue;
            p->effectId = effectId;
            p->index = z;
            p->counter = e;
            p->state = 1;
            p->size = 0.0f;
            p->speed = 1.15f;
            p->fParam0 = 1.15f / life * -0.5f;
            p->fParam1 = 3.0f;
            p->fParam2 = 0.0f;
            p->SetTexture("effect\\\xB4\xEB\xC6\xF8\xB9\xDF.tga");  // effect\대폭발.tga
            domeParticles.push_back(p);
        }
}

void CFlameDomeEffect::Process() {
    for (CParticle* p : ringParticles) {
        std::copy_n(position, 3, p->position);
        const float v = std::max(0.0f, p->speed + p->fParam0);
        // The band width stops at 12 while the outer radius in fParam2 keeps growing. Until then
        // both are equal and the ring is a filled disc; with lifetime 30 the radius is about 12.95
        // on the eighth frame and a hole begins to open.
        p->size = std::min(p->fParam1, p->size + v);
        p->speed = v;
        p->fParam2 += v;
        p->alpha = sharedAlpha;
        // The corners are laid out in the xy plane; a quarter turn about x lays them flat.
        p->localMatrix.MakeXRotation(1.570796f);
        const int theta = BurstWrap(p->angle);
        const float r = p->fParam2, w = p->size;
        const float corners[4][3] = {{GetCos(theta) * (r - w), GetSin(theta) * (r - w), 0.0f},
                                     {GetCos(theta + 36) * (r - w), GetSin(theta + 36) * (r - w), 0.0f},
                                     {GetCos(theta) * r, GetSin(theta) * r, 0.0f},
                                     {GetCos(theta + 36) * r, GetSin(theta + 36) * r, 0.0f}};
        for (int k = 0; k < 4; ++k) BurstSetCorner(p->vertices[k], corners[k]);
        p->age += 1;
    }
    for (CParticle* p : domeParticles) {
        std::copy_n(position, 3, p->position);
        p->speed += p->fParam0;
        p->size += p->speed;
        p->fParam2 = std::fmod(p->fParam2 + p->fParam1, 360.0f);
        p->alpha = sharedAlpha;
        const int s = static_cast<int>(p->fParam2);
        const int e = p->counter, z = p->index;
        const int patch[4][2] = {{e, z + s}, {e + 36, z + s}, {e, z + 36 + s}, {e + 36, z + 36 + s}};
        for (int k = 0; k < 4; ++k) {
            Matrix turn;
            turn.MakeXRotation(GetRadian(patch[k][0]));
            // Start angle, patch width and spin can add up to 719, so the sum is brought back
            // below 360 before the lookup.
            turn.AppendYRotation(GetRadian(patch[k][1] % 360));
            const Vector3 c = turn.TransformDirection({0.0f, 0.0f, p->size});
            const float corner[3] = {c.x, c.y, c.z};
            BurstSetCorner(p->vertices[k], corner);
        }
        p->age += 1;
    }
    // Runs after both loops, so rings and patches of one frame share the same alpha and a new step
    // shows on the next frame.
    if (frameCount == fadeFrame) fadeStep = BurstFadeStep(static_cast<float>(sharedAlpha), lifeTime, frameCount);
    sharedAlpha = BurstHoldAlpha(static_cast<float>(sharedAlpha) + fadeStep, 255);
}

void CFlameDomeEffect::Render() {
    for (CParticle* p : ringParticles) {
        const float u = static_cast<float>(p->index % 4) * 0.25f;
        BurstDrawStrip(p, 1.0f, 0.0f, u, u + 0.25f);
    }
    for (CParticle* p : domeParticles) {
        // Spreads the texture once over the ball, five rows by ten columns: counter -18 and index
        // 72 give v from 0.4 to 0.6 and u from 0.2 to 0.3.
        const float v = static_cast<float>((p->counter + 90) / 36) * 0.2f;
        const float u = static_cast<float>(p->index / 36) * 0.1f;
        BurstDrawStrip(p, v, v + 0.2f, u, u + 0.1f);
    }
}

void CFlameDomeEffect::ReleaseParticles() {
    BurstFreeAll(ringParticles);
    BurstFreeAll(domeParticles);
}

bool CFlameDomeEffect::IsAlive() { return !IsExpired(); }

// ---- Ribbon columns ----------------------------------------------------------

CRibbonColumnEffect::CRibbonColumnEffect() : CEffect(247) {}
CRibbonColumnEffect::~CRibbonColumnEffect() = default;

// Four ribbons of 22 segments, placed once at full height; Process then only turns and stretches
// them. Segments must be created in order, because the placing calls share prevInner and
// prevOuter.
void CRibbonColumnEffect::Init() {
    ReleaseParticles();
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 22; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, "effect\\ring_blue.tga", k, i, 5);
            if (!p) continue;
            p->alpha = 70;
            p->SetColor(100, 100, 255);
            p->iParam2 = 360;
            p->speed = 120.0f;
            p->iParam1 = 89;
            p->angle = 90.0f * static_cast<float>(k);
            p->size = 11.0f + 0.5f * static_cast<float>(k);
            // The starting ages of 0, 30, 60 and 90 make the ribbons rise 30 frames apart, with
            // the last one first.
            p->age = 30 * k;
            const int start = static_cast<int>(p->angle);
            const int a = i == 20 ? start : (18 * i + start) % 360;
            tal::PlaceRibbonSegment(*p, a, p->size, 0.0f, p->speed, p->iParam1, 0.0f, prevInner, prevOuter);
            // The two end segments only carry the ribbon's ends.
            if (i == 0 || i == 21) CParticle::ResetQuad(p->vertices);
            particles.push_back(p);
        }
}

// Height follows the age: flat before 200, a sine rise up to 290, then full height. From 800 the
// speed drops by 1 a frame, so 120 reaches 0 after 120 frames. At 290 the sine is 1, so the rise
// joins the full height without a jump.
void CRibbonColumnEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        if (p->age >= 800) p->speed = std::max(0.0f, p->speed - 1.0f);
        if (p->age < 200)
            p->fParam0 = 0.0f;
        else if (p->age <= 290)
            p->fParam0 = GetSin(p->age - 200) * p->speed;
        else
            p->fParam0 = std::max(0.0f, p->speed);
        p->localMatrix.MakeYRotation(GetRadian(BurstWrap(p->angle - static_cast<float>(p->age % 360))));
        // Scales the height alone and leaves the radius. A speed of 120 gives a factor of 1.32,
        // and 0 flattens the ribbon.
        p->localMatrix.AppendScale(1.0f, p->fParam0 / 100.0f * 1.1f, 1.0f);
        p->age += 1;
    }
}

void CRibbonColumnEffect::Render() {
    for (CParticle* p : particles) {
        // The end segments keep the unit square: drawn they would stand as
        // stray squares in the middle of the column.
        if (p->index <= 0 || p->index >= 21) continue;
        tal::DrawRibbonSlice(*p, p->index, static_cast<float>(tal::kRibbonSegments));
    }
}

void CRibbonColumnEffect::ReleaseParticles() { BurstFreeAll(particles); }

// There is no time limit: the effect stays while its owner is present, even after the ribbons have
// sunk to zero height.
bool CRibbonColumnEffect::IsAlive() { return IsOwnerPresent(); }

// ---- Bouncing sparks -----------------------------------------------------------

CBouncingSparkEffect::CBouncingSparkEffect() : CEffect(18) { lifeTime = 50; }
CBouncingSparkEffect::~CBouncingSparkEffect() = default;

void CBouncingSparkEffect::Init() {
    ReleaseParticles();
    const float life = lifeTime > 0 ? static_cast<float>(lifeTime) : 1.0f;
    for (int i = 0; i < kSparkCount; ++i) {
        // The random numbers are drawn before the particle is requested, so a failed request uses
        // up as many as a successful one.
        const int az = tal::PrimRand() % 360;
        const int el = tal::PrimRand() % 100 - 50;
        const int d1 = tal::PrimRand() % 50;
        const int d2 = tal::PrimRand() % 90;
        const int d3 = tal::PrimRand() % 100;
        const int r = tal::PrimRand() % 4 + 4;
        CSpriteParticle* p = NewSpriteParticle(position[0], position[1], position[2], 1);
        if (!p) continue;
        p->effectId = effectId;
        p->index = i;
        p->state = 1;
        p->SetSprite("\xC0\xCC\xC6\xD1\xC6\xAE\\particle7.spr");  // 이팩트\particle7.spr
        p->SetAction("\xC0\xCC\xC6\xD1\xC6\xAE\\particle7.act");  // 이팩트\particle7.act
        p->size = static_cast<float>(d3 + 100) / 100.0f;
        // On these sparks frameDelay holds the outward speed, 0.5 to 0.99, which loses half its
        // value over the lifetime.
        p->frameDelay = static_cast<float>(d1 + 50) / 100.0f;
        p->fParam0 = p->frameDelay / life * -0.5f;
        p->fParam1 = static_cast<float>(az);
        p->fParam2 = static_cast<float>(el);
        p->fParam3 = static_cast<float>(d2 + 60) / -100.0f;
        // Downward pull chosen so that the rise ends at half the lifetime: a speed of -1.0 with
        // lifetime 50 gains 0.04 a frame and is 0 after 25 frames.
        p->fParam4 = p->fParam3 / life * -2.0f;
        // Shrinks the spark to nothing by the end of the lifetime.
        p->fParam5 = -p->size / life;
        Matrix turn;
        turn.MakeYRotation(GetRadian(az));
        turn.AppendXRotation(GetRadian(el));
        const Vector3 v = turn.TransformDirection({0.0f, 0.0f, static_cast<float>(r)});
        p->spriteVector[0] = v.x;
        p->spriteVector[1] = v.y - 10.0f;
        p->spriteVector[2] = v.z;
        p->alpha = 255;
        sparkOffsets[i][0] = sparkOffsets[i][1] = sparkOffsets[i][2] = 0.0f;
        sparkSprites.push_back(p);
    }
}

// Keeps the travelled distance in sparkOffsets, apart from the starting offset in spriteVector.
// The sum is added to the effect's current position, so the sparks move along with the effect.
void CBouncingSparkEffect::Process() {
    CWorld* world = tal::CurrentWorld();
    for (CSpriteParticle* p : sparkSprites) {
        // The slot is the spark's own index, not its place in the list, so a skipped spark does
        // not shift the others. The clamp keeps the index inside the array.
        float* o = sparkOffsets[std::clamp(p->index, 0, kSparkCount - 1)];
        p->fParam3 += p->fParam4;
        o[1] += p->fParam3;
        const float v = std::max(0.0f, p->fParam0 + p->frameDelay);
        const Vector3 out = BurstTurnY({0.0f, 0.0f, v}, p->fParam1);
        o[0] += out.x;
        o[2] += out.z;
        const float point[3] = {position[0] + p->spriteVector[0] + o[0], position[1] + p->spriteVector[1] + o[1],
                                position[2] + p->spriteVector[2] + o[2]};
        // A larger y is lower, so this means falling and below the ground. The speed turns round
        // with two thirds of its size: 0.9 becomes -0.6. Testing for falling stops a spark that is
        // still below ground from being turned again on its way up. Without a world there is no
        // bounce.
        if (p->fParam3 > 0.0f && world && point[1] > world->GetHeight(point[0], point[2])) p->fParam3 /= -1.5f;
        p->size += p->fParam5;
        p->frameDelay = v;
        std::copy_n(point, 3, p->position);
        p->age += 1;
    }
}

void CBouncingSparkEffect::Render() {
    for (CSpriteParticle* p : sparkSprites) p->Render();
}

void CBouncingSparkEffect::ReleaseParticles() { BurstFreeAll(sparkSprites); }

bool CBouncingSparkEffect::IsAlive() { return !IsExpired(); }

// ---- Lightning arcs ----------------------------------------------------------

namespace {

// The arc's profile: angles 180, 180, 171, ... 9 along its 21 points.
int BurstArcProfile(int m) { return std::min(9 * (21 - std::clamp(m, 0, 20)), 180); }

}  // namespace

CElectricEffect::CElectricEffect() : CEffect(-1) {}
CElectricEffect::~CElectricEffect() = default;

// Makes no particles; Process adds them once tickCount reaches 20. The lifetime is set here and
// replaces whatever was set before.
void CElectricEffect::Init() {
    ReleaseParticles();
    lifeTime = 300;
    tickCount = 0;
}

// Adds four arcs 45 degrees apart, each with 20 points of four particles. The particle with state
// 0 is not drawn but prepares the points for the three after it, so the nesting of the loops must
// stay. One call asks for 320 particles.
void CElectricEffect::AddArcs(int32_t startAngle) {
    for (int q = 0; q < 4; ++q) {
        const int d = startAngle + 45 * q;
        const float r = static_cast<float>(tal::PrimRand() % 11) * 0.01f;
        for (int j = 0; j < 20; ++j)
            for (int s = 0; s < 4; ++s) {
                CParticle* p = NewParticle(position[0], position[1], position[2], 5);
                if (!p) continue;
                p->effectId = effectId;
                p->index = j;
                p->counter = q;
                p->state = s;
                p->speed = 0.1f;
                p->alpha = 0;
                p->iParam1 = d;
                p->size = 0.0f;
                p->angle = r;
                p->iParam2 = 0;
                p->SetTexture("effect\\elec1.tga");
                particles.push_back(p);
            }
    }
}

void CElectricEffect::Process() {
    const int32_t n = tickCount;
    // Four ticks with two half circles each cover eight directions and ask for 2560 particles in
    // total.
    if (n >= 20 && n <= 23) {
        AddArcs(0);
        AddArcs(180);
    }
    if (n == 25) BurstPlayNow(*this, "effect\\T_\xC0\xFC\xB1\xE2.wav");  // effect\T_전기.wav
    tickCount += 1;

    const CView* view = BurstView();
    const float longitude = view ? view->longitude : 0.0f;
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        p->age += 1;
        int alpha = p->alpha;
        // Size grows by 0.4 a frame, so fading starts on the 38th frame. The first 25 frames add 5
        // to 8 alpha each, giving a peak between 125 and 200.
        if (p->size + 0.4f > 15.0f) alpha -= 2;
        if (p->age <= 25) alpha += tal::PrimRand() % 4 + 5;
        p->alpha = std::clamp(alpha, 0, 255);
        p->size += 0.4f;
        p->localMatrix.MakeYRotation(longitude / -180.0f * kTablePi);
        // Sets arcStart, arcEnd and boltYaw for the following particles with states 1 to 3, which
        // read them without computing their own.
        if (p->state == 0) {
            const int d = p->iParam1;
            const float r = p->angle;
            auto arcPoint = [&](int b, float out[3]) {
                // The profile angle sets both reach and height. At index 11 it is 90, so the point
                // lies at distance size and at the arc's full height, size times r. The random
                // part moves each point by up to 0.3 every frame, which makes the bolt flicker.
                const float k = static_cast<float>(b) / 90.0f;
                out[2] = GetSin(d) * k * p->size + static_cast<float>(tal::PrimRand() % 7) * 0.1f - 0.3f;
                out[1] = -GetSin(b) * p->size * r + static_cast<float>(tal::PrimRand() % 7) * 0.1f - 0.3f;
                out[0] = GetCos(d) * k * p->size + static_cast<float>(tal::PrimRand() % 7) * 0.1f - 2.3f;
            };
            arcPoint(BurstArcProfile(p->index), arcStart);
            arcPoint(BurstArcProfile(p->index + 1), arcEnd);
            const float yaw = GetVectorAngle(arcStart[0] - arcEnd[0], arcStart[2] - arcEnd[2]);
            // A quarter turn from the segment's direction, so the cross-section stands across the
            // bolt. Adding 360 keeps the result positive.
            boltYaw = (tal::WholeDegrees(yaw) + 90 + 360) % 360;
        }
        if (p->index >= 1 && p->index <= 18) {
            // States 0 to 3 stand at 0, 120, 240 and 360 degrees, going once round a triangle.
            // State 0 gives the first edge, and each later state joins to the edge before it,
            // which makes three sides.
            const int around = 120 * std::clamp(p->state, 0, 3);
            const float w[3] = {GetCos(boltYaw) * GetCos(around) * p->speed, GetSin(around) * p->speed,
                                GetSin(boltYaw) * GetCos(around) * p->speed};
            const float c1[3] = {arcStart[0] + w[0], arcStart[1] + w[1], arcStart[2] + w[2]};
            const float c3[3] = {arcEnd[0] + w[0], arcEnd[1] + w[1], arcEnd[2] + w[2]};
            tal::JoinRibbonSegment(*p, p->state > 0, c3, c1, prevCorner3, prevCorner1);
        }
    }
}

void CElectricEffect::Render() {
    for (CParticle* p : particles) {
        if (p->index < 1 || p->index > 18 || p->state <= 0) continue;
        const int32_t kept = p->alpha;
        // Dims the segments with a higher index, which lie nearer the centre: alpha 150 at index
        // 10 is drawn with 100. The stored alpha is put back after drawing, otherwise the loss
        // would add up from frame to frame.
        p->alpha = std::max(0, kept - 5 * p->index);
        const auto shade = static_cast<int16_t>(6 * p->index);
        p->SetColor(shade, shade, 255);
        BurstDrawStrip(p, static_cast<float>(p->index - 1) / 21.0f, static_cast<float>(p->index) / 21.0f, 0.0f, 1.0f);
        p->alpha = kept;
    }
}

void CElectricEffect::ReleaseParticles() { BurstFreeAll(particles); }

bool CElectricEffect::IsAlive() { return !IsExpired(); }

// ---- Flower casting ----------------------------------------------------------

namespace {

struct BurstPetal {
    float size;
    int tilt;
    float height;
    int start;
};

// Two sets of four petals. Within a set the start angles are a quarter turn apart; the second set
// is larger in size and has smaller tilt values.
constexpr BurstPetal kBurstPetals[2][4] = {
    {{4.5f, 85, 27.0f, 0}, {5.0f, 80, 28.0f, 90}, {5.5f, 70, 29.0f, 180}, {5.0f, 75, 30.0f, 270}},
    {{5.5f, 50, 30.0f, 90}, {6.0f, 55, 29.0f, 180}, {6.5f, 65, 28.0f, 270}, {6.0f, 60, 27.0f, 0}},
};

}  // namespace

CFlowerCastingEffect::CFlowerCastingEffect() : CEffect(-1) {}
CFlowerCastingEffect::~CFlowerCastingEffect() = default;

void CFlowerCastingEffect::Init() {
    ReleaseParticles();
    lifeTime = 400;
    BurstPlayNow(*this, "effect\\T_\xBE\xC8\xB6\xF4\xC7\xD1\xB8\xB6\xB9\xFD.wav");  // effect\T_안락한마법.wav
    AddPetals(0);
    AddPetals(1);
}

// A set number outside 0 and 1 is clamped to the nearer one. Each petal is 21 segments created in
// order, as Process joins them one after another.
void CFlowerCastingEffect::AddPetals(int32_t set) {
    const auto& petals = kBurstPetals[std::clamp(set, 0, 1)];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 21; ++j) {
            CParticle* p = tal::NewRibbonParticle(*this, "effect\\ring_blue.tga", i, j, 5);
            if (!p) continue;
            p->iParam2 = 315;
            p->alpha = 0;
            p->SetColor(100, 100, 255);
            p->fParam0 = 0.0f;
            p->fParam1 = petals[i].height;
            p->speed = petals[i].height;
            p->size = petals[i].size;
            p->iParam1 = petals[i].tilt;
            p->angle = static_cast<float>(petals[i].start);
            particles.push_back(p);
        }
}

// On a particle's first frame only its position and age change; the shape is placed from age 1 on.
void CFlowerCastingEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        if (p->age >= 1) {
            p->speed = GetSin(p->age % 90) * 2.5f + p->fParam1;
            // Alpha gains 5 at ages 1 to 19 and so peaks at 95, below the cap of 180. From age 111
            // it loses 1 a frame and reaches 0 at age 205, well before the lifetime of 400 ends.
            if (p->age > 110) p->alpha = std::max(0, p->alpha - 1);
            if (p->age < 20) p->alpha = std::min(180, p->alpha + 5);
            // Gives the petal its outline: height 0 at index 0 and 20, the full height at index
            // 10.
            float h = GetSin(9 * p->index) * p->speed;
            // Lets the petal grow over the first 90 frames. The factor is 1 at age 90, so leaving
            // it out afterwards causes no jump.
            if (p->age <= 90) h *= GetSin(p->age);
            h = std::max(0.0f, h);
            const int a = BurstWrap(15.0f * static_cast<float>(p->index) + p->angle);
            // Uses prevInner and prevOuter across calls, so the particles must be walked in the
            // order in which AddPetals made them.
            tal::PlaceRibbonSegment(*p, a, p->size, 0.0f, h, p->iParam1, 0.0f, prevInner, prevOuter);
        }
        p->age += 1;
    }
}

void CFlowerCastingEffect::Render() { tal::RenderRibbon(particles); }

void CFlowerCastingEffect::ReleaseParticles() { BurstFreeAll(particles); }

bool CFlowerCastingEffect::IsAlive() { return !IsExpired(); }
