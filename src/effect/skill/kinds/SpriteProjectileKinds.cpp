// Sprite projectiles.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessRocketPunch() {}
void CTalEffect::ProcessRocketPunchGreen() {}
void CTalEffect::ProcessFireBall() {}
void CTalEffect::ProcessFireBallPale() {}
