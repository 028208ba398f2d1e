/*
 * Keeps small pictures circling an owner, or standing above it, with positions worked out again on
 * each tick. Init takes particles from the shared pool and sets their starting state; Process then
 * advances an angle, writes the position and often the matrix, and Render turns that into quads,
 * so Process has to run before the first Render. The camera's bearing feeds in through the helpers
 * at the top, which pick the visible side of a sprite or tilt a quad toward the viewer. The effect
 * objects own their particles and hand them back in ReleaseParticles.
 */
#include "effect/object/kinds/OrbitSoulEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "3dlib/CTexture.h"
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CPc.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/CSpriteParticle.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr float kOrbitPi = 3.141592f;
constexpr const char* kOrbitFishSpr = "\xc0\xcc\xc6\xd1\xc6\xae\\su_fishfeast\\su_fishfeast.spr";  // 이팩트
constexpr const char* kOrbitFishAct = "\xc0\xcc\xc6\xd1\xc6\xae\\su_fishfeast\\su_fishfeast.act";
constexpr const char* kOrbitCoinFirst = "effect\\rl_richs_coin_b\\rcoin1.bmp";
constexpr const char* kOrbitCoinFace = "effect\\rl_richs_coin_b\\rcoin%d.bmp";
constexpr const char* kOrbitCoinLight = "effect\\rl_richs_coin_b\\light.bmp";
constexpr const char* kOrbitSun = "effect\\sun_stance\\sun_stance.tga";
constexpr const char* kOrbitMoon = "effect\\sun_stance\\lunar_stance.tga";
constexpr const char* kOrbitStar = "effect\\sun_stance\\star_stance.tga";
constexpr const char* kOrbitSoul = "effect\\soul_collect\\soul_collect.bmp";
constexpr const char* kOrbitSoulUnity = "effect\\soul_unity\\soul_unity.bmp";

// Null while there is no world host; the two angle helpers below then fall back to 0 degrees.
const CView* OrbitView() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host ? host->GetView() : nullptr;
}
// A non-finite longitude becomes 0 here, so the frame and face choices never cast such a value to
// an integer.
float OrbitLongitude() {
    const CView* view = OrbitView();
    return view && std::isfinite(view->longitude) ? view->longitude : 0.0f;
}
float OrbitLatitude() {
    const CView* view = OrbitView();
    return view && std::isfinite(view->latitude) ? view->latitude : 0.0f;
}
float OrbitRadians(float degrees) { return degrees / 180.0f * kOrbitPi; }

// A bearing in degrees folded into 0..360; what is not a number counts as 0.
float OrbitWrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added 360 to become 330,
    // while 750 becomes 30.
    if (!std::isfinite(degrees)) return 0.0f;
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// The point `radius` out along `angle` (radians, 0 = +z) around `centre`, 10 above it.
void OrbitPlace(CParticle* p, const float centre[3], float angle, float radius) {
    // Height falls as y grows, so subtracting 10 raises the point. With the centre at 0, a quarter
    // turn and radius 10 give about (10, -10, 0).
    p->position[0] = centre[0] + std::sin(angle) * radius;
    p->position[1] = centre[1] - 10.0f;
    p->position[2] = centre[2] + std::cos(angle) * radius;
}

// Maps the whole texture, 0 to 1 both ways, onto the quad.
void OrbitBillboard(CParticle* p) { p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true); }

// Clearing the list after freeing leaves no stale pointers behind, so a second release finds
// nothing to do.
template <typename T>
void OrbitFreeAll(std::vector<T*>& particles) {
    for (T* p : particles) FreeParticle(p);
    particles.clear();
}

}  // namespace

// ---- Fish ---------------------------------------------------------------------

CFishFeastEffect::CFishFeastEffect() : CEffect(1097) {}
CFishFeastEffect::~CFishFeastEffect() = default;

// Running Init on a live effect frees the old fish first, so there is never more than one. If the
// pool gives none, the list stays empty and the other methods loop over nothing.
void CFishFeastEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    CSpriteParticle* p = NewSpriteParticle(position[0], position[1], position[2], 257);
    if (!p) return;
    p->effectId = 1097;
    p->index = 1;
    p->counter = 0;
    p->state = 1;
    p->SetSprite(kOrbitFishSpr);
    p->SetAction(kOrbitFishAct);
    // The orbit angle in radians; 0 starts the fish on the +z side.
    p->fParam0 = 0.0f;
    p->playMode = 3;  // the kind picks the motion by bearing
    particles.push_back(p);
}

