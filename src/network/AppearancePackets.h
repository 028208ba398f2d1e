#pragma once
// The nine actor appearance packets (appearing, standing and moving, each in
// three versions) and the health gauge update, shared by the client and the
// practice server. Layouts: docs/protocol.md.
#include "network/GamePackets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::net {

enum class AppearForm : uint8_t { kAppearing, kStanding, kMoving };

struct AppearanceKind {
    uint16_t id = 0;
    AppearForm form = AppearForm::kStanding;
    int version = 1;  // 1..3
    int header = 0;   // the bytes before the name
};
// Null for an id that is no appearance packet.
const AppearanceKind* FindAppearanceKind(uint16_t id);
const AppearanceKind* FindAppearanceKind(AppearForm form, int version);
inline constexpr uint16_t kActorAppearingV3 = 0x09FE;
inline constexpr uint16_t kActorStandingV3 = 0x09FF;
inline constexpr uint16_t kActorMovingV3 = 0x09FD;
inline constexpr uint16_t kHpGauge = 0x0977;  // 14

// The names the packets carry are cut here.
inline constexpr size_t kAppearanceNameMax = 24;

// Every field of every form; those a form lacks stay 0.
struct Appearance {
    uint16_t id = kActorStandingV3;
    uint8_t objectType = 0;  // 0 player character, 5 monster, 6 NPC, 7 pet, 8 homunculus, 9 mercenary
    uint32_t gid = 0;
    uint32_t charId = 0;  // versions 2 and 3
    int16_t speed = 150;
    int16_t stateWord1 = 0, stateWord2 = 0;
    uint32_t stateWord3 = 0;
    int16_t job = 0;
    int16_t lookWord1 = 0;
    uint32_t lookValue2 = 0, lookValue3 = 0;
    int16_t lookWord4 = 0;
    uint32_t moveStartTime = 0;  // moving form
    std::array<int16_t, 5> lookWords5to9{};
    int16_t lookWord10 = 0;
    uint32_t guildId = 0;
    int16_t emblemVersion = 0;
    int16_t lookWord11 = 0;
    uint32_t option = 0;
    uint8_t lookByte1 = 0;
    uint8_t sex = 0;
    int x = 0, y = 0, direction = 0;  // standing forms
    Move move;                        // moving form
    uint8_t lookByte2 = 0, lookByte3 = 0;
    uint8_t lookByte4 = 0;  // standing form
    int16_t level = 0;
    int16_t display = 0;
    uint32_t maxHp = 0, hp = 0;
    uint8_t gaugeFlag = 0;
    uint16_t version3Value = 0;  // version 3
    std::string name;            // at most kAppearanceNameMax bytes
};

std::vector<uint8_t> BuildAppearance(const Appearance& actor);
// False for another id or a packet shorter than its header or its length
// field; a name longer than kAppearanceNameMax is cut, and at a zero.
bool ReadAppearance(const uint8_t* packet, int length, Appearance& actor);

std::vector<uint8_t> BuildHpGauge(uint32_t gid, uint32_t hp, uint32_t maxHp);
bool ReadHpGauge(const uint8_t* packet, int length, uint32_t& gid, uint32_t& hp, uint32_t& maxHp);

}  // namespace tal::net
