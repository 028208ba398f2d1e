#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessHomingSparksRed(int) {}

void CTalEffect::ProcessHomingSparksBlue() {}

void CTalEffect::ProcessFireBallSalvo() {}

void CTalEffect::ProcessFireBallVolley() {}

void CTalEffect::ProcessFireArrow() {}

void CTalEffect::ProcessBlitzBeat() {}
