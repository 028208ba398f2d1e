#include "effect/object/kinds/SphereEffects.h"

CSunSovereignEffect::CSunSovereignEffect() : CEffect(1202) {}

CRandomOptEffect::CRandomOptEffect() : CEffect(1186) {}

CThunderBallEffect::CThunderBallEffect() : CEffect(1200) {}

CWarningPlaneEffect::CWarningPlaneEffect() : CEffect(1114) {}

void CWarningPlaneEffect::AddPlane(float, float, float) {}
