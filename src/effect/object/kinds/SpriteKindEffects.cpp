/*
 * Drives three effects made of sprite particles: falling meteors or carrots, a twisting root, and
 * three spirits on a circular path. Init creates the particles and sets their look, Process moves
 * and ages them once per call, and Render draws them where Process left them. Init first empties a
 * list that is still filled, so an effect can be launched again. The vectors hold plain pointers
 * and the destructors are defaulted, so ReleaseParticles has to run before an effect is destroyed.
 * The meteors end with their own animation, the other two with their owner.
 */
#include "effect/object/kinds/SpriteKindEffects.h"

#include <algorithm>
#include <cmath>

#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/GameStateHost.h"
#include "resource/CActRes.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

// "이팩트\" in the client's code page.
#define SPRITE_KIND_FX "\xC0\xCC\xC6\xD1\xC6\xAE\\"

constexpr const char* kMeteorCarrotSprite = SPRITE_KIND_FX "su_frenzycarrotbeat\\su_frenzycarrotbeat.spr";
constexpr const char* kMeteorCarrotAction = SPRITE_KIND_FX "su_frenzycarrotbeat\\su_frenzycarrotbeat.act";
constexpr const char* kMeteorRockSprite = SPRITE_KIND_FX "su_cn_meteor\\su_cn_meteor.spr";
constexpr const char* kMeteorRockAction = SPRITE_KIND_FX "su_cn_meteor\\su_cn_meteor.act";
constexpr const char* kRootTwistSprite = SPRITE_KIND_FX "su_sv_roottwist\\su_sv_roottwist.spr";
constexpr const char* kRootTwistAction = SPRITE_KIND_FX "su_sv_roottwist\\su_sv_roottwist.act";
// The row is the spirit's index in CSpriteMableEffect::Init, column 0 the sprite file and column 1
// its action file. Init loops over exactly three rows.
constexpr const char* kMableSprites[3][2] = {
    {SPRITE_KIND_FX "su_spritemable\\su_spritemable_green.spr", SPRITE_KIND_FX "su_spritemable\\su_spritemable_green.act"},
    {SPRITE_KIND_FX "su_spritemable\\su_spritemable_red.spr", SPRITE_KIND_FX "su_spritemable\\su_spritemable_red.act"},
    {SPRITE_KIND_FX "su_spritemable\\su_spritemable_blue.spr", SPRITE_KIND_FX "su_spritemable\\su_spritemable_blue.act"},
};
constexpr int64_t kMeteorShakeMsg = 122;
constexpr float kSpriteKindDepthBias = 0.00015f;

void SpriteKindMark(CSpriteParticle& p, int32_t effectId, int32_t index) {
    p.effectId = effectId;
    p.index = index;
    p.counter = 0;
    p.state = 1;
}

// A sprite that plays once has finished when it showed its last motion. One
// that has nothing to play, or that no frame drew while its whole animation
// went by (effects switched off, too few frames), has finished as well, or
// the effect would wait for it for ever.
bool MeteorSpriteFinished(const CSpriteParticle& p) {
    // One unit of life lasts 60 ages, so a life of 0.5 ends the sprite at age 30. A life of 0 sets
    // no limit. The negated comparison also counts a NaN life as finished.
    if (p.life != 0.0f && !(p.life * 60.0f > static_cast<float>(p.age))) return true;
    // A negative age is a start delay still running, so the effect has to stay alive for it.
    if (p.age < 0) return false;
    if (!p.spr || !p.act) return true;
    // The floor of one tick keeps a zero frameDelay from making the play time zero. With 10
    // motions and a frameDelay of 4 the limit is (10 + 1) * 4 = 44, so the sprite counts as
    // finished from age 45.
    const float ticks = std::max(1.0f, p.frameDelay);
    const float playTicks = static_cast<float>(p.act->GetMotionCount(p.actionIndex) + 1) * ticks;
    return static_cast<float>(p.age) > playTicks;
}

// The columns of carrots by the launch parameter.
int32_t MeteorColumns(int32_t param) {
    // Init makes two carrots per column and widens the scatter by five units per column: parameter
    // 3 gives 5 columns, 10 carrots and a square 25 values wide.
    switch (param) {
        case 1: case 2: return 3;
        case 3: case 4: return 5;
        case 5: return 7;
        default: return 1;
    }
}

