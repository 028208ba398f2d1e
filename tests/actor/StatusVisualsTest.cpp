// The player's status visuals after a map change: each active status
// relaunches what its notice launched, once per map entry.
#include "CharacterFixture.h"
#include "actor/CPlayer.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/PlayerValues.h"
#include "world/MapWeather.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using tal::test::CharacterTest;
using tal::test::RecordingEffect;

// Puts records in the global list of active statuses, lets the player restore their visuals and
// compares what the recording effects received. Launches on the player land in effects.made, those
// through the effect manager in effects.managerCalls. The list, the weather and the restored flag
// are globals, so they must be reset around each test.
class StatusVisualsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // The same number as the player's gid below, set before InitFromGameState runs.
        GetGameState().m_identity.accountId = 500;
        GetPlayerValues() = PlayerValues{};
        GetActiveStatuses().clear();
        GetMapWeather() = MapWeather{};
        g_statusVisualsRestored = 0;
        player = new CPlayer;
        world.AddObject(player);
        world.player = player;
        player->SetGid(500);
        player->InitFromGameState();
        effects.made.clear();
        effects.managerCalls.clear();
        // InitFromGameState can restore visuals and raise the flag itself, so the flag and the
        // recordings are cleared again after it. Otherwise a test would start with the setup's
        // launches.
        g_statusVisualsRestored = 0;
    }
    void TearDown() override {
        GetActiveStatuses().clear();
        GetMapWeather() = MapWeather{};
        CharacterTest::TearDown();
    }
    // Replaces the whole list, then restores directly. This path runs even while
    // g_statusVisualsRestored is 1, which lets a test call it repeatedly; the once-per-map check
    // shows only through InitFromGameState and SetStateWords.
    void Restore(std::initializer_list<std::pair<int, int>> records) {
        GetActiveStatuses().clear();
        for (const auto& [id, value] : records) GetActiveStatuses().push_back({id, kStatusNoEnd, value});
        player->RestoreStatusVisuals();
    }
    // Ids in launch order. Tests compare the whole list, so an extra, missing or reordered launch
    // fails.
    std::vector<int> Made() const {
        std::vector<int> ids;
        for (const RecordingEffect* e : effects.made) ids.push_back(e->effectId);
        return ids;
    }
    std::vector<int> ManagerIds() const {
        std::vector<int> ids;
        for (const auto& c : effects.managerCalls) ids.push_back(c.id);
        return ids;
    }
    CPlayer* player = nullptr;
};

TEST_F(StatusVisualsTest, AnEmptyListClearsTheDarkeningAndSetsTheFlag) {
    // Darkened beforehand, so that the 0 expected below proves the restore clears it.
    GetMapWeather().SetDarken();
    GetGameState().m_identity.statusParams[11] = 57;
    Restore({});
    EXPECT_EQ(GetMapWeather().darkening, 0);
    EXPECT_EQ(player->level, 57);
    EXPECT_EQ(g_statusVisualsRestored, 1);
    EXPECT_TRUE(Made().empty());
}

TEST_F(StatusVisualsTest, EachStatusRelaunchesItsVisual) {
    // Each row gives a status with its value, then the ids expected on the player and through the
    // manager. For 895 the id is computed: 1934 + 5 = 1939. With 2147483647 the same sum would not
    // fit an int, and nothing may be launched.
    const struct {
        int status, value;
        std::vector<int> made, manager;
        int word;  // the colour word message 44 carries, 0 for none
    } cases[] = {
        {2, 0, {166}, {}, 130},         {188, 0, {166}, {}, 128},     {207, 0, {617}, {}, 617},
        {869, 0, {792}, {}, 792},       {464, 0, {368}, {}, 0},       {1014, 0, {1148}, {}, 0},
        {87, 0, {254, 1132}, {}, 0},    {232, 0, {418, 544}, {}, 0},  {1121, 0, {375}, {}, 0},
        {149, 0, {424}, {}, 0},         {422, 0, {823}, {}, 0},       {657, 0, {1003}, {}, 0},
        {75, 0, {38}, {}, 0},           {1126, 0, {85}, {}, 0},       {1018, 0, {}, {1153}, 0},
        {339, 3, {}, {1302}, 0},        {339, 10, {}, {}, 0},         {1040, 0, {}, {1214}, 0},
        {1055, 0, {}, {1222}, 0},       {12345, 7, {}, {}, 0},        {760, 0, {}, {}, 0},
        {895, 5, {}, {1939}, 0},        {895, 2147483647, {}, {}, 0},  // hat 1934 + value; past every hat: none
    };
    // Effect 166 goes only onto an object that allows it; a refused launch
    // sends no colour word.
    Restore({{2, 0}});
    EXPECT_TRUE(Made().empty());
    // Stays set for the whole table, since statuses 2 and 188 both launch effect 166 and differ
    // only in their colour word.
    player->effect166Allowed = 1;
    for (const auto& c : cases) {
        effects.made.clear();
        effects.managerCalls.clear();
        Restore({{c.status, c.value}});
        EXPECT_EQ(Made(), c.made) << c.status;
        EXPECT_EQ(ManagerIds(), c.manager) << c.status;
        // Where a word is expected, message 44 must have come once and be the last one the newest
        // effect received. Rows with 0 do not check that it is absent.
        if (c.word && !effects.made.empty()) {
            ASSERT_EQ(effects.made.back()->Count(44), 1) << c.status;
            EXPECT_EQ(effects.made.back()->received.back().p1, 0xFFFF);
            EXPECT_EQ(effects.made.back()->received.back().p2, c.word) << c.status;
        }
        EXPECT_EQ(g_statusVisualsRestored, 1);
    }
    // Darkness statuses darken the map's light; 160 only darkens.
    Restore({{160, 0}});
    EXPECT_EQ(GetMapWeather().darkening, 1);
}

