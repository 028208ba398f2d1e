// Skills used on a target with damage and on a ground cell: the record the
// caster gets, the monster action or the skill display, and the effects of
// the skills that have their own.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"
#include "gamestate/PlayerValues.h"
#include "gamestate/GameStateHost.h"
#include "script/TextScramble.h"

namespace {

using tal::test::ActorNoticeTest;
using tal::test::ClearWorldOnExit;
using tal::test::NoticeActor;
using tal::test::PacketBytes;

constexpr uint32_t kDamageMonsterId = 3100;
constexpr uint32_t kDamageAllyId = 3200;
constexpr int kDamageMonsterJob = 1002;

// The game mode's answer to whose job an actor has.
class DamageJobHost : public tal::GameStateHost {
public:
    int32_t GetActorJob(const CGameActor* actor) override { return actor ? actor->job : -1; }
};

// A caster that keeps a copy of each skill record it is handed.
class DamageCaster : public NoticeActor {
public:
    using NoticeActor::NoticeActor;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
        // Message 37 carries the record's address in p1. It is copied during the call, so the
        // checks don't depend on how long the handler keeps its own; the message is then passed on
        // so that Count and msgs still see it.
        if (msg == 37) records.push_back(*reinterpret_cast<const SkillHitRecord*>(static_cast<intptr_t>(p1)));
        return NoticeActor::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    std::vector<SkillHitRecord> records;
};

// Packets from the four builders go through Dispatch, and the outcome is read from the caster's
// records, the actors' messages and the effect host. SetUp also fills the global state that
// monster casters need: the job lookup, the job's name and the action table.
class SkillDamagePacketsTest : public ActorNoticeTest {
protected:
    void SetUp() override {
        ActorNoticeTest::SetUp();
        // The host must be set before the table is built, because element below asks it for the
        // service type.
        tal::SetGameStateHost(&jobs);
        // Names are indexed by job, so 1003 entries are needed for 1002 to be the last valid
        // index.
        GetGameState().m_lookNames.jobNames.names.assign(1003, "");
        GetGameState().m_lookNames.jobNames.names[kDamageMonsterJob] = "GLUBBY";
        // Element names as the data files hold them for the running service.
        auto element = [](std::string name, const std::string& body) {
            // The name is converted first and then used in both tags, so that the opening and the
            // closing one match.
            UnscrambleText(name, tal::GetGameStateHost().GetServiceType());
            return "<" + name + ">" + body + "</" + name + ">";
        };
        // Job 1002 leads to GLUBBY, found here in lower case, and the skill id to an element with
        // a leading underscore. Skill 46 so gives action 3 with loop type 1, while 47 has no
        // entry.
        GetGameState().m_markupTrees.monsterSkillInfo.Parse(element(
            "Monster_Action_Table",
            element("glubby", element("_46", element("action", "3") + element("loopType", "1")))));
        GetActorViewOptions().alternativeEffects = 0;
    }
    void TearDown() override {
        GetGameState().m_markupTrees.monsterSkillInfo.Parse("");
        // jobs is a member of the fixture and dies with it, so the global pointer to it is dropped
        // first.
        tal::SetGameStateHost(nullptr);
        ActorNoticeTest::TearDown();
    }

    static std::vector<uint8_t> Damage(uint32_t caster, uint32_t target, int skill, int damage = 120, int level = 4) {
        // Byte count: 2+2+4+4, three fields of 4, then 2+2+2+1, together 31, the minimum for
        // 0x0114. The other builders share this head, except Cell.
        return PacketBytes(0x0114).U16(skill).U32(caster).U32(target).U32(5000).U32(300).U32(400).U16(damage).U16(level)
            .U16(2).U8(8);
    }
    static std::vector<uint8_t> DamageAt(uint32_t caster, uint32_t target, int skill) {
        // The cell (3, 4) stands between the shared head and the damage. The damage 0xFF9C is
        // 65436, which as a signed 16-bit value is 65436 - 65536 = -100.
        return PacketBytes(0x0115).U16(skill).U32(caster).U32(target).U32(5000).U32(300).U32(400).U16(3).U16(4)
            .U16(0xFF9C).U16(5).U16(1).U8(6);
    }
    static std::vector<uint8_t> Wide(uint32_t caster, uint32_t target, int skill, int32_t damage = 70000, int level = 2) {
        return PacketBytes(0x01DE).U16(skill).U32(caster).U32(target).U32(5000).U32(300).U32(400)
            .U32(static_cast<uint32_t>(damage)).U16(level).U16(1).U8(8);
    }
    static std::vector<uint8_t> Cell(uint32_t caster, int skill, int level, int x = 4, int y = 5) {
        return PacketBytes(0x0117).U16(skill).U32(caster).U16(level).U16(x).U16(y).U32(9000);
    }
    DamageCaster* AddCaster(uint32_t id, int job) {
        auto* actor = new DamageCaster(id, job);
        world->AddObject(actor);
        world->AddActor(actor);
        return actor;
    }
    DamageJobHost jobs;
};

TEST_F(SkillDamagePacketsTest, TheCasterGetsTheRecordOfEachForm) {
    DamageCaster* caster = AddCaster(kDamageAllyId, 0);
    AddActor(kDamageMonsterId, kDamageMonsterJob);
    using Words = std::array<int32_t, 11>;
    // The expected words run: skill, damage, closing byte, target, 5000, level, the field after
    // the level, cell x and y, 300 and 400. The two forms without a cell give -1 for both cell
    // words.
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        Words words;
    } cases[] = {
        {"plain", Damage(kDamageAllyId, kDamageMonsterId, 5, 120, 4), {5, 120, 8, int(kDamageMonsterId), 5000, 4, 2, -1, -1, 300, 400}},
        {"at a cell, damage signed", DamageAt(kDamageAllyId, kDamageMonsterId, 6), {6, -100, 6, int(kDamageMonsterId), 5000, 5, 1, 3, 4, 300, 400}},
        {"wide damage", Wide(kDamageAllyId, kDamageMonsterId, 7, 70000, 2), {7, 70000, 8, int(kDamageMonsterId), 5000, 2, 1, -1, -1, 300, 400}},
    };
    for (const Case& c : cases) {
        caster->msgs.clear();
        caster->records.clear();
        ASSERT_TRUE(Dispatch(c.packet)) << c.name;
        const auto& records = caster->records;
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0].words, c.words) << c.name;
        EXPECT_EQ(caster->Count(7), 1) << c.name << ": the skill's name over a caster that is no monster";
    }
}

