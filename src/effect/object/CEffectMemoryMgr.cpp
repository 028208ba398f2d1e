#include "effect/object/CEffectMemoryMgr.h"

#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CMultiTexParticle.h"
#include "effect/object/CSpriteParticle.h"

bool CEffectMemoryMgr::CreateInstance() { return false; }
void CEffectMemoryMgr::DestroyInstance() {}
CEffectMemoryMgr* CEffectMemoryMgr::GetInstance() { return nullptr; }
CEffectMemoryMgr::~CEffectMemoryMgr() = default;
CParticle* CEffectMemoryMgr::Allocate(int32_t) { return nullptr; }
void CEffectMemoryMgr::Free(int32_t, CParticle*) {}
std::size_t CEffectMemoryMgr::FreeCount(int32_t) const { return 0; }

CParticle* NewParticle(float, float, float, int32_t) { return nullptr; }
CSpriteParticle* NewSpriteParticle(float, float, float, int32_t) { return nullptr; }
CEZ2STRParticle* NewEZ2STRParticle(float, float, float, int32_t) { return nullptr; }
CMultiTexParticle* NewMultiTexParticle(float, float, float, int32_t) { return nullptr; }
void FreeParticle(CParticle*) {}
