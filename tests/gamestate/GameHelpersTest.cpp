/*
 * Checks small game state helpers one by one, mostly with tables of inputs and expected answers.
 * The helpers cover file names, default values, selections, id lists, id predicates, window
 * refreshes and map queries. What they need from outside, such as the game mode, open windows, the
 * player's id and map properties, is set in the fixture's topic object, and their outgoing calls
 * are collected as text in events. Several tests run their cases on one state in turn, so each
 * case has to set its inputs and clear the events itself.
 */
#include "3dlib/ScreenOverlays.h"
#include "gamestate/GameTopicTestSupport.h"

#include <gmock/gmock.h>

#include <climits>
#include <list>

namespace {

using tal::test::GameTopicTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(GameTopicTest, RswNameReplacesTheLastThreeCharactersOfLongerNames) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a.gat", "a.rsw"}, {"valdmoor.gat", "valdmoor.rsw"}, {"abcd", "abcd"},
        {"", ""},           {"abcde", "abrsw"},               {"x.gat\\", "x.grsw"},
    };
    // Names of up to four characters come back unchanged. Longer ones lose three characters
    // whatever these are: "abcde" becomes "ab" plus "rsw", and with a trailing backslash "x.gat\"
    // keeps "x.g" and gives "x.grsw".
    for (const auto& c : cases) EXPECT_EQ(CGameState::ToRswName(c.in), c.out) << c.in;
}

TEST_F(GameTopicTest, DefaultFromKindFillsOnlyAZeroValue) {
    struct {
        // Kinds 1 and 6 give 2 and 7, one more than the kind, while 0, 7, -1 and INT_MAX fall back
        // to 1. A value other than 0 is kept, negative ones included.
        int value, kind, expected;
    } cases[] = {{0, 1, 2}, {0, 6, 7}, {0, 0, 1}, {0, 7, 1}, {0, -1, 1}, {0, INT_MAX, 1}, {5, 3, 5}, {-2, 3, -2}};
    for (const auto& c : cases) {
        int v = c.value;
        // The function returns a reference to its argument and not to a copy, so the addresses
        // must agree.
        EXPECT_EQ(&CGameState::DefaultFromKind(v, c.kind), &v);
        EXPECT_EQ(v, c.expected) << c.value << " " << c.kind;
    }
}

TEST_F(GameTopicTest, SelectionsResetByTheLowByteAndOverridesWin) {
    struct {
        int base, over1, over2;
        int c, b, a;
        int expected;
    } cases[] = {
        {3, 7, -1, 0, 0, 0, 7},       // override 1 over the base
        {3, 7, 9, 0, 0, 0, 9},        // override 2 over both
        {3, 7, 9, 1, 0, 0, 7},        // the first argument clears override 2
        {3, 7, 9, 1, 1, 0, 3},        // the second clears override 1
        {3, 7, 9, 1, 1, 1, -1},       // the third clears the base
        {3, 7, 9, 0x101, 0, 0, 7},    // only the low byte counts
        {3, 7, 9, 0x100, 2, -1, 9},   // low bytes 0, 2 and 0xFF clear nothing
    };
    for (const auto& c : cases) {
        // The value -1 stands for "not set", so the effective id is the last of the three that
        // differs from it.
        State().m_selections = {c.base, c.over1, c.over2};
        // The arguments run opposite to the fields: the first clears override 2 and the third the
        // base. A low byte of exactly 1 clears; 0x101 does, while 0x100, 2 and -1 do not.
        State().ResetSelections(c.c, c.b, c.a);
        EXPECT_EQ(State().GetEffectiveId(), c.expected) << c.c << " " << c.b << " " << c.a;
    }
}

TEST_F(GameTopicTest, PendingIdsKeepDuplicatesAndLoseTheFirstMatch) {
    CGameState& s = State();
    for (int id : {5, 6, 5}) s.AddPendingRequestId(id);
    s.RemovePendingRequestId(5);
    s.RemovePendingRequestId(9);
    // Of 5, 6, 5 the first 5 is removed and the later one stays, so the id still counts as
    // pending. Removing the absent 9 changes nothing.
    EXPECT_THAT(s.m_clientTables.pendingRequestIds, ElementsAre(6, 5));
    EXPECT_EQ(s.IsInIdList(5), 1);
    EXPECT_EQ(s.IsInIdList(7), 0);
    s.ClearPendingRequestIds();
    EXPECT_THAT(s.m_clientTables.pendingRequestIds, IsEmpty());
    EXPECT_EQ(s.IsInIdList(5), 0);
}

