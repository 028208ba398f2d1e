#include "effect/object/kinds/LevelAuraEffects.h"

CLevel99Effect::CLevel99Effect() : CEffect(200) {}

CLevel99Orb1Effect::CLevel99Orb1Effect() : CEffect(976) {}

CLevel99Orb2Effect::CLevel99Orb2Effect() : CEffect(977) {}

CLevel150Effect::CLevel150Effect() : CEffect(978) {}

CLevel150SubEffect::CLevel150SubEffect() : CEffect(979) {}
