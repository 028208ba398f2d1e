// Skill casts: the chat line by caster kind, the caster's cast messages and
// effects, the target's reaction, the ground marker and the older forms.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"
#include "actor/CGroundScope.h"
#include "platform/Clock.h"

namespace {

using tal::test::ActorNoticeTest;
using tal::test::ClearWorldOnExit;
using tal::test::NoticeActor;
using tal::test::PacketBytes;

// The ids decide which chat rule applies: SetUp puts 5100 and 5101 in the party, 5200 stays out of
// it, and 5300 is added with job 1002, a monster's.
constexpr uint32_t kCastMemberId = 5100;
constexpr uint32_t kCastAwayMemberId = 5101;
constexpr uint32_t kCastStrangerId = 5200;
constexpr uint32_t kCastMonsterId = 5300;

// The mode, world and effects members come from ActorNoticeTest. A test builds a packet with Cast,
// dispatches it and then reads what was recorded: chat lines, the actors' messages, the effect
// host's calls, or the objects in the world.
class SkillCastPacketsTest : public ActorNoticeTest {
protected:
    void SetUp() override {
        ActorNoticeTest::SetUp();
        CGameState& state = GetGameState();
        PartyMemberInfo member;
        member.valid = 1;
        member.accountId = kCastMemberId;
        member.name = "Talla";
        state.AddPartyMember(member);
        member.accountId = kCastAwayMemberId;
        member.name = "Orrin";
        // The struct is reused, so valid keeps its 1 and the two members differ just in id, name
        // and this state. It is what silences the second one: 5100's cast gives a line, 5101's
        // gives none.
        member.state = 1;
        state.AddPartyMember(member);
    }