// Takes the bearing relative to the camera and cuts it into steps of 45 degrees. A bearing of 180
// gives 0.5, so motion 0; 300 gives 3.17, so motion 3; 0 gives -3.5, truncated to -3 and lifted by
// 8 to motion 5.
int32_t CFishFeastEffect::FrameFor(float orbitAngle, float longitude) {
    const float d = OrbitWrapDegrees(orbitAngle / kOrbitPi * 180.0f - longitude);
    // Truncated toward zero, so motion 0 spans twice the bearings of the others.
    int32_t f = static_cast<int32_t>((d - 157.5f) / 45.0f);
    if (f < 0) f += 8;
    return std::clamp(f, 0, 7);
}

// A turn takes about 126 ticks at 0.05 radians each. The angle grows without being wrapped;
// FrameFor folds its own copy and sine and cosine are periodic.
void CFishFeastEffect::Process() {
    const float longitude = OrbitLongitude();
    for (CSpriteParticle* p : particles) {
        p->fParam0 += 0.05f;
        OrbitPlace(p, position, p->fParam0, 10.0f);
        p->age += 1;
        p->frameIndex = FrameFor(p->fParam0, longitude);
    }
}

void CFishFeastEffect::Render() {
    for (CSpriteParticle* p : particles) p->Render();
}

void CFishFeastEffect::ReleaseParticles() { OrbitFreeAll(particles); }
bool CFishFeastEffect::IsAlive() { return IsOwnerPresent(); }

// ---- Coins --------------------------------------------------------------------

CCoinOrbitEffect::CCoinOrbitEffect() : CEffect(1135) {}
CCoinOrbitEffect::~CCoinOrbitEffect() = default;

// Builds one to five coins evenly spaced, then one light for each count above five. A count of 7
// makes five coins and two lights. With 0, neither loop body runs, so the division by `n` is not
// reached.
void CCoinOrbitEffect::Init() {
    // A count handler runs Init again on a live effect: one set of coins only.
    ReleaseParticles();
    const int32_t count = std::clamp(coinCount, 0, kMaxCoinCount);
    const int32_t n = std::min(count, 5);
    for (int32_t k = 0; k < n; ++k) {
        CParticle* coin = NewParticle(position[0], position[1], position[2], 5);
        if (!coin) continue;
        coin->SetTexture(kOrbitCoinFirst);
        // 360 divides evenly by 1 to 5, so the integer division loses nothing: four coins stand 90
        // degrees apart. The 10 is taken off in radians after the conversion; it shifts the whole
        // ring and leaves the spacing alone.
        coin->fParam0 = static_cast<float>((360 / n) * k) / 180.0f * kOrbitPi - 10.0f;
        CParticle::ResetQuad(coin->vertices);
        coins.push_back(coin);
    }
    for (int32_t k = 0; k <= count - 6; ++k) {
        CParticle* light = NewParticle(position[0], position[1], position[2], 5);
        if (!light) continue;
        light->SetTexture(kOrbitCoinLight);
        // Lights exist only beside a full set of five coins, so the same 72 degree step and the
        // same shift put light k at the angle of coin k.
        light->fParam0 = static_cast<float>(72 * k) / 180.0f * kOrbitPi - 10.0f;
        light->size = 1.5f;
        // Set once, because StepLight moves the light without touching its matrix.
        light->localMatrix.MakeScale(1.5f, 1.5f, 1.0f);
        light->alpha = 70;
        CParticle::ResetQuad(light->vertices);
        lights.push_back(light);
    }
}

// Init rebuilds the whole set at once, so the ring jumps back to its starting angles whenever the
// count is sent, even if it is unchanged.
void CCoinOrbitEffect::SetCoinCount(int32_t count) {
    coinCount = std::clamp(count, 0, kMaxCoinCount);
    Init();
}

// Each face covers 36 degrees. A bearing of 100 gives 2, so face 3; 190 gives 5, which wraps to
// face 1. The result stays in 1..5, the numbers put into the coin file name.
int32_t CCoinOrbitEffect::FaceFor(float orbitAngle, float longitude) {
    const float d = OrbitWrapDegrees(orbitAngle / kOrbitPi * 180.0f - longitude);
    // Five faces per 180 degrees of bearing: the coin seems to spin.
    return static_cast<int32_t>(d / 36.0f) % 5 + 1;
}