TEST_F(SkillDamagePacketsTest, MonsterCastersPlayTheirActionOnlyWhereTheFormSetsIt) {
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        bool actionSet;
    } cases[] = {
        {"plain damage sets the action", Damage(kDamageMonsterId, kDamageAllyId, 46), true},
        {"damage at a cell only looks it up", DamageAt(kDamageMonsterId, kDamageAllyId, 46), false},
        {"wide damage sets the action", Wide(kDamageMonsterId, kDamageAllyId, 46), true},
        {"a skill the table lacks", Damage(kDamageMonsterId, kDamageAllyId, 47), false},
    };
    for (const Case& c : cases) {
        world->ClearObjects();
        DamageCaster* monster = AddCaster(kDamageMonsterId, kDamageMonsterJob);
        AddActor(kDamageAllyId, 0);
        // 99 is a marker: it stays where the handler leaves the action alone and turns into 16
        // where the table's action for skill 46 is set. The record reaches the monster either way.
        monster->baseAction = 99;
        ASSERT_TRUE(Dispatch(c.packet)) << c.name;
        EXPECT_EQ(monster->records.size(), 1u) << c.name;
        EXPECT_EQ(monster->baseAction, c.actionSet ? 16 : 99) << c.name;
        if (c.actionSet) {
            EXPECT_EQ(monster->motionType, 0) << c.name << ": loop type 1 plays once";
        }
        EXPECT_EQ(monster->Count(7), 0) << c.name << ": monsters show no skill name";
    }
}

TEST_F(SkillDamagePacketsTest, AnUnknownCasterHandsTheRecordToItsGroundUnit) {
    tal::test::NoticeUnit* unit = AddUnit(4400, 140);
    NoticeActor* target = AddActor(kDamageAllyId, 0);
    // Id 4400 belongs to the unit and to no actor. The record goes to the unit as message 37,
    // while the target gets an effect but no message.
    ASSERT_TRUE(Dispatch(Wide(4400, kDamageAllyId, 2254)));
    EXPECT_EQ(std::count(unit->msgs.begin(), unit->msgs.end(), 37), 1);
    EXPECT_EQ(effects.MadeCount(135), 1) << "the target's effect needs no caster";
    EXPECT_TRUE(target->msgs.empty());

    // Skill 2242 on the player is dropped whole.
    AddPlayer();
    unit->msgs.clear();
    ASSERT_TRUE(Dispatch(Wide(4400, kOwnId, 2242)));
    EXPECT_TRUE(unit->msgs.empty());
}

