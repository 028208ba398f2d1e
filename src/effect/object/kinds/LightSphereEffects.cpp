#include "effect/object/kinds/LightSphereEffects.h"

CLightSphereEffect::CLightSphereEffect() : CEffect(1197) {}

CCherryBlossomEffect::CCherryBlossomEffect() : CEffect(1013) {}
