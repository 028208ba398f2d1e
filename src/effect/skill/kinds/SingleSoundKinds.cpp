#include "effect/skill/CTalEffect.h"

bool CTalEffect::ProcessFirePillarQuake() { return true; }

bool CTalEffect::ProcessOffertorium() { return true; }

bool CTalEffect::ProcessFullThrottle() { return true; }

bool CTalEffect::ProcessAngelus() { return true; }

bool CTalEffect::ProcessAutoCounter() { return true; }

bool CTalEffect::ProcessBenedictio() { return true; }

bool CTalEffect::ProcessBlastMine() { return true; }

bool CTalEffect::ProcessClaymoreTrap() { return true; }

bool CTalEffect::ProcessConcentrationAnim() { return true; }

bool CTalEffect::ProcessCure() { return true; }

bool CTalEffect::ProcessEnemyHitFire() { return true; }

bool CTalEffect::ProcessFirePillarA() { return true; }

bool CTalEffect::ProcessFirePillarB() { return true; }

bool CTalEffect::ProcessFreezingTrap() { return true; }

bool CTalEffect::ProcessGloria() { return true; }

bool CTalEffect::ProcessIllusionDoping() { return true; }
