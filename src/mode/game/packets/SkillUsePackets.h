#pragma once
// The sounds of the skill-use notices go through one seam, so that a test
// or the bench hears them without a sound device.

namespace tal::packets {

// A wave at a position relative to the listener; the notices always play
// with the distances 250 and 40 and the volume factor 1.0.
using SkillUseWavePlayer = void (*)(const char* name, float x, float y, float z);
// Null restores the sound manager.
void SetSkillUseWavePlayer(SkillUseWavePlayer player);

}  // namespace tal::packets