TEST_F(StatusVisualsTest, ARegisteredManagerEffectStartsWhereThePlayerStands) {
    // Status 760 launches nothing in the table above, where 1136 is not registered. Registering
    // the id is what makes the difference.
    effects.registered.insert(1136);
    player->pos[0] = 12.0f;
    Restore({{760, 0}});
    ASSERT_EQ(ManagerIds(), std::vector<int>{1136});
    EXPECT_FLOAT_EQ(effects.managerCalls[0].at[0], 12.0f);
    ASSERT_FALSE(effects.stops.empty());
    EXPECT_EQ(effects.stops.back().second, 1136);
}

TEST_F(StatusVisualsTest, SpiritBallsMadeOnceThenSetOrSkippedWhenThereBefore) {
    effects.managerMakes = {1262, 1263, 1264, 1265};
    // The first record creates ball effect 1264 and passes on its value 1. The second finds the
    // effect made in this same restore, so it launches nothing and sets kind 1265 with index 3,
    // its own value.
    Restore({{364, 1}, {366, 3}});
    ASSERT_EQ(ManagerIds(), std::vector<int>{1264});
    ASSERT_EQ(effects.firstBallMoves.size(), 1u);
    EXPECT_EQ(effects.firstBallMoves[0].second, 1);
    ASSERT_EQ(effects.ballSets.size(), 1u);
    EXPECT_EQ(effects.ballSets[0].kind, 1265);
    EXPECT_EQ(effects.ballSets[0].index, 3);

    // The ball effect exists now: every spirit-ball record is skipped.
    effects.managerCalls.clear();
    Restore({{363, 0}, {365, 2}});
    EXPECT_TRUE(effects.managerCalls.empty());
    EXPECT_EQ(effects.ballSets.size(), 1u);
}

TEST_F(StatusVisualsTest, SightWithoutTheSkillStillKeepsEffect164) {
    Restore({{152, 0}});
    EXPECT_EQ(Made(), std::vector<int>{164});
    // keptEffect holds a serial, not a pointer, with 0 for none, so the effect is looked up
    // through the world.
    ASSERT_NE(player->keptEffect, 0u);
    EXPECT_EQ(static_cast<RecordingEffect*>(world.FindBySerial(player->keptEffect))->effectId, 164);
}

TEST_F(StatusVisualsTest, OncePerMapEntry) {
    GetActiveStatuses().push_back({464});
    // A cleared flag stands for a new map entry. The first InitFromGameState restores and raises
    // it; the second finds it raised and launches nothing more.
    g_statusVisualsRestored = 0;
    player->InitFromGameState();
    EXPECT_EQ(effects.MadeCount(368), 1);
    player->InitFromGameState();
    EXPECT_EQ(effects.MadeCount(368), 1) << "restored already on this map";
}

TEST_F(StatusVisualsTest, StateWordsOfThePlayerRestoreOnceUnlessKept) {
    GetActiveStatuses().push_back({464});
    // While the option is set, the call must also leave the flag at 0. If it raised the flag, the
    // visuals would stay away after the option is switched off.
    GetActorViewOptions().keepStatusVisuals = 1;
    player->SetStateWords(0, 0, 0, 0);
    EXPECT_EQ(effects.MadeCount(368), 0) << "the option keeps them away";
    EXPECT_EQ(g_statusVisualsRestored, 0);
    GetActorViewOptions() = ActorViewOptions{};
    player->SetStateWords(0, 0, 0, 0);
    EXPECT_EQ(effects.MadeCount(368), 1);
    EXPECT_EQ(g_statusVisualsRestored, 1);
    player->SetStateWords(0, 0, 0, 0);
    EXPECT_EQ(effects.MadeCount(368), 1) << "restored already on this map";

    // Another actor's words restore nothing.
    g_statusVisualsRestored = 0;
    CNpc* other = Monster(9001);
    other->SetStateWords(0, 0, 0, 0);
    EXPECT_EQ(effects.MadeCount(368), 1);
    EXPECT_EQ(g_statusVisualsRestored, 0);
}

// The effect manager knowing an id must not keep its attached copies alive:
// every site that clears all copies of an id before relaunching it ends with
// exactly the new one.
TEST_F(StatusVisualsTest, ClearingEveryCopyEndsWhenTheManagerKnowsTheId) {
    // Each row names a place that relaunches an effect, the effect's id and the call that reaches
    // it.
    const struct {
        const char* site;
        int effect;
        std::function<void()> run;
    } cases[] = {
        {"timed pose 19", 445, [&] { player->SetState(19, 1); }},
        {"timed pose 46", 1072, [&] { player->SetState(46, 1); }},
        {"restored tint", 792, [&] { Restore({{334, 0}}); }},
        {"restored relaunch", 1057, [&] { Restore({{716, 0}}); }},
    };
    for (const auto& c : cases) {
        // Back to state 0, so each case starts from the same pose whatever the one before it set.
        player->SetState(0, 1);
        // Assignment replaces the set, so the manager knows only this case's id.
        effects.registered = {c.effect};
        // Two copies, because one would not show a clearing that stops early: removing only the
        // first would leave 2 - 1 + 1 = 2 after the relaunch, and removing none would leave 3.
        player->LaunchEffect(c.effect);
        player->LaunchEffect(c.effect);
        c.run();
        int copies = 0;
        for (const auto& e : player->effects) copies += e.effectId == c.effect;
        EXPECT_EQ(copies, 1) << c.site;
        // The Restore cases raise the flag, so it is lowered before the next case.
        g_statusVisualsRestored = 0;
    }
}

}  // namespace