// Builds one sprite at the effect's present position, or returns null when no particle could be
// had, which both callers skip. The id passed as dimmedId is drawn at alpha 100: 1099 and 1106 are
// dimmed, while 1111 and 1112 keep the alpha the particle came with.
CSpriteParticle* MeteorSprite(const CEffect& effect, int32_t index, const char* sprite, const char* action,
                              int32_t dimmedId) {
    CSpriteParticle* p = NewSpriteParticle(effect.position[0], effect.position[1], effect.position[2], 1);
    if (!p) return nullptr;
    SpriteKindMark(*p, effect.effectId, index);
    p->SetSprite(sprite);
    p->SetAction(action);
    p->optionFlags |= 0x200u;
    p->frameDelay = 4.0f;
    p->depthBias = kSpriteKindDepthBias;
    p->playMode = 1;
    if (effect.effectId == dimmedId) p->alpha = 100;
    return p;
}

float SpriteKindLongitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view && std::isfinite(view->longitude) ? view->longitude : 0.0f;
}

}  // namespace

// ---- Meteors and carrots -----------------------------------------------------------

CMeteorEffect::CMeteorEffect() : CEffect(1099) {}

CMeteorEffect::~CMeteorEffect() = default;

void CMeteorEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    if (effectId == 1099 || effectId == 1111) {
        columns = MeteorColumns(param);
        const int32_t n = columns;
        const int32_t m = 5 * n;
        for (int32_t i = 0; i < 2 * n; ++i) {
            CSpriteParticle* p = MeteorSprite(*this, i, kMeteorCarrotSprite, kMeteorCarrotAction, 1099);
            if (!p) continue;
            // The column counts are odd, so m is odd and the range is even on both sides: with n =
            // 3, m is 15 and a remainder of 0..14 becomes -7..7.
            const int dx = tal::PrimRand() % m - m / 2;
            const int dz = tal::PrimRand() % m - m / 2;
            p->spriteVector[0] = static_cast<float>(dx);
            p->spriteVector[1] = 0.0f;
            p->spriteVector[2] = static_cast<float>(dz);
            // Negative ages make the carrots start one after another. The integer division comes
            // first: with n = 3, -105 / 6 is -17, so the six carrots start at 0, -17, -34 and so
            // on down to -85.
            p->age = (-105 / (2 * n)) * i;
            particles.push_back(p);
        }
        hitFrame = 48;
    } else if (effectId == 1106 || effectId == 1112) {
        if (CSpriteParticle* p = MeteorSprite(*this, 0, kMeteorRockSprite, kMeteorRockAction, 1106))
            particles.push_back(p);
        hitFrame = 48;
    }
}

void CMeteorEffect::Process() {
    for (CSpriteParticle* p : particles) {
        // Waiting sprites only count up. Started ones are placed from the effect's current
        // position plus their own offset, so they follow the effect if it moves.
        if (p->age >= 0) {
            for (int k = 0; k < 3; ++k) p->position[k] = position[k] + p->spriteVector[k];
            // Age grows by one per call, so the equality holds once per sprite and six carrots
            // send six messages. A sprite starting at age 0 sends it on its 49th call, as the test
            // comes before the increment.
            if (p->age == hitFrame)
                if (tal::WorldHost* host = tal::GetWorldHost()) host->SendMsg(kMeteorShakeMsg, 0, 0, 0, 0);
        }
        p->age += 1;
    }
}

void CMeteorEffect::Render() {
    for (CSpriteParticle* p : particles)
        if (p->age >= 0) p->Render();
}

void CMeteorEffect::ReleaseParticles() {
    for (CSpriteParticle* p : particles) FreeParticle(p);
    particles.clear();
}

bool CMeteorEffect::IsAlive() {
    // An empty list gives false, so an effect whose particles could not be made ends at once.
    // Finished sprites stay in the list until ReleaseParticles, since one late carrot keeps the
    // whole effect alive.
    return std::any_of(particles.begin(), particles.end(),
                       [](const CSpriteParticle* p) { return !MeteorSpriteFinished(*p); });
}

// ---- The twisting root ---------------------------------------------------------------

CRootTwistEffect::CRootTwistEffect() : CEffect(1110) {}

CRootTwistEffect::~CRootTwistEffect() = default;

void CRootTwistEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    CSpriteParticle* p = NewSpriteParticle(position[0], position[1], position[2], 257);
    if (!p) return;
    SpriteKindMark(*p, effectId, 0);
    p->SetSprite(kRootTwistSprite);
    p->SetAction(kRootTwistAction);
    p->optionFlags |= 0x200u;
    p->frameDelay = 8.0f;
    p->depthBias = kSpriteKindDepthBias;
    particles.push_back(p);
}

