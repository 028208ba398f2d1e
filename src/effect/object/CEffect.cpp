#include "effect/object/CEffect.h"

CEffect::CEffect(int32_t id) : effectId(id) {}
CEffect::~CEffect() = default;

void CEffect::SetSubmitFunction(SubmitFunction) {}
void CEffect::Init() {}
bool CEffect::DistanceCull() { return isFar != 0; }
void CEffect::Process() {}
void CEffect::Render() {}
void CEffect::ReleaseParticles() {}
bool CEffect::IsAlive() { return true; }
void CEffect::ApplyToParticles() {}
void CEffect::SetColor(int32_t, int32_t, int32_t) {}
void CEffect::SetAuxParam(int32_t) {}
void CEffect::SetDestBlend(int32_t) {}
void CEffect::SetTextureName(std::string) {}
void CEffect::LaunchSound() {}
void CEffect::Skip(float) {}
void CEffect::SetStopTime(float) {}
void CEffect::SetRepeatCount(int32_t) {}
void CEffect::SetStartDelay(int32_t) {}
void CEffect::SetRotation(float) {}
void CEffect::SetStrFileName(const char*) {}
void CEffect::SetRenderFlags(int32_t) {}
void CEffect::SetScale(float) {}
void CEffect::SetAlphaFactor(float) {}
void CEffect::SetVectorParam(float, float, float, bool, int32_t) {}

void CEffect::SetOwner(int32_t id) { ownerId = id; }
void CEffect::SetTarget(int32_t) {}
void CEffect::AddSoundCue(int32_t type, const char* name, int32_t frame, float value) {
    soundCues.push_back(SoundCue{type, frame, value, name ? name : ""});
}
void CEffect::RemoveSoundCues(int32_t) {}
void CEffect::Update(int32_t) {}
void CEffect::PlayDueSoundCues() {}
void CEffect::RenderIfVisible() {}
bool CEffect::DeleteIfFinished() { return false; }
bool CEffect::IsOwnerPresent() const { return true; }
bool CEffect::IsExpired() const { return frameCount >= lifeTime; }
bool CEffect::IsNearPlayer() const { return true; }

CGameObject* FindActor(int32_t) { return nullptr; }
void GetPlayerPosition(float out[3]) { out[0] = out[1] = out[2] = 0.0f; }

namespace tal {
int EffectRand() { return 0; }
void SeedEffectRand(uint32_t) {}
}  // namespace tal
