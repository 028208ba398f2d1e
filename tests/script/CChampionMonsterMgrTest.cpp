/*
 * Tests the table that gives a monster id a size scale and a list of effects, filled either by Lua
 * rows or by direct calls. AddItem creates an entry and AddEffect extends one, so their order
 * matters. The launch test swaps in a recording effect manager and a fake actor to see who is
 * asked to make each effect. Both write to one shared log, which has to be cleared between checks.
 */
#include "script/CChampionMonsterMgr.h"
#include "script/TableMgrTestSupport.h"

#include <gmock/gmock.h>

#include <cfloat>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using tal::test::TableMgrTest;

constexpr const char* kSizeEffectPath = "System/monster_size_effect_new.lub";

TEST_F(TableMgrTest, ChampionRowChecks) {
    struct Case {
        const char* call;
        const char* reply;
    };
    // The second argument is checked before the first, so two bad arguments report the 2nd. With a
    // leading extra value, 1002 and 1.5 are still the pair that is used.
    const Case cases[] = {
        {"AddItem(1002, 1.5)", "true:good"},
        {"AddItem('1002', 1.5)", "true:good"},
        {"AddItem(7, 1002, 1.5)", "true:good"},
        {"AddItem(1002, 'big')", "false:2nd argment is must number"},
        {"AddItem('x', 1.5)", "false:1st argment is must number"},
        {"AddItem({}, {})", "false:2nd argment is must number"},
        {"AddItem(1.5)", "false:2nd argment is must number"},
        {"AddItem()", "false:2nd argment is must number"},
        {"AddEffect(1002)", "false:2nd argment is must number"},
        {"AddEffect(nil, 300)", "false:1st argment is must number"},
        {"AddEffect(1002, 300)", "true:good"},
    };
    for (const Case& c : cases) {
        CChampionMonsterMgr mgr;
        EXPECT_EQ(RunRow(mgr, kSizeEffectPath, c.call), c.reply) << c.call;
        // Stored means an accepted AddItem. AddEffect for an id without an entry also replies
        // good, yet it must not create one; rfind at position 0 works as a starts-with test.
        const bool stored = std::string(c.reply) == "true:good" && std::string(c.call).rfind("AddItem", 0) == 0;
        EXPECT_EQ(mgr.HasEntry(1002), stored) << c.call;
        if (stored) {
            EXPECT_FLOAT_EQ(mgr.GetScale(1002), 1.5f) << c.call;
        }
    }
}

TEST_F(TableMgrTest, ChampionRowsKeepTheFirstScaleAndEveryEffect) {
    // A repeated AddItem keeps the first scale, while repeated effects are all kept in order. The
    // last three rows try a zero scale, one too large for a float, which is held at FLT_MAX, and a
    // NaN, which becomes 0.
    WriteRows(kSizeEffectPath,
              "AddEffect(1002, 100)\n"  // before the row: dropped
              "AddItem(1002, 1.5) AddItem(1002, 2.0)\n"
              "AddEffect(1002, 300) AddEffect(1002, 300) AddEffect(1002, 301)\n"
              "AddItem(1003, 0) AddItem(1005, 1e300) AddItem(1006, 0/0)");
    CChampionMonsterMgr mgr;
    ASSERT_TRUE(mgr.Init());
    EXPECT_FLOAT_EQ(mgr.GetScale(1002), 1.5f);
    EXPECT_THAT(mgr.m_table.at(1002).effects, ElementsAre(300, 300, 301));
    EXPECT_TRUE(mgr.HasEntry(1003));
    // A stored scale of 0 and a missing entry read the same, so HasEntry is needed to tell 1003
    // from 1004.
    EXPECT_EQ(mgr.GetScale(1003), 0.0f);
    EXPECT_EQ(mgr.GetScale(1004), 0.0f);
    EXPECT_EQ(mgr.GetScale(1005), FLT_MAX);
    EXPECT_EQ(mgr.GetScale(1006), 0.0f);
    EXPECT_FALSE(mgr.HasEntry(1004));
}

// Records what the effect manager and the actor were asked to make.
std::vector<std::string> g_launched;

// Returning false for odd ids makes the launch fall back to the actor. The log takes the x
// coordinate here and the z coordinate in the actor, which shows that both receive the actor's
// position.
bool ManagerMakesEvenIds(int32_t owner, int32_t effectId, const float pos[3]) {
    g_launched.push_back("mgr " + std::to_string(owner) + " " + std::to_string(effectId) + " " +
                         std::to_string(static_cast<int>(pos[0])));
    return effectId % 2 == 0;
}

class FakeActor : public tal::ChampionActor {
public:
    void GetPosition(float out[3]) const override {
        out[0] = 10;
        out[1] = 20;
        out[2] = 30;
    }
    void LaunchOwnEffect(int32_t effectId, const float pos[3]) override {
        g_launched.push_back("actor " + std::to_string(effectId) + " " + std::to_string(static_cast<int>(pos[2])));
    }
};

TEST_F(TableMgrTest, ChampionEffectsGoToTheEffectManagerElseToTheActor) {
    CChampionMonsterMgr mgr;
    mgr.AddData(1002, 1.5f);
    mgr.AddEffectId(1002, 300);
    mgr.AddEffectId(1002, 301);
    mgr.AddEffectId(1002, 300);
    mgr.AddData(1003, 1.0f);
    FakeActor actor;

    tal::SetChampionEffectLaunch(ManagerMakesEvenIds);
    g_launched.clear();
    // The manager makes 300, so the actor is not asked; it refuses 301, so the actor launches that
    // one before the next effect is tried. The repeated 300 is launched twice, and the result is
    // -1 whatever happened.
    EXPECT_EQ(mgr.LaunchEffects(1002, actor, 77), -1);
    EXPECT_THAT(g_launched, ElementsAre("mgr 77 300 10", "mgr 77 301 10", "actor 301 30", "mgr 77 300 10"));

    g_launched.clear();
    EXPECT_EQ(mgr.LaunchEffects(1003, actor, 77), -1);  // no effects
    EXPECT_EQ(mgr.LaunchEffects(1009, actor, 77), -1);  // no row
    EXPECT_TRUE(g_launched.empty());

    // Without an effect manager every effect is the actor's own.
    tal::SetChampionEffectLaunch(nullptr);
    // Clearing the hook also keeps the fake manager from staying installed for later tests.
    EXPECT_EQ(mgr.LaunchEffects(1002, actor, 77), -1);
    EXPECT_THAT(g_launched, ElementsAre("actor 300 30", "actor 301 30", "actor 300 30"));
}

}  // namespace
