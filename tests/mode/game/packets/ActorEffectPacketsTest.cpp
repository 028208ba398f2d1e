// Numbers and effects over actors, gauge values, the skill-scale grid, the
// dynamic NPC result and guild emblems in chunks.
#include "ActorNoticeFixture.h"
#include "contents/emblem/CGuildMgr.h"
#include "platform/Fs.h"
#include "script/CLuaMgr.h"

#include <gmock/gmock.h>
#include <lua.hpp>
#include <zlib.h>

#include <fstream>
#include <iterator>

namespace {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;
using ::testing::ElementsAre;

// The grid effect's cells and end time as the handler gives them.
class GridEffectHost : public tal::test::FakeEffectHost {
public:
    // Keeps at[0] and at[2] and drops the height between them, so a cell can be compared directly
    // with the wx, wz pair that CellToWorld gives.
    void AddGridCell(CEffect*, const float at[3]) override { cells.push_back({at[0], at[2]}); }
    void SetEffectEndTime(CEffect*, uint32_t end) override { endTime = end; }
    std::vector<std::pair<float, float>> cells;
    uint32_t endTime = 0;
};

// Builds the two packets used most often here. The rest are written out in the tests, because
// their field order is part of what is checked.
class ActorEffectPacketsTest : public ActorNoticeTest {
protected:
    // v1 and v2 are the low and high halves of one 64-bit number: 7 and 1 reach the actor as 2^32
    // + 7.
    static std::vector<uint8_t> Number(uint32_t id, int effect, uint32_t v1, uint32_t v2) {
        return PacketBytes(0x0B69).U32(id).U32(effect).U32(v1).U32(v2);
    }
    // The text is as long as the data, so nothing is padded and the length word alone tells where
    // a chunk ends. Phase 0 begins a transfer, 1 adds data and 2 ends it; the tests also send 7,
    // which has no effect.
    static std::vector<uint8_t> Emblem(int phase, uint32_t guild, uint32_t version, const std::string& data = "") {
        return PacketBytes(0x0B36, true).U16(phase).U32(guild).U32(version).Text(data, data.size());
    }
};

TEST_F(ActorEffectPacketsTest, NumberEffectsShowTheirColourAndLaunchTheirEffect) {
    struct Case {
        int effect;
        uint32_t colour;  // 0: no number shown
    } cases[] = {{331, 0xFF00FF00}, {657, 0xFF00FF00}, {332, 0xFF0000FF}, {658, 0xFF0000FF},
                 {659, 0xFFFF0000}, {660, 0xFFFF00FF}, {661, 0xFF000000}, {662, 0xFFFFFFFF},
                 {663, 0xFFFFFF00}, {664, 0xFFFF55B1}, {665, 0},          {100, 0}};
    tal::test::NoticeActor* monster = AddActor(50, 1002);
    for (const Case& c : cases) {
        // Needed because msgs[0] is read below: without it, the first case's number would be
        // compared again in each later case.
        monster->msgs.clear();
        ASSERT_TRUE(Dispatch(Number(50, c.effect, 1234, 0)));
        // 665 and 100 show no number, yet the effect itself must still be launched, so the two
        // checks after this branch apply to them as well.
        if (c.colour == 0) {
            EXPECT_EQ(monster->Count(88), 0) << c.effect;
        } else {
            // An ASSERT and not an EXPECT, since the next lines index msgs[0] and would read an
            // empty vector.
            ASSERT_EQ(monster->Count(88), 1) << c.effect;
            EXPECT_EQ(monster->msgs[0].p1, 1234);
            EXPECT_EQ(static_cast<uint32_t>(monster->msgs[0].p2), c.colour) << c.effect;
            EXPECT_EQ(monster->msgs[0].p3, 114);
        }
        EXPECT_EQ(effects.ManagerCount(c.effect), 1) << "the manager is asked first";
        EXPECT_EQ(effects.MadeCount(c.effect), 1) << "then the actor makes it";
    }
    // From here the manager makes 660 itself. MadeCount stays at the 1 left by the loop, while
    // ManagerCount rises from 1 to 2.
    effects.managerMakes.insert(660);
    ASSERT_TRUE(Dispatch(Number(50, 660, 1, 0)));
    EXPECT_EQ(effects.MadeCount(660), 1) << "a manager effect is not made twice";
    // Dispatch still returns true for an unknown id: the packet is complete and merely has nobody
    // to act on. ManagerCount staying at 2 shows the actor is looked up before the manager is
    // asked.
    ASSERT_TRUE(Dispatch(Number(51, 660, 1, 0)));
    EXPECT_EQ(effects.ManagerCount(660), 2) << "no actor, nothing";
}

TEST_F(ActorEffectPacketsTest, HealsRaiseThePlayersValuesAndSignedNumbersStaySigned) {
    tal::test::NoticeActor* player = AddPlayer();
    IdentityState& id = GetGameState().m_identity;
    // Starting values differ from zero so that adding can be told from overwriting: 331 must give
    // 100 + 25 = 125 at index 5, and 332 must give 30 + 5 = 35 at index 7.
    id.statusParams[5] = 100;
    id.statusParams[7] = 30;
    ASSERT_TRUE(Dispatch(Number(kOwnId, 331, 25, 0)));
    ASSERT_TRUE(Dispatch(Number(kOwnId, 332, 5, 0)));
    EXPECT_EQ(id.statusParams[5], 125);
    EXPECT_EQ(id.statusParams[7], 35);
    // This older form has a single 32-bit value. 0xFFFFFFD8 must be sign-extended to -40; taken as
    // unsigned it would arrive as 4294967256.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0284).U32(kOwnId).U32(659).U32(static_cast<uint32_t>(-40))));
    EXPECT_EQ(player->msgs.back().p1, -40) << "value and its sign as the high word";
    ASSERT_TRUE(Dispatch(Number(kOwnId, 659, 7, 1)));
    EXPECT_EQ(player->msgs.back().p1, (int64_t{1} << 32) + 7);
}

TEST_F(ActorEffectPacketsTest, GaugeValues) {
    tal::test::NoticeActor* monster = AddActor(60);
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A36).U32(60).U8(10)));
    // The byte is read as signed, so 0xFF becomes -1 and not 255.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A36).U32(60).U8(0xFF)));
    // The wide form carries its own maximum, whereas the one-byte form above gets a fixed 20 as
    // p2.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0977).U32(60).U32(300).U32(900)));
    ASSERT_EQ(monster->Count(145), 3);
    EXPECT_EQ(monster->msgs[0].p1, 10);
    EXPECT_EQ(monster->msgs[0].p2, 20);
    EXPECT_EQ(monster->msgs[1].p1, -1);
    EXPECT_EQ(monster->msgs[2].p1, 300);
    EXPECT_EQ(monster->msgs[2].p2, 900);
}

