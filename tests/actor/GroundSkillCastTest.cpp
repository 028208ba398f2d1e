// Message 38, a skill cast on a ground cell: the caster's turn and motion,
// and the cell's effects by skill, or the scripted ones instead.
#include "CharacterFixture.h"
#include "gamestate/PlayerValues.h"
#include "resource/CActRes.h"

#include <gtest/gtest.h>

namespace {

using tal::test::CharacterTest;

// Sends a caster message 38 with a skill, a ground cell and a level, and checks what the caster
// and the cell then show. Cast fills the record and hands it over; the fake host gathers effect
// dummies and sounds, the effects object gathers manager calls, and the tests read those lists.
// The view options are global, so they are reset before and after each test. A skill that the
// script claims takes its effects from Lua instead of the built-in choice.
class GroundSkillCastTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        GetActorViewOptions() = ActorViewOptions{};
        caster = Spawn(8);
        std::vector<int> frames(96, 1);
        // Action 88 gets five frames where the others get one, so its last motion, 4, can be told
        // apart from the first.
        frames[88] = 5;
        dir.Write("data/sprite/caster.act", tal::test::MakeAct(frames, std::vector<float>(96, 4.0f)));
        caster->SetActName("caster.act");
        caster->pos[0] = caster->pos[2] = 0.0f;
    }
    void TearDown() override {
        GetActorViewOptions() = ActorViewOptions{};
        CharacterTest::TearDown();
    }
    void Cast(int skill, int x = 14, int y = 10, int level = 1) {
        GroundSkillRecord r;
        r.words[0] = skill;
        r.words[2] = x;
        r.words[3] = y;
        r.words[4] = level;
        caster->SendMsg(nullptr, 38, reinterpret_cast<intptr_t>(&r));
    }
    std::vector<int> DummyIds() const {
        std::vector<int> ids;
        for (const auto& d : host.dummies) ids.push_back(d.id);
        return ids;
    }

    tal::test::TestActor* caster = nullptr;
};

TEST_F(GroundSkillCastTest, TheCellShowsTheSkillsGroundEffects) {
    // The duration is the lifetime plus 10, so 40 gives 50. Effect 708 also expects 50, so it
    // borrows the lifetime registered for 89.
    effects.lifetimes[89] = 40;
    struct Case {
        // Skill 478 chooses by level: 497 at 5, 498 at 6, 499 at 10. The alternative option swaps
        // 89 for 708 and leaves skill 83 with no dummy.
        int skill, level;
        bool alternative;
        std::vector<int> dummies;
        int duration;
    } cases[] = {
        {21, 1, false, {30}, 110},      {89, 1, false, {89}, 50},     {89, 1, true, {708}, 50},
        {723, 1, true, {708}, 50},      {478, 10, false, {499}, 110}, {478, 6, false, {498}, 110},
        {478, 5, false, {497}, 110},    {484, 1, false, {522}, 260},  {2321, 1, false, {885, 377, 377}, 110},
        {286, 1, false, {236}, 110},    {288, 1, false, {238}, 110},  {83, 1, false, {92}, 110},
        {83, 1, true, {}, 0},           {9999, 1, false, {}, 0},
    };
    for (const Case& c : cases) {
        host.dummies.clear();
        GetActorViewOptions().alternativeEffects = c.alternative ? 1 : 0;
        Cast(c.skill, 14, 10, c.level);
        EXPECT_EQ(DummyIds(), c.dummies) << c.skill;
        if (!host.dummies.empty()) {
            EXPECT_EQ(host.dummies[0].duration, c.duration) << c.skill;
        }
    }
    // The effects stand on the cell.
    float x = 0, z = 0;
    host.CellToWorld(14, 10, x, z);
    host.dummies.clear();
    Cast(21);
    ASSERT_EQ(host.dummies.size(), 1u);
    EXPECT_FLOAT_EQ(host.dummies[0].at[0], x);
    EXPECT_FLOAT_EQ(host.dummies[0].at[2], z);
}

TEST_F(GroundSkillCastTest, ManagerEffectsSoundsAndCasterEffects) {
    GetActorViewOptions().alternativeEffects = 1;
    Cast(2447, 14, 10, 4);
    ASSERT_EQ(effects.managerCalls.size(), 2u);
    EXPECT_EQ(effects.managerCalls[0].id, 1450);
    EXPECT_EQ(effects.managerCalls[1].id, 1451);
    // The level given to Cast arrives as the effect's parameter. The owner is 0 because the effect
    // belongs to the cell and not to the caster.
    EXPECT_EQ(effects.managerCalls[1].parameter, 4);
    EXPECT_EQ(effects.managerCalls[1].owner, 0u);
    EXPECT_EQ(host.waves, std::vector<std::string>{"effect\\wl_jackfrost.wav"});

    effects.managerCalls.clear();
    Cast(769);
    ASSERT_EQ(effects.managerCalls.size(), 2u);
    EXPECT_EQ(effects.managerCalls[0].id, 1255);
    // Map y runs downward, so a negative height is above the ground.
    EXPECT_FLOAT_EQ(effects.managerCalls[0].at[1], -25.0f) << "raised above the flat ground";

    Cast(710);
    EXPECT_TRUE(caster->HasEffect(135));
}

TEST_F(GroundSkillCastTest, TheCasterTurnsAndMovesExceptForTheStillSkills) {
    Cast(83);
    EXPECT_EQ(caster->curAction, 88);
    EXPECT_EQ(caster->curMotion, 4) << "the last frame of action 88";
    EXPECT_FLOAT_EQ(caster->angle, 0.0f) << "no turn";
    EXPECT_EQ(caster->state, 0) << "no state change";

    // A target is set first so that the cast can be seen to clear it.
    caster->targetGid = 55;
    Cast(21, 14, 10);
    EXPECT_EQ(caster->targetGid, 0u);
    EXPECT_EQ(caster->state, GetGameState().GetSkillEffectKind(21).second);
    EXPECT_NE(caster->angle, 0.0f) << "turned toward the cell";
}

TEST_F(GroundSkillCastTest, ScriptedSkillsTakeTheirEffectsFromLua) {
    Script(R"(
        function HaveSkillEffectInfo(id) return id == 21 end
        function GetEffectWaveFileName(id) return "effect\\scripted.wav" end
        function GetGroundEffectNum(id) return 2 end
        function GetGroundEffectID(id, i) if i == 1 then return 400 else return 401 end end
    )");
    // Registering 401 sends it to the effects manager, while 400 is not registered and becomes a
    // dummy in the host.
    effects.registered.insert(401);
    Cast(21);
    EXPECT_EQ(DummyIds(), std::vector<int>{400}) << "none of the built-in effect 30";
    ASSERT_EQ(effects.managerCalls.size(), 1u);
    EXPECT_EQ(effects.managerCalls[0].id, 401);
    EXPECT_EQ(host.waves, std::vector<std::string>{"effect\\scripted.wav"});
}

}  // namespace
