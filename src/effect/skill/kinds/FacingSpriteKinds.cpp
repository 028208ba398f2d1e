// Facing sprites, ground sprites and spark particles.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessFacingSprite(uint8_t) {}
void CTalEffect::ProcessDemonstration() {}
void CTalEffect::ProcessRingSprite() {}
void CTalEffect::ProcessGhostBats(uint8_t) {}
void CTalEffect::ProcessParticleSparks() {}
void CTalEffect::ProcessParticleBurst(uint8_t) {}
