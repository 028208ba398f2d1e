/*
 * Animates item pictures as quads tilted by the camera's latitude, either thrown toward a target
 * or circling the effect's position. For a throw, Init creates the particles item by item,
 * SetupParticle picks their look by id, and AimParticle turns the target into direction, distance
 * and frame count. Process steps them and Render draws those already placed. Within an item,
 * particle 0 leads and the rest are fainter copies seeded from lastOffset, lastAngle and
 * lastAlpha, which hold the particle stepped just before; the vector must keep its creation order.
 * The orbiting effect uses the same copy scheme with an angle alone.
 */
#include "effect/object/kinds/ItemEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/EffectMath.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kItemRenderFlags = 5;
// More orbs than any owner shows; a count from the server beyond it is held here.
constexpr int32_t kItemMaxOrbs = 32;
constexpr int32_t kItemSpinStep = 45;
// Share of the flight after which an item stops moving and fades; slightly over 1 lets it pass the
// target before it goes.
constexpr float kItemFadeAfter = 1.05f;
// bParam0 of an item particle: set once its first step has placed it.
constexpr uint8_t kItemPlaced = 1;

// The first of two setup stages in SetupParticle. kOwn does nothing there and leaves everything to
// the switch on the id that follows.
enum class ItemSetup { kBottle, kLevelBottle, kKnife, kOwn };

// "유저인터페이스\item\", the item pictures' folder.
constexpr const char* kItemFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\";

struct ItemKindRow {
    int32_t id;
    const char* folder;
    const char* texture;
    ItemSetup setup;
};

constexpr ItemKindRow kItemRows[] = {
    {298, kItemFolder, "\xBA\xF3\xBA\xB4.bmp", ItemSetup::kOwn},  // 빈병.bmp
    {299, kItemFolder, "\xBA\xF3\xC6\xF7\xBC\xC7\xBA\xB4.bmp", ItemSetup::kLevelBottle},  // 빈포션병.bmp
    {308, kItemFolder, "\xB5\xB9.bmp", ItemSetup::kOwn},  // 돌.bmp
    {539, kItemFolder, "\xC8\xAD\xBF\xB0\xBA\xB4.bmp", ItemSetup::kBottle},  // 화염병.bmp
    {541, kItemFolder, "\xB9\xF6\xBC\xAD\xC5\xA9\xC6\xF7\xBC\xC7.bmp", ItemSetup::kLevelBottle},  // 버서크포션.bmp
    {600, kItemFolder, "\xBA\xA3\xB3\xD1\xB3\xAA\xC0\xCC\xC7\xC1.bmp", ItemSetup::kKnife},  // 베넘나이프.bmp
    {613, kItemFolder, "\xBC\xF6\xB8\xAE\xB0\xCB.bmp", ItemSetup::kKnife},  // 수리검.bmp
    {614, kItemFolder, "\xC4\xED\xB3\xAA\xC0\xCC_\xB5\xB6.bmp", ItemSetup::kKnife},  // 쿠나이_독.bmp
    {615, kItemFolder, "\xC7\xB3\xB8\xB6_\xBF\xAD\xC8\xAD.bmp", ItemSetup::kKnife},  // 풍마_열화.bmp
    {616, "", "effect\\coin_a.bmp", ItemSetup::kKnife},
    {914, kItemFolder, "\xC6\xF8\xC5\xBA\xB9\xF6\xBC\xB8\xC6\xF7\xC0\xDA.bmp", ItemSetup::kLevelBottle},  // 폭탄버섯포자.bmp
    {980, kItemFolder, "\xBF\xB0\xBB\xEA\xBA\xB4.bmp", ItemSetup::kBottle},  // 염산병.bmp
    {981, kItemFolder, "\xC4\xED\xB3\xAA\xC0\xCC_\xB5\xB6.bmp", ItemSetup::kOwn},  // 쿠나이_독.bmp
    {982, "", "effect\\coin_a.bmp", ItemSetup::kOwn},
    {983, kItemFolder, "\xC4\xED\xB3\xAA\xC0\xCC_\xC8\xAD.bmp", ItemSetup::kKnife},  // 쿠나이_화.bmp
    {989, "", nullptr, ItemSetup::kOwn},
};

constexpr const char* kItemOrbTextures[] = {"effect\\WaterOrb.bmp", "effect\\StoneOrb.bmp", "effect\\FireOrb.bmp",
                                            "effect\\LightningOrb.bmp"};

