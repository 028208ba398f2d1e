/*
 * Exercises small CGameState helpers: the view kind for a pair of weapon classes, taking off
 * costume items, plain setters, mail slots and calls into Lua scripts. The fixture tests start
 * from a fresh game state and read the effects from its fields or from the shared event list,
 * which they clear before a step whose events must stand alone.
 */
#include "gamestate/GameTopicTestSupport.h"
#include "script/MsgStr.h"

#include <gmock/gmock.h>

namespace {

using tal::test::GameTopicTest;
using ::testing::Contains;
using ::testing::ElementsAre;

TEST(DualWeaponViewKindTest, PairsOfWeaponClasses) {
    struct {
        // Hand order matters for some pairs only: 1105 with 1305 gives 30 and the reverse gives 6,
        // while 1105 and 1205 give 28 either way round. A number outside the known ranges counts
        // as no weapon, so 1105 with 2101 gives 2 and 1150 alone gives 0.
        int right, left, kind;
    } cases[] = {
        {0, 1105, 2},     {1105, 1305, 30},   {1305, 1105, 6},     {0, 0, 0},         {1105, 1105, 26},
        {1105, 1205, 28}, {1205, 1105, 28},   {1205, 1205, 25},    {1205, 1305, 29},  {1205, 0, 1},
        {1305, 1305, 27}, {1305, 0, 6},       {1105, 2101, 2},     {5, 1105, 0},      {28800, 13050, 25},
        {505000, 525000, 30}, {13450, 0, 2},  {1150, 0, 0},        {529999, 1349, 27},
    };
    for (const auto& c : cases) EXPECT_EQ(GetDualWeaponViewKind(c.right, c.left), c.kind) << c.right << " " << c.left;
}

TEST_F(GameTopicTest, CostumeItemsGoBackToTheInventory) {
    CGameState& s = State();
    ItemInfo robe;
    robe.index = 30;
    robe.count = 1;
    robe.itemId = "20500";
    robe.identified = 1;
    robe.wearState = 4096;
    s.m_tenSlotSets.costume[0] = robe;
    s.m_identity.ammunitionIndex = 12;
    EXPECT_TRUE(s.UnequipCostumeLocation(0x8000));  // the ammunition: no line, no item moved
    EXPECT_EQ(s.m_identity.ammunitionIndex, 0);
    EXPECT_EQ(s.GetInventoryCount(), 0);
    events.clear();

    EXPECT_TRUE(s.UnequipCostumeLocation(4096));
    EXPECT_EQ(s.m_tenSlotSets.costume[0].index, 0);
    ItemInfo back;
    s.GetInventoryItemByIndex(back, 30);
    EXPECT_EQ(back.wearState, 0);
    EXPECT_EQ(back.itemId, "20500");
    EXPECT_THAT(events, Contains("PrintChatLine " + robe.GetDisplayName() + MsgStr(171) + " 255 6"));
    // The window message has to come last, after the chat line.
    EXPECT_EQ(events.back(), "SendWindowMsg 50 60");

    events.clear();
    EXPECT_TRUE(s.UnequipCostumeLocation(4096));  // nothing worn there now
    EXPECT_EQ(s.GetInventoryCount(), 1);
    EXPECT_THAT(events, Not(Contains(::testing::StartsWith("PrintChatLine"))));
}

TEST_F(GameTopicTest, SmallStores) {
    CGameState& s = State();
    s.SetSex(3);
    EXPECT_EQ(s.m_looks.sex, 1);
    EXPECT_EQ(s.m_looks.sexAuthoritative, 1);

    s.m_idPairs.clear();
    s.SetActorTimer(2000100, 5);
    s.SetActorTimer(2000101, 6);
    // A known id is overwritten in place: 2000100 goes from 5 to 9 and stays ahead of 2000101.
    s.SetActorTimer(2000100, 9);
    EXPECT_THAT(s.m_idPairs, ElementsAre(std::pair(2000100, 9), std::pair(2000101, 6)));

    // Kinds 0 to 2 have a slot; the values 13 and 9, sent with kinds 3 and -1, must be dropped and
    // not written outside the three slots.
    for (int kind : {0, 1, 2, 3, -1}) s.SetPlayerLookValue(10 + kind, kind);
    EXPECT_THAT(s.m_looks.playerLookValues, ElementsAre(10, 11, 12));

    auto& texts = s.m_pingAndEmotions.emotionKeys;
    auto& saved = s.m_pingAndEmotions.savedEmotionKeys;
    texts.assign(10, "/!");
    saved.clear();
    EXPECT_TRUE(s.EmotionHotkeysChanged());  // never saved
    saved = texts;
    EXPECT_FALSE(s.EmotionHotkeysChanged());
    // Index 9 is the last of the ten texts, so a comparison that stops early would miss this
    // change.
    texts[9] = "/?";
    EXPECT_TRUE(s.EmotionHotkeysChanged());
    saved.resize(4);
    texts = saved;
    EXPECT_TRUE(s.EmotionHotkeysChanged());  // fewer than ten saved
}

TEST_F(GameTopicTest, ComposeSlotGivesBackPartOfItsCount) {
    CGameState& s = State();
    ItemInfo ore;
    ore.index = 8;
    ore.count = 10;
    ore.itemId = "1010";
    s.m_mailAttachments.items[1] = ore;
    events.clear();
    // Takes 4 of the 10 out of the slot, leaving 6, and puts an entry of 4 with the same index
    // into the inventory.
    s.ReturnComposeItem(8, 4);
    EXPECT_EQ(s.m_mailAttachments.items[1].count, 6);
    ItemInfo back;
    s.GetInventoryItemByIndex(back, 8);
    EXPECT_EQ(back.count, 4);
    events.clear();
    s.ReturnComposeItem(99, 1);  // held nowhere: the compose window is still told
    EXPECT_THAT(events, ElementsAre("SendWindowMsg 264 23"));
}

TEST_F(GameTopicTest, ScriptHelpers) {
    CGameState& s = State();
    // Must run before the first RunLua, while the script functions are still undefined; both calls
    // then answer false.
    EXPECT_FALSE(s.IsPetAccessory(10001));
    EXPECT_FALSE(s.ResetHotKeys());
    RunLua(R"(
        resets = {}
        function ResetTheHotKey(a, b, c, d) resets[#resets + 1] = b end
        function IsPetAccessory(id) return id == 10001 end
        function GetInheritJob(job) return job == 4060 and 2 or -1 end
        JobInheritTable = { [1] = 10, [2] = 20, [3] = 0 }
        JOB_INHERIT_LIST2 = { [10] = 7, [20] = 4060 }
        views = {}
        function InitSkillTreeView(job, kind) views[#views + 1] = job * 10 + kind end
    )");
    EXPECT_TRUE(s.IsPetAccessory(10001));
    EXPECT_FALSE(s.IsPetAccessory(10002));
    EXPECT_TRUE(s.ResetHotKeys());

    CPlayerSkillBundle& bundle = s.m_skillLists.playerSkills;
    bundle.AddTreeSkill(1, CSkillInfo());
    s.m_identity.job = 7;  // no chain: nothing changes
    s.InitSkillTreeView();
    EXPECT_EQ(bundle.GetTabSkillCount(1), 1);
    // GetInheritJob gives 2 for this job. Entry 2 leads over 20 to job 4060, and entry 1 over 10
    // to job 7. The recorded views are therefore 4060 * 10 + 0 = 40600 and 7 * 10 + 1 = 71.
    s.m_identity.job = 4060;
    s.InitSkillTreeView();
    EXPECT_EQ(bundle.GetTabSkillCount(1), 0);
    // A failed Lua assert makes the chunk return an error, which RunLua reports as a test failure.
    // The count of two views also proves that job 7 added none.
    RunLua(R"(
        assert(resets[1] == 132 and resets[2] == 135, "hot keys")
        assert(#views == 2 and views[1] == 40600 and views[2] == 71, "views " .. table.concat(views, ","))
    )");
}

}  // namespace
