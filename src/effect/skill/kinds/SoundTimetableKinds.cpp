#include "effect/skill/CTalEffect.h"

void CTalEffect::LaunchAlphaDownRing(float, int) {}

bool CTalEffect::ProcessMagicianThunderStorm() { return true; }

bool CTalEffect::ProcessInvenom() { return true; }

bool CTalEffect::ProcessProvoke() { return true; }

bool CTalEffect::ProcessStMvp() { return true; }

bool CTalEffect::ProcessSkidTrap() { return true; }

bool CTalEffect::ProcessMagnificat() { return true; }

bool CTalEffect::ProcessResurrection() { return true; }

bool CTalEffect::ProcessRecovery() { return true; }

bool CTalEffect::ProcessSanctuary() { return true; }

bool CTalEffect::ProcessImpositio() { return true; }

bool CTalEffect::ProcessLexAeterna() { return true; }

bool CTalEffect::ProcessLexDivina() { return true; }

bool CTalEffect::ProcessSuffragium() { return true; }

bool CTalEffect::ProcessMeteo() { return true; }

bool CTalEffect::ProcessMeteor() { return true; }

bool CTalEffect::ProcessQuagmire() { return true; }

bool CTalEffect::ProcessWeaponRepair() { return true; }

bool CTalEffect::ProcessWeaponPerfection() { return true; }

bool CTalEffect::ProcessMaximizePower() { return true; }

bool CTalEffect::ProcessSpringTrap() { return true; }

bool CTalEffect::ProcessKyrieEleison() { return true; }

bool CTalEffect::ProcessMagnus() { return true; }

bool CTalEffect::ProcessPoisonReact() { return true; }

bool CTalEffect::ProcessVenomSplasher() { return true; }

bool CTalEffect::ProcessTwoHandQuicken() { return true; }

bool CTalEffect::ProcessRefineSuccess() { return true; }

bool CTalEffect::ProcessRefineFailed() { return true; }

bool CTalEffect::ProcessHitQuake() { return true; }

bool CTalEffect::ProcessStrAtTarget() { return true; }

bool CTalEffect::ProcessConcentration() { return true; }

bool CTalEffect::ProcessConcentrationLate() { return true; }

bool CTalEffect::ProcessFlashCombo() { return true; }

bool CTalEffect::ProcessLuxAnima() { return true; }

bool CTalEffect::ProcessElementalShield() { return true; }
