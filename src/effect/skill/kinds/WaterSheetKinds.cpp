// Water, bubble and sheet effects.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessWaterfall(const char*, int, int, int) {}
void CTalEffect::ProcessWaterDrops(int, int) {}
void CTalEffect::ProcessWaterSpray(int, int) {}
void CTalEffect::ProcessWaterSheet(int) {}
void CTalEffect::ProcessBubbleTrail(const char*, int) {}
void CTalEffect::ProcessAimedTrail(const char*, int) {}
void CTalEffect::ProcessDustTorch(const char*, int, int) {}
void CTalEffect::ProcessWComp(const char*, const char*, int) {}
