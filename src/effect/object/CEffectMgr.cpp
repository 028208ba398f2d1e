#include "effect/object/CEffectMgr.h"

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

CEffectMgr::~CEffectMgr() { FlushDeleted(); }

void CEffectMgr::QueueDelete(CEffect* effect, bool) {
    if (effect) deleteQueue_.push_back(effect);
}

void CEffectMgr::FlushDeleted() {
    // Taken out first: an effect's release may queue further effects, which wait for the next flush.
    std::list<CEffect*> queue;
    queue.swap(deleteQueue_);
    for (CEffect* effect : queue) {
        effect->ReleaseParticles();
        delete effect;
    }
}
