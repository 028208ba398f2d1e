#pragma once
// The launches the skill notices share: effects of the effect manager with a
// start delay, effects on an actor, sounds at the listener and the world
// point of a cell.
#include "actor/CGameActor.h"
#include "gamestate/PlayerValues.h"
#include "mode/game/CGameMode.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <cstdint>

namespace tal::packets {

// A game-mode message as the world's objects send it (the arguments keep
// their full width: some carry addresses).
inline int64_t SkillModeMsg(CGameMode& mode, int64_t msg, int64_t a = 0, int64_t b = 0, int64_t c = 0, int64_t d = 0) {
    return static_cast<tal::WorldHost&>(mode).SendMsg(msg, a, b, c, d);
}

// The first effect while the alternative effects are chosen, else the second.
inline int SkillEffectPair(int alternative, int usual) {
    return GetActorViewOptions().alternativeEffects == 1 ? alternative : usual;
}

// A manager effect at a point; a delay of -1 leaves the effect's own start.
inline CEffect* LaunchSkillManagerEffect(uint32_t owner, int effectId, const float at[3], int delay = -1) {
    tal::EffectHost& effects = tal::GetEffectHost();
    CEffect* effect = effects.LaunchEffect(owner, effectId, at, 0xFFFFFFFFu, 0, false);
    // The start delay is the fourth of the effect's parameter setters.
    if (effect && delay >= 0) effects.SetEffectFloat(effect, 4, static_cast<float>(delay));
    return effect;
}

// A manager effect owned by the actor at its place; nothing without one.
inline CEffect* LaunchSkillManagerEffectFor(CGameActor* actor, int effectId, int delay = -1) {
    return actor ? LaunchSkillManagerEffect(actor->gid, effectId, actor->pos, delay) : nullptr;
}

inline CGameObject* LaunchSkillEffectOn(CGameActor* actor, int effectId) {
    return actor ? actor->LaunchEffect(effectId) : nullptr;
}

// The effect is told a world point (effect message 14).
inline void AimSkillEffect(CGameObject* effect, const float at[3]) {
    if (effect) effect->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at));
}

// Sounds and dummy effects go through the world's host, as the actors' own do.
inline void PlaySkillSound(CGameMode&, const char* name) {
    if (tal::WorldHost* host = tal::GetWorldHost()) host->PlayWave(name, 0.0f, 0.0f, 0.0f, 250.0f, 40.0f, 1.0f);
}

inline void LaunchSkillDummy(const float at[3], int effectId, int duration) {
    if (tal::WorldHost* host = tal::GetWorldHost()) host->LaunchDummyEffect(at, effectId, duration, 0);
}

// The world point of a cell on the ground; false without a map.
inline bool SkillCellPoint(CGameMode& mode, int cellX, int cellY, float out[3]) {
    if (!mode.world || !mode.CellToWorld(cellX, cellY, out[0], out[2])) return false;
    out[1] = mode.world->GetHeight(out[0], out[2]);
    return true;
}

// The player for the player's own id, else the world's actor of that id.
inline CGameActor* FindSkillActor(CGameMode& mode, uint32_t id) {
    return mode.world ? mode.world->GetGameActorByAID(id) : nullptr;
}

// A facing plus the view's turn, less one turn when that reaches 360. Kept
// whole: a fraction past 0 already counts as the first quarter.
inline float SkillViewAngle(CGameMode& mode, float facing) {
    float angle = facing + mode.GetViewLongitude();
    if (angle >= 360.0f) angle -= 360.0f;
    return angle;
}

// The quarter of an angle as the direction effects count it: 1 for (0, 90),
// 0 for [90, 180), 3 for [180, 270), else 2.
inline int SkillQuarter(float angle) {
    if (angle > 0 && angle < 90) return 1;
    if (angle >= 90 && angle < 180) return 0;
    if (angle >= 180 && angle < 270) return 3;
    return 2;
}

}  // namespace tal::packets