TEST_F(SkillDamagePacketsTest, TheDirectionEffectTakesTheQuarterOfTheCastersFacing) {
    ClearWorldOnExit clear{world.get()};
    NoticeActor* caster = AddActor(kDamageAllyId, 0);
    AddActor(kDamageMonsterId, kDamageMonsterJob);
    effects.registered = {1378, 1379, 1380, 1381, 1382, 1383};
    effects.managerMakes = effects.registered;
    tal::test::FakeWorldHost host(world.get());
    // The ends of a quarter matter: the angles tried strictly between 0 and 90 give 1381, but 90
    // itself gives 1380, and 0 goes with 300 and 359.5 to 1382.
    struct Case {
        float facing;
        int own;
    } cases[] = {{90.0f, 1380}, {0.0f, 1382},   {45.0f, 1381},  {0.5f, 1381},
                 {89.5f, 1381}, {200.0f, 1383}, {359.5f, 1382}, {300.0f, 1382}};
    for (const Case& c : cases) {
        effects.managerCalls.clear();
        // The effects held by the caster have to go too. 45, 0.5 and 89.5 follow each other and
        // share 1381, and a caster that still shows its quarter effect is given no second one, so
        // the count of 3 below would fail.
        effects.ownerEffects.clear();
        effects.floatSets.clear();
        caster->angle = c.facing;
        ASSERT_TRUE(Dispatch(Wide(kDamageAllyId, kDamageMonsterId, 731)));
        ASSERT_EQ(effects.managerCalls.size(), 3u) << c.facing;
        EXPECT_EQ(effects.managerCalls[0].id, c.own) << c.facing;
        EXPECT_EQ(effects.managerCalls[0].owner, kDamageAllyId) << c.facing;
        EXPECT_EQ(effects.managerCalls[1].id, 1378) << c.facing;
        EXPECT_EQ(effects.managerCalls[2].id, 1379) << c.facing;
        EXPECT_EQ(effects.managerCalls[2].owner, kDamageMonsterId) << c.facing;
        EXPECT_EQ(effects.FloatsOf(c.own, 4), std::vector<float>{200.0f}) << c.facing;
        EXPECT_EQ(effects.FloatsOf(1379, 4), std::vector<float>{350.0f}) << c.facing;
    }
    // A caster still showing its quarter effect (the last case's) gets no second one.
    effects.managerCalls.clear();
    ASSERT_TRUE(Dispatch(Wide(kDamageAllyId, kDamageMonsterId, 731)));
    EXPECT_EQ(effects.ManagerCount(1382), 0);
    EXPECT_EQ(effects.ManagerCount(1379), 1);
    EXPECT_EQ(effects.ManagerCount(1378), 1);
    EXPECT_FALSE(host.waves.empty());
}

TEST_F(SkillDamagePacketsTest, TheWaveOfSkill736LaunchesLevelPlusTwoPairsHalfASecondApart) {
    ClearWorldOnExit clear{world.get()};
    AddActor(kDamageAllyId, 0);
    AddActor(kDamageMonsterId, kDamageMonsterJob);
    effects.registered = {1288, 1289};
    effects.managerMakes = effects.registered;
    // Level 3 plus two gives five launches, 500 apart: 0, 500, 1000, 1500 and 2000, and both ids
    // get the same row of delays.
    const std::vector<float> five = {0.0f, 500.0f, 1000.0f, 1500.0f, 2000.0f};
    for (uint32_t caster : {kDamageAllyId, kDamageMonsterId}) {
        effects.floatSets.clear();
        effects.made.clear();
        ASSERT_TRUE(Dispatch(Cell(caster, 736, 3)));
        EXPECT_EQ(effects.FloatsOf(1288, 4), five) << caster;
        EXPECT_EQ(effects.FloatsOf(1289, 4), five) << caster;
        EXPECT_EQ(effects.MadeCount(886), 1) << caster;
    }
    // A level no skill has launches a bounded number of waves.
    effects.floatSets.clear();
    // 65535 is the most the 16-bit level field holds; plus two it would ask for 65537 launches,
    // and no more than 12 may come.
    ASSERT_TRUE(Dispatch(Cell(kDamageAllyId, 736, 65535)));
    EXPECT_LE(effects.FloatsOf(1288, 4).size(), 12u);
}

TEST_F(SkillDamagePacketsTest, CellSkillsOfMonstersLaunchOnlyTheirOwnCases) {
    ClearWorldOnExit clear{world.get()};
    NoticeActor* ally = AddActor(kDamageAllyId, 0);
    NoticeActor* monster = AddActor(kDamageMonsterId, kDamageMonsterJob);
    tal::test::FakeWorldHost host(world.get());
    ASSERT_TRUE(Dispatch(Cell(kDamageMonsterId, 541, 1)));
    EXPECT_EQ(monster->Count(38), 1);
    EXPECT_TRUE(host.dummies.empty());
    EXPECT_EQ(monster->Count(7), 0);

    ASSERT_TRUE(Dispatch(Cell(kDamageAllyId, 541, 1, 4, 5)));
    EXPECT_EQ(ally->Count(38), 1);
    EXPECT_EQ(ally->Count(7), 1);
    ASSERT_EQ(host.dummies.size(), 1u);
    EXPECT_EQ(host.dummies[0].id, 622);
    EXPECT_EQ(host.dummies[0].duration, 200);
    float x = 0, z = 0;
    ASSERT_TRUE(mode.CellToWorld(4, 5, x, z));
    EXPECT_FLOAT_EQ(host.dummies[0].at[0], x);
    EXPECT_FLOAT_EQ(host.dummies[0].at[2], z);
}

TEST_F(SkillDamagePacketsTest, ShortPacketsAreDropped) {
    AddActor(kDamageAllyId, 0);
    // The minimums follow from the builders: 31 for plain damage, 4 more for the cell of 0x0115, 2
    // more for the 32-bit damage of 0x01DE, and 18 for 0x0117.
    for (auto [id, minimum] : {std::pair{0x0114, 31}, {0x0115, 35}, {0x01DE, 33}, {0x0117, 18}})
        tal::test::ExpectShortPacketsDropped(mode, static_cast<uint16_t>(id), minimum, 11);
}

}  // namespace
