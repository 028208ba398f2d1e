#pragma once
// The `.str` keyframe animation effect of its fixed ids and the hat effects:
// one animation particle, placed at the owner (lifted above the feet or at
// the head), living until the animation ends or, for owner-bound ids, as
// long as the owner. Which file, cues and render flags an id gets is data
// (StrEffectTables.h); hat effects ask Lua by hat index.
#include "effect/object/CEffect.h"

#include <string>

class CEZ2STRParticle;
class CGameActor;

class CEZ2STREffect : public CEffect {
public:
    CEZ2STREffect();
    ~CEZ2STREffect() override;

    void SetSubmitFunction(SubmitFunction submit) override;
    void Init() override;
    // An effect drawn into a window is never far: the window shows it
    // wherever the player stands.
    bool DistanceCull() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;
    void Skip(float fraction) override;
    void SetStopTime(float frames) override;
    // count is the total number of runs.
    void SetRepeatCount(int32_t count) override;
    void SetStartDelay(int32_t milliseconds) override;
    void SetRotation(float degrees) override;
    // Replaces the particle and loads the id's file anew.
    void SetStrFileName(const char* name) override;
    void SetRenderFlags(int32_t flags) override;
    void SetScale(float scale) override;
    void SetAlphaFactor(float factor) override;
    void SetVectorParam(float x, float y, float z, bool flag, int32_t value) override;
    // Chooses the id's file and loads it into the particle.
    virtual void LoadStrById(CEZ2STRParticle* target, int32_t id);

    bool IsHatEffect() const;
    // Moves the particle to the owner's head; false when that does not apply.
    bool AttachToOwner(CEZ2STRParticle* target);

    CEZ2STRParticle* particle = nullptr;
    // The file effect 1412 (the effect tool's animation) plays.
    std::string strFileName;
    // Hat-like ids: the head offset follows the owner's size class.
    uint8_t adjustPositionWhenShrink = 0;
    // ARGB of the screen shade effect 1607 draws.
    uint32_t shadeColor = 0;

private:
    // Kept so that a particle made anew (SetStrFileName) draws where the
    // old one did.
    SubmitFunction submit_ = nullptr;
};

// The head offsets of the head-placed ids, in screen units before scaling.
float GetHatEffectOffsetX(int32_t effectId, const std::string& fileName);
int32_t GetHatEffectOffsetY(int32_t effectId, CGameActor* owner);
