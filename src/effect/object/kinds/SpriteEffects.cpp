/*
 * Plays sprite and action file pairs on pooled sprite particles, as a single sprite picked by
 * effect id, as chimney smoke or as falling petals. The single sprite is set up from a table in
 * Init and then put back at the effect's position, raised by a lift, on each tick. Smoke and
 * petals instead gather their own drift in `spriteVector` and draw through a translation matrix,
 * while their position follows the effect. These two also use `frameDelay` as a speed, so the
 * field means something else there than in the table.
 */
#include "effect/object/kinds/SpriteEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"
#include "world/CGameObject.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

namespace {

// -1 (or a size of 0) keeps the common value.
struct SpriteKindSetup {
    // Relative to the effect folder and without an extension; Init adds ".spr" and ".act" to the
    // same path.
    std::string path;
    int32_t frameDelay = -1;
    int32_t playMode = -1;
    int32_t renderFlags = -1;
    float depthBias = -1.0f;
    float size = 0.0f;
    int32_t actionIndex = -1;
};

// Game paths are code-page bytes: "이팩트\", the effect sprite folder.
constexpr const char* kSpriteFolder = "\xc0\xcc\xc6\xd1\xc6\xae\\";
// "이팩트\굴뚝연기": the chimney smoke.
constexpr const char* kSpriteSmokeSpr = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb1\xbc\xb6\xd2\xbf\xac\xb1\xe2.spr";
constexpr const char* kSpriteSmokeAct = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb1\xbc\xb6\xd2\xbf\xac\xb1\xe2.act";
constexpr const char* kSpritePetalSpr = "\xc0\xcc\xc6\xd1\xc6\xae\\sakura01.spr";
constexpr const char* kSpritePetalAct = "\xc0\xcc\xc6\xd1\xc6\xae\\sakura01.act";

constexpr int32_t kSpriteLoop = 0;
constexpr int32_t kSpriteOnce = 1;
// Indexed by id - 1151, so the order is fixed: 1151 takes the first name and 1160 the tenth.
constexpr const char* kSpriteImmuneKinds[] = {"NOTHING", "WATER",  "GROUND",   "FIRE",        "WIND",
                                              "POISON",  "SAINT",  "DARKNESS", "TELEKINESIS", "UNDEAD"};

// The sprite an id plays, below the effect folder; false for an id that shows none.
bool SpriteKindSetupOf(int32_t id, SpriteKindSetup& s) {
    // Leaves `size` and `actionIndex` at their defaults; a case that needs them writes them
    // afterwards.
    auto set = [&s](const char* path, int32_t delay, int32_t mode, int32_t flags, float bias) {
        s.path = path;
        s.frameDelay = delay;
        s.playMode = mode;
        s.renderFlags = flags;
        s.depthBias = bias;
    };
    // These ids set no frame delay, so the 2 from Init stays in force.
    if (id >= 1151 && id <= 1160) {
        s.path = std::string("EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_") + kSpriteImmuneKinds[id - 1151];
        s.playMode = kSpriteLoop;
        s.depthBias = 0.0003f;
        return true;
    }
    switch (id) {
        case 990: set("m_ef03", 4, -1, -1, -1.0f); s.size = 1.5f; return true;
        case 1130: set("bakuretsu_hadou\\bakuretsu_hadou", 8, kSpriteLoop, 257, 0.0003f); return true;
        case 1147: set("EF_POPCORN\\EF_POPCORN", 8, kSpriteOnce, -1, 0.0003f); return true;
        case 1192: set("random_opt_spr\\yellow", 4, kSpriteLoop, -1, -1.0f); return true;
        case 1211: case 1212: case 1213:
            set("subject_aura\\subject_aura", 8, kSpriteLoop, 257, 0.0003f);
            // The three ids share one sprite and differ in the action: 1211 plays 2, 1212 plays 0
            // and 1213 plays 1.
            s.actionIndex = id == 1211 ? 2 : id == 1212 ? 0 : 1;
            return true;
        case 1231: set("book_of_dimension\\book_of_dimension", 4, kSpriteOnce, 257, -1.0f); return true;
        case 1232: set("book_of_creatingstar\\book_of_creatingstar", 4, kSpriteOnce, 257, -1.0f); return true;
        case 1233: set("curse_explosion\\curse_explosion", 4, kSpriteOnce, 257, -1.0f); return true;
        case 1234: set("soul_reaper\\soul_reaper", 4, kSpriteOnce, 257, -1.0f); return true;
        case 1235: set("soul_shadow\\soul_shadow", 4, kSpriteOnce, 257, 0.0003f); return true;
        case 1236: set("soul_fairy\\soul_fairy", 4, kSpriteOnce, 257, 0.0003f); return true;
        case 1237: set("soul_falcon\\soul_falcon", 4, kSpriteOnce, 257, 0.0003f); return true;
        case 1242: set("soul_explosion\\soul_explosion", 4, kSpriteOnce, 257, 0.0003f); return true;
        case 1419: set("c_amdorin_effect", 6, kSpriteLoop, 1, 0.0001f); return true;
        case 1617: set("black_bubble\\small\\blackbubble_small", 6, kSpriteLoop, 1, 0.0001f); return true;
        case 1618: set("black_bubble\\midium\\blackbubble_midium", 6, kSpriteLoop, 1, 0.0001f); return true;
        case 1619: set("black_bubble\\large\\blackbubble_large", 6, kSpriteLoop, 1, 0.0001f); return true;
        default: return false;
    }
}

// A mount offset as a whole lift; NaN and absurd values give the base alone.
int32_t SpriteLiftOf(float mountOffset, int32_t base) {
    // The limit also keeps the cast below within int32 range. The fraction is dropped: an offset
    // of 3.7 on a base of 8 gives 11.
    const float lift = mountOffset + static_cast<float>(base);
    if (!std::isfinite(lift) || std::fabs(lift) > 1.0e6f) return base;
    return static_cast<int32_t>(lift);
}

// Null both when the owner is gone and when the object found is not an actor, so callers need a
// fallback for either case.
CGameActor* SpriteOwnerActor(int32_t ownerId) {
    CGameObject* object = FindActor(ownerId);
    return object ? object->AsActor() : nullptr;
}

// Ids whose sprite lasts as long as the owner is present. CSpriteEffect::IsAlive asks this first,
// so for them neither age nor lifetime counts.
bool SpriteOwnerTracked(int32_t id) {
    return id == 1130 || (id >= 1151 && id <= 1160) || (id >= 1211 && id <= 1213) || id == 1419 ||
           (id >= 1617 && id <= 1619);
}

void SpriteFreeAll(std::vector<CSpriteParticle*>& particles) {
    for (CSpriteParticle* p : particles) FreeParticle(p);
    particles.clear();
}

// A sprite particle at the effect, marked as its index-th; null when the pool gives none.
CSpriteParticle* SpriteNewMarked(const CEffect& effect, int32_t index) {
    CSpriteParticle* p = NewSpriteParticle(effect.position[0], effect.position[1], effect.position[2], 1);
    if (!p) return nullptr;
    p->effectId = effect.effectId;
    p->index = index;
    p->counter = 0;
    p->state = 1;
    return p;
}

}  // namespace

