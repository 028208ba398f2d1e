#pragma once
// Steps the main, mid-range and high extended dispatchers share: frame cues
// and the per-id owner draw requests of their ids.
#include "effect/skill/CTalEffect.h"

#include <cstddef>

namespace tal::dispatch_main {

// An owner cue played only on that frame.
inline void CueAt(CTalEffect& effect, int frame, const char* name, float height = 0.0f) {
    if (effect.frameCounter == frame) effect.OwnerCue(name, height);
}

// The owner draw requests (with their cues and camera shakes) of one id of
// these dispatchers, for this tick; nothing for other ids.
void RequestOwnerState(CTalEffect& effect);

// Scene work of single ids: a hallucination copy of the owner each tick,
// at most kMaxHalluCopies alive per effect (1004); a hallucination plant
// at frame 0 (1602..1606); the rainstorm's launches and ring columns
// (1286); the rune with its three frost bursts (1448).
inline constexpr size_t kMaxHalluCopies = 20;
void PlaceHalluCopy(CTalEffect& effect);
void PlaceHalluPlant(CTalEffect& effect);
void LaunchRainstorm(CTalEffect& effect);
void LaunchRuneTriad(CTalEffect& effect);

}  // namespace tal::dispatch_main
