#pragma once
// The practice character puts on and takes off the equipment of its bag and
// chooses a title: each request is answered with what changed.
#include "PracticeItems.h"
#include "network/EquipPackets.h"

#include <cstdint>
#include <vector>

namespace tal::practice {

using PracticePackets = std::vector<std::vector<uint8_t>>;

// The item worn where it may go (only where the request allows); whatever
// sat there before comes off first. A refusal answers result 1.
PracticePackets AnswerEquip(PracticeItems& items, const uint8_t* packet, int length);
PracticePackets AnswerTakeOff(PracticeItems& items, const uint8_t* packet, int length);
// Any title is granted; 0 takes it off.
PracticePackets AnswerTitle(const uint8_t* packet, int length);

}  // namespace tal::practice