// ---- One sprite ------------------------------------------------------------------

CSpriteEffect::CSpriteEffect() : CEffect(990) {}

CSpriteEffect::~CSpriteEffect() = default;

void CSpriteEffect::Init() {
    if (!sprites.empty()) ReleaseParticles();
    CSpriteParticle* p = NewSpriteParticle(position[0], position[1], position[2], 512);
    if (!p) return;
    p->effectId = effectId;
    p->index = 1;
    p->counter = 0;
    p->state = 1;
    p->optionFlags |= 0x200u;
    // Common values come first and the table overrides them below, so this order has to stay.
    p->frameDelay = 2.0f;
    p->alpha = 255;
    // IsAlive looks at this lifetime for 990 alone.
    lifeTime = 100;
    SpriteKindSetup setup;
    // An id the table does not know still gets a particle, but one with no sprite set here.
    if (SpriteKindSetupOf(effectId, setup)) {
        const std::string path = kSpriteFolder + setup.path;
        p->SetSprite((path + ".spr").c_str());
        p->SetAction((path + ".act").c_str());
        if (setup.frameDelay >= 0) p->frameDelay = static_cast<float>(setup.frameDelay);
        if (setup.playMode >= 0) p->playMode = setup.playMode;
        if (setup.renderFlags >= 0) p->renderFlags = setup.renderFlags;
        if (setup.depthBias >= 0.0f) p->depthBias = setup.depthBias;
        if (setup.size > 0.0f) p->size = setup.size;
        if (setup.actionIndex >= 0) p->actionIndex = setup.actionIndex;
    }
    sprites.push_back(p);
}