void CCoinOrbitEffect::StepCoin(CParticle* coin) {
    coin->fParam0 += 0.015f;
    OrbitPlace(coin, position, coin->fParam0, 7.0f);
    // The finished name has 33 characters, well within the buffer.
    char name[64];
    std::snprintf(name, sizeof name, kOrbitCoinFace, FaceFor(coin->fParam0, OrbitLongitude()));
    coin->SetTexture(name);
}

// The step and radius must equal those in StepCoin, or the lights would drift away from their
// coins.
void CCoinOrbitEffect::StepLight(CParticle* light) {
    light->fParam0 += 0.015f;
    OrbitPlace(light, position, light->fParam0, 7.0f);
}

void CCoinOrbitEffect::Process() {
    for (CParticle* coin : coins) {
        StepCoin(coin);
        coin->age += 1;
    }
    for (CParticle* light : lights) {
        StepLight(light);
        light->age += 1;
    }
}

void CCoinOrbitEffect::Render() {
    for (CParticle* coin : coins) OrbitBillboard(coin);
    for (CParticle* light : lights) OrbitBillboard(light);
}

void CCoinOrbitEffect::ReleaseParticles() {
    OrbitFreeAll(coins);
    OrbitFreeAll(lights);
}

bool CCoinOrbitEffect::IsAlive() { return IsOwnerPresent(); }

// ---- Suns, moons, stars ---------------------------------------------------------

CSunStanceEffect::CSunStanceEffect() : CEffect(1214) {}
CSunStanceEffect::~CSunStanceEffect() = default;

void CSunStanceEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    for (int i = 0; i < 3; ++i) {
        CParticle* p = NewParticle(position[0], position[1], position[2], 5);
        if (!p) continue;
        const char* picture = kOrbitSun;
        if (effectId == 1215) picture = kOrbitMoon;
        if (effectId == 1216) picture = kOrbitStar;
        if (effectId == 1217) picture = i == 0 ? kOrbitSun : i == 1 ? kOrbitMoon : kOrbitStar;
        p->SetTexture(picture);
        p->effectId = effectId;
        p->index = 1;
        p->counter = 0;
        p->state = 1;
        p->alpha = 255;
        p->size = 3.0f;
        // 2.0943947 radians is a third of a circle, so the particles start at 0, 120 and 240
        // degrees.
        p->fParam0 = static_cast<float>(i) * 2.0943947f;
        CParticle::ResetQuad(p->vertices);
        particles.push_back(p);
    }
}

// The matrix is rebuilt from the scale on each tick, so the camera's tilt replaces the previous
// one instead of adding to it. At 0.02 radians a tick, a turn takes about 314 ticks.
void CSunStanceEffect::StepParticle(CParticle* p) {
    p->localMatrix.MakeScale(p->size, p->size, 1.0f);
    Matrix tilt;
    tilt.MakeXRotation(OrbitRadians(OrbitLatitude()));
    p->localMatrix.Multiply(p->localMatrix, tilt);
    p->fParam0 += 0.02f;
    OrbitPlace(p, position, p->fParam0, 8.0f);
}

void CSunStanceEffect::Process() {
    for (CParticle* p : particles) StepParticle(p);
}

void CSunStanceEffect::Render() {
    for (CParticle* p : particles) OrbitBillboard(p);
}

void CSunStanceEffect::ReleaseParticles() { OrbitFreeAll(particles); }
bool CSunStanceEffect::IsAlive() { return IsOwnerPresent(); }

// ---- Soul above the head ----------------------------------------------------------

CSoulUnityEffect::CSoulUnityEffect() : CEffect(1222) {}
CSoulUnityEffect::~CSoulUnityEffect() = default;

// `size` and the position are only combined in StepParticle, which writes the matrix that places
// the picture.
void CSoulUnityEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    CParticle* p = NewParticle(position[0], position[1], position[2], 0);
    if (!p) return;
    p->SetTexture(kOrbitSoulUnity);
    p->effectId = effectId;
    p->index = 1;
    p->counter = 0;
    p->state = 1;
    p->size = 2.5f;
    p->depthBias = 0.035f;
    CParticle::ResetQuad(p->vertices);
    particles.push_back(p);
}

