// The companion AI's host while a game mode runs: the scripts read the game
// state and the map's actors, and their requests leave through the game
// mode's connection.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ActorAppear.h"
#include "mode/game/QueuedConnection.h"
#include "network/GamePackets.h"
#include "resource/C3dAttr.h"
#include "script/CompanionAIHost.h"
#include "script/CompanionAITestSupport.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using tal::test::QueuedConnection;
using Bytes = std::vector<uint8_t>;

// All four ids differ, so an answer taken from the wrong object shows up as a wrong number instead
// of passing by luck. The homunculus and mercenary ids are also stored as int32_t in the game
// state, so they have to stay in the signed range.
constexpr uint32_t kCompanionOwnerId = 2100001;
constexpr uint32_t kHomun = 3100001;
constexpr uint32_t kMerc = 4100001;
constexpr uint32_t kMonsterId = 5100001;

// A map of 40 x 40 cells with the player's two companions and a monster.
class CompanionHostTest : public ::testing::Test {
protected:
    // GetGameState() hands out one object shared by the whole test program. The two blocks
    // overwritten here are therefore copied first and put back in TearDown; a test that changes
    // anything outside them has to restore it itself.
    void SetUp() override {
        savedIdentity = game.m_identity;
        savedCompanions = game.m_companions;
        // The grid gets its size, the world its grid and the mode its world before the first
        // Appear, because the actors are placed through the mode on cells of this map.
        grid.SetSize(40, 40);
        world.attr = &grid;
        mode.world = &world;
        game.m_identity.accountId = kCompanionOwnerId;
        game.m_companions.homun.id = static_cast<int32_t>(kHomun);
        game.m_companions.merc.id = static_cast<int32_t>(kMerc);
        Appear(kHomun, tal::net::kKindNpc, 6001, 10, 10);
        Appear(kMerc, tal::net::kKindNpc, 6020, 12, 10);
        Appear(kMonsterId, tal::net::kKindMonster, 1002, 14, 7);
        (void)queued.Sent();
    }
    // Members are destroyed in reverse order, so world is gone before mode. The mode's pointer is
    // cleared here so that its destructor cannot meet a dead world.
    void TearDown() override {
        world.ClearObjects();
        mode.world = nullptr;
        game.m_identity = savedIdentity;
        game.m_companions = savedCompanions;
    }

    // An ASSERT leaves only the function it stands in, so a failed appearance is reported but
    // SetUp carries on with the next actor.
    void Appear(uint32_t gid, uint8_t kind, int16_t job, int x, int y) {
        ASSERT_TRUE(tal::test::AppearOnMap(mode, gid, kind, job, x, y));
    }

    CGameState& game = GetGameState();
    IdentityState savedIdentity;
    CompanionBlocks savedCompanions;
    // Declared before mode, which takes the connection in its constructor, so the connection is
    // built first and outlives the mode.
    QueuedConnection queued;
    CGameMode mode{queued.connection};
    C3dAttr grid;
    CWorld world;
};

TEST_F(CompanionHostTest, TheGameModeInstallsItsHostWhileItExists) {
    EXPECT_EQ(tal::GetCompanionAIHost().GetPlayerId(), kCompanionOwnerId);
    {
        // The second mode has a connection of its own, yet its host gives the same mercenary id,
        // since the ids come from the shared game state and not from the mode.
        CTalConnection other;
        auto second = std::make_unique<CGameMode>(other);
        EXPECT_EQ(tal::GetCompanionAIHost().GetCompanionId(tal::kMercenaryAI), kMerc);
        second.reset();
    }
    // The fixture's own mode is still alive here. The 0 shows that the host of an earlier mode is
    // not put back when a later one goes.
    EXPECT_EQ(tal::GetCompanionAIHost().GetPlayerId(), 0u) << "a game mode that goes takes its host along";
}