void CSpriteEffect::Process() {
    for (CSpriteParticle* p : sprites) {
        // Counted before the lift is worked out, so a sprite whose owner is missing keeps ageing.
        // Render waits for an age above 0, which means the first Process has been through here.
        p->age += 1;
        int32_t lift = 0;
        CGameActor* owner = nullptr;
        switch (effectId) {
            case 1130:
                owner = SpriteOwnerActor(ownerId);
                // Without an owner actor the sprite falls back to the base lift and keeps
                // following the effect's position.
                lift = owner ? SpriteLiftOf(owner->GetMountEffectOffset(), 8) : 8;
                break;
            case 1147: case 1192: lift = 10; break;
            case 1211: case 1212: case 1213:
                owner = SpriteOwnerActor(ownerId);
                // The aura stays where its owner was last seen.
                if (!owner) continue;
                lift = SpriteLiftOf(owner->GetMountEffectOffset(), 8);
                break;
            default:
                if (effectId >= 1151 && effectId <= 1160) {
                    owner = SpriteOwnerActor(ownerId);
                    lift = owner ? SpriteLiftOf(owner->GetMountEffectOffset(), 25) : 25;
                }
                break;
        }
        p->position[0] = position[0];
        // Smaller y is higher, so the lift is subtracted. Ids not named in the switch or the range
        // below it have a lift of 0.
        p->position[1] = position[1] - static_cast<float>(lift);
        p->position[2] = position[2];
    }
}

void CSpriteEffect::Render() {
    for (CSpriteParticle* p : sprites)
        if (p->age > 0) p->Render();
}

void CSpriteEffect::ReleaseParticles() { SpriteFreeAll(sprites); }

bool CSpriteEffect::IsAlive() {
    if (SpriteOwnerTracked(effectId)) return IsOwnerPresent();
    if (effectId == 990) return !IsExpired();
    if (effectId == 1192) {
        CWorld* world = tal::CurrentWorld();
        // For 1192 `ownerId` is a ground item's id, and the sprite goes when that item does.
        return ownerId != 0 && world && world->GetItemByAID(static_cast<uint32_t>(ownerId));
    }
    for (CSpriteParticle* p : sprites) {
        // A sprite that never loaded would wait forever for its last motion.
        if (!p->spr || !p->act) continue;
        // A life of 0 counts as still playing. Otherwise life is measured at 60 ticks to the unit:
        // 0.5 means 30 ticks, so the effect lives up to age 29 and ends at 30.
        if (p->life == 0.0f || p->life * 60.0f > static_cast<float>(p->age)) return true;
    }
    return false;
}

// ---- Chimney smoke ---------------------------------------------------------------

CSmokeEffect::CSmokeEffect() : CEffect(44) {}

CSmokeEffect::~CSmokeEffect() = default;

// Makes the puffs without a sprite, speed or direction; Process gives them these when their age
// reaches 50.
void CSmokeEffect::Init() {
    if (!puffs.empty()) ReleaseParticles();
    for (int i = 0; i < kPuffCount; ++i) {
        CSpriteParticle* p = SpriteNewMarked(*this, i);
        if (!p) continue;
        puffs.push_back(p);
    }
}

