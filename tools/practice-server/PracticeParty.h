#pragma once
// The practice server's shared parties: an invitation accepted (0x02C7)
// joins the inviter's party, leaving (0x0100) and the new leader (0x07DA)
// change it, and every member hears the list and the others' HP.
#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kPartyInviteAnswer = 0x02C7;
inline constexpr uint16_t kPartyLeaveRequest = 0x0100;
inline constexpr uint16_t kPartyExpelRequest = 0x0103;
inline constexpr uint16_t kPartyLeaderRequest = 0x07DA;
inline constexpr uint16_t kPartyMemberHp = 0x080E;
inline constexpr uint16_t kPartyMemberLeft = 0x0105;

// 0x02C7: the inviting party's id (its leader's account) and the answer; false for a short packet.
bool ReadPartyInviteAnswer(const uint8_t* packet, int length, uint32_t& partyId, bool& accepted);
// 0x07DA and 0x0103: the account id at offset 2.
bool ReadPartyAccount(const uint8_t* packet, int length, uint32_t& accountId);
std::vector<uint8_t> BuildPartyMemberHp(uint32_t accountId, int32_t hp, int32_t maxHp);
std::vector<uint8_t> BuildPartyMemberLeft(uint32_t accountId);

}  // namespace tal::practice
