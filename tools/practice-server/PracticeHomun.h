#pragma once
// The practice server's homunculus and mercenary: every character has both
// (their status goes out at map entry); the homunculus is fed, renamed and
// deleted on request, the mercenary dismissed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kHomunStatus = 0x09F7;
inline constexpr uint16_t kMercenaryStatus = 0x029B;
inline constexpr uint16_t kHomunCommandRequest = 0x022D;
inline constexpr uint16_t kHomunNameRequest = 0x0A16;
inline constexpr uint16_t kMercenaryCommandRequest = 0x084E;

// One connection's homunculus.
struct HomunSession {
    uint32_t actorId = 30002;
    int16_t classId = 6003;  // -1 once deleted
    std::string name = "Wistle";
    uint8_t nameFlag = 0;
    uint16_t level = 18;
    int16_t hunger = 42;
    int16_t intimacy = 260;
    std::array<int16_t, 7> status{34, 22, 41, 19, 12, 30, 16};
    int16_t attackDelay = 700;
    int32_t hp = 820, maxHp = 1040;
    int16_t sp = 64, maxSp = 90;
    int32_t exp = 5400, expNext = 9100;
    int16_t attackRange = 1;
};

// One connection's mercenary.
struct MercenarySession {
    uint32_t actorId = 30003;
    int16_t classId = 6027;  // -1 once dismissed
    std::string name = "Brenna Holt";
    int16_t level = 40;
    std::array<int16_t, 7> status{52, 40, 61, 28, 35, 44, 21};
    int16_t attackDelay = 620;
    int32_t hp = 2400, maxHp = 2800;
    int32_t sp = 120, maxSp = 150;
    int32_t contractEnd = 0;  // set at entry: half an hour ahead
    int16_t loyalty = 25;
    int32_t summons = 3, kills = 117;
};

std::vector<uint8_t> BuildHomunStatus(const HomunSession& homun);
std::vector<uint8_t> BuildMercenaryStatus(const MercenarySession& merc);
// Their skill lists (0x0235, 0x029D), which the skill list windows show.
std::vector<uint8_t> BuildHomunSkillList();
std::vector<uint8_t> BuildMercenarySkillList();
// The answers to a homunculus or mercenary request; nothing for a damaged one.
std::vector<std::vector<uint8_t>> AnswerHomunRequest(HomunSession& homun, MercenarySession& merc,
                                                     const uint8_t* packet, int length);

}  // namespace tal::practice
