#include "effect/object/CEffectMgr.h"

#include "effect/object/CAllocator.h"

namespace {
CEffectMgr* g_effectMgr = nullptr;
}

bool CEffectMgr::CreateInstance() {
    if (g_effectMgr) return false;
    g_effectMgr = new CEffectMgr;
    return true;
}

void CEffectMgr::DestroyInstance() {
    delete g_effectMgr;
    g_effectMgr = nullptr;
}

CEffectMgr* CEffectMgr::GetInstance() { return g_effectMgr; }

CEffectMgr::CEffectMgr() = default;
CEffectMgr::~CEffectMgr() { FlushDeleted(); }

bool CEffectMgr::Init() { return RegisterEffectKinds(); }
bool CEffectMgr::RegisterEffectKinds() { return true; }
bool CEffectMgr::RegisterAllocator(int32_t, CAllocator*) { return false; }
CEffect* CEffectMgr::LaunchEffect(int32_t, int32_t, float, float, float, int32_t, int32_t, bool) { return nullptr; }
bool CEffectMgr::CanLaunch(int32_t, int32_t) { return false; }
bool CEffectMgr::IsRegistered(int32_t) const { return false; }
CEffect* CEffectMgr::FindOwnerEffect(int32_t, int32_t) { return nullptr; }
bool CEffectMgr::HasOwnerEffect(int32_t, int32_t) { return false; }
CEffect* CEffectMgr::find(int32_t, uint32_t) { return nullptr; }
void CEffectMgr::LaunchLightningOnActor(CGameActor*, bool, int32_t) {}
CEffect* CEffectMgr::StopOwnerEffect(int32_t, int32_t) { return nullptr; }
CEffect* CEffectMgr::EndOwnerEffect(int32_t, int32_t) { return nullptr; }
void CEffectMgr::DeleteEffect(CEffect* effect, bool removeFromOwner) { QueueDelete(effect, removeFromOwner); }

void CEffectMgr::QueueDelete(CEffect* effect, bool) {
    if (effect) deleteQueue.push_back(effect);
}

void CEffectMgr::RemoveOwnerEffects(int32_t) {}
void CEffectMgr::ClearOwnerless() {}
void CEffectMgr::ClearAll() {}
void CEffectMgr::ReleaseAll() {}

void CEffectMgr::FlushDeleted() {
    // Taken out first: an effect's release may queue further effects, which wait for the next flush.
    std::list<CEffect*> queue;
    queue.swap(deleteQueue);
    for (CEffect* effect : queue) {
        effect->ReleaseParticles();
        delete effect;
    }
}

void CEffectMgr::ProcessAll() {}
void CEffectMgr::RenderAll() {}
void CEffectMgr::AddEffect(int32_t, CEffect*) {}
void CEffectMgr::AddKeptEffect(CEffect*) {}
CEffect* CEffectMgr::CreateEffect(int32_t) { return nullptr; }
void CEffectMgr::ClearKeptEffects() {}
