/*
 * Carries out what the skill code asks for by passing it on to the actor, the effect host or the
 * game mode. The game mode and the world are looked up at each call and may be absent; the call
 * then does nothing or gives back null, false or 0. An aimed effect takes one of two routes,
 * depending on whether its id is registered with the effect host.
 */
#include "actor/ActorSkillEffectStage.h"

#include "actor/CGameActor.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>

namespace {

// The second effect the game mode adds to an actor effect of the first id.
constexpr int kPairedFirst = 539;
constexpr int kPairedSecond = 980;

}  // namespace

uint32_t ActorSkillEffectStage::GetId(CGameActor* actor) { return actor->gid; }

void ActorSkillEffectStage::GetPosition(CGameActor* actor, float out[3]) { std::copy(actor->pos, actor->pos + 3, out); }

float ActorSkillEffectStage::GetHeading(CGameActor* actor) { return actor->angle; }

float ActorSkillEffectStage::GetScale(CGameActor* actor) { return actor->zoom; }

bool ActorSkillEffectStage::HasEffect(CGameActor* actor, int effectId) { return actor->HasEffect(effectId); }

CGameActor* ActorSkillEffectStage::GetPlayer() {
    CWorld* world = tal::CurrentWorld();
    // Null without a world or a player in it, so the caller has to check.
    return world && world->player ? world->player->AsActor() : nullptr;
}

CGameObject* ActorSkillEffectStage::LaunchOn(CGameActor* actor, int effectId) { return actor->LaunchEffect(effectId); }

void ActorSkillEffectStage::SendPoint(CGameObject* effect, const float point[3]) {
    // The message carries the address of the point, not its values, so the array must live at
    // least until SendMsg returns.
    effect->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(point));
}

void ActorSkillEffectStage::SendLevel(CGameObject* effect, int level) { effect->SendMsg(nullptr, 44, level); }

bool ActorSkillEffectStage::IsRegistered(int effectId) { return tal::GetEffectHost().IsRegistered(effectId); }

CEffect* ActorSkillEffectStage::LaunchManagerEffect(uint32_t ownerId, int effectId, const float position[3],
                                                    uint32_t second) {
    return tal::GetEffectHost().LaunchEffect(ownerId, effectId, position, second, -1, false);
}

bool ActorSkillEffectStage::HasOwnerEffect(uint32_t ownerId, int effectId) {
    return tal::GetEffectHost().FindOwnerEffect(ownerId, effectId) != nullptr;
}

// The start delay is the fourth of the effect's parameter setters.
void ActorSkillEffectStage::SetStartDelay(CEffect* effect, int milliseconds) {
    tal::GetEffectHost().SetEffectFloat(effect, 4, static_cast<float>(milliseconds));
}

int ActorSkillEffectStage::GetLifeTime(int effectId) { return tal::GetEffectHost().GetLifeTime(effectId); }

void ActorSkillEffectStage::LaunchActorEffect(int effectId, CGameActor* source, CGameActor* target) {
    // The -1 stands for no variant: neither SetEffectVariant nor message 44 is used.
    LaunchAimedEffect(effectId, source, target, -1);
}

void ActorSkillEffectStage::LaunchAimedEffect(int effectId, CGameActor* source, CGameActor* target, int variant) {
    if (!source || !target) return;
    tal::EffectHost& effects = tal::GetEffectHost();
    // A registered effect gets its source, position and target in the launch call itself. Any
    // other id becomes an object on the source, which learns its aim only afterwards, through
    // messages.
    if (effects.IsRegistered(effectId)) {
        CEffect* effect = effects.LaunchEffect(source->gid, effectId, source->pos, target->gid, -1, false);
        if (effect && variant != -1) effects.SetEffectVariant(effect, variant);
        // The paired effect does not depend on the result of the first launch and never gets the
        // variant: id 539 with variant 3 launches 539 with 3 and then 980 without one.
        if (effectId == kPairedFirst)
            effects.LaunchEffect(source->gid, kPairedSecond, source->pos, target->gid, -1, false);
        return;
    }
    CGameObject* effect = source->LaunchEffect(effectId);
    // The launch can come back without an object, and then there is nothing to send the aim to.
    if (!effect) return;
    effect->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(target->pos));
    if (variant != -1) effect->SendMsg(nullptr, 44, variant);
}

void ActorSkillEffectStage::LaunchDummyEffect(const float position[3], int effectId, int duration) {
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->LaunchDummyEffect(position, effectId, duration, 0);
}

void ActorSkillEffectStage::LaunchArrow(const float from[3], const float to[3], float delay) {
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->LaunchArrowEffect2(from, to, delay);
}

bool ActorSkillEffectStage::GetCell(const float position[3], int& cellX, int& cellY) {
    tal::WorldHost* mode = tal::GetWorldHost();
    int subX = 0, subY = 0;
    // The sub-cell parts are needed for the call but dropped here. Without a game mode the answer
    // is false and cellX and cellY keep what they held.
    return mode && mode->WorldToCellSub(position[0], position[2], cellX, cellY, subX, subY);
}

bool ActorSkillEffectStage::GetCellPoint(int cellX, int cellY, float out[3]) {
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = tal::CurrentWorld();
    // The conversion fills out[0] and out[2], which the height lookup below reads, so it has to
    // come first. Without a mode or a world, out is left untouched; on false the caller must not
    // use it.
    if (!mode || !world || !mode->CellToWorld(cellX, cellY, out[0], out[2])) return false;
    out[1] = world->GetHeight(out[0], out[2]);
    return true;
}

// The longitude the camera shows now, kept in [0, 360); where it is turning
// to may lie outside that range until the next step.
float ActorSkillEffectStage::GetViewLongitude() {
    tal::WorldHost* mode = tal::GetWorldHost();
    CView* view = mode ? mode->GetView() : nullptr;
    return view ? view->longitude : 0.0f;
}

void ActorSkillEffectStage::ShakeCamera() {
    // This goes to the game mode with empty parameters, unlike the actor message 122, whose first
    // parameter is the address of a record.
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(122, 0, 0, 0, 0);
}

void ActorSkillEffectStage::PlayWave(const std::string& name, float x, float y, float z, int maxDistance,
                                     int minDistance, float factor) {
    if (tal::WorldHost* mode = tal::GetWorldHost())
        mode->PlayWave(name, x, y, z, static_cast<float>(maxDistance), static_cast<float>(minDistance), factor);
}
