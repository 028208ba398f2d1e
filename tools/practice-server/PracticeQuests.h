#pragma once
// The practice world's quests: every character holds the same two, and the
// first of them has one monster already hunted when the character arrives.
#include <cstdint>
#include <vector>

namespace tal::practice {

// The quest list (48-byte hunting entries) sent at map entry.
std::vector<uint8_t> BuildQuestList();
// The hunting counts of the first quest's two entries (the named monster's
// count given).
std::vector<uint8_t> BuildQuestProgress(int16_t hunted);

}  // namespace tal::practice
