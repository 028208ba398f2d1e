/*
 * Does the world-side work of a few effects: two functions add actors to the world, copies of the
 * owner or a plant, and two launch further effects and primitives. The world is fetched anew for
 * each placement and may be absent, in which case nothing is placed. Apart from the copies, which
 * are tried on each call, the launches hang on frameCounter, so these functions expect one call
 * per frame from frame 0 on.
 */
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "actor/CHalluPC.h"
#include "actor/CNpc.h"
#include "actor/CPc.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>

namespace tal::dispatch {
namespace {

// Ties an effect id to the sprite action and the job number its plant is given.
struct ScenePlant {
    int id;
    const char* action;
    int job;
};

constexpr ScenePlant kScenePlants[] = {
    {1602, "sprite\\\xb8\xf3\xbd\xba\xc5\xcd\\green_plant.act", 1080}, {1603, "sprite\\\xb8\xf3\xbd\xba\xc5\xcd\\blue_plant.act", 1079},  // sprite\몬스터\green_plant.act, sprite\몬스터\blue_plant.act
    {1604, "sprite\\\xb8\xf3\xbd\xba\xc5\xcd\\yellow_plant.act", 1081}, {1605, "sprite\\\xb8\xf3\xbd\xba\xc5\xcd\\white_plant.act", 1082},  // sprite\몬스터\yellow_plant.act, sprite\몬스터\white_plant.act
    {1606, "sprite\\\xb8\xf3\xbd\xba\xc5\xcd\\red_plant.act", 1078},  // sprite\몬스터\red_plant.act
};

// Null when there is no host or the host has no world, so callers must test the result.
CWorld* SceneWorld() {
    WorldHost* host = GetWorldHost();
    return host ? host->GetWorld() : nullptr;
}

// Whole degrees folded into the table's 0..359.
int SceneWrapDegrees(float degrees) {
    // The cast drops the fraction and the remainder keeps the sign: 725 becomes 5, while -30.5
    // becomes -30 and then 330 below.
    const int a = static_cast<int>(degrees) % 360;
    return a < 0 ? a + 360 : a;
}

}  // namespace

void PlaceHalluCopy(CTalEffect& e) {
    CWorld* world = SceneWorld();
    // The cast gives null for a missing owner and for one that is not a CPc, so only players are
    // copied.
    auto* source = dynamic_cast<CPc*>(e.owner);
    if (!world || !source) return;
    // The copies fade on their own; without a cap a long effect would keep
    // one more alive each tick and fill the world.
    if (!e.RoomForCopy(kMaxHalluCopies)) return;
    auto* copy = new CHalluPC2(*source);
    const int a = SceneWrapDegrees(source->angle);
    // Sets the copy five units from the owner along its angle, at the same height; at angle 0 only
    // z changes, by +5.
    copy->pos[0] = source->pos[0] - 5.0f * GetSin(a);
    copy->pos[1] = source->pos[1];
    copy->pos[2] = source->pos[2] + 5.0f * GetCos(a);
    copy->SetColor(100, 192, 192, 192);
    world->AddObject(copy);
    // The effect notes the serial and not the pointer, so it keeps no pointer to an object handed
    // to the world.
    e.copySerials.push_back(copy->serial);
}

void PlaceHalluPlant(CTalEffect& e) {
    if (e.frameCounter != 0) return;
    CWorld* world = SceneWorld();
    const ScenePlant* kind = nullptr;
    for (const ScenePlant& p : kScenePlants)
        if (p.id == e.effectId) kind = &p;
    // Tested before the plant is created, so that no object is made without a world to take it.
    if (!world || !kind) return;
    auto* plant = new CHalluPlant();
    std::copy_n(e.pos, 3, plant->pos);
    plant->SetActName(kind->action);
    plant->SetJob(kind->job);
    // SetJob has to come first, since the render job is read back from the plant here.
    plant->SetJobAndSex(plant->GetRenderJob(), plant->sex, 0);
    world->AddObject(plant);
}

void LaunchRainstorm(CTalEffect& e) {
    // Launches on frames 0, 30, 60 and so on, with a different effect id under the minimal-effects
    // option.
    if (e.frameCounter % 30 == 0) e.LaunchManagerEffect(CTalEffect::MinimalEffects() ? 1533 : 1285, e.OwnerPos());
    e.ProcessSevereRainstormMusic(45, "", 3, 3.0f);
    e.ProcessSevereRainstormMusic(45, "", 3, 3.0f);
    e.ProcessSevereRainstormMusic(45, "", 3, 8.0f);
    e.ProcessSevereRainstormMusic(45, "", 3, 8.0f);
}

void LaunchRuneTriad(CTalEffect& e) {
    // Follows the owner on each call; without one the effect stays at its last position.
    if (e.owner) std::copy_n(e.owner->pos, 3, e.pos);
    const int f = e.frameCounter;
    if (f % 40 == 0) {
        const Vector3 centre{e.pos[0], e.pos[1], e.pos[2]};
        const int burst = CTalEffect::MinimalEffects() ? 1544 : 1447;
        for (int i = 1; i <= 3; ++i) {
            // The remainder is 0 to 16 and anything under 5 is raised to 5, so the distance is 5
            // to 16 and 5 itself comes up most often.
            const int d = std::max(CTalEffect::Rand() % 17, 5);
            Matrix turn;
            // The three bursts stand at 100, 200 and 300 degrees around the centre, each at its
            // own distance.
            turn.MakeYRotation(GetRadian(100 * i));
            const Vector3 offset = turn.TransformPoint(Vector3{static_cast<float>(d), 0.0f, 0.0f});
            e.LaunchManagerEffect(burst, Vector3{centre.x + offset.x, centre.y + offset.y, centre.z + offset.z});
        }
    }
    // The bursts repeat every 40 frames, but the rune is launched once and given the effect's
    // whole lifetime.
    if (f != 0) return;
    CEffectPrim* rune = e.LaunchPrim(15);
    if (!rune) return;
    rune->lifeTime = e.lifeTime;
    rune->motionFlags |= 0x800;
    rune->direction = 0.0f;
    rune->paramFloat12 = 2.5f;
    rune->spin = 90.0f;
    rune->switchWidthAccel = 0.0f;
    rune->switchHeightAccel = 0.0f;
    rune->width = 40.0f;
    rune->height = 40.0f;
    rune->widthSpeed = -1.0f;
    rune->heightSpeed = -1.0f;
    rune->switchFrame = 20;
    rune->switchWidthSpeed = 0.0f;
    rune->switchHeightSpeed = 0.0f;
    rune->red = 254;
    rune->green = 254;
    rune->blue = 254;
    CTalEffect::SetPrimTextures(rune, {"effect\\new_jackfrost\\new_jackfrost_magicrune\\jack_magic_rune.tga"});
}

}  // namespace tal::dispatch
