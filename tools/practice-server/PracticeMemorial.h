#pragma once
// The practice memorial dungeon: each "!memorial" chat word plays the next
// step of one dungeon's life (waiting at rank 2, at rank 1, ready to enter
// with a deadline, in progress with an end time, vanished); the destroy
// command (0x02CF with command 3) makes it vanish at once. After the
// vanishing the word starts again.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kMemorialCommandId = 0x02CF;
inline constexpr const char* kPracticeDungeonName = "Glass Moth Hollow";
inline constexpr uint32_t kPracticeEntryMinutes = 10;
inline constexpr uint32_t kPracticeMissionMinutes = 60;

struct MemorialSequence {
    int step = 0;
};

bool IsMemorialWord(const std::string& line);
// The packet of the sequence's next step; now is the calendar time in seconds.
std::vector<uint8_t> NextMemorialStep(MemorialSequence& sequence, uint32_t now);
// 0x02CF: command 3 while a dungeon exists -> 0x02CE vanished; else nothing.
std::vector<uint8_t> AnswerMemorialCommand(MemorialSequence& sequence, const uint8_t* packet, size_t length,
                                           uint32_t now);

}  // namespace tal::practice
