#pragma once
// What the world and the objects of a map launch from the effect subsystems
// above them: the effect manager's registered kinds, and the skill-effect
// objects attached to an owner. Those subsystems implement it and install
// it; until then the base answers that no effect is registered and makes
// none, so launches report "no effect" to their callers. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CEffect;
class CGameObject;
struct RPQuad;

namespace tal {

// Launches of one effect id that one owner runs at once, at most: a server
// repeating a launch must not multiply a heavy effect, so a launch past
// these replaces the oldest (both the manager's effects and skill effects).
inline constexpr size_t kMaxSameIdLaunches = 4;

class EffectHost {
public:
    virtual ~EffectHost() = default;

    // ---- The effect manager (ids 0..60000) ----------------------------------
    virtual bool IsRegistered(int effectId);
    // The new (or, with reuse, the owner's existing) effect; null when the
    // id is not registered or is refused.
    virtual CEffect* LaunchEffect(uint32_t ownerGid, int effectId, const float position[3], uint32_t targetGid,
                                  int parameter, bool reuse);
    virtual CEffect* FindOwnerEffect(uint32_t ownerGid, int effectId);
    virtual bool HasOwnerEffect(uint32_t ownerGid, int effectId);
    virtual void StopOwnerEffect(uint32_t ownerGid, int effectId);
    virtual void DeleteEffect(CEffect* effect, bool removeFromOwner);
    virtual void ClearAll();
    // The manager's step, once per logic tick before the world's objects step.
    virtual void Process();
    // Draws every live effect, once per frame from the camera.
    virtual void RenderAll();
    virtual void LoadEffectToolInfo(int which);
    virtual void SetEffectPosition(CEffect* effect, const float position[3]);
    // The effect's float parameter setters, by their place (1..5).
    virtual void SetEffectFloat(CEffect* effect, int setter, float value);
    // Energy orbs and the four-element spheres.
    virtual void SetOrbCount(CEffect* effect, int count);
    virtual int GetBallCount(CEffect* effect);
    virtual void SetBall(CEffect* effect, int kind, int index);
    virtual void RemoveBall(CEffect* effect, int index);
    virtual void MoveFirstBall(CEffect* effect, int index);

    // ---- Skill-effect objects attached to an owner ----------------------------
    // A new, not yet started effect object of that id (a rolling-cutter
    // effect for 837); null when none can be made.
    virtual CGameObject* MakeTalEffect(int effectId);
    // Positions it relative to the owner, with its lifetime and animation by id.
    virtual void InitTalEffect(CGameObject* effect, CGameObject* owner, int effectId, float x, float y, float z);
    virtual void SetForceRender(CGameObject* effect, bool on);
    virtual void SetTalEffectPosition(CGameObject* effect, const float position[3]);
    // Effect 200 on an actor with its lightning texture (status 571).
    virtual void LaunchLightningOnActor(CGameObject* actor, bool on, int level);
    // The footprints a walking character leaves (kind 1 or 2), called from
    // its drawing.
    virtual void DrawFootprintTrail(CGameObject* character, int kind);
    // The lifetime in frames of an effect id (the per-id table of the skill
    // effects); until they exist every effect lives 100 frames.
    virtual int GetLifeTime(int effectId);
    // A launched skill-effect object's own lifetime and elapsed frames (0
    // without the skill effects), and its lifetime changed.
    virtual int GetEffectLifeTime(CGameObject* effect);
    virtual int GetEffectElapsed(CGameObject* effect);
    virtual void SetEffectLifeTime(CGameObject* effect, int frames);
    // Red, green and blue drawn instead of the effect's own; -1 keeps one.
    virtual void SetColourOverride(CGameObject* effect, int red, int green, int blue);
    // An effect-manager effect queued for deletion once it no longer lives.
    virtual void DeleteIfFinished(CEffect* effect);
    // The effect hands its render primitives to the callback instead of
    // the screen (a window that shows it); until the effects exist, nothing.
    virtual void SetPrimitiveCallback(CEffect* effect, void (*callback)(RPQuad* primitive, int32_t flags));
    // The variant number a launcher writes into an effect after its launch.
    virtual void SetEffectVariant(CEffect* effect, int variant);
    // The grid effect (1114): one more ground cell at a world position, and
    // the time (milliseconds) at which the whole grid ends.
    virtual void AddGridCell(CEffect* effect, const float position[3]);
    virtual void SetEffectEndTime(CEffect* effect, uint32_t endTime);
    // The emitter effect (974): its numeric parameters in their declared
    // order, the value copied into every particle, the particle count (the
    // particles are released and the effect starts again), the texture and
    // the lifetime, applied in that order.
    struct EmitterSettings {
        std::array<float, 24> parameters{};
        float particleValue = 0.0f;
        int particleCount = 0;
        std::string texture;
        int lifeTime = 0;
    };
    virtual void ConfigureEmitter(CEffect* effect, const EmitterSettings& settings);
};

// Null restores the base.
void SetEffectHost(EffectHost* host);
EffectHost& GetEffectHost();

}  // namespace tal
