// Styled ring walls, glass walls and heals.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessPortal() {}
void CTalEffect::ProcessTeleportation(const char*) {}
bool CTalEffect::ProcessGlassWallRings(const char*) { return true; }
bool CTalEffect::ProcessGlassWallRise(const char*, int) { return true; }
void CTalEffect::ProcessStyledHealRings(const char*, int) {}
void CTalEffect::ProcessHealSparkle() {}
void CTalEffect::ProcessMaximizePowerSword(const char*) {}
void CTalEffect::ProcessKyrieGuard(const char*, int) {}
