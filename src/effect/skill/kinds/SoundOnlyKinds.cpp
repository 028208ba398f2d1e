// Sound-only effects, after-images, shouts and footprint trails.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessSageMagicRod() {}
void CTalEffect::ProcessFireworkSound() {}
void CTalEffect::ProcessScreamOrFrostJoke(int) {}
void CTalEffect::ProcessAfterImages() {}
void CTalEffect::ProcessFastAfterImages() {}
