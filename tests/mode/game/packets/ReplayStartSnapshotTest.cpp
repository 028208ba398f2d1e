// The replay's start packets: what the game mode stores when a recording
// starts, and what a replay's set-up brings back from a file, sound or not.
#include "StatusTestSupport.h"
#include "actor/CSkill.h"
#include "network/ReplayChunkRecords.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;
using Record = std::tuple<int, int, int, int, int>;

// Appends the low `width` bytes of the value, least significant first, so 0x0984 at width 2
// becomes 84 09. Higher bytes are dropped, which also means a width too small for the value cuts
// it silently.
void SnapshotLe(Bytes& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A record is a 2-byte key, a 4-byte value length and the value itself, so an empty value still
// takes 6 bytes.
Bytes SnapshotRecord(uint16_t key, const Bytes& value) {
    Bytes out;
    SnapshotLe(out, key, 2);
    SnapshotLe(out, value.size(), 4);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

// Builds the full 28-byte status packet: 2 for the id, 4 for the gid, 2 for the status, 4 each for
// total, remaining and v1, then 8 zero bytes. The damage test relies on this exact size when it
// takes one byte off.
Bytes SnapshotStart(uint32_t gid, int16_t status, uint32_t total, uint32_t remaining, int32_t v1) {
    Bytes p;
    SnapshotLe(p, 0x0984, 2);
    SnapshotLe(p, gid, 4);
    SnapshotLe(p, static_cast<uint16_t>(status), 2);
    SnapshotLe(p, total, 4);
    SnapshotLe(p, remaining, 4);
    SnapshotLe(p, static_cast<uint32_t>(v1), 4);
    SnapshotLe(p, 0, 8);
    return p;
}

// An empty 8500 record opens the group, each packet becomes one 8510 record, and an empty 8501
// record closes it. Without packets the chunk is 12 bytes, the two markers alone.
Bytes SnapshotChunkOf(const std::vector<Bytes>& packets) {
    Bytes out = SnapshotRecord(8500, {});
    for (const Bytes& p : packets) {
        const Bytes r = SnapshotRecord(8510, p);
        out.insert(out.end(), r.begin(), r.end());
    }
    const Bytes end = SnapshotRecord(8501, {});
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// Keeps the record values in chunk order and drops their keys, so tests can index the packets by
// position.
std::vector<Bytes> SnapshotPacketsOf(const Bytes& chunk) {
    std::vector<Bytes> out;
    tal::ChunkGroupReader group(chunk, 8500);
    tal::ChunkRecord r;
    while (group.Next(r)) out.emplace_back(r.value.begin(), r.value.end());
    return out;
}

// Needs a packet of at least two bytes, as no size is checked.
uint16_t SnapshotIdOf(const Bytes& p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened before its shift, because a byte of 0x80 or more shifted by 24 as a
// signed int would reach the sign bit.
uint32_t SnapshotU32At(const Bytes& p, size_t at) {
    return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
}

class ReplayStartSnapshotTest : public tal::test::StatusTest {
protected:
    // What the restorer said (the actors note statuses they show nothing for).
    static std::vector<std::string> StartPacketLines() {
        // The filter keeps lines about the start packets, so notes that actors write while
        // statuses are applied don't disturb the counts.
        std::vector<std::string> out;
        for (const std::string& line : LogLines())
            if (line.find("start packets") != std::string::npos) out.push_back(line);
        return out;
    }
    // Only the player on the map.
    void EmptyMap() {
        // Other actors on the map would add packets of their own to a snapshot, and the status
        // test compares the whole chunk. The new player has to be set both as a world object and
        // as world.player.
        world.ClearObjects();
        player = new tal::test::Recording<CPlayer>;
        player->SetGid(kPlayerId);
        world.AddObject(player);
        world.player = player;
    }
};

TEST_F(ReplayStartSnapshotTest, ThePlayersStatusesAreStoredAsStartPackets) {
    EmptyMap();
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 37, 1, 8000, 5000)));
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 895, 1, 9999, 9999, 2)));
    // One second passes before the snapshot, so the remaining time stored for status 37 falls from
    // 5000 to 4000 while its total stays 8000. The 9999 of status 895 doesn't count down.
    clock.Advance(1000);
    EXPECT_EQ(mode.MakeStartSnapshotChunk(),
              SnapshotChunkOf({SnapshotStart(kPlayerId, 37, 8000, 4000, 0), SnapshotStart(kPlayerId, 895, 9999, 9999, 2)}));
}

