/*
 * Keeps one guild's skills, unspent skill points and held castles in memory, and builds the
 * packets that show them. One mutex-guarded record serves the whole process, so a raise or a siege
 * turn made for one player shows in what the next player is sent. Raising a skill answers with the
 * whole list again. A siege turn yields a SiegeTurn, from which the castle change and the line are
 * then built without touching the record. Castle requests reach the code through the request table
 * and end in a warp on the practice map.
 */
#include "PracticeGuildInfo.h"

#include "PracticeClient.h"
#include "PracticeNotices.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>

namespace tal::practice {
namespace {

struct GuildSkillRow {
    uint16_t id;
    uint32_t type;  // 0 passive, 4 on oneself
    uint16_t level;
    uint16_t maxLevel;
    uint16_t sp;
    const char* idName;
};

constexpr uint16_t kStartPoints = 3;
// Starting rows, copied into the record and copied again on reset. The row count 5 is also written
// in GuildInfoWorld, so both must change together.
constexpr std::array<GuildSkillRow, 5> kStartSkills{{
    {10000, 0, 1, 1, 0, "GS_LANTERN_HALL"},
    {10001, 4, 1, 3, 20, "GS_WARDEN_CALL"},
    {10002, 0, 0, 5, 0, "GS_STEADY_HEARTH"},
    {10003, 4, 0, 3, 35, "GS_RALLY_LAMPS"},
    {10004, 0, 0, 1, 0, "GS_FROST_WICK"},
}};
// The order matters: TurnSiege gives up the last held castle first and looks for a missing one
// from the front.
constexpr std::array<uint8_t, 2> kStartCastles{1, 2};

struct GuildInfoWorld {
    std::mutex lock;
    uint16_t points = kStartPoints;
    std::array<GuildSkillRow, 5> skills = kStartSkills;
    std::vector<uint8_t> castles{kStartCastles.begin(), kStartCastles.end()};
};

// Built on first use. The reference comes back unlocked, so each caller takes the lock before
// reading or changing a field.
GuildInfoWorld& World() {
    static GuildInfoWorld world;
    return world;
}

// The caller must already hold world.lock. Taking it here too would lock a std::mutex twice on one
// thread when RaiseGuildSkill calls.
std::vector<uint8_t> SkillListLocked(const GuildInfoWorld& world) {
    tal::ByteWriter w;
    w.U16(kGuildSkillList);
    w.U16(0);
    w.U16(world.points);
    for (const GuildSkillRow& s : world.skills) {
        w.U16(s.id);
        w.U32(s.type);
        w.U16(s.level);
        w.U16(s.sp);
        w.U16(s.type == 0 ? 0 : 1);  // range
        const std::string name = s.idName;
        // The name fills exactly 24 bytes: a shorter one is padded with zeros, a longer one is cut
        // and has no closing zero.
        for (size_t i = 0; i < 24; ++i) w.U8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
        // Tells whether the level can still rise, whatever points are left: 1 for a row at 1 of 3,
        // 0 at 1 of 1.
        w.U8(s.level < s.maxLevel ? 1 : 0);
    }
    return w.Framed();
}

}  // namespace

std::vector<uint8_t> BuildGuildSkillList() {
    GuildInfoWorld& world = World();
    std::lock_guard<std::mutex> hold(world.lock);
    return SkillListLocked(world);
}

std::vector<uint8_t> BuildGuildCastleList() {
    GuildInfoWorld& world = World();
    std::lock_guard<std::mutex> hold(world.lock);
    tal::ByteWriter w;
    w.U16(kGuildCastleList);
    w.U16(0);
    for (uint8_t id : world.castles) w.U8(id);
    return w.Framed();
}

// Spends one point on one level and returns the new list; an empty result means nothing changed.
// From the start, 10001 goes from 1 to 3 in two raises, leaving one point; a third raise is
// refused and that point stays.
std::vector<uint8_t> RaiseGuildSkill(const uint8_t* packet, size_t size) {
    if (size != 4) return {};
    tal::ByteReader r(packet, size);
    r.U16();
    const uint16_t skillId = r.U16();
    GuildInfoWorld& world = World();
    std::lock_guard<std::mutex> hold(world.lock);
    if (!r.Ok() || world.points == 0) return {};
    for (GuildSkillRow& s : world.skills) {
        if (s.id != skillId) continue;
        if (s.level >= s.maxLevel) return {};
        ++s.level;
        --world.points;
        return SkillListLocked(world);
    }
    return {};
}

// Only tests that the castle is held and changes nothing. The size test must come first, since it
// guards the read of packet[2].
bool TakeCastleRequest(const uint8_t* packet, size_t size) {
    if (size != 3 || packet[2] == 0) return false;
    GuildInfoWorld& world = World();
    std::lock_guard<std::mutex> hold(world.lock);
    return std::find(world.castles.begin(), world.castles.end(), packet[2]) != world.castles.end();
}

bool IsHouseWord(const std::string& line) { return line == "!house"; }

std::vector<uint8_t> BuildGuildHouseNotice() {
    constexpr uint32_t kHouseWalls = 37, kHouseStores = 82;
    GuildInfoWorld& world = World();
    std::lock_guard<std::mutex> hold(world.lock);
    if (world.castles.empty()) return {};
    tal::ByteWriter w;
    w.U16(kGuildHouseNotice);
    w.U8(world.castles.front());
    w.U32(kHouseWalls);
    w.U32(kHouseStores);
    return w.Bytes();
}

bool IsSiegeWord(const std::string& line) { return line == "!siege"; }

// Wins back the first missing starting castle, or loses the last held one when none is missing.
// From {1, 2} the first turn loses 2, the next regains it, and so on, so castle 1 stays at the
// front for the house notice.
SiegeTurn TurnSiege() {
    GuildInfoWorld& world = World();
    std::lock_guard<std::mutex> hold(world.lock);
    for (uint8_t castle : kStartCastles)
        if (std::find(world.castles.begin(), world.castles.end(), castle) == world.castles.end()) {
            world.castles.push_back(castle);
            return {castle, false};
        }
    const uint8_t lost = world.castles.back();
    world.castles.pop_back();
    return {lost, true};
}

// With castle 2 lost, the member's account is followed by kRivalGuildMaster; with it won back,
// kRivalGuildMaster is followed by 0 and memberAccountId goes unused.
std::vector<uint8_t> BuildCastleChange(const SiegeTurn& turn, uint32_t memberAccountId) {
    tal::ByteWriter w;
    w.U16(kGuildCastleChange);
    w.U8(turn.castle);
    // Who held it, then who took it; the client adds a castle only when the
    // taker is not the player, so one won back names no taker.
    w.U32(turn.lost ? memberAccountId : kRivalGuildMaster);
    w.U32(turn.lost ? kRivalGuildMaster : 0);
    return w.Bytes();
}

std::vector<uint8_t> BuildCastleLine(const SiegeTurn& turn) {
    tal::ByteWriter w;
    w.U16(kGuildCastleLine);
    w.U16(turn.lost ? 1 : 2);
    return w.Bytes();
}

void ResetPracticeGuildInfo() {
    GuildInfoWorld& world = World();
    std::lock_guard<std::mutex> hold(world.lock);
    world.points = kStartPoints;
    world.skills = kStartSkills;
    world.castles.assign(kStartCastles.begin(), kStartCastles.end());
}

// ---- The castles' requests of a player on the map ----
namespace {

// A request that fails a check gets no answer here. The castle test runs last, so the record is
// locked only for a ready client in the guild.
void CastleRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // Both lead to the castle's gate: the practice map's warp cell.
    if (client.ready && server.InPracticeGuild(client) && TakeCastleRequest(r.p, static_cast<size_t>(r.n))) {
        client.mapName = server.Options().mapName;
        return server.SendAcross(client, kWarpX, kWarpY, WarpTo(server.Options().mapName));
    }
}

}  // namespace

void AddGuildInfoRequests(RequestTable& table) {
    table.Add({kCastleEnterRequest, kCastleTeleportRequest}, CastleRequest);
}

}  // namespace tal::practice