// Null for an id without a row; SetupParticle then treats the id as kOwn and sets no texture.
const ItemKindRow* ItemRowOf(int32_t id) {
    for (const ItemKindRow& row : kItemRows)
        if (row.id == id) return &row;
    return nullptr;
}

float ItemViewLatitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->latitude : 0.0f;
}

// Whole degrees in 0..359; NaN and infinities give 0.
int ItemWrapDegrees(float degrees) { return (tal::WholeDegrees(degrees) + 360) % 360; }

// Looked up by id at each use, so no actor pointer is kept between frames. Callers must check for
// null.
CGameActor* ItemOwnerActor(int32_t ownerId) {
    CGameObject* object = FindActor(ownerId);
    return object ? object->AsActor() : nullptr;
}

// Colour of a potion thrown at a level; false for a level without one.
bool ItemLevelColour(int32_t level, int16_t& r, int16_t& g, int16_t& b) {
    switch (level) {
        case 1: r = 255, g = 135, b = 135; return true;
        case 2: r = 255, g = 205, b = 135; return true;
        case 3: r = 255, g = 255, b = 135; return true;
        case 4: case 6: r = 255, g = 255, b = 255; return true;
        case 5: r = 135, g = 135, b = 255; return true;
        default: return false;
    }
}

// A potion's colour and blend for the level; -1 counts as level 1. A level
// without a colour leaves the item white and ordinarily blended.
void ItemApplyLevel(CParticle* p, int32_t variant) {
    const int32_t level = variant == -1 ? 1 : variant;
    int16_t r = 255, g = 255, b = 255;
    ItemLevelColour(level, r, g, b);
    p->SetColor(r, g, b);
    // Levels 4 and 6 are both white; only the blend tells them apart.
    p->destBlend = level == 6 ? 2 : 6;
}

// Up is negative y, so a lift of 8 is subtracted from the height.
void ItemSetOffset(CParticle* p, const float at[3], float lift) {
    p->offset[0] = at[0];
    p->offset[1] = at[1] - lift;
    p->offset[2] = at[2];
}

}  // namespace

// ---- Thrown items ------------------------------------------------------------

CThrowItemEffect::CThrowItemEffect() : CEffect(298) {}

CThrowItemEffect::~CThrowItemEffect() = default;

// Can run again on a live effect: the old particles go back first. The count is fixed by id for
// 981 and 982, and for 989 comes from the owner's orbs, held to 0 to 32. Without an owner 989
// keeps the count it already had.
void CThrowItemEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    if (effectId == 981) itemCount = 8;
    if (effectId == 982) itemCount = 10;
    if (effectId == 989)
        if (CGameActor* owner = ItemOwnerActor(ownerId)) {
            itemCount = std::clamp(owner->orbCount, 0, kItemMaxOrbs);
            particlesPerItem = 1;
        }
    particles.reserve(static_cast<size_t>(std::max(0, itemCount * particlesPerItem)));
    for (int32_t i = 0; i < itemCount; ++i) {
        for (int32_t j = 0; j < particlesPerItem; ++j) {
            CParticle* p = NewParticle(position[0], position[1], position[2], kItemRenderFlags);
            if (!p) continue;
            p->effectId = effectId;
            // index is the place within one item, 0 for the leader, and counter is the item's
            // number. StepParticle and AimParticle depend on this split.
            p->index = j;
            p->counter = i;
            p->state = 1;
            // Clears the placed mark, so Render skips the particle until StepParticle has built
            // its matrix.
            p->bParam0 = 0;
            SetupParticle(p);
            particles.push_back(p);
        }
    }
}

