#pragma once
// The practice character puts on and takes off the equipment of its bag and
// chooses a title: each request is answered with what changed. "!look NAME"
// shows the speaker what a character on his map wears ("!look": his own).
#include "PracticeItems.h"
#include "network/EquipPackets.h"

#include "network/GamePackets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

using PracticePackets = std::vector<std::vector<uint8_t>>;

// The item worn where it may go (only where the request allows); whatever
// sat there before comes off first. A refusal answers result 1.
PracticePackets AnswerEquip(PracticeItems& items, const uint8_t* packet, int length);
PracticePackets AnswerTakeOff(PracticeItems& items, const uint8_t* packet, int length);
// Any title is granted; 0 takes it off.
PracticePackets AnswerTitle(const uint8_t* packet, int length);

// "!look" or "!look NAME"; the name (empty for the speaker's own) in name.
bool IsLookWord(const std::string& line, std::string& name);
// The character's looks and what it wears (the bag's worn items only).
std::vector<uint8_t> BuildWornEquipment(const tal::net::CharacterRecord& character, const PracticeItems& items);

}  // namespace tal::practice
