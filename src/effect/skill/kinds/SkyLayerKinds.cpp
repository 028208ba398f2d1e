// Sky layers, snow, torches and waterfalls.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessCloudsAndStars(int) {}
void CTalEffect::ProcessSnowLayers(uint8_t) {}
void CTalEffect::ProcessTorchFlames(int) {}
void CTalEffect::ProcessRedTorch(uint8_t) {}
void CTalEffect::ProcessWaterfallCurtain(uint8_t, int, int) {}
