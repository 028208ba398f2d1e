/*
 * Gives the world code an effect interface that can be called at any time. The base methods do
 * nothing or answer with an empty result, and a file-wide pointer selects an installed host
 * instead of the base object. Callers go through GetEffectHost for each use, so installing a host
 * redirects later calls without any change to them.
 */
#include "world/EffectHost.h"

namespace tal {

bool EffectHost::IsRegistered(int) { return false; }
// Null is the normal answer while no host is installed, so callers have to accept it.
CEffect* EffectHost::LaunchEffect(uint32_t, int, const float*, uint32_t, int, bool) { return nullptr; }
CEffect* EffectHost::FindOwnerEffect(uint32_t, int) { return nullptr; }
bool EffectHost::HasOwnerEffect(uint32_t, int) { return false; }
void EffectHost::StopOwnerEffect(uint32_t, int) {}
void EffectHost::DeleteEffect(CEffect*, bool) {}
void EffectHost::ClearAll() {}
void EffectHost::Process() {}
void EffectHost::RenderAll() {}
void EffectHost::LoadEffectToolInfo(int) {}
void EffectHost::SetEffectPosition(CEffect*, const float*) {}
void EffectHost::SetEffectFloat(CEffect*, int, float) {}
void EffectHost::SetOrbCount(CEffect*, int) {}
int EffectHost::GetBallCount(CEffect*) { return 0; }
void EffectHost::SetBall(CEffect*, int, int) {}
void EffectHost::RemoveBall(CEffect*, int) {}
void EffectHost::MoveFirstBall(CEffect*, int) {}
CGameObject* EffectHost::MakeTalEffect(int) { return nullptr; }
void EffectHost::InitTalEffect(CGameObject*, CGameObject*, int, float, float, float) {}
void EffectHost::SetForceRender(CGameObject*, bool) {}
void EffectHost::SetTalEffectPosition(CGameObject*, const float*) {}
// The one query here whose answer is not zero, false or null.
int EffectHost::GetLifeTime(int) { return 100; }
int EffectHost::GetEffectLifeTime(CGameObject*) { return 0; }
int EffectHost::GetEffectElapsed(CGameObject*) { return 0; }
void EffectHost::SetEffectLifeTime(CGameObject*, int) {}
void EffectHost::SetColourOverride(CGameObject*, int, int, int) {}
void EffectHost::DeleteIfFinished(CEffect*) {}
void EffectHost::SetPrimitiveCallback(CEffect*, void (*)(RPQuad*, int32_t)) {}
void EffectHost::SetEffectVariant(CEffect*, int) {}
void EffectHost::AddGridCell(CEffect*, const float*) {}
void EffectHost::SetEffectEndTime(CEffect*, uint32_t) {}
void EffectHost::ConfigureEmitter(CEffect*, const EmitterSettings&) {}
void EffectHost::DrawFootprintTrail(CGameObject*, int) {}
void EffectHost::LaunchLightningOnActor(CGameObject*, bool, int) {}

namespace {
EffectHost g_base;
EffectHost* g_effectHost = nullptr;
}  // namespace

// Only the pointer is stored, so the host must stay alive until another host or null is set.
void SetEffectHost(EffectHost* host) { g_effectHost = host; }
// Always refers to an object, so callers need no null test.
EffectHost& GetEffectHost() { return g_effectHost ? *g_effectHost : g_base; }

}  // namespace tal
