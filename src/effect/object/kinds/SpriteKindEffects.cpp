#include "effect/object/kinds/SpriteKindEffects.h"

CMeteorEffect::CMeteorEffect() : CEffect(1099) {}

CRootTwistEffect::CRootTwistEffect() : CEffect(1110) {}

CSpriteMableEffect::CSpriteMableEffect() : CEffect(1096) {}
