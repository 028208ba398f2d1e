/*
 * Builds the packets for counts, marks, sounds and balloons, and runs two exchanges that wait for
 * the client's answer. In those, the asking word stores what it expects in ScenarioMemory and
 * sends the question. The client's packet then comes in through the request table, is turned into
 * decimal text and goes to PlayScenario with the matching "back" function. That function compares
 * the text with the stored value and clears it, so one question is settled at most once.
 */
#include "PracticeNoticeWords.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteWriter.h"
#include "network/NoticePackets.h"

namespace tal::practice {
namespace {

constexpr size_t kWaveBytes = 24;
constexpr uint32_t kPingColour = 0x00FFC040;
constexpr size_t kBalloonNameBytes = 24;

// The packet is 32 bytes: id 2, name 24, value 4, index 1 and kind 1. The name is cut to 23 to
// leave room for a closing zero.
std::vector<uint8_t> Balloon(const std::string& name, uint32_t value, uint8_t index, uint8_t kind) {
    tal::ByteWriter w;
    w.U16(kBalloonNotice);
    w.FixedString(name.substr(0, kBalloonNameBytes - 1), kBalloonNameBytes);
    w.U32(value);
    w.U8(index);
    w.U8(kind);
    return w.Bytes();
}

}  // namespace

ScenarioReply Who(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    if (argument == "names") {
        w.U16(kNameList);
        w.U16(0);
        // Names past the first 100 are left out without a word. Three names take 4 + 3 * 24 = 76
        // bytes, and a full list 2404.
        for (size_t i = 0; i < player.namesOnMap.size() && i < kMostListedNames; ++i) w.FixedString(player.namesOnMap[i], 24);
        return {{w.Framed()}, {}};
    }
    w.U16(kUserCount);
    w.U32(player.playersOnMap);
    return {{w.Bytes()}, {}};
}

ScenarioReply Ping(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    w.U16(kPartyMark);
    w.U32(player.accountId);
    // Taking the mark away sends the same packet, current cell included; only this value differs.
    w.I32(argument == "off" ? kPingGone : kPingShown);
    w.I32(player.x);
    w.I32(player.y);
    w.U8(kPingIndex);
    w.U32(kPingColour);
    return {{w.Bytes()}, {}};
}

ScenarioReply Bell(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kSoundNotice);
    w.FixedString(kBellWave, kWaveBytes);
    w.U8(0);   // once
    w.U32(0);  // no repeat term
    w.U32(player.accountId);
    // The bell goes into the reply's second list, where the other words here fill the first.
    return {{}, {w.Bytes()}};
}

ScenarioReply Echo(ScenarioPlayer&, ScenarioMemory& memory, const std::string&) {
    // A new value each time, never 0 (which means none is awaited).
    memory.echoValue = memory.echoValue % 0x7FFFFFFF + 1;
    tal::ByteWriter w;
    w.U16(kEchoAsked);
    w.U32(memory.echoValue);
    return {{w.Bytes()}, {}};
}

ScenarioReply EchoBack(ScenarioPlayer&, ScenarioMemory& memory, const std::string& value) {
    // The test for 0 is needed because an answer of 0 would otherwise match when nothing is
    // awaited.
    if (memory.echoValue == 0 || value != std::to_string(memory.echoValue)) return {};
    memory.echoValue = 0;
    return {{tal::net::BuildServerText(kEchoLine)}, {}};
}

ScenarioReply Gauge(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    if (!player.monsterInSight) return {};
    return {{Balloon("", player.nearestMonsterHp, 0, kBalloonTargetHp)}, {}};
}

ScenarioReply Feel(ScenarioPlayer&, ScenarioMemory& memory, const std::string& argument) {
    // Exactly one digit from 0 to 2 passes, so "10" or an empty argument is refused and an earlier
    // offer stays open.
    if (argument.size() != 1 || argument[0] < '0' || argument[0] > '0' + kLastPlaceKind) return {};
    memory.placeOffered = static_cast<int8_t>(argument[0] - '0');
    tal::ByteWriter w;
    w.U16(kPlaceOffer);
    w.I8(memory.placeOffered);
    return {{w.Bytes()}, {}};
}

ScenarioReply FeelBack(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& kind) {
    // Only the place offered, once.
    if (memory.placeOffered < 0 || kind != std::to_string(memory.placeOffered)) return {};
    // Copied before the reset below, since the balloon still needs the place.
    const uint8_t index = static_cast<uint8_t>(memory.placeOffered);
    memory.placeOffered = -1;
    return {{Balloon(player.mapName, 0, index, kBalloonPlaceTaken)}, {}};
}

// ---- The answers to the notice words ----
namespace {

void PlaceAnswered(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    static const ScenarioWord back{"", "notices and sounds", "", FeelBack};
    // Two bytes of id and one signed byte of place; any other length is dropped.
    if (!client.ready || r.n != 3) return;
    return server.PlayScenario(client, back, std::to_string(static_cast<int8_t>(r.p[2])));
}

void EchoAnswered(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    static const ScenarioWord back{"", "notices and sounds", "", EchoBack};
    if (!client.ready || r.n != 6) return;
    return server.PlayScenario(client, back, std::to_string(Word(r.p + 2)));
}

}  // namespace

void AddNoticeRequests(RequestTable& table) {
    table.Add(kPlaceAnswered, PlaceAnswered);
    table.Add(kEchoAnswered, EchoAnswered);
}

}  // namespace tal::practice
