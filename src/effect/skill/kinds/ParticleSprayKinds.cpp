#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessDetoxication() {}

void CTalEffect::ProcessEnchantPoison() {}

void CTalEffect::ProcessPoisonAttack(uint8_t) {}

void CTalEffect::ProcessHeal() {}

void CTalEffect::ProcessHealRings() {}

bool CTalEffect::ProcessAspersio() { return true; }

void CTalEffect::ProcessBlessing() {}

bool CTalEffect::ProcessCoinShower() { return true; }

void CTalEffect::ProcessFloatingSpark() {}

void CTalEffect::ProcessDriftingSpark() {}