// Applies the shared setup of the id's row, then what is special to the id, and aims last, because
// the frame count depends on the final speed. Lifetime, arc height and start delay belong to the
// whole effect, so each particle writes the same values again.
void CThrowItemEffect::SetupParticle(CParticle* p) {
    const ItemKindRow* row = ItemRowOf(effectId);
    const float* at = position;
    auto common = [&](int32_t life, float arc, float size, int16_t r, int16_t g, int16_t b, float angle) {
        lifeTime = life;
        arcHeight = arc;
        p->size = size;
        p->SetColor(r, g, b);
        p->angle = angle;
        p->alpha = 255;
        // The offset starts from the launch position itself, so thrown items move in world
        // coordinates, unlike the orbiting ones, whose offsets are relative to the effect.
        ItemSetOffset(p, at, 8.0f);
        p->destBlend = 6;
    };
    // Setups whose speed follows the distance aim once before setting it.
    auto distanceSpeed = [&]() {
        AimParticle(p);
        // A 25th of the distance per frame makes near and far throws last equally long.
        // AimParticle has to run first, as it is what fills fParam0.
        p->speed = p->fParam0 / 25.0f;
    };
    if (row && row->texture) p->SetTexture((std::string(row->folder) + row->texture).c_str());
    const ItemSetup setup = row ? row->setup : ItemSetup::kOwn;
    switch (setup) {
        case ItemSetup::kBottle:
            common(300, 1.0f, 1.5f, 255, 255, 255, 0.0f);
            distanceSpeed();
            break;
        case ItemSetup::kLevelBottle: {
            common(300, 30.0f, 1.5f, 255, 255, 255, 0.0f);
            ItemApplyLevel(p, variant);
            // Remembers the level just applied, so Process recolours only when the launcher writes
            // a different one.
            colouredVariant = variant;
            distanceSpeed();
            break;
        }
        case ItemSetup::kKnife:
            common(200, 1.0f, 2.0f, 255, 200, 255, 330.0f);
            p->speed = 3.0f;
            break;
        case ItemSetup::kOwn:
            break;
    }
    switch (effectId) {
        case 298:
            common(300, 30.0f, 1.5f, 135, 255, 135, 0.0f);
            distanceSpeed();
            break;
        case 308:
            common(300, 10.0f, 1.0f, 255, 255, 255, 0.0f);
            p->speed = 2.0f;
            break;
        case 539: startDelay = 5; break;
        case 980: startDelay = 10; break;
        case 981:
            common(200, 1.0f, 3.0f, 255, 200, 255, 330.0f);
            p->speed = 1.5f;
            // Without a target, a point 8 units along negative x stands in, which gives the ring
            // of eight a base direction of 180 degrees and a short run.
            if (targetId == 0) {
                targetPosition[0] = at[0] - 8.0f;
                targetPosition[1] = at[1];
                targetPosition[2] = at[2];
            }
            break;
        case 982:
            common(200, 10.0f, 2.5f, 255, 200, 0, 330.0f);
            p->speed = 2.0f;
            break;
        // Replaces the 3.0 of the knife setup and must stay ahead of the final AimParticle call,
        // or the frame count would be that of the faster throw.
        case 983: p->speed = 1.0f; break;
        case 989:
            if (CGameActor* owner = ItemOwnerActor(ownerId)) {
                lifeTime = 200;
                p->size = 2.0f;
                p->angle = 330.0f;
                p->speed = 1.5f;
                p->alpha = 255;
                ItemSetOffset(p, at, 15.0f);
                // Orb kinds run from 1 to 4 and the table from 0. Any other kind leaves the
                // texture alone.
                if (owner->orbKind >= 1 && owner->orbKind <= 4) p->SetTexture(kItemOrbTextures[owner->orbKind - 1]);
            }
            break;
        default: break;
    }
    AimParticle(p);
}

// Leaves the direction in iParam1 as 0 to 359 degrees on the ground plane, the ground distance in
// fParam0 and the flight time in framesToTarget. heightDelta and framesToTarget are shared by all
// particles, so the last one aimed decides them.
void CThrowItemEffect::AimParticle(CParticle* p) {
    heightDelta = targetPosition[1] - position[1];
    const float dx = targetPosition[0] - position[0];
    const float dz = targetPosition[2] - position[2];
    const float distance = std::sqrt(dx * dx + dz * dz);
    int direction = 0;
    // A target on the same ground spot, or coordinates that aren't finite, would break the
    // division; direction 0 is kept then.
    if (distance > 0.0f && std::isfinite(distance)) {
        // Rounding can carry the cosine a hair past 1, where acos has no answer.
        const float cosine = std::clamp(dx * (1.0f / distance), -1.0f, 1.0f);
        float degrees = std::acos(cosine) / 3.141592f * 180.0f;
        // acos covers only 0 to 180 degrees, so the side with negative z is mirrored: 90 becomes
        // 270.
        if (dz < 0.0f) degrees = 360.0f - degrees;
        direction = tal::WholeDegrees(degrees);
    }
    // Spreads the items of 981 evenly: eight of them are 45 degrees apart, so from a base of 180
    // they go to 180, 225, 270 and on around.
    if (effectId == 981 && itemCount > 0) direction += (360 / itemCount) * p->counter;
    p->iParam1 = ((direction % 360) + 360) % 360;
    p->fParam0 = std::isfinite(distance) ? distance : 0.0f;
    // Finds the first frame whose travel exceeds the distance: at speed 3 and distance 30 that is
    // 11. If none below 100 does, as when the speed is 0, framesToTarget keeps its former value.
    for (int32_t i = 0; i < 100; ++i)
        if (static_cast<float>(i) * p->speed > p->fParam0) {
            framesToTarget = i;
            break;
        }
}

