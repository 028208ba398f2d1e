#pragma once
// The practice guild "Lanternwrights": the player is its master and its
// one member on line; sent at entry as the basic data, the information, the
// compact member list and the notice.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint32_t kPracticeGuildId = 7001;
inline constexpr const char* kPracticeGuildName = "Lanternwrights";
inline constexpr const char* kPracticeGuildSubject = "Welcome to the Lanternwrights";
inline constexpr const char* kPracticeGuildNotice = "Keep the lamps of frost lit; the hall opens at dusk.";

std::vector<std::vector<uint8_t>> PracticeGuildEntryPackets(uint32_t accountId, uint32_t characterId,
                                                            const std::string& name, int job, int level);

}  // namespace tal::practice
