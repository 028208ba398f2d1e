// Aimed lines and music notes.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessLine3Burst(int) {}
void CTalEffect::ProcessThrowLines(int, const char*) {}
void CTalEffect::ProcessYellowLines(int) {}
void CTalEffect::ProcessLineBeam(int, const char*) {}
void CTalEffect::ProcessMelodyFan(const char*, int) {}
void CTalEffect::ProcessMelodyNotes(const char*, int) {}
void CTalEffect::ProcessMelodyRise(const char*, int) {}
