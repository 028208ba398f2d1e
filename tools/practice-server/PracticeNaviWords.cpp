/*
 * Turns the argument of a chat word into the packet that shows its effect, and answers the taming
 * request. Each word returns a ScenarioReply whose first list holds the packets, and an argument
 * it refuses gives an empty reply. The words here keep nothing between calls: the player and
 * memory parameters go unnamed. The taming request arrives through the request table instead and
 * is judged against the server's monsters.
 */
#include "PracticeNaviWords.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeWordNumbers.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

std::vector<uint8_t> Bare(uint16_t id) {
    tal::ByteWriter w;
    w.U16(id);
    return w.Bytes();
}

std::vector<uint8_t> WithByte(uint16_t id, uint8_t value) {
    tal::ByteWriter w;
    w.U16(id);
    w.U8(value);
    return w.Bytes();
}

}  // namespace

// No argument means mode 1. The accepted range of 1 to 4 must match the length of kModes, which is
// indexed by mode - 1: "!aim 3" reads entry 2 and sends 0x01F8.
ScenarioReply Aim(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    static constexpr uint16_t kModes[] = {kAimLure, kAimMark, kAimMarkOther, kAimTouch};
    int32_t mode = 1;
    if (!argument.empty() && !WordNumberIn(argument, 1, 4, mode)) return {};
    return {{Bare(kModes[mode - 1])}, {}};
}

std::vector<uint8_t> BuildTameResult(bool took) { return WithByte(kTameResult, took ? 1 : 0); }

ScenarioReply TravelPass(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    if (argument == "off") {
        tal::ByteWriter w;
        w.U16(kPassState);
        w.U8(0);  // revoked
        w.U8(0);
        return {{w.Bytes()}, {}};
    }
    // A bare "!pass" grants one day; "!pass 30" sends 30 as a 32-bit count.
    int32_t days = 1;
    if (!argument.empty() && !WordNumberIn(argument, 1, kLongestPassDays, days)) return {};
    tal::ByteWriter w;
    w.U16(kPassGranted);
    w.I32(days);
    return {{w.Bytes()}, {}};
}

// Only the exact argument "off" clears the status; anything else, an empty argument included,
// sends 1.
ScenarioReply Ward(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    return {{WithByte(kWardStatus, argument == "off" ? 0 : 1)}, {}};
}

ScenarioReply ShipAnswer(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    // There is no default here, so the argument has to pass the number check even when it is
    // empty.
    int32_t kind = 0;
    if (!WordNumberIn(argument, 0, kHighestShipAnswer, kind)) return {};
    tal::ByteWriter w;
    w.U16(kShipAnswer);
    w.U32(static_cast<uint32_t>(kind));
    return {{w.Bytes()}, {}};
}

ScenarioReply Guide(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    if (argument.empty()) return {};
    tal::ByteWriter w;
    w.U16(kGuideName);
    // Cut to 23 bytes so that the 24-byte field keeps room for a closing zero.
    w.FixedString(argument.substr(0, kGuideNameBytes - 1), kGuideNameBytes);
    return {{w.Bytes()}, {}};
}

ScenarioReply GuideEnded(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    return {{Bare(kGuideQuiet), Bare(kGuideEnded)}, {}};
}

// ---- The lure's request of a player on the map ----
namespace {

void TameRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // The lure takes on a monster of the meadow, where they walk; on
    // anything else (a player, an id nobody has, the other map) it fails.
    if (!client.ready || r.n != 6) return;
    const uint32_t target = Word(r.p + 2);
    // An empty map name counts as the server's own map.
    const bool onMeadow = client.mapName.empty() || client.mapName == server.Options().mapName;
    const bool monster = std::any_of(server.Monsters().begin(), server.Monsters().end(),
                                     [&](const PracticeServer::Actor& m) { return m.gid == target; });
    // Every well-formed request from a ready client is answered, with 0 for a failure; a dead
    // player's lure fails as well.
    return server.Queue(client, BuildTameResult(onMeadow && monster && !client.dead));
}

}  // namespace

void AddNaviRequests(RequestTable& table) {
    table.Add(kTameRequest, TameRequest);
}

}  // namespace tal::practice
