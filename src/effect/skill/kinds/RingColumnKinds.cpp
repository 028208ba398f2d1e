// Ring columns.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessBubbleColumn(int, const char*, uint8_t) {}
void CTalEffect::ProcessWaterTopColumn(int, const char*, uint8_t) {}
void CTalEffect::ProcessSpellColumn(int, const char*, uint8_t) {}
void CTalEffect::ProcessSevereRainstormMusic(int, const char*, uint8_t, float) {}
void CTalEffect::ProcessRingColumn(int, const char*, uint8_t) {}
void CTalEffect::ProcessBubbleColumnPair() {}
