#pragma once
// The practice server's answers to the client's name requests: a character's
// name by character id (0x0369, answered by 0x0AF7) and an actor's name card
// by account id (0x0368, answered by 0x0195), from the players it knows. A
// server speaking the older forms answers a found name with 0x0194 and a
// card with the name alone (0x0095); a group's own actor (the trading bot)
// has a card with its group's line and icon (0x0ADF).
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kCardRequest = 0x0368;
inline constexpr uint16_t kNameRequest = 0x0369;
inline constexpr uint16_t kNameCardAnswer = 0x0195;
inline constexpr uint16_t kNameLookupAnswer = 0x0AF7;
inline constexpr uint16_t kCharacterNameOld = 0x0194;
inline constexpr uint16_t kActorNameOld = 0x0095;
inline constexpr uint16_t kGroupCardAnswer = 0x0ADF;

struct KnownPlayer {
    uint32_t accountId = 0;
    uint32_t characterId = 0;
    std::string name;
    // A group's actor: its card names the group above it, with the group's icon.
    std::string groupLine;
    int32_t groupIcon = 0;
};

// The second line every practice card carries.
inline constexpr const char* kCardLine = "Meadow wayfarers";
inline constexpr const char* kCardTag = "guest";
// The trading bot's group on its card.
inline constexpr const char* kTradeBotGroupLine = "Lantern Traders";
inline constexpr int32_t kTradeBotGroupIcon = 3;

// 0x0AF7: result 3 and the name when the id is known, result 4 otherwise;
// empty for a request shorter than 6 bytes.
std::vector<uint8_t> AnswerNameRequest(const uint8_t* packet, int length, const std::vector<KnownPlayer>& known,
                                       bool olderForms = false);
// 0x0195 for a known account (0x0ADF for a group's actor); empty otherwise
// (an actor the server has no card for).
std::vector<uint8_t> AnswerCardRequest(const uint8_t* packet, int length, const std::vector<KnownPlayer>& known,
                                       bool olderForms = false);

}  // namespace tal::practice
