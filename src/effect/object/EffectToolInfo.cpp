#include "effect/object/CEffectMgr.h"

void CEffectMgr::LoadEffectToolInfo(int32_t) {}