TEST_F(ActorEffectPacketsTest, TheSkillScaleGridCoversTheLuaSize) {
    CGameState& state = GetGameState();
    // The game state may already hold a Lua manager, so one is made only when there is none.
    if (!state.m_luaMgr) {
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
    }
    // Skill 2000 is 3 cells wide and 2 deep; any other id gets 200 by 200, which the size limit
    // further down relies on.
    ASSERT_EQ(luaL_dostring(state.GetLuaMgr()->GetState(),
                            "function GetSkillScale(id, level) if id == 2000 then return 3, 2 end return 200, 200 end"),
              0);
    GridEffectHost grid;
    // The destructor also runs when an ASSERT leaves the test early, so the order of clean-up
    // holds on that path too.
    tal::test::ClearWorldOnExit clear{world.get()};
    grid.managerMakes.insert(1114);
    AddActor(70);
    // Fields are actor, skill, level, x, y and duration. Around (5, 4) a width of 3 starts at 5 -
    // 3/2 = 4 and a depth of 2 at 4 - 2/2 = 3, with integer division.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A41).U32(70).U16(2000).U16(1).U16(5).U16(4).U32(3000)));
    // Cells 4..6 by 3..4, as world positions of the 10 x 8 grid of 5-unit cells.
    std::vector<std::pair<float, float>> expected;
    // x is the outer loop because the vectors are compared in order: the handler has to add its
    // cells column by column.
    for (int x = 4; x <= 6; ++x)
        for (int y = 3; y <= 4; ++y) {
            float wx = 0, wz = 0;
            ASSERT_TRUE(mode.CellToWorld(x, y, wx, wz));
            expected.push_back({wx, wz});
        }
    EXPECT_EQ(grid.cells, expected);
    // The end must lie beyond the bare duration of 3000, so passing the packet's field straight
    // through would fail.
    EXPECT_GT(grid.endTime, 3000u);

    grid.cells.clear();
    // Skill 9 asks for 200 x 200 = 40000 cells, and each side is cut to 64, giving 4096. That is
    // far more than the map's 80 cells, so cells past its edge are handed over as well.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A41).U32(70).U16(9).U16(1).U16(5).U16(4).U32(3000)));
    EXPECT_EQ(grid.cells.size(), 64u * 64u) << "a huge scale is bounded";
    grid.cells.clear();
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A41).U32(71).U16(2000).U16(1).U16(5).U16(4).U32(3000)));
    EXPECT_TRUE(grid.cells.empty()) << "no actor";
    // Removes the global function so that later users of the same Lua state don't pick up this
    // test's sizes.
    luaL_dostring(state.GetLuaMgr()->GetState(), "GetSkillScale = nil");
}