TEST_F(ReplayStartSnapshotTest, UnitsShopSignsAndActorsAreStoredInTheirPacketForms) {
    auto* unit = new CSkill(77);
    unit->creatorGid = kMemberId;
    unit->SetJob(130);
    // The unit is placed in world coordinates, and the snapshot has to turn them back into cell 5,
    // 6 for the packet.
    ASSERT_TRUE(mode.CellToWorld(5, 6, unit->pos[0], unit->pos[2]));
    world.AddObject(unit);
    world.AddSkill(unit);
    strangerActor->cellX = 12, strangerActor->cellY = 9;
    strangerActor->level = 33;
    mode.actorNames[kStrangerId] = "Orvel Thane";
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 38, 1, 9999, 9999)));

    const std::vector<Bytes> packets = SnapshotPacketsOf(mode.MakeStartSnapshotChunk());
    std::vector<uint16_t> ids;
    for (const Bytes& p : packets) ids.push_back(SnapshotIdOf(p));
    // The order matters as well as the content: the unit first, then the two actors, then the
    // player's status. The checks below pick packets by these positions.
    EXPECT_THAT(ids, ElementsAre(0x011F, 0x09FF, 0x09FF, 0x0984));
    // After the id come the unit's gid 77, its creator C2 91 21 00 (2200002), the cells 5 and 6 as
    // two bytes each, job 130 and a closing zero: 16 bytes in all.
    EXPECT_EQ(packets[0], (Bytes{0x1F, 0x01, 77, 0, 0, 0, 0xC2, 0x91, 0x21, 0, 5, 0, 6, 0, 130, 0}));
    const Bytes& standing = packets[2];
    // The fixed part takes 84 bytes and the name follows without a terminator; "Orvel Thane" has
    // 11 characters, which gives 95.
    ASSERT_EQ(standing.size(), 84u + 11);
    EXPECT_EQ(standing[2] | standing[3] << 8, 95) << "the length field";
    EXPECT_EQ(SnapshotU32At(standing, 5), kStrangerId);
    int x = 0, y = 0, dir = 0;
    tal::net::UnpackCell(&standing[63], x, y, dir);
    EXPECT_EQ(std::pair(x, y), std::pair(12, 9));
    EXPECT_EQ(standing[69] | standing[70] << 8, 33) << "the level";
    EXPECT_EQ(std::string(standing.begin() + 84, standing.end()), "Orvel Thane");
}

TEST_F(ReplayStartSnapshotTest, AReplaysStartPacketsBringTheStatusesBack) {
    EmptyMap();
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 37, 1, 8000, 5000)));
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 38, 1, 9999, 9999)));
    const Bytes chunk = mode.MakeStartSnapshotChunk();
    // With the live statuses gone, whatever the records hold afterwards came from the chunk.
    GetActiveStatuses().clear();
    clock.Set(kNow + 50000);
    mode.PlayStartSnapshotChunk(chunk);
    // End times are rebuilt from the clock at playback: kNow + 50000 plus the 5000 remaining gives
    // kNow + 55000. The 9999 of status 38 yields the fixed end 999999 instead.
    EXPECT_THAT(Records(), ElementsAre(Record{37, kNow + 55000, 0, 8000, 5000}, Record{38, 999999, 0, 9999, 9999}));
    EXPECT_THAT(StartPacketLines(), IsEmpty());
}

TEST_F(ReplayStartSnapshotTest, DamagedOrForeignStartPacketsAreSkipped) {
    const Bytes good = SnapshotStart(kPlayerId, 37, 8000, 5000, 0);
    const Bytes mapChange = tal::net::BuildMapChange({"elsewhere.gat", 3, 3});
    Bytes shortStart = good;
    shortStart.pop_back();
    Bytes wrongLengthField = {0xFF, 0x09, 0x10, 0x00};  // a standing form claiming 16 bytes
    struct Case {
        const char* what;
        Bytes chunk;
        std::vector<Record> records;
        size_t logLines;
    };
    // The sound chunk is 6 + 34 + 6 = 46 bytes. Dropping 8 removes the closing marker and the last
    // two bytes of the status packet.
    Bytes cut = SnapshotChunkOf({good});
    cut.resize(cut.size() - 8);
    Bytes otherKey = SnapshotChunkOf({});
    const Bytes keyed = SnapshotRecord(8511, good);
    // Offset 6 is just behind the opening marker, so the sound packet sits inside the group and
    // its key, 8511 instead of 8510, is the sole reason to skip it.
    otherKey.insert(otherKey.begin() + 6, keyed.begin(), keyed.end());
    // A chunk that is refused as a whole logs one line. Packets skipped one by one log nothing,
    // and neither does an empty chunk.
    const std::vector<Case> cases = {
        {"an old replay without the chunk", {}, {}, 0},
        {"a cut chunk is refused whole", cut, {}, 1},
        {"another group", Bytes{0x34, 0x12, 0, 0, 0, 0}, {}, 1},
        {"a map change, a short start, a wrong length field, another key",
         SnapshotChunkOf({mapChange, shortStart, wrongLengthField}), {}, 0},
        {"another key", otherKey, {}, 0},
        {"the sound packet after them still plays", SnapshotChunkOf({mapChange, good}), {{37, kNow + 5000, 0, 8000, 5000}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Statuses and log are global to the cases, so both are emptied before each one.
        GetActiveStatuses().clear();
        LogLines().clear();
        mode.PlayStartSnapshotChunk(c.chunk);
        EXPECT_EQ(Records(), c.records);
        EXPECT_EQ(StartPacketLines().size(), c.logLines);
        EXPECT_TRUE(mode.m_isRunning) << "no map change from a file";
    }
}

}  // namespace