// Turns the upward offset by the same camera angles as the quad, so the picture keeps its place
// above the head as the view tilts. The world position goes into the matrix itself, not into the
// particle's position. An owner that is not found, or is not a CPc, gets the height of 15.
void CSoulUnityEffect::StepParticle(CParticle* p) {
    float head = -15.0f;
    // An alternative body sprite stands taller.
    if (CGameObject* found = FindActor(ownerId))
        if (const auto* pc = dynamic_cast<const CPc*>(found); pc && pc->singleSprite != 0) head = -20.0f;
    Matrix turn;
    turn.MakeXRotation(OrbitRadians(OrbitLatitude()));
    turn.AppendYRotation(OrbitRadians(OrbitLongitude()));
    // At latitude 0 this is (0, head, 0) whatever the longitude, since a turn about y leaves that
    // axis alone.
    const Vector3 offset = turn.TransformDirection({0.0f, head, 0.0f});
    Matrix place;
    place.MakeTranslation(position[0] + offset.x, position[1] + offset.y, position[2] + offset.z);
    // Scale, then turn, then translation: scaling last would stretch the distance from the origin
    // as well.
    p->localMatrix.MakeScale(p->size, p->size, 1.0f);
    p->localMatrix.Multiply(p->localMatrix, turn);
    p->localMatrix.Multiply(p->localMatrix, place);
}

void CSoulUnityEffect::Process() {
    for (CParticle* p : particles) StepParticle(p);
}

void CSoulUnityEffect::Render() {
    for (CParticle* p : particles) {
        const CTexture* t = p->texture;
        // The sizes are divisors below, so a texture without a size is skipped.
        if (!t || t->width == 0 || t->height == 0) continue;
        const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
        // Rows run bottom-up in this world quad.
        p->BuildVertices(true, (static_cast<float>(t->usedHeight) + TexelOffsetV) / h, TexelOffsetV / h,
                         TexelOffsetU / w, (static_cast<float>(t->usedWidth) + TexelOffsetU) / w, true);
    }
}

void CSoulUnityEffect::ReleaseParticles() { OrbitFreeAll(particles); }
bool CSoulUnityEffect::IsAlive() { return IsOwnerPresent(); }

// ---- Ring of souls -----------------------------------------------------------------

namespace {

// The look of a group's coloured soul. `peak` is the alpha it fades up to; the white soul of a
// pair uses its own colour and peak.
struct OrbitSoulLook {
    float size;
    int16_t red, green, blue;
    int32_t peak;
};

// By group of five pairs: small green, large green, large red, larger red.
constexpr OrbitSoulLook kOrbitSoulLooks[4] = {
    {2.0f, 0, 255, 0, 150}, {3.5f, 0, 255, 0, 150}, {3.5f, 255, 0, 0, 255}, {5.5f, 255, 0, 0, 255}};

}  // namespace

CSoulCollectEffect::CSoulCollectEffect() : CEffect(1225) { toolParam18 = 0.0f; }
CSoulCollectEffect::~CSoulCollectEffect() = default;

// Unlike the other Init methods here, this one adjusts the ring to the wanted number and leaves
// the remaining souls as they are. Going from 3 pairs to 6 adds pairs 3 to 5; going from 6 to 2
// frees the last eight souls.
void CSoulCollectEffect::Init() {
    if (param < 0) return;
    const int32_t wanted = std::min(param, kMaxSoulPairs);
    const int32_t pairs = static_cast<int32_t>(souls.size() / 2);
    for (int32_t pair = pairs; pair < wanted; ++pair) {
        for (int s = 0; s < 2; ++s) {
            CParticle* soul = NewParticle(position[0], position[1], position[2], 5);
            if (!soul) continue;
            soul->SetTexture(kOrbitSoul);
            // Halving the list length gives both souls of a pair the same number: with lengths 6
            // and 7 the index is 3.
            soul->index = static_cast<int32_t>(souls.size() / 2);
            soul->effectId = effectId;
            soul->counter = s;
            soul->state = 1;
            soul->alpha = 0;  // fades in
            // The two souls share one position, so slightly different biases keep their depths
            // from being equal.
            soul->depthBias = s == 0 ? 0.00001f : 0.00002f;
            CParticle::ResetQuad(soul->vertices);
            souls.push_back(soul);
        }
    }
    for (int32_t pair = wanted; pair < pairs && !souls.empty(); ++pair) {
        for (int s = 0; s < 2 && !souls.empty(); ++s) {
            FreeParticle(souls.back());
            souls.pop_back();
        }
    }
}