TEST_F(GameTopicTest, SmallLookupsAnswerAsTheirTables) {
    CGameState& s = State();
    s.m_idPairs = {{1, 10}, {2, 20}, {1, 30}};
    // Key 1 occurs twice, and the earlier pair wins.
    EXPECT_EQ(s.FindPairValue(1), 10);
    EXPECT_EQ(s.FindPairValue(3), -1);

    struct {
        // Any useFirst other than 0 selects source 1, otherwise source 2 is read. The result is
        // reduced to 0 or 1, so a source of 5 is stored as 1.
        int src1, src2, useFirst, expected;
    } shifts[] = {{1, 0, 1, 1}, {1, 0, 0, 0}, {0, 5, 0, 1}, {0, 5, 7, 0}};
    for (const auto& c : shifts) {
        s.m_gameModeWords.shiftSource1 = c.src1;
        s.m_gameModeWords.shiftSource2 = c.src2;
        s.SetShiftState(c.useFirst);
        EXPECT_EQ(s.m_identity.shiftState, c.expected) << c.src1 << c.src2 << c.useFirst;
    }

    s.SetStartPos(150, 87, 6);
    EXPECT_EQ(s.m_worldBlock.startX, 150);
    EXPECT_EQ(s.m_worldBlock.startY, 87);
    EXPECT_EQ(s.m_worldBlock.startDir, 6);

    s.m_pet.classId = 1002;
    s.m_pet.level = 1;
    s.m_pet.itemIndex = 14;
    // Despite its name the call is seen here on the pet record: class and item index become -1,
    // while the level keeps its value.
    s.ResetTargets();
    EXPECT_EQ(s.m_pet.classId, -1);
    EXPECT_EQ(s.m_pet.itemIndex, -1);
    EXPECT_EQ(s.m_pet.level, 1);
}

