/*
 * Tests how hot key lists from Lua scripts are shown to the player. The client's list 2 leaves out
 * some slot numbers, so its shown size and shown indexes differ from the script's, while the other
 * lists map straight through. The fixture defines the script functions, and tests redefine them to
 * change a size or cause an error.
 */
#include "gamestate/GameTopicTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using tal::test::GameTopicTest;

class HotkeyTest : public GameTopicTest {
protected:
    void SetUp() override {
        GameTopicTest::SetUp();
        // Script lists count from 1: the client's list 0 has 5 entries, its
        // list 2 has Size3.
        RunLua(
            "Size3 = 40\n"
            "function GetOriginalHotKeyListSize(l) if l == 1 then return 5 elseif l == 3 then return Size3 end "
            "return 0 end\n"
            "function GetHotKey(l, i) return l * 100 + i, 7, 'key' .. i, 'second' end\n");
    }
};

TEST_F(HotkeyTest, SkippedNumbersStretchTheCountOfList2Only) {
    // At most nine slots are skipped, however large the count; a count of 40 skips 5, and a
    // negative count skips none.
    struct {
        int list, count, expected;
    } cases[] = {
        {2, 34, 4}, {2, 40, 5}, {2, 30, 0},     {2, 31, 1}, {2, 100, 9},
        {1, 40, 0}, {0, 40, 0}, {2, INT_MAX, 9}, {2, -5, 0}, {2, INT_MIN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGameState::CountSkippedHotKeySlots(c.list, c.count), c.expected) << c.list << " " << c.count;
}

TEST_F(HotkeyTest, ShownIndexMapsToTheScriptSlot) {
    struct {
        // Slot 30 is skipped, so shown index 30 becomes slot 31; by index 39 five are skipped and
        // the slot is 44. An index with no slot inside the list gives -1.
        int size3, list, index, expected;
    } cases[] = {
        {100, 2, 29, 29}, {100, 2, 30, 31}, {100, 2, 32, 35}, {100, 2, 33, 37}, {100, 2, 39, 44},
        {40, 2, 35, 39},  {40, 2, 36, -1},  {40, 0, 4, 4},    {40, 0, 5, -1},   {40, 1, 0, -1},
        {40, 0, -1, -1},  {40, 2, INT_MAX, -1},
    };
    for (const auto& c : cases) {
        RunLua("Size3 = " + std::to_string(c.size3));
        EXPECT_EQ(State().GetHotKeySlot(c.list, c.index), c.expected) << c.list << " " << c.index;
    }
}

TEST_F(HotkeyTest, ShownSizeLeavesOutTheSkippedEntries) {
    // The script's size of 40 less 5 skipped slots.
    EXPECT_EQ(State().GetHotKeyListSizeDiff(2), 35);
    EXPECT_EQ(State().GetHotKeyListSizeDiff(0), 5);
    // Without the script function the size is 0, so even index 0 has no slot.
    RunLua("GetOriginalHotKeyListSize = nil");
    EXPECT_EQ(State().GetHotKeyListSizeDiff(0), 0);
    EXPECT_EQ(State().GetHotKeySlot(0, 0), -1);
}

TEST_F(HotkeyTest, DefinitionsComeFromTheScriptListAfter) {
    // Only the list number is raised by one for the script: list 4, index 2 gives 4 * 100 + 2 =
    // 402.
    HotKeyDefinition key = State().GetHotKey(3, 2);
    EXPECT_EQ(key.first, 402);
    EXPECT_EQ(key.second, 7);
    EXPECT_EQ(key.firstText, "key2");
    EXPECT_EQ(key.secondText, "second");

    // A script error must leave an empty definition, not values from the earlier call.
    RunLua("function GetHotKey(l, i) error('no such list') end");
    key = State().GetHotKey(0, 0);
    EXPECT_EQ(key.first, 0);
    EXPECT_EQ(key.second, 0);
    EXPECT_EQ(key.firstText, "");
    EXPECT_EQ(key.secondText, "");
}

TEST_F(HotkeyTest, FixedKeysAreSetAgainAfterTheSavedOnes) {
    RunLua("Calls = {} function ResetTheHotKey(...) Calls[#Calls + 1] = table.concat({...}, ',') end");
    State().ResetFixedHotKeys();
    RunLua("assert(#Calls == 2 and Calls[1] == '2,132,192,18' and Calls[2] == '2,135,36,18',"
           " table.concat(Calls, ';'))");
}

}  // namespace