// Moves one particle by a frame and builds its matrix. Copies read what the previous call left in
// the last fields, so an item's particles must be stepped in a row, leader first.
void CThrowItemEffect::StepParticle(CParticle* p) {
    if (frameCount < startDelay) return;
    if (p->index == 0) {
        p->angle = static_cast<float>(ItemWrapDegrees(p->angle + static_cast<float>(kItemSpinStep)));
    } else {
        // From a leader at 255 the copies get 105, 80, 55 and so on. Each begins at the previous
        // particle's new offset and then makes its own move below, which keeps them one step apart
        // in flight.
        lastAlpha += p->index == 1 ? -150 : -25;
        p->alpha = std::max(0, lastAlpha);
        std::copy_n(lastOffset, 3, p->offset);
        p->angle = lastAngle;
    }
    // Progress is 1 when the frame count reaches framesToTarget. With 11 frames, frame 11 still
    // moves and frame 12, at about 1.09, starts the fade. A count of 0 gives 2.05, so the item
    // fades without flying.
    float arc = 0.0f;
    const float progress =
        framesToTarget > 0 ? static_cast<float>(frameCount) / static_cast<float>(framesToTarget) : kItemFadeAfter + 1.0f;
    if (progress > kItemFadeAfter) {
        // The fade takes 20 a frame, so a leader at 255 is gone after 13 frames.
        p->alpha = std::max(0, p->alpha - 20);
    } else {
        // A target straight above or below the launch point has no run to climb along.
        if (p->fParam0 > 0.0f) p->offset[1] += p->speed / p->fParam0 * heightDelta;
        p->offset[2] += GetSin(p->iParam1) * p->speed;
        p->offset[0] += GetCos(p->iParam1) * p->speed;
        // Half a sine wave over the flight, highest midway. The arc goes only into the matrix, not
        // the offset, so it does not add up from frame to frame.
        arc = GetSin(static_cast<int>(progress * 180.0f)) * arcHeight;
    }
    // Saved before the early return below, so that the next copy has its seed even when this
    // particle is invisible.
    std::copy_n(p->offset, 3, lastOffset);
    lastAngle = p->angle;
    lastAlpha = p->alpha;
    if (p->alpha < 1) return;
    // Scale and turns come before the translation, so the quad tilts and spins about its own
    // centre instead of swinging around the origin.
    p->localMatrix.MakeScale(p->size, p->size, 1.0f);
    p->localMatrix.AppendXRotation(ParticleRadians(ItemViewLatitude()));
    p->localMatrix.AppendYRotation(ParticleRadians(p->angle));
    p->localMatrix.AppendTranslation({p->offset[0], p->offset[1] - arc, p->offset[2]});
    p->bParam0 = kItemPlaced;
    // Turns the owner 45 degrees a frame while the first item is visible. Limiting it to one
    // particle keeps the turn from being repeated for every item and copy.
    if (effectId == 981 && p->counter == 0 && p->index == 0)
        if (CGameActor* owner = ItemOwnerActor(ownerId))
            owner->angle = static_cast<float>(ItemWrapDegrees(owner->angle + 45.0f));
}

void CThrowItemEffect::Process() {
    // The launcher writes the level after Init: the potions take its colour here.
    if (variant != colouredVariant) {
        const ItemKindRow* row = ItemRowOf(effectId);
        if (row && row->setup == ItemSetup::kLevelBottle)
            for (CParticle* p : particles) ItemApplyLevel(p, variant);
        colouredVariant = variant;
    }
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        StepParticle(p);
        p->age += 1;
    }
}

// The matrix already holds world coordinates, hence the first argument differs from the one the
// orbiting items pass.
void CThrowItemEffect::Render() {
    for (CParticle* p : particles) {
        // Until its first step the quad has no place: it would stand unscaled at the origin.
        if (!p || p->bParam0 != kItemPlaced) continue;
        p->BuildVertices(true, 0.0f, 1.0f, 0.0f, 1.0f, true);
    }
}

