#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessYellowRingParticles() {}

void CTalEffect::ProcessSteal() {}

void CTalEffect::ProcessSight() {}

void CTalEffect::ProcessParticle2Spiral() {}

void CTalEffect::ProcessChimneySmokePuffs() {}

void CTalEffect::ProcessTorch() {}

void CTalEffect::ProcessPoisonHit() {}

void CTalEffect::ProcessBlueRingParticles() {}

void CTalEffect::ProcessSightRasher() {}

void CTalEffect::ProcessParticle1Column() {}

void CTalEffect::ProcessYellowRingSparks() {}

void CTalEffect::ProcessRemoveTrap() {}

void CTalEffect::ProcessSnow() {}

void CTalEffect::ProcessParticle3Burst() {}

void CTalEffect::ProcessParticle3BurstOnGround() {}

void CTalEffect::ProcessSightFaint() {}

void CTalEffect::ProcessThunderStormSprite() {}

void CTalEffect::ProcessPoisonAttackParticles() {}
