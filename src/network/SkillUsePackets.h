#pragma once
// The skill-use notice in its two forms: 0x011A (16-bit value, 15 bytes)
// and 0x09CB (32-bit value, 17 bytes). Built by the practice server and the
// tests, read by the game mode.
#include <cstdint>
#include <vector>

namespace tal::net {

inline constexpr uint16_t kSkillUseNoticeShort = 0x011A;
inline constexpr uint16_t kSkillUseNotice = 0x09CB;
inline constexpr int kSkillUseNoticeShortLength = 15;
inline constexpr int kSkillUseNoticeLength = 17;

struct SkillUseNotice {
    uint16_t skillId = 0;
    int32_t value = 0;  // the 16-bit form's value sign-extended
    uint32_t target = 0;
    uint32_t source = 0;
    uint8_t result = 1;  // 0: no effects are shown
};

std::vector<uint8_t> BuildSkillUseNotice(const SkillUseNotice& notice);
// The value is cut to 16 bits.
std::vector<uint8_t> BuildSkillUseNoticeShort(const SkillUseNotice& notice);
// Either form by its id; false for another id or a short packet.
bool ReadSkillUseNotice(const uint8_t* packet, int length, SkillUseNotice& notice);

}  // namespace tal::net
