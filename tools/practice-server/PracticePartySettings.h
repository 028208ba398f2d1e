#pragma once
// The practice server's party options and emotions: the options a player's
// party of one shares (changed by 0x07D7, chosen at forming by 0x01E8 and
// announced by 0x07D8), an emotion request relayed as the emotion notice, and
// an invitation by name handed to that player.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kEmotionRequest = 0x00BF;
inline constexpr uint16_t kEmotionNotice = 0x00C0;
inline constexpr uint16_t kPartyFormRequest = 0x01E8;
inline constexpr uint16_t kPartyOptionRequest = 0x07D7;
inline constexpr uint16_t kPartyOptionNotice = 0x07D8;
inline constexpr uint16_t kPartyOptionNoticeOld = 0x0101;
inline constexpr uint16_t kPartyInviteRequest = 0x02C4;
inline constexpr uint16_t kPartyInvitation = 0x02C6;
inline constexpr uint16_t kPartyInvitationOld = 0x00FE;

struct PartyOptions {
    uint32_t expShare = 0;
    uint8_t pickup = 0;
    uint8_t distribution = 0;
};

// The older form (0x0101) tells the experience sharing alone.
std::vector<uint8_t> BuildPartyOptions(const PartyOptions& options, bool older = false);
// 0x07D7 or 0x01E8 into the options; false for a short or foreign packet.
bool ReadPartyOptionChange(const uint8_t* packet, int length, PartyOptions& options);
// 0x00BF: the emotion asked for.
bool ReadEmotionRequest(const uint8_t* packet, int length, uint8_t& emotion);
std::vector<uint8_t> BuildEmotionNotice(uint32_t accountId, uint8_t emotion);
// 0x02C4: the character name invited (cut at its terminator).
bool ReadPartyInvite(const uint8_t* packet, int length, std::string& name);
// The older form (0x00FE, the same fields) for a player on the map that speaks the older forms.
std::vector<uint8_t> BuildPartyInvitation(uint32_t partyId, const std::string& partyName, bool older = false);

}  // namespace tal::practice