TEST_F(ActorEffectPacketsTest, DynamicNpcResults) {
    // Five results give only three lines, so two of them print nothing. The order of the lines is
    // checked, but not which result printed which.
    for (uint32_t result : {0u, 1u, 2u, 3u, 4u}) ASSERT_TRUE(Dispatch(PacketBytes(0x0A17).U32(result)));
    std::vector<std::string> lines;
    for (const auto& line : Chat()) {
        lines.push_back(line.text);
        EXPECT_EQ(line.colour, 0x0064FFFFu);
    }
    EXPECT_THAT(lines, ElementsAre("dynamic npc create error found(unknown) ", "dynamic npc not found ", "M2631"));
}

TEST_F(ActorEffectPacketsTest, EmblemChunksMakeOneFileOfTheirEmblem) {
    GetGameState().m_serverName = "Mossgate";
    // Version 3 is filed under 3 + 2^31 - 1, packed, lower-case.
    const std::string file = "_tmpEmblem\\mossgate_900_2147483650.ebm";
    // Returns the unpacked file. A missing file reads as empty and fails to unpack, so it too
    // gives "<not packed>". The plain text must fit in 256 bytes; length goes in as the room
    // available and comes out as the size used.
    auto read = [&] {
        std::ifstream in(tal::platform::ResolveGamePath(file), std::ios::binary);
        const std::string packed(std::istreambuf_iterator<char>(in), {});
        std::string plain(256, '\0');
        uLongf length = plain.size();
        if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &length, reinterpret_cast<const Bytef*>(packed.data()),
                       packed.size()) != Z_OK)
            return std::string("<not packed>");
        plain.resize(length);
        return plain;
    };
    // Only "AB" and "CD" may count: "early" comes before the begin, "xx" names another guild, "yy"
    // another version, and "zz" has an unknown phase. None of these may disturb the open transfer.
    for (const auto& packet : {Emblem(1, 900, 3, "early"), Emblem(0, 900, 3), Emblem(1, 900, 3, "AB"),
                               Emblem(1, 901, 3, "xx"), Emblem(1, 900, 2, "yy"), Emblem(7, 900, 3, "zz"),
                               Emblem(1, 900, 3, "CD"), Emblem(2, 900, 3)})
        ASSERT_TRUE(Dispatch(packet));
    EXPECT_EQ(read(), "ABCD");

    // The end packet wrote the file but kept the buffer, so "EF" is added to "ABCD", and the next
    // matching end writes all six bytes again.
    ASSERT_TRUE(Dispatch(Emblem(1, 900, 3, "EF")));
    ASSERT_TRUE(Dispatch(Emblem(2, 901, 3)));
    EXPECT_EQ(read(), "ABCD") << "the end of another emblem";
    ASSERT_TRUE(Dispatch(Emblem(2, 900, 3)));
    EXPECT_EQ(read(), "ABCDEF") << "data of the same emblem after its end still joins it";

    // No emblem outgrows the emblem buffer: one byte past it drops the transfer whole.
    ASSERT_TRUE(Dispatch(Emblem(0, 900, 3)));
    const std::string chunk(1010, 'e');
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(Dispatch(Emblem(1, 900, 3, chunk)));
    // 60 chunks of 1010 bytes make 60600, and this one fills the rest exactly. Change the chunk
    // size or the count and the 60600 must follow. A full buffer is still accepted.
    ASSERT_TRUE(Dispatch(Emblem(1, 900, 3, std::string(CGuildMgr::kEmblemBufferBytes - 60600, 'e'))));
    EXPECT_EQ(CGuildMgr::GetInstance().GetTransferData().size(), CGuildMgr::kEmblemBufferBytes);
    ASSERT_TRUE(Dispatch(Emblem(1, 900, 3, "a")));
    EXPECT_TRUE(CGuildMgr::GetInstance().GetTransferData().empty());
    ASSERT_TRUE(Dispatch(Emblem(2, 900, 3)));
    // The end after a dropped transfer leaves the earlier file as it was.
    EXPECT_EQ(read(), "ABCDEF");
}

