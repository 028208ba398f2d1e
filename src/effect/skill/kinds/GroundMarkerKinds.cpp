#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessTeleportRing() {}

void CTalEffect::ProcessReadyPortalRings() {}

void CTalEffect::ProcessBlueRingPillar() {}

void CTalEffect::ProcessLockOn() {}

void CTalEffect::ProcessWaterOut() {}

void CTalEffect::ProcessYellowRingPulse() {}

void CTalEffect::ProcessLockOnLevel() {}

void CTalEffect::ProcessPartyMark() {}

void CTalEffect::ProcessWaterBallRings() {}

void CTalEffect::ProcessKingsGrace() {}

void CTalEffect::ProcessBlastBreakRings() {}

void CTalEffect::ProcessMagicCircle() {}