void CThrowItemEffect::ReleaseParticles() {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

bool CThrowItemEffect::IsAlive() { return !IsExpired(); }

// Ids not named here get no cue and stay silent.
void CThrowItemEffect::LaunchSound() {
    const char* sound = nullptr;
    if (effectId == 298) sound = "_heal_effect.wav";
    if (effectId >= 613 && effectId <= 616) sound = "effect\\\xB4\xD1\xC0\xDA_\xB4\xF8\xC1\xF6\xB1\xE2.wav";  // effect\닌자_던지기.wav
    if (effectId == 914) sound = "effect\\G\xBD\xBA\xC6\xF7\xBE\xEE\xC0\xCD\xBD\xBA\xC7\xC3\xB7\xCE\xC1\xAF.wav";  // effect\G스포어익스플로젼.wav
    if (sound) AddSoundCue(0, sound, 0, 0.0f);
}

// ---- Orbiting items ------------------------------------------------------------

CRotateItemEffect::CRotateItemEffect() : CEffect(984) {}

CRotateItemEffect::~CRotateItemEffect() = default;

// Makes one leader and three copies that circle at a radius of 13, held in fParam0. lifeTime is
// left as it was.
void CRotateItemEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    const std::string kunai = std::string(kItemFolder) + "\xC4\xED\xB3\xAA\xC0\xCC_\xB5\xB6.bmp";  // 쿠나이_독.bmp
    for (int32_t j = 0; j < 4; ++j) {
        CParticle* p = NewParticle(position[0], position[1], position[2], kItemRenderFlags);
        if (!p) continue;
        p->effectId = effectId;
        p->index = j;
        p->counter = 0;
        p->state = 1;
        p->bParam0 = 0;
        p->SetTexture(kunai.c_str());
        p->size = 2.5f;
        p->SetColor(255, 200, 255);
        p->angle = 360.0f;
        p->speed = 0.4f;
        p->alpha = 255;
        p->fParam0 = 13.0f;
        p->destBlend = 6;
        particles.push_back(p);
    }
}

// Places a particle on the circle from its angle alone, so no position error can build up. Until
// frameCount reaches 5 it returns early and nothing is drawn.
void CRotateItemEffect::StepParticle(CParticle* p) {
    if (frameCount < 5) return;
    if (p->index == 0) {
        // 0.4 * 45 is 18 degrees a step, so a full circle takes 20 steps.
        p->angle = static_cast<float>(ItemWrapDegrees(p->speed * 45.0f + p->angle));
    } else {
        // The leader's alpha stays at 255, so the copies come out at 105, 80 and 55 on every pass
        // and the group doesn't fade by itself.
        lastAlpha += p->index == 1 ? -150 : -25;
        p->alpha = std::max(0, lastAlpha);
        p->angle = lastAngle;
    }
    const int a = tal::WholeDegrees(p->angle);
    p->offset[0] = GetCos(a) * p->fParam0;
    // 8 units above the effect's position.
    p->offset[1] = -8.0f;
    p->offset[2] = GetSin(a) * p->fParam0;
    // The next copy sits 5 degrees behind: with the leader at 100 the copies are at 95, 90 and 85.
    lastAngle = static_cast<float>(ItemWrapDegrees(p->angle - 5.0f));
    lastAlpha = p->alpha;
    if (p->alpha <= 0) return;
    p->localMatrix.MakeScale(p->size, p->size, 1.0f);
    p->localMatrix.AppendXRotation(ParticleRadians(ItemViewLatitude()));
    p->localMatrix.AppendYRotation(ParticleRadians(static_cast<float>(ItemWrapDegrees(p->angle + 45.0f))));
    p->localMatrix.AppendTranslation({p->offset[0], p->offset[1], p->offset[2]});
    p->bParam0 = kItemPlaced;
}

void CRotateItemEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        StepParticle(p);
        p->age += 1;
    }
}

void CRotateItemEffect::Render() {
    for (CParticle* p : particles) {
        // Until its first step the quad would stand unscaled at the owner.
        if (!p || p->bParam0 != kItemPlaced) continue;
        // Offsets here are relative to the particle's position, which Process refreshes every
        // frame, so the circle follows the effect.
        p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    }
}

void CRotateItemEffect::ReleaseParticles() {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

bool CRotateItemEffect::IsAlive() { return !IsExpired(); }
