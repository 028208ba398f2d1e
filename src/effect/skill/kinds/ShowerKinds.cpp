// Spark, light and debris showers.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessPokSparkShower(const char*, int) {}
void CTalEffect::ProcessPokSparkStream(const char*, int) {}
void CTalEffect::ProcessThunderSparks() {}
void CTalEffect::ProcessThunderBall(const char*, int) {}
void CTalEffect::ProcessPokConfetti() {}
void CTalEffect::ProcessFallingItem(const char*, int) {}
void CTalEffect::ProcessOrbitLights(const char*, uint8_t) {}
void CTalEffect::ProcessItemRain(int) {}
void CTalEffect::ProcessPeongBurst(const char*, int, int) {}
void CTalEffect::ProcessWhitelightSwirl(const char*) {}
void CTalEffect::ProcessWhitelightSparks(const char*, int) {}
void CTalEffect::ProcessSoulCasting(const char*) {}
void CTalEffect::ProcessWhitelightOrbits(const char*, int) {}