// A negative count becomes 0 here and empties the ring, whereas a negative `param` seen by Init
// itself leaves it unchanged. Souls that stay keep their alpha and do not fade in again.
void CSoulCollectEffect::SetSoulCount(int32_t count) {
    param = std::clamp(count, 0, kMaxSoulPairs);
    Init();
}

// Derives size, colour and slot from the soul's index and the current number of pairs, so a
// changed count takes effect on the next tick.
void CSoulCollectEffect::StepSoul(CParticle* soul) {
    const int32_t pairs = static_cast<int32_t>(souls.size() / 2);
    // Only the five newest pairs show.
    if (soul->index < pairs - 5) {
        // With 12 pairs, indices 0 to 6 are hidden and 7 to 11 show. Zero alpha makes Render skip
        // the soul, and it fades in from nothing if the ring shrinks enough to show it again.
        soul->alpha = 0;
        return;
    }
    // Indices 0 to 4 form group 0, 5 to 9 group 1, and so on, so the five visible pairs can mix
    // two looks.
    const int32_t group = std::max(soul->index, 0) / 5;
    const OrbitSoulLook& look = kOrbitSoulLooks[std::min(group, 3)];
    soul->size = look.size;
    soul->SetColor(look.red, look.green, look.blue);
    int32_t peak = look.peak;
    if (soul->counter == 1) {
        // The smaller white soul of the pair.
        soul->size *= 0.5f;
        soul->SetColor(255, 255, 255);
        peak = 255;
    }
    soul->localMatrix.MakeScale(soul->size, soul->size, 1.0f);
    Matrix turn;
    // The half turn happens in the quad's own plane and must come before the tilt; the other order
    // would reverse the tilt.
    turn.MakeZRotation(kOrbitPi);
    turn.AppendXRotation(OrbitRadians(OrbitLatitude()));
    soul->localMatrix.Multiply(soul->localMatrix, turn);
    // Climbs by 2 a tick, reaching 150 after 75 ticks and 255 after 128.
    soul->alpha = std::min(peak, soul->alpha + 2);
    const int32_t slots = std::clamp(pairs, 1, 5);
    // Three pairs stand 120 degrees apart, five or more 72. With 12 pairs, indices 7, 8 and 9 take
    // 144, 216 and 288 degrees, and 10 and 11 take 0 and 72, so the visible five never share a
    // slot.
    const float a = static_cast<float>((360 / slots) * (soul->index - group * 5)) + toolParam18;
    OrbitPlace(soul, position, OrbitRadians(a), 10.0f);
}

// The ring's turn advances after the loop, so all souls of a tick use the same value. Half a
// degree a tick makes a full turn in 720 ticks.
void CSoulCollectEffect::Process() {
    for (CParticle* soul : souls) StepSoul(soul);
    toolParam18 += 0.5f;
    if (toolParam18 > 360.0f) toolParam18 -= 360.0f;
}

void CSoulCollectEffect::Render() {
    for (CParticle* soul : souls) {
        if (soul->alpha <= 0) continue;
        const CTexture* t = soul->texture;
        // Defaults to the full texture; when its size is known, the range is narrowed to the used
        // part, shifted by the texel offsets.
        float vTop = 0.0f, vBottom = 1.0f, uLeft = 0.0f, uRight = 1.0f;
        if (t && t->width != 0 && t->height != 0) {
            const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
            vTop = TexelOffsetV / h;
            vBottom = (static_cast<float>(t->usedHeight) + TexelOffsetV) / h;
            uLeft = TexelOffsetU / w;
            uRight = (static_cast<float>(t->usedWidth) + TexelOffsetU) / w;
        }
        soul->BuildVertices(false, vTop, vBottom, uLeft, uRight, true);
    }
}

// Init counts pairs from this list, so calling it after a release fills the ring again from pair
// 0.
void CSoulCollectEffect::ReleaseParticles() { OrbitFreeAll(souls); }
bool CSoulCollectEffect::IsAlive() { return IsOwnerPresent(); }