    static std::vector<uint8_t> Cast(uint32_t caster, uint32_t target, int skill, uint32_t castTime, int quiet = 0,
                                     int x = 3, int y = 4) {
        // The bytes add up to the minimum that ShortPacketsAreDropped gives for 0x0B1A: 2 for the
        // id, then 4+4+2+2+2+4+4+1+4, so 29.
        return PacketBytes(0x0B1A).U32(caster).U32(target).U16(x).U16(y).U16(skill).U32(0).U32(castTime).U8(quiet)
            .U32(0);
    }
    static std::vector<std::string> Texts(const std::vector<tal::test::NoticeChatWindow::Line>& lines) {
        std::vector<std::string> texts;
        for (const auto& line : lines) texts.push_back(line.text);
        return texts;
    }
};

TEST_F(SkillCastPacketsTest, TheChatLineNamesThePartsByCasterKind) {
    AddPlayer();
    for (uint32_t id : {kCastMemberId, kCastAwayMemberId, kCastStrangerId}) AddActor(id, 0);
    AddActor(kCastMonsterId, 1002);
    // A line is joined from parts: M1612 leads for a party member, M1624 comes in when there is a
    // target, and M1625 closes it. An own cast on the ground therefore leaves M1625 alone.
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        std::vector<std::string> lines;
    } cases[] = {
        {"own cast on a monster", Cast(kOwnId, kCastMonsterId, 28, 1000), {"M1624M1625"}},
        {"own ground cast", Cast(kOwnId, 0, 28, 1000), {"M1625"}},
        {"a member on a monster", Cast(kCastMemberId, kCastMonsterId, 28, 1000), {"M1612M1624M1625"}},
        {"a member away", Cast(kCastAwayMemberId, kCastMonsterId, 28, 1000), {}},
        {"a stranger", Cast(kCastStrangerId, kCastMonsterId, 28, 1000), {}},
        {"own quiet cast", Cast(kOwnId, kCastMonsterId, 28, 1000, 1), {}},
        {"older form, never quiet", PacketBytes(0x013E).U32(kOwnId).U32(0).U16(1).U16(1).U16(28).U32(0).U32(500), {"M1625"}},
        {"older form with the quiet flag", PacketBytes(0x07FB).U32(kOwnId).U32(0).U16(1).U16(1).U16(28).U32(0).U32(500).U8(1), {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Dispatch(c.packet)) << c.name;
        // Reading the chat also empties it, so it is read once for each case and kept; a second
        // read would hide the lines from the checks.
        const auto lines = Chat();
        EXPECT_EQ(Texts(lines), c.lines) << c.name;
        for (const auto& line : lines) EXPECT_EQ(line.colour, 0x0000FFFFu) << c.name;
    }
    world->ClearObjects();
}

TEST_F(SkillCastPacketsTest, ACastRunsTheCastersMessagesAndTheTargetsReaction) {
    NoticeActor* player = AddPlayer();
    NoticeActor* monster = AddActor(kCastMonsterId, 1002);
    ASSERT_TRUE(Dispatch(Cast(kOwnId, kCastMonsterId, 28, 1600)));
    EXPECT_EQ(player->Firsts(82), std::vector<int64_t>{1600});
    ASSERT_EQ(player->Count(85), 1);
    EXPECT_EQ(player->Count(7), 1) << "the skill's name over the caster";
    // The count must come before the two checks below, which take the last message in the log for
    // the reaction and would otherwise index a list that may be empty.
    ASSERT_EQ(monster->Count(86), 1);
    EXPECT_EQ(monster->msgs.back().p1, 60);
    EXPECT_EQ(monster->msgs.back().p2, 100);

    // A quiet cast shows no line but plays the same.
    EXPECT_EQ(Chat().size(), 1u);
    player->msgs.clear();
    ASSERT_TRUE(Dispatch(Cast(kOwnId, kCastMonsterId, 28, 1600, 1)));
    EXPECT_EQ(player->Count(82), 1);
    EXPECT_TRUE(Chat().empty());

    // A zero-time cast of a plain skill ends after its chat line.
    player->msgs.clear();
    // The monster still holds the reactions to the casts above, so its log is cleared as well
    // before it is expected to stay empty.
    monster->msgs.clear();
    ASSERT_TRUE(Dispatch(Cast(kOwnId, kCastMonsterId, 100, 0)));
    EXPECT_TRUE(player->msgs.empty());
    EXPECT_TRUE(monster->msgs.empty());
    EXPECT_EQ(Chat().size(), 1u);

    // Skill 2564 at once only starts its effect.
    effects.registered = {1140};
    effects.managerMakes = {1140};
    ASSERT_TRUE(Dispatch(Cast(kOwnId, kCastMonsterId, 2564, 0, 1)));
    EXPECT_EQ(effects.ManagerCount(1140), 1);
    EXPECT_TRUE(player->msgs.empty());
    // A second cast restarts the running effect instead of launching one.
    ASSERT_TRUE(Dispatch(Cast(kOwnId, kCastMonsterId, 2564, 0, 1)));
    EXPECT_EQ(effects.ManagerCount(1140), 1);

    // Skills 57 and 62 hold the pose for the cast without the cast messages.
    const uint32_t before = tal::platform::TimeGetTime();
    ASSERT_TRUE(Dispatch(Cast(kOwnId, kCastMonsterId, 57, 2000, 1)));
    EXPECT_EQ(player->holdPose, 1);
    // The clock runs on during the dispatch, so the start read beforehand gives just a lower bound
    // for the end of the pose.
    EXPECT_GE(player->holdUntil, before + 2000);
    EXPECT_EQ(player->Count(82), 0);
    EXPECT_EQ(player->Count(85), 0);
    world->ClearObjects();
}

TEST_F(SkillCastPacketsTest, AGroundCastMarksItsCellUntilTheCastEnds) {
    NoticeActor* player = AddPlayer();
    const uint32_t before = tal::platform::TimeGetTime();
    ASSERT_TRUE(Dispatch(Cast(kOwnId, 0, 83, 3000, 1, 6, 2)));
    // Reading the clock on both sides of the dispatch brackets the end time: with 10000 before and
    // 10004 after, it must lie from 13000 to 13004.
    const uint32_t after = tal::platform::TimeGetTime();
    CGroundScope* scope = nullptr;
    for (CGameObject* object : world->objects)
        if (auto* found = dynamic_cast<CGroundScope*>(object)) scope = found;
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->casterGid, kOwnId);
    EXPECT_EQ(scope->targetCellX, 6);
    EXPECT_EQ(scope->targetCellY, 2);
    EXPECT_EQ(scope->skillId, 83);
    EXPECT_GE(scope->endTime, before + 3000);
    EXPECT_LE(scope->endTime, after + 3000);
    float x = 0, z = 0;
    ASSERT_TRUE(mode.CellToWorld(6, 2, x, z));
    EXPECT_FLOAT_EQ(player->angle, AngleBetween(player->pos[0], player->pos[2], x, z));
    world->ClearObjects();
}

TEST_F(SkillCastPacketsTest, TheWaveSkillPutsItsCastEffectOnTheCellWithTheCastTime) {
    ClearWorldOnExit clear{world.get()};
    AddPlayer();
    effects.registered = {1290};
    effects.managerMakes = {1290};
    ASSERT_TRUE(Dispatch(Cast(kOwnId, 0, 736, 2500, 1, 6, 2)));
    ASSERT_EQ(effects.ManagerCount(1290), 1);
    float x = 0, z = 0;
    ASSERT_TRUE(mode.CellToWorld(6, 2, x, z));
    EXPECT_FLOAT_EQ(effects.managerCalls[0].at[0], x);
    EXPECT_FLOAT_EQ(effects.managerCalls[0].at[2], z);
    // Owner 0 means the effect hangs on no actor, just on the place of cell (6, 2).
    EXPECT_EQ(effects.managerCalls[0].owner, 0u);
    EXPECT_EQ(effects.FloatsOf(1290, 4), std::vector<float>{2500.0f});
}

TEST_F(SkillCastPacketsTest, ShortPacketsAreDropped) {
    AddPlayer();
    AddActor(kCastMonsterId, 1002);
    // 0x013E ends after the cast time at 24 bytes, 0x07FB adds the quiet byte for 25, and 0x0B1A
    // has four more after that for 29.
    for (auto [id, minimum] : {std::pair{0x0B1A, 29}, {0x013E, 24}, {0x07FB, 25}})
        tal::test::ExpectShortPacketsDropped(mode, static_cast<uint16_t>(id), minimum, 9);
    world->ClearObjects();
}

}  // namespace
