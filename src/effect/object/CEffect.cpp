#include "effect/object/CEffect.h"

#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "actor/CSkill.h"
#include "effect/object/CEffectMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/OptionBits.h"
#include "resource/C3dAttr.h"
#include "world/CGameObject.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <cmath>

namespace {

constexpr float kBaseCueMaxDistance = 250.0f;
constexpr float kBaseCueMinDistance = 40.0f;
constexpr int64_t kBaseCameraShakeMsg = 122;

// Euclidean distance to the player; a NaN anywhere stays NaN.
float BaseDistanceToPlayer(const float position[3]) {
    float player[3];
    GetPlayerPosition(player);
    const float dx = position[0] - player[0], dy = position[1] - player[1], dz = position[2] - player[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

namespace {

std::size_t g_liveEffects = 0;

}  // namespace

CEffect::CEffect(int32_t id) : effectId(id) { ++g_liveEffects; }
CEffect::~CEffect() { --g_liveEffects; }

std::size_t CEffect::LiveCount() { return g_liveEffects; }

void CEffect::SetSubmitFunction(SubmitFunction) {}
void CEffect::Init() {}

bool CEffect::DistanceCull() {
    // Written as "not near" so that a distance that is not a number counts as far.
    isFar = !(BaseDistanceToPlayer(position) < kFarDistance) ? 1 : 0;
    return isFar != 0;
}

void CEffect::Process() {}
void CEffect::Render() {}
void CEffect::ReleaseParticles() {}
bool CEffect::IsAlive() { return IsOwnerPresent(); }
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

void CEffect::SetTarget(int32_t id) {
    CGameObject* target = FindActor(id);
    if (!target) return;
    float at[3];
    if (!target->GetWorldPosition(at)) return;
    targetId = id;
    for (int i = 0; i < 3; ++i) targetPosition[i] = at[i];
}

void CEffect::AddSoundCue(int32_t type, const char* name, int32_t frame, float value) {
    soundCues.push_back(SoundCue{type, frame, value, name ? name : ""});
}

void CEffect::RemoveSoundCues(int32_t type) {
    std::erase_if(soundCues, [type](const SoundCue& cue) { return cue.type == type; });
}

void CEffect::Update(int32_t listOwnerId) {
    if (CGameObject* owner = FindActor(listOwnerId)) {
        float at[3];
        if (owner->GetWorldPosition(at))
            for (int i = 0; i < 3; ++i) position[i] = at[i];
    }
    DistanceCull();
    // The field decides, not the result: a kind's cull may answer otherwise.
    if (isFar) return;
    PlayDueSoundCues();
    Process();
    ++frameCount;
}

void CEffect::PlayDueSoundCues() {
    // Most effects carry no cue: no listener to find for them.
    if (soundCues.empty()) return;
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host) return;
    // Without a player object the listener stands where the cull measures from.
    float listener[3];
    CWorld* world = host->GetWorld();
    if (!(world && world->player && world->player->GetWorldPosition(listener))) GetPlayerPosition(listener);
    // By index: a cue list is only read here, but a host's callback must not
    // leave a dangling iterator behind. Only a due cue is copied (its name
    // with it): the others cost nothing each frame.
    for (size_t i = 0; i < soundCues.size(); ++i) {
        if (soundCues[i].frame != frameCount) continue;
        const SoundCue cue = soundCues[i];
        if (cue.type == 0 && !cue.name.empty())
            host->PlayWave(cue.name, position[0] - listener[0], cue.value, position[2] - listener[2],
                           kBaseCueMaxDistance, kBaseCueMinDistance, 1.0f);
        else if (cue.type == 1)
            host->SendMsg(kBaseCameraShakeMsg, 0, 0, 0, 0);
    }
}

void CEffect::RenderIfVisible() {
    if (!tal::GetGameStateHost().IsEffectOn() && !forceRender) return;
    // Another player character's effects hide with it; the player's own,
    // monsters', NPCs' and ground skills' do not.
    const auto self = static_cast<int32_t>(GetGameState().m_identity.accountId);
    if (ownerId != self)
        if (const auto* character = dynamic_cast<const CPc*>(FindActor(ownerId)))
            if (!character->visible || !character->shown || IsOptionBit2(character->optionBits)) return;
    if (isFar) return;
    Render();
}

bool CEffect::DeleteIfFinished() {
    if (IsAlive()) return false;
    if (CEffectMgr* manager = CEffectMgr::GetInstance()) manager->DeleteEffect(this, false);
    return true;
}

bool CEffect::IsOwnerPresent() const { return ownerId == 0 || FindActor(ownerId) != nullptr; }
bool CEffect::IsExpired() const { return frameCount >= lifeTime; }
bool CEffect::IsNearPlayer() const { return BaseDistanceToPlayer(position) < kFarDistance; }

CGameObject* FindActor(int32_t id) {
    // 0 names no object: free-standing effects never take anyone's place.
    if (id == 0) return nullptr;
    CWorld* world = tal::CurrentWorld();
    if (!world) return nullptr;
    const auto aid = static_cast<uint32_t>(id);
    if (CGameActor* actor = world->GetGameActorByAID(aid)) return actor;
    return world->GetSkillByAID(aid);
}

void GetPlayerPosition(float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    CWorld* world = tal::CurrentWorld();
    if (!world) return;
    if (world->player && world->player->GetWorldPosition(out)) return;
    // Before the player object exists: the centre of the cell the map was
    // entered at, on the ground.
    const WorldBlock& start = GetGameState().m_worldBlock;
    world->CellToWorld(start.startX, start.startY, out[0], out[2]);
    const float half = (world->attr ? static_cast<float>(world->attr->cellSize) : 5.0f) * 0.5f;
    out[0] += half;
    out[2] += half;
    out[1] = world->GetHeight(out[0], out[2]);
}
