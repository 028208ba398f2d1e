#include "effect/object/kinds/OrbitSoulEffects.h"

CFishFeastEffect::CFishFeastEffect() : CEffect(1097) {}

CCoinOrbitEffect::CCoinOrbitEffect() : CEffect(1135) {}

void CCoinOrbitEffect::SetCoinCount(int32_t count) { coinCount = count; }

CSunStanceEffect::CSunStanceEffect() : CEffect(1214) {}

CSoulUnityEffect::CSoulUnityEffect() : CEffect(1222) {}

CSoulCollectEffect::CSoulCollectEffect() : CEffect(1225) {}

void CSoulCollectEffect::SetSoulCount(int32_t count) { param = count; }
