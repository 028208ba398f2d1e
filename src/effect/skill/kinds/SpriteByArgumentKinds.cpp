// Sprite effects by argument.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessSpriteEffect(int8_t) {}