void CRootTwistEffect::Process() {
    for (CSpriteParticle* p : particles) {
        p->position[0] = position[0];
        // The offset of 3 is added to the effect's position afresh on each call, so it does not
        // pile up. Init places the sprite without it.
        p->position[1] = position[1] + 3.0f;
        p->position[2] = position[2];
        p->age += 1;
    }
}

void CRootTwistEffect::Render() {
    for (CSpriteParticle* p : particles) p->Render();
}

void CRootTwistEffect::ReleaseParticles() {
    for (CSpriteParticle* p : particles) FreeParticle(p);
    particles.clear();
}

// Only the owner counts here: the age that Process keeps has no say, and a failed Init does not
// end the effect either.
bool CRootTwistEffect::IsAlive() { return IsOwnerPresent(); }

void CRootTwistEffect::LaunchSound() {
    if (effectId == 1110) AddSoundCue(0, "effect\\su_roottwist.wav", 0, 0.0f);
}

// ---- The sprite-mable spirits ------------------------------------------------------------

CSpriteMableEffect::CSpriteMableEffect() : CEffect(1096) {}

CSpriteMableEffect::~CSpriteMableEffect() = default;

void CSpriteMableEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    for (int32_t i = 0; i < 3; ++i) {
        CSpriteParticle* p = NewSpriteParticle(position[0], position[1], position[2], 1);
        if (!p) continue;
        SpriteKindMark(*p, effectId, i);
        p->size = 0.3f;
        p->alpha = 200;
        // 2.0943947 radians is a third of a turn, so the spirits start at 0, 120 and 240 degrees.
        // They share the phase in fParam1 and therefore bob together.
        p->fParam0 = static_cast<float>(i) * 2.0943947f;
        p->fParam1 = 0.0f;
        p->playMode = 3;
        p->SetSprite(kMableSprites[i][0]);
        p->SetAction(kMableSprites[i][1]);
        particles.push_back(p);
    }
}

// Turns the orbit angle into whole degrees, subtracts the camera's longitude and cuts the circle
// into steps of 30 degrees. The single correction by 360 is enough for an orbit angle from zero up
// and a longitude of 0 to 360; wider input can leave 0..11.
int32_t CSpriteMableEffect::FacingMotion(float orbitRadians, float longitude) {
    const float degrees = orbitRadians / 3.141592f * 180.0f;
    // Angles no int holds face the first way.
    const int32_t whole = std::isfinite(degrees) && std::fabs(degrees) < 2.0e9f ? static_cast<int32_t>(degrees) : 0;
    const float turned = static_cast<float>(whole % 360) - longitude;
    int32_t d = std::isfinite(turned) && std::fabs(turned) < 2.0e9f ? static_cast<int32_t>(turned) : 0;
    if (d < 0) d += 360;
    // An orbit of 120 degrees seen at longitude 300 gives -180, then 180, and (180 - 75) / 30 is
    // motion 3. Division truncates toward zero, so 46..74 also land on motion 0, and 0 degrees
    // gives -2, which wraps to 10.
    int32_t f = (d - 75) / 30;
    if (f < 0) f += 12;
    return f;
}

void CSpriteMableEffect::Process() {
    const float longitude = SpriteKindLongitude();
    for (CSpriteParticle* p : particles) {
        // At 0.02 radians per call a full circle takes about 314 calls. The bob, at 0.05, takes
        // about 126 and keeps y between 9 and 3 below the effect's own value.
        p->fParam0 += 0.02f;
        p->fParam1 += 0.05f;
        p->position[0] = position[0] + std::sin(p->fParam0) * 6.0f;
        p->position[1] = position[1] + std::sin(p->fParam1) * 3.0f - 6.0f;
        p->position[2] = position[2] + std::cos(p->fParam0) * 6.0f;
        p->age += 1;
        p->frameIndex = FacingMotion(p->fParam0, longitude);
    }
}

void CSpriteMableEffect::Render() {
    // The switch stops the drawing only. Process keeps the spirits moving, so they reappear at
    // their current place on the orbit.
    if (!tal::GetGameStateHost().IsSpriteMableOn()) return;
    for (CSpriteParticle* p : particles) p->Render();
}

void CSpriteMableEffect::ReleaseParticles() {
    for (CSpriteParticle* p : particles) FreeParticle(p);
    particles.clear();
}

bool CSpriteMableEffect::IsAlive() { return IsOwnerPresent(); }

#undef SPRITE_KIND_FX