TEST_F(GameTopicTest, PredicatesHoldExactlyTheirIds) {
    // The first predicate is not a plain range: 296 is refused although 295 and 297 are accepted.
    // Replacing it by two comparisons would break that.
    struct {
        bool (*test)(int);
        int id;
        bool expected;
    } cases[] = {
        {CGameState::IsId291To303, 290, false},  {CGameState::IsId291To303, 291, true},
        {CGameState::IsId291To303, 295, true},   {CGameState::IsId291To303, 296, false},
        {CGameState::IsId291To303, 297, true},   {CGameState::IsId291To303, 303, true},
        {CGameState::IsId291To303, 304, false},  {CGameState::IsId1285To1287, 1284, false},
        {CGameState::IsId1285To1287, 1285, true}, {CGameState::IsId1285To1287, 1287, true},
        {CGameState::IsId1285To1287, 1288, false}, {CGameState::IsId2039Or2464, 2039, true},
        {CGameState::IsId2039Or2464, 2464, true}, {CGameState::IsId2039Or2464, 2040, false},
        {CGameState::IsZeroOrFour, 0, true},     {CGameState::IsZeroOrFour, 4, true},
        {CGameState::IsZeroOrFour, 2, false},    {CGameState::IsZeroOrFour, -4, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.test(c.id), c.expected) << c.id;
    EXPECT_FALSE(CGameState::ReturnFalse());
}

TEST_F(GameTopicTest, PlayerAndOperatorIdsComeFromAbove) {
    CGameState& s = State();
    // A bare comparison would accept id 0 here, since both sides are 0, so the missing player has
    // to be ruled out first.
    EXPECT_EQ(s.IsPlayerId(0), 0);  // no game mode: the player reports 0
    topic.playerId = 77;
    EXPECT_EQ(s.IsPlayerId(77), 1);
    EXPECT_EQ(s.IsPlayerId(78), 0);

    s.m_identity.accountId = 2000001;
    // Two conditions must hold together: the argument is 7 and the own account is among the
    // operators. Each is missing once in these checks.
    EXPECT_EQ(s.IsListedIdKind7(7), 0);
    topic.admins = {2000001};
    EXPECT_EQ(s.IsListedIdKind7(7), 1);
    EXPECT_EQ(s.IsListedIdKind7(6), 0);
}

TEST_F(GameTopicTest, StatusRefreshesRunOnlyWithAGameMode) {
    struct {
        const char* name;
        bool gameMode;
        std::set<int> open;
        std::array<int32_t, 2> pair;
        std::vector<std::string> expected;
    } cases[] = {
        {"no game mode", false, {0, 113, 125}, {1, 2}, {}},
        {"window closed", true, {}, {1, 2}, {"RefreshStatusDisplay"}},
        {"window open", true, {0}, {2, 2}, {"InvalidateWindow 0", "RefreshStatusDisplay"}},
        {"a maximum below its value", true, {0}, {3, 2}, {}},
    };
    for (const auto& c : cases) {
        topic.gameMode = c.gameMode;
        topic.openWindows = c.open;
        // The first number is the value and the second its maximum. With 3 of 2 the refresh is
        // dropped completely, for the open window and the status display alike.
        State().m_identity.notifiedPair = c.pair;
        State().m_identity.statusPair = {1, 1};
        events.clear();
        State().RefreshStatusWindow();
        // Queries for the game mode are recorded too. They are removed so that the number of times
        // the code asks does not matter.
        std::erase(events, "IsGameModeRunning");
        EXPECT_EQ(events, c.expected) << c.name;
    }

    topic.gameMode = true;
    topic.openWindows = {125};
    events.clear();
    State().RefreshWindowC();
    State().RefreshMerInfoWindow();
    std::erase(events, "IsGameModeRunning");
    // Only window 125 is open, so just one of the two refreshes leaves an event; a closed window
    // is not invalidated.
    EXPECT_THAT(events, ElementsAre("InvalidateWindow 125"));
}

TEST_F(GameTopicTest, WorldQueriesReadTheCurrentWorldAndMap) {
    CGameState& s = State();
    topic.targetId = 500;
    struct {
        bool gameMode;
        uint32_t id;
        CGameActor* expected;
    } actors[] = {{true, 500, topic.target}, {true, 501, nullptr}, {false, 500, nullptr}};
    // The actor is found only with a running game mode and the right id; each wrong condition
    // alone must give null.
    for (const auto& c : actors) {
        topic.gameMode = c.gameMode;
        EXPECT_EQ(s.FindActor(c.id), c.expected) << c.gameMode << " " << c.id;
    }

    // Properties of map 3; the getters follow the current map-property key.
    using Getter = const int32_t* (CGameState::*)() const;
    const std::pair<int, Getter> getters[] = {
        {7, &CGameState::GetMapProperty7},   {8, &CGameState::GetMapProperty8},   {9, &CGameState::GetMapProperty9},
        {15, &CGameState::GetMapProperty15}, {16, &CGameState::GetMapProperty16}, {17, &CGameState::GetMapProperty17},
        {18, &CGameState::GetMapProperty18}, {19, &CGameState::GetMapProperty19},
    };
    // Every property gets its own value, for example 115 for property 15, so a getter that reads a
    // neighbouring key is noticed.
    for (const auto& [key, getter] : getters) topic.mapProperties[{3, key}] = 100 + key;
    // Map 0 has no properties. The getters return pointers so that a missing property can be told
    // from a stored 0.
    for (int mapKey : {3, 0}) {
        s.m_mapPropertyKey = mapKey;
        for (const auto& [key, getter] : getters) {
            const int32_t* value = (s.*getter)();
            if (mapKey == 3) {
                // This has to be an ASSERT, because the next line reads through the pointer.
                ASSERT_NE(value, nullptr) << key;
                EXPECT_EQ(*value, 100 + key);
            } else {
                EXPECT_EQ(value, nullptr) << key;
            }
        }
    }

    topic.mapKindFlags = {1, 2, 3, 4};
    EXPECT_EQ(s.GetWorldMapFlag2(), 2);
    EXPECT_EQ(s.GetWorldMapFlag3(), 3);
    // The renderer asks the one game state for its team score board.
    GetGameState();
    EXPECT_EQ(::GetWorldMapFlag3(), 3);
}

TEST_F(GameTopicTest, MirroredScreenModeNeedsTheWordAndKindTwo) {
    struct {
        int32_t count;
        uint8_t mode;
        bool expected;
    } cases[] = {{10000, 2, true}, {1, 2, true}, {-1, 2, true}, {0, 2, false}, {10000, 1, false}, {1, 0, false}};
    // The overlay state is global, so it is saved here and put back after the loop to keep the
    // cases from reaching other tests.
    const ScreenOverlayState saved = g_screenOverlays;
    for (const auto& c : cases) {
        g_screenOverlays.distortionCount = c.count;
        // Both fields matter: any count other than 0 will do, even -1, but the mode must be 2.
        g_screenOverlays.distortionMode = c.mode;
        EXPECT_EQ(CGameState::IsGlobalMode2(), c.expected) << c.count << " " << int(c.mode);
    }
    g_screenOverlays = saved;
}

TEST_F(GameTopicTest, BasicInfoAndNotifiedValueTellTheirWindows) {
    CGameState& s = State();
    for (bool gameMode : {false, true}) {
        topic.gameMode = gameMode;
        events.clear();
        s.RefreshBasicInfo();
        // Both rounds expect the same two events in the same order, so this refresh does not
        // depend on the game mode.
        EXPECT_THAT(events, ElementsAre("SendWindowMsg 37 60", "ReapplyBasicInfoLayout")) << gameMode;
    }

    // Starting from 0 makes the 1 below a real change caused by the call.
    s.m_shopFlags.words[0] = 0;
    events.clear();
    s.SetNotifiedValue(1);
    EXPECT_EQ(s.m_shopFlags.words[0], 1);
    EXPECT_THAT(events, ElementsAre("SendWindowMsg 10 60"));
    // A new character starts without it, so a recording does not carry it over.
    s.ResetCharacterValues();
    EXPECT_EQ(s.m_shopFlags.words[0], 0);
}

}  // namespace
