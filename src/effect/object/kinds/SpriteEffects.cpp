#include "effect/object/kinds/SpriteEffects.h"

CSpriteEffect::CSpriteEffect() : CEffect(990) {}

CSmokeEffect::CSmokeEffect() : CEffect(44) {}

CScatterEffect::CScatterEffect() : CEffect(1002) {}
