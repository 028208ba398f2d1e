#pragma once
// The practice world's quests: every character holds the same two, and the
// first of them has one monster already hunted when the character arrives.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

// The quest list sent at map entry: 48-byte hunting entries, 44-byte ones
// in the older form the second map speaks.
std::vector<uint8_t> BuildQuestList(bool olderForms = false);
// The hunting counts of the first quest's two entries (the named monster's
// count given).
std::vector<uint8_t> BuildQuestProgress(int16_t hunted, bool olderForms = false);

// The chat word "!quest" walks the ferry quest through its life, one step a
// word: given (with one moss hunted), all moss hunted and its state switched
// off, then taken back; the next word gives it again.
// A practice monster fell to the player: a hopper raises the marsh quest's
// count (kept in hunted) up to what it asks, with the count's notice.
std::vector<std::vector<uint8_t>> HuntOnFall(int16_t& hunted, int32_t monsterClass);

bool IsQuestWord(const std::string& line);
std::vector<std::vector<uint8_t>> QuestWordStep(uint8_t& step, bool olderForms = false);

}  // namespace tal::practice