TEST_F(CompanionHostTest, AnswersFromTheGameState) {
    tal::CompanionAIHost& host = tal::GetCompanionAIHost();
    EXPECT_EQ(host.GetCompanionId(tal::kHomunculusAI), kHomun);
    // A kind that is neither companion's is answered with id 0.
    EXPECT_EQ(host.GetCompanionId(7), 0u);
    EXPECT_TRUE(host.IsCompanionId(kMerc));
    EXPECT_FALSE(host.IsCompanionId(kMonsterId));

    auto& params = game.m_identity.statusParams;
    // The parameters hold each maximum right after its current value (5 and 6 for HP, 7 and 8 for
    // SP), while the comparison lists both current values first. 410, 500, 30, 90 therefore reads
    // back as 410, 30, 500, 90, and a swapped pair would be noticed.
    params[5] = 410, params[6] = 500, params[7] = 30, params[8] = 90;
    const tal::AIVitals player = host.GetPlayerVitals();
    EXPECT_EQ((std::vector<int32_t>{player.hp, player.sp, player.maxHp, player.maxSp}),
              (std::vector<int32_t>{410, 30, 500, 90}));
    auto& homunValues = game.m_companions.homun.values;
    homunValues[HomunculusBlock::kHp] = 77, homunValues[HomunculusBlock::kMaxHp] = 80;
    homunValues[HomunculusBlock::kSp] = 12, homunValues[HomunculusBlock::kMaxSp] = 40;
    homunValues[HomunculusBlock::kClassId] = 6003;  // never read as a vital
    auto& mercValues = game.m_companions.merc.values;
    mercValues[MercenaryBlock::kHp] = 300, mercValues[MercenaryBlock::kMaxHp] = 310;
    mercValues[MercenaryBlock::kSp] = 20, mercValues[MercenaryBlock::kMaxSp] = 25;
    mercValues[MercenaryBlock::kClassId] = 6027;
    const tal::AIVitals merc = host.GetCompanionVitals(tal::kMercenaryAI);
    EXPECT_EQ((std::vector<int32_t>{merc.hp, merc.sp, merc.maxHp, merc.maxSp}),
              (std::vector<int32_t>{300, 20, 310, 25}));
    const tal::AIVitals homun = host.GetCompanionVitals(tal::kHomunculusAI);
    EXPECT_EQ((std::vector<int32_t>{homun.hp, homun.sp, homun.maxHp, homun.maxSp}),
              (std::vector<int32_t>{77, 12, 80, 40}));

    // Index 1 is the mercenary's entry, holding range 2, interval 700 and no last request. It
    // belongs to the companion blocks, so TearDown restores it.
    game.m_companions.attackTiming[1] = {2, 700, 0};
    host.SetLastAttackRequest(tal::kMercenaryAI, 123456);
    const tal::AIAttackTiming timing = host.GetAttackTiming(tal::kMercenaryAI);
    EXPECT_EQ(timing.range, 2);
    EXPECT_EQ(timing.interval, 700u);
    EXPECT_EQ(game.m_companions.attackTiming[1].lastRequest, 123456u) << "kept by the game state across maps";
    host.SetLastAttackRequest(5, 1);  // no such kind: nothing happens

    host.SetPendingState(tal::kHomunculusAI, 29);
    EXPECT_EQ(host.GetPendingState(tal::kHomunculusAI), 29);
    EXPECT_EQ(host.GetPendingState(tal::kMercenaryAI), 0);
    host.SetPendingState(tal::kHomunculusAI, 0);
    host.SetPendingState(-1, 5);  // no such kind: nothing happens
    EXPECT_EQ(host.GetPendingState(-1), 0);
    // The job is the 6001 the actor appeared with, not the 6003 written as class id into the
    // homunculus block above.
    EXPECT_EQ(host.GetHomunJob(), 6001);

    CSkillInfo skill;
    skill.m_listed = 1;
    skill.m_id = 8009;
    skill.m_attackRange = 9;
    game.UpdateHomunSkill(skill, false);
    int range = 0;
    EXPECT_TRUE(host.GetCompanionSkillRange(tal::kHomunculusAI, 8009, range));
    EXPECT_EQ(range, 9);
    EXPECT_TRUE(host.IsListedSkill(8009));
    EXPECT_FALSE(host.GetCompanionSkillRange(tal::kMercenaryAI, 8009, range)) << "not in the mercenary's list";
    EXPECT_FALSE(host.IsListedSkill(8010));
    // The skill lists are not among the blocks saved in SetUp, so the entry is removed by hand or
    // later tests would find skill 8009 listed.
    game.m_skillLists.homunSkills.clear();
}

TEST_F(CompanionHostTest, OnlyTheHomunculusAndTheMercenaryRunAnAI) {
    tal::CompanionAIHost& host = tal::GetCompanionAIHost();
    // The pet's id lies outside the saved blocks and is kept here; otherCompanionId belongs to the
    // companion blocks, which TearDown puts back.
    const int32_t savedPet = game.m_pet.id;
    game.m_pet.id = 6100001;
    game.m_companions.otherCompanionId = 6200001;
    const struct {
        uint32_t id;
        bool runs;
    } cases[] = {{kHomun, true}, {kMerc, true}, {6100001, false}, {6200001, false}, {kMonsterId, false}, {kCompanionOwnerId, false}};
    for (const auto& c : cases) EXPECT_EQ(host.IsAICompanion(c.id), c.runs) << c.id;
    // A new mercenary is seen at once.
    game.m_companions.merc.id = static_cast<int32_t>(kMonsterId);
    // The id in the mercenary block decides, not the kind of actor: the monster's id now counts,
    // and the old mercenary's does not, although its actor is still on the map.
    EXPECT_TRUE(host.IsAICompanion(kMonsterId));
    EXPECT_FALSE(host.IsAICompanion(kMerc));
    game.m_pet.id = savedPet;
}

