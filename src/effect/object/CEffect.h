#pragma once
// The base of every effect object: launched by id for an owner (or none),
// following the owner, stepped once per logic tick and drawn once per frame
// until its alive test fails, a launcher stops it or the map is left. Kinds
// override the virtual slots; a setter a kind does not override does nothing,
// so callers send setters to whatever kind an id produced. Main thread only.
#include "world/EffectSerial.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGameObject;
struct RPQuad;

// How a `.str` particle hands on its primitives: the renderer by default, a
// window's own list for an effect drawn into that window.
using SubmitFunction = void (*)(RPQuad* primitive, int32_t flags);

struct SoundCue {
    int32_t type = 0;  // 0 positional sound, 1 camera shake, other: nothing
    int32_t frame = 0;  // the frameCount at which it fires
    float value = 0.0f;  // the sound's height coordinate
    std::string name;
};

class CEffect {
public:
    static constexpr float kFarDistance = 130.0f;

    explicit CEffect(int32_t id);
    // Effects made and not yet deleted.
    static std::size_t LiveCount();
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // ---- Virtual slots, in their fixed order ----------------------------------
    virtual void SetSubmitFunction(SubmitFunction submit);
    virtual void Init();
    // Sets and returns isFar.
    virtual bool DistanceCull();
    virtual void Process();
    virtual void Render();
    // Gives every particle back to its pool.
    virtual void ReleaseParticles();
    virtual bool IsAlive();
    virtual void ApplyToParticles();
    virtual void SetColor(int32_t red, int32_t green, int32_t blue);
    virtual void SetAuxParam(int32_t value);
    // -1 keeps the blend.
    virtual void SetDestBlend(int32_t blend);
    virtual void SetTextureName(std::string name);
    virtual void LaunchSound();
    virtual void Skip(float fraction);
    virtual void SetStopTime(float frames);
    virtual void SetRepeatCount(int32_t count);
    // Milliseconds, counted down by 16 per tick.
    virtual void SetStartDelay(int32_t milliseconds);
    virtual void SetRotation(float degrees);
    virtual void SetStrFileName(const char* name);
    virtual void SetRenderFlags(int32_t flags);
    virtual void SetScale(float scale);
    virtual void SetAlphaFactor(float factor);
    virtual void SetVectorParam(float x, float y, float z, bool flag, int32_t value);
    virtual ~CEffect();

    // ---- Shared operations -----------------------------------------------------
    void SetOwner(int32_t id);
    // Takes the id and the target's position only when the target is found.
    void SetTarget(int32_t id);
    // A null name is stored empty.
    void AddSoundCue(int32_t type, const char* name, int32_t frame, float value);
    void RemoveSoundCues(int32_t type);
    // The per-tick step under the owner id of the list that holds the effect.
    void Update(int32_t listOwnerId);
    void PlayDueSoundCues();
    void RenderIfVisible();
    // Queues the effect for deletion (its owner's list is left to the caller)
    // when it is no longer alive; true then.
    bool DeleteIfFinished();
    bool IsOwnerPresent() const;
    bool IsExpired() const;
    bool IsNearPlayer() const;

    // ---- Fields ---------------------------------------------------------------
    int32_t effectId;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float targetPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t ownerId = 0;
    int32_t targetId = 0;
    int32_t frameCount = 0;
    int32_t lifeTime = 60;
    int32_t variant = 1;
    uint8_t isFar = 0;
    // Effect-tool parameters by their code; zero until a tool file sets them.
    float toolParam16 = 0.0f;
    float toolParam42 = 0.0f;
    int32_t toolParam17 = 0;
    float toolParam18 = 0.0f;
    int32_t toolParam19 = 0;
    int32_t toolParam20 = 0;
    float toolParams[21] = {};  // codes 21..41
    int32_t param = -1;
    std::vector<SoundCue> soundCues;
    uint8_t reuseExisting = 0;
    uint8_t outOfRange = 0;
    uint8_t forceRender = 0;
    // How holders below the effect subsystems find the effect again.
    tal::EffectSerial serial{this};
};

// The player, else the world's actor, else its ground-skill object of that id;
// null outside the game mode or when none has it.
CGameObject* FindActor(int32_t id);
// The player's position; (0, 0, 0) without a player object or outside the
// game mode.
void GetPlayerPosition(float out[3]);
