#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessBeginSpellBlue() {}

void CTalEffect::ProcessBeginSpellYellow() {}

void CTalEffect::ProcessBeginSpellGreen() {}

void CTalEffect::ProcessBeginSpellYellowPlain() {}

void CTalEffect::ProcessBeginSpellViolet() {}

void CTalEffect::ProcessBeginSpellYellowBright() {}

void CTalEffect::ProcessBeginSpellWhitePair() {}

void CTalEffect::ProcessBeginSpellYellowPair() {}

void CTalEffect::ProcessRingBlue() {}

void CTalEffect::ProcessRingBlack() {}

void CTalEffect::ProcessRingRed() {}

void CTalEffect::ProcessRingYellow() {}

void CTalEffect::ProcessRingJadu() {}

void CTalEffect::ProcessRingBrown() {}

void CTalEffect::ProcessRingWhite() {}

void CTalEffect::ProcessRingPurple() {}
