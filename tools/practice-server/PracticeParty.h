#pragma once
// The practice server's shared parties and friends: an invitation accepted
// (0x02C7) joins the inviter's party, leaving (0x0100) and the new leader
// (0x07DA) change it, and every member hears the list and the others' HP.
// A friend request (0x0202) is handed to the player named, whose yes (0x0208)
// makes both friends (0x0209); a removal (0x0203) tells both (0x020A).
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

// The party every practice player leads, or joins.
inline constexpr const char* kPracticePartyName = "Lantern Band";

inline constexpr uint16_t kPartyInviteAnswer = 0x02C7;
inline constexpr uint16_t kPartyLeaveRequest = 0x0100;
inline constexpr uint16_t kPartyExpelRequest = 0x0103;
inline constexpr uint16_t kPartyLeaderRequest = 0x07DA;
inline constexpr uint16_t kPartyMemberHp = 0x080E;
inline constexpr uint16_t kPartyMemberLeft = 0x0105;
inline constexpr uint16_t kFriendRequest = 0x0202;
inline constexpr uint16_t kFriendAsked = 0x0207;
inline constexpr uint16_t kFriendAnswer = 0x0208;
inline constexpr uint16_t kFriendAdded = 0x0209;
inline constexpr uint16_t kFriendDelete = 0x0203;
inline constexpr uint16_t kFriendRemoved = 0x020A;

struct FriendIds {
    uint32_t accountId = 0;
    uint32_t characterId = 0;
};

// 0x02C7: the inviting party's id (its leader's account) and the answer; false for a short packet.
bool ReadPartyInviteAnswer(const uint8_t* packet, int length, uint32_t& partyId, bool& accepted);
// 0x07DA and 0x0103: the account id at offset 2.
bool ReadPartyAccount(const uint8_t* packet, int length, uint32_t& accountId);
inline constexpr uint16_t kPartyMemberHpOld = 0x0106;
// 0x080E, or on a server of the older forms 0x0106 in 16-bit values.
std::vector<uint8_t> BuildPartyMemberHp(uint32_t accountId, int32_t hp, int32_t maxHp, bool olderForm = false);
std::vector<uint8_t> BuildPartyMemberLeft(uint32_t accountId);
// 0x07FC: the lead handed from one member to another.
inline constexpr uint16_t kPartyLeaderChanged = 0x07FC;
std::vector<uint8_t> BuildPartyLeaderChanged(uint32_t oldLeader, uint32_t newLeader);
// 0x0202: the character name asked (cut at its terminator).
bool ReadFriendRequest(const uint8_t* packet, int length, std::string& name);
// 0x0208: the asker's ids and the answer (1 yes); 0x0203: the friend's ids.
bool ReadFriendAnswer(const uint8_t* packet, int length, FriendIds& asker, bool& accepted);
bool ReadFriendIds(const uint8_t* packet, int length, FriendIds& ids);
std::vector<uint8_t> BuildFriendAsked(FriendIds asker, const std::string& name);
std::vector<uint8_t> BuildFriendAdded(FriendIds other, const std::string& name);
std::vector<uint8_t> BuildFriendRemoved(FriendIds other);

}  // namespace tal::practice
