#pragma once
// What the impact of a skill shows, as the game state asks it of the actors,
// the world, the effect subsystems and the game mode above it. The skill
// messages of the actors implement it and hand it in with each hit; the game
// state keeps nothing of it. Main thread only.
#include <cstdint>
#include <string>

class CEffect;
class CGameActor;
class CGameObject;

namespace tal {

class SkillEffectStage {
public:
    virtual ~SkillEffectStage() = default;

    // ---- Actors (never null here) ---------------------------------------------
    virtual uint32_t GetId(CGameActor* actor) = 0;
    virtual void GetPosition(CGameActor* actor, float out[3]) = 0;
    // Facing in degrees, and the sprite scale.
    virtual float GetHeading(CGameActor* actor) = 0;
    virtual float GetScale(CGameActor* actor) = 0;
    // True when a skill-effect object of that id is attached to the actor.
    virtual bool HasEffect(CGameActor* actor, int effectId) = 0;
    // The local player of the current world; null without one.
    virtual CGameActor* GetPlayer() = 0;

    // ---- Skill-effect objects attached to an actor ------------------------------
    // Launched with no offset; null when none was made.
    virtual CGameObject* LaunchOn(CGameActor* actor, int effectId) = 0;
    // Effect message 14: the point the effect moves to or acts at; the effect
    // copies it, as it lives only for the call.
    virtual void SendPoint(CGameObject* effect, const float point[3]) = 0;
    // Effect message 44: the skill level the effect shows.
    virtual void SendLevel(CGameObject* effect, int level) = 0;

    // ---- The effect manager ---------------------------------------------------------
    virtual bool IsRegistered(int effectId) = 0;
    // Owner 0: none. The second value is the level, 0 or a second owner's id.
    virtual CEffect* LaunchManagerEffect(uint32_t ownerId, int effectId, const float position[3], uint32_t second) = 0;
    // True when the owner has a live effect of the id.
    virtual bool HasOwnerEffect(uint32_t ownerId, int effectId) = 0;
    // Milliseconds the effect waits before it shows.
    virtual void SetStartDelay(CEffect* effect, int milliseconds) = 0;
    // The frames an attached skill effect of the id lives.
    virtual int GetLifeTime(int effectId) = 0;

    // ---- The game mode ------------------------------------------------------------
    // An effect of the source aimed at the target, in whichever family knows the id.
    virtual void LaunchActorEffect(int effectId, CGameActor* source, CGameActor* target) = 0;
    // An invisible launcher of the effect at the position, for the duration in frames.
    virtual void LaunchDummyEffect(const float position[3], int effectId, int duration) = 0;
    virtual void LaunchArrow(const float from[3], const float to[3], float delay) = 0;
    // The cell of a world point, and the ground point at the centre of a
    // cell; false without a map.
    virtual bool GetCell(const float position[3], int& cellX, int& cellY) = 0;
    virtual bool GetCellPoint(int cellX, int cellY, float out[3]) = 0;
    // The camera's longitude in degrees, 0 without a camera.
    virtual float GetViewLongitude() = 0;
    // Shakes the camera when the player's options allow it.
    virtual void ShakeCamera() = 0;
    // A wave resource at a position relative to the listener.
    virtual void PlayWave(const std::string& name, float x, float y, float z, int maxDistance, int minDistance,
                          float factor) = 0;
};

}  // namespace tal