TEST_F(ActorEffectPacketsTest, AnActorsGuildAndEmblemVersion) {
    tal::test::NoticeActor* member = AddActor(80);
    ASSERT_TRUE(Dispatch(PacketBytes(0x0B47).U32(910).U32(4).U32(80)));
    EXPECT_EQ(member->emblemId, 910);
    EXPECT_EQ(CGuildMgr::GetInstance().GetEmblemVersion(910), 4);
    // Guild 0 clears the actor's emblem, but version 6 must not be stored under it.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0B47).U32(0).U32(6).U32(80)));
    EXPECT_EQ(member->emblemId, 0);
    EXPECT_EQ(CGuildMgr::GetInstance().GetEmblemVersion(0), 0);
    ASSERT_TRUE(Dispatch(PacketBytes(0x0B47).U32(911).U32(2).U32(12345)));
    EXPECT_EQ(CGuildMgr::GetInstance().GetEmblemVersion(911), 2) << "an actor out of sight: the guild's version still counts";
}

TEST_F(ActorEffectPacketsTest, ShortPacketsAreDropped) {
    // The actor exists so that a cut packet which slipped through would find a target and show up
    // in the checks at the end.
    AddActor(1);
    const std::vector<std::vector<uint8_t>> packets = {
        Number(1, 660, 1, 0), PacketBytes(0x0977).U32(1).U32(1).U32(1), PacketBytes(0x0A36).U32(1).U8(1),
        PacketBytes(0x0A41).U32(1).U16(1).U16(1).U16(1).U16(1).U32(1), PacketBytes(0x0A17).U32(3),
        Emblem(0, 1, 1), PacketBytes(0x0B47).U32(1).U32(1).U32(1),
    };
    for (const std::vector<uint8_t>& packet : packets)
        for (size_t cut = 2; cut < packet.size(); ++cut) {
            std::vector<uint8_t> shorter(packet.begin(), packet.begin() + static_cast<long>(cut));
            EXPECT_FALSE(Dispatch(shorter)) << std::hex << int(packet[1]) << int(packet[0]) << std::dec << " cut " << cut;
        }
    EXPECT_TRUE(effects.managerCalls.empty());
    EXPECT_TRUE(Chat().empty());
}

}  // namespace
