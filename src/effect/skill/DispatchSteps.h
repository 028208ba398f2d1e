#pragma once
// Steps the dispatchers share: frame tests, cues on their frames, the
// accelerating spins, the per-id owner draw requests and the scene work of
// single ids.
#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace tal::dispatch {


inline bool AtFrame(int frame, std::initializer_list<int> frames) {
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

inline bool InFrames(int frame, int first, int last) { return frame >= first && frame <= last; }

// The turn per tick of a casting spin: faster the longer it lasts.
inline float CastingSpinStep(int frame) {
    if (frame <= 15) return 12.0f;
    if (frame <= 30) return 18.0f;
    if (frame <= 40) return 24.0f;
    return 48.0f;
}

// A spin that speeds up and slows down again; past frame 45 only the wrap
// of the facing is left.
inline float SwellSpinStep(int frame) {
    if (frame <= 7) return 12.0f;
    if (frame <= 15) return 18.0f;
    if (frame <= 20) return 24.0f;
    if (frame <= 25) return 48.0f;
    if (frame <= 32) return 24.0f;
    if (frame <= 37) return 18.0f;
    if (frame <= 45) return 12.0f;
    return 0.0f;
}

// The flying-kick whoosh: five cues, each a little higher than the last.
inline void FlyingKickCues(CTalEffect& effect) {
    const int frame = effect.frameCounter;
    if (!AtFrame(frame, {5, 20, 35, 50, 65})) return;
    effect.OwnerCue("effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav", frame <= 50 ? static_cast<float>(5 - frame) : -50.0f);  // effect\T_날라차기.wav
}

// The thrown-items clatter of frames 1, 11, 21 and 31.
inline void ThrowClatterCue(CTalEffect& effect) {
    if (AtFrame(effect.frameCounter, {1, 11, 21, 31})) effect.OwnerCue("effect\\\xba\xb9\xc8\xa3\xb0\xdd.wav");  // effect\복호격.wav
}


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

}  // namespace tal::dispatch