TEST_F(CompanionHostTest, AnswersFromTheMapsActors) {
    tal::CompanionAIHost& host = tal::GetCompanionAIHost();
    std::vector<uint32_t> ids = host.GetActorIds();
    // The test asks for no particular order of the actors, so the ids are sorted to match the
    // ascending list below.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint32_t>{kHomun, kMerc, kMonsterId}));

    tal::AIActor monster;
    ASSERT_TRUE(host.FindActor(kMonsterId, monster));
    EXPECT_EQ(monster.id, kMonsterId);
    EXPECT_EQ(monster.renderJob, 1002);
    EXPECT_EQ(monster.cellX, 14);
    EXPECT_EQ(monster.cellY, 7);
    EXPECT_FALSE(host.FindActor(999, monster));
    EXPECT_FALSE(host.FindPlayerActor(monster)) << "this map has no player object";

    // Four command records per actor: current and reserved of each kind.
    const tal::AICommand order{3, 0, 0, 0, 0, kMonsterId};
    // One record is written, the homunculus's current one of its own kind. The reads that follow
    // change one part of the address at a time (reserved, kind, actor) and must each find command
    // 0, so no two addresses share a record.
    host.SetAIMsg(kHomun, tal::kHomunculusAI, false, order);
    EXPECT_EQ(host.GetAIMsg(kHomun, tal::kHomunculusAI, false).targetId, kMonsterId);
    EXPECT_EQ(host.GetAIMsg(kHomun, tal::kHomunculusAI, true).command, 0);
    EXPECT_EQ(host.GetAIMsg(kHomun, tal::kMercenaryAI, false).command, 0);
    EXPECT_EQ(host.GetAIMsg(kMerc, tal::kHomunculusAI, false).command, 0);
    host.SetAIMsg(kHomun, 9, false, order);  // no such kind
    EXPECT_EQ(host.GetAIMsg(kHomun, 9, false).command, 0);
}

// The scripts' functions reach the map and send through the game mode.
TEST_F(CompanionHostTest, ScriptsActThroughTheGameMode) {
    tal::test::AIFunctionState homun(tal::kHomunculusAI);
    tal::test::AIFunctionState merc(tal::kMercenaryAI);
    EXPECT_EQ(homun.Eval("IsMonster(5100001)"), "1");
    // The two script states ask the same question and get different answers: the mercenary's gets
    // the cell (14, 7) where SetUp placed the monster, the homunculus's gets -1,-1.
    EXPECT_EQ(merc.Eval("GetV(1, 5100001)"), "14,7");
    EXPECT_EQ(homun.Eval("GetV(1, 5100001)"), "-1,-1") << "an unmarked monster is out of the homunculus's sight";

    homun.Eval("MoveToOwner(3100001)");
    // The packet id comes first, low byte first, then the homunculus's id the same way: 3100001 is
    // 0x2F4D61, hence 61 4D 2F 00.
    EXPECT_EQ(queued.Sent(), (Bytes{0x34, 0x02, 0x61, 0x4D, 0x2F, 0x00}));

    // A mercenary skill on a cell goes out as the game mode's ground skill request.
    CSkillInfo skill;
    skill.m_listed = 1;
    skill.m_id = 8208;
    game.UpdateMercenarySkill(skill, false);
    // Sent() returns everything sent so far, here the 6 bytes of the move to the owner. The size
    // taken before the call marks where the new packet begins.
    const size_t before = queued.Sent().size();
    merc.Eval("SkillGround(4100001, 2, 8208, 20, 21)");
    const Bytes sent = queued.Sent();
    ASSERT_GT(sent.size(), before);
    // After the packet id come level 2, skill 8208 (0x2010, so 10 20), cell 20, 21 and a closing
    // zero byte. The level is the one the script asked for.
    EXPECT_EQ(Bytes(sent.begin() + static_cast<long>(before), sent.end()),
              (Bytes{0xF4, 0x0A, 2, 0, 0x10, 0x20, 20, 0, 21, 0, 0}));
    game.m_skillLists.mercSkills.clear();
}

// A ground skill asked for at level 0 goes out at the level the player has learned.
TEST_F(CompanionHostTest, AGroundSkillOfLevelZeroTakesTheLearnedLevel) {
    CSkillInfo skill;
    skill.m_listed = 1;
    skill.m_id = 21;
    skill.m_level = 7;
    // A copy of the whole bundle, put back at the end, since the player's skills are not covered
    // by TearDown.
    const CPlayerSkillBundle saved = game.m_skillLists.playerSkills;
    ASSERT_TRUE(game.UpdateSkill(skill, false, false));
    tal::CompanionAIHost& host = tal::GetCompanionAIHost();
    // Level 0 has to become the learned 7, while 3 is sent as it is even though 7 is known. The
    // two cases together show that only 0 is replaced.
    for (int level : {0, 3}) {
        SCOPED_TRACE(level);
        const size_t before = queued.Sent().size();
        host.UseSkillOnCell(21, 5, 6, level);
        const Bytes sent = queued.Sent();
        EXPECT_EQ(Bytes(sent.begin() + static_cast<long>(before), sent.end()),
                  (Bytes{0xF4, 0x0A, static_cast<uint8_t>(level ? level : 7), 0, 21, 0, 5, 0, 6, 0, 0}));
    }
    game.m_skillLists.playerSkills = saved;
}

}  // namespace