void CSmokeEffect::Process() {
    for (CSpriteParticle* p : puffs) {
        std::copy_n(position, 3, p->position);
        // Restarts the puff with a new speed and direction. Age goes to 0 here and to 1 at the end
        // of the pass, so the puff then drifts through ages 1 to 49 and restarts every 50 ticks.
        if (p->age >= 50) {
            p->SetSprite(kSpriteSmokeSpr);
            p->SetAction(kSpriteSmokeAct);
            p->size = 1.5f;
            p->spin = 0.75f;
            // The rising speed per tick.
            p->frameDelay = static_cast<float>(3 + tal::PrimRand() % 3) / 10.0f;
            p->age = 0;
            p->spriteVector[0] = p->spriteVector[1] = p->spriteVector[2] = 0.0f;
            p->renderFlags = 1;
            p->alpha = 255;
            Matrix tilt;
            // The matrix turns the forward axis by 75 to 104 degrees, which is within 15 degrees
            // of vertical, and then to a random heading. It is kept in `matrix2` so that the puff
            // holds a straight course until its next restart.
            tilt.MakeXRotation(ParticleRadians(static_cast<float>(75 + tal::PrimRand() % 30)));
            Matrix heading;
            heading.MakeYRotation(ParticleRadians(static_cast<float>(tal::PrimRand() % 360)));
            p->matrix2.Multiply(tilt, heading);
            // Any restarting puff draws anew how many are shown. Render compares this with the
            // index, so the puffs with the highest indices are the ones that drop out.
            visibleCount = static_cast<int32_t>(RandomRange(1.0f, static_cast<float>(puffs.size())));
        } else {
            const Vector3 rise = p->matrix2.TransformDirection({0.0f, 0.0f, p->frameDelay});
            p->spriteVector[0] += rise.x;
            p->spriteVector[1] += rise.y;
            p->spriteVector[2] += rise.z;
            p->angle += p->spin;
            // Ages 35 to 49 make 15 steps of 15, which takes alpha from 255 to 30 just before the
            // restart.
            if (p->age > 34) p->alpha = std::max(0, p->alpha - 15);
        }
        // Starts 9 above the effect's position, with the gathered drift added.
        p->localMatrix.MakeTranslation(p->spriteVector[0], p->spriteVector[1] - 9.0f, p->spriteVector[2]);
        p->age += 1;
    }
}

void CSmokeEffect::Render() {
    for (CSpriteParticle* p : puffs)
        if (p->index < visibleCount) p->Render();
}

void CSmokeEffect::ReleaseParticles() { SpriteFreeAll(puffs); }

bool CSmokeEffect::IsAlive() { return IsOwnerPresent(); }

// ---- Falling petals --------------------------------------------------------------

CScatterEffect::CScatterEffect() : CEffect(1002) {}

CScatterEffect::~CScatterEffect() = default;

void CScatterEffect::Init() {
    if (!petals.empty()) ReleaseParticles();
    for (int i = 0; i < kPetalCount; ++i) {
        CSpriteParticle* p = SpriteNewMarked(*this, i);
        if (!p) continue;
        if (effectId == 1002) {
            lifeTime = 300;
            p->SetSprite(kSpritePetalSpr);
            p->SetAction(kSpritePetalAct);
            // Between 22/70 and 27/70, about 0.31 to 0.39.
            p->size = static_cast<float>(22 + tal::PrimRand() % 6) / 70.0f;
            // The falling speed per tick.
            p->frameDelay = static_cast<float>(2 + tal::PrimRand() % 3) * 0.15f;
            p->angle = static_cast<float>(tal::PrimRand() % 360);
            p->iParam1 = tal::PrimRand() % 360;  // drift heading in degrees
            p->spriteVector[0] = p->spriteVector[1] = p->spriteVector[2] = 0.0f;
            p->alpha = 250;
            p->destBlend = 6;
        }
        petals.push_back(p);
    }
}

void CScatterEffect::Process() {
    for (CSpriteParticle* p : petals) {
        std::copy_n(position, 3, p->position);
        // From 250 this reaches 0 on the 84th tick, well before the lifetime of 300 is over; the
        // max keeps it from going negative after that.
        p->alpha = std::max(0, p->alpha - 3);
        p->spriteVector[1] += p->frameDelay;
        // Brings any heading into 0..359 for the trig tables, negative ones too: -30 becomes 330.
        const int heading = ((p->iParam1 % 360) + 360) % 360;
        p->spriteVector[0] += GetCos(heading) * 0.2f;
        p->spriteVector[2] += GetSin(heading) * 0.2f;
        // A petal starts 40 above the effect. Y grows downwards, so adding the speed makes it
        // fall: in its 84 visible ticks it drops about 25 to 50 and drifts about 17 sideways.
        p->localMatrix.MakeTranslation(p->spriteVector[0], p->spriteVector[1] - 40.0f, p->spriteVector[2]);
        p->age += 1;
    }
}

void CScatterEffect::Render() {
    for (CSpriteParticle* p : petals) p->Render();
}

void CScatterEffect::ReleaseParticles() { SpriteFreeAll(petals); }

bool CScatterEffect::IsAlive() { return !IsExpired(); }
