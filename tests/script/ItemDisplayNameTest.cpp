/*
 * Checks the names, card colours and text pieces that an item record builds from the loaded
 * tables. The suite writes its table files once, loads them into shared state and then runs every
 * test on them. Each case makes a record with Item, while SetService chooses the service type and
 * the source of player names, which also is shared state. Expected names are put together from M,
 * so they follow the message table in use.
 */
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "script/LuaTestSupport.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int32_t kMaker = 0x10002;  // card slot 4 = 1, card slot 3 = 2
// At 200 bytes this is longer than the 127 that a name piece can carry.
const std::string kLongName(200, 'A');
// Two ASCII bytes, then double-byte characters past the piece buffer.
std::string LongPairs() {
    // The text is 202 bytes long and its pairs start at even offsets, so a cut at 127 would fall
    // inside the pair at 126 and 127. The name must therefore end after 126 bytes.
    std::string text = "AA";
    for (int i = 0; i < 100; ++i) text += "\xB0\xA1";
    return text;
}

std::string M(int number) { return MsgStr(number); }

class ItemDisplayNameTest : public ::testing::Test {
protected:
    // The files have to be in place before the three load calls read them. The work is done once
    // for the suite because the tests only read the tables.
    static void SetUpTestSuite() {
        dir_ = new tal::test::TempDir(true);
        // Message texts of the numbers the build has no text of its own for.
        std::string messages;
        // A message is found by its line's position, so line n holds "m" and n, and 2999 is the
        // highest number with a text here.
        for (int n = 0; n < 3000; ++n) messages += "m" + std::to_string(n) + "#\r\n";
        dir_->Write("data/msgStringTable.txt", messages);
        LoadMsgStringTable(0);

        // The sixth argument is the slot count: 3 for item 1201, none for 1202 and a negative one
        // for 1204.
        dir_->Write("System/iteminfo_true.lub",
                    "AddItem(1201, 'Dagger?', 'r', 'Knife', 'r', 3, 1) "
                    "AddItem(1202, 'Blade?', 'r', 'Blade', 'r', 0, 1) "
                    "AddItem(1204, 'Odd?', 'r', 'Odd', 'r', -5, 1) "
                    "AddItem(1205, 'Long?', 'r', '" + kLongName + "', 'r', 0, 1) "
                    "AddItem(1206, 'Pairs?', 'r', '" + LongPairs() + "', 'r', 0, 1) "
                    "AddItem(501, 'Potion?', 'r', 'Red Potion', 'r', 0, 0) "
                    "AddItem(2634, 'Gift?', 'r', 'Gift', 'r', 0, 0) "
                    "AddItem(9001, 'Egg?', 'r', 'Egg', 'r', 0, 0) "
                    "function main() return true, 'good' end");
        // 4001, 4002, 4003 and 2563 are the known cards. All but 4003 have a word, and 4002 is
        // also listed in the postfix table, which puts its word after the item's name.
        dir_->Write("data/CardItemNameTable.txt", "4001#4002#4003#2563#\r\n");
        dir_->Write("data/CardPrefixNameTable.txt", "4001#P#\r\n4002#S#\r\n2563#Q#\r\n");
        dir_->Write("data/CardPostfixNameTable.txt", "4002#\r\n");
        // Item 1300 has no AddItem row, so this line gives it an entry without a name. Its
        // expected display name is a single space, not the "Unknown Item" of an absent id.
        dir_->Write("data/itemSlotTable.txt", "1300#0#\r\n");
        dir_->Write("data/ItemMoveInfoV5.txt", "1 0 0 0 0 0 0 0 0 ");
        CItemInfoMgr::CreateInstance();
        CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
    }
    static void TearDownTestSuite() {
        // Drops the name callback installed by the last test before the tables it served go away.
        SetItemTextSources({});
        CItemInfoMgr::DestroyInstance();
        delete dir_;
    }
    void SetService(int service) {
        ItemTextSources sources;
        sources.serviceType = service;
        // Any id but kMaker yields an empty name, which is how the nameless maker case gets its
        // substitute text.
        sources.playerName = [](int32_t id) { return id == kMaker ? std::string("M") : std::string(); };
        SetItemTextSources(sources);
    }

    static inline tal::test::TempDir* dir_ = nullptr;
};

// Builds a record with just the fields that names and colours depend on; `{}` for the cards means
// four zeros.
ItemInfo Item(int32_t id, int32_t type, int32_t refine, std::array<int32_t, 4> cards, uint8_t identified = 1) {
    ItemInfo item;
    item.SetItemId(id);
    item.type = type;
    item.refine = refine;
    item.identified = identified;
    for (int i = 0; i < 4; ++i) item.cards[i] = cards[size_t(i)];
    return item;
}

TEST_F(ItemDisplayNameTest, Composition) {
    ASSERT_EQ(M(2999), "m2999");  // the fixture's message file is in place
    ASSERT_EQ(M(446), "\xB4\xF5\xBA\xED");  // built-in texts win over the file
    // The low byte 3 selects the element and the high byte 10 the strength, 3 + 10 * 256 = 2563.
    // As this is also a card with the word Q, the made weapon cases show that slot 2 is not read
    // as a card when slot 1 holds 255.
    const int32_t fireStar10 = 3 | (10 << 8);  // also the id of card 2563
    // Equal cards share one word with a multiplier before it: M(446) for two, M(447) for three,
    // M(448) for four, wherever they sit. A maker's name stands before the item's name for service
    // 0 and after it for services 12 and 14, which differ in where the element goes.
    struct {
        const char* name;
        int service;
        ItemInfo item;
        std::string expected;
    } cases[] = {
        {"unidentified shows only its unidentified name", 0, Item(1201, 4, 7, {4001, 4001, 4001, 4001}, 0),
         "Dagger?"},
        {"refine, doubled prefix, suffix, slots", 0, Item(1201, 4, 7, {4001, 4001, 0, 4002}),
         "+7 " + M(446) + " P Knife S [3]"},
        {"four equal cards", 0, Item(1201, 4, 7, {4001, 4001, 4001, 4001}), "+7 " + M(448) + " P Knife [3]"},
        {"three equal cards", 0, Item(1201, 4, 0, {4001, 4003, 4001, 4001}), M(447) + " P Knife [3]"},
        {"doubled suffix", 0, Item(1201, 4, 0, {4002, 4002, 0, 0}), "Knife S " + M(446) + " [3]"},
        {"card without words", 0, Item(1201, 4, 1, {4003, 0, 0, 0}), "+1 Knife [3]"},
        {"made item", 0, Item(501, 0, 0, {254, 0, 2, 1}), "M" + M(450) + "Red Potion"},
        {"made item with a refine", 0, Item(501, 0, 4, {254, 0, 2, 1}), "+4 M" + M(450) + "Red Potion"},
        {"made gift", 0, Item(2634, 0, 0, {254, 0, 2, 1}), "M" + M(2976) + "Gift"},
        {"made item, service 12", 12, Item(501, 0, 0, {254, 0, 2, 1}), "Red Potion" + M(450) + "M"},
        {"made item, service 14", 14, Item(501, 0, 0, {254, 0, 2, 1}), "Red Potion" + M(450) + "M"},
        {"nameless maker", 0, Item(501, 0, 0, {254, 0, 9, 9}), M(581) + M(450) + "Red Potion"},
        {"made weapon", 0, Item(1201, 4, 0, {255, fireStar10, 2, 1}), M(460) + "M" + M(451) + "Knife"},
        {"made weapon, service 12", 12, Item(1201, 4, 0, {255, fireStar10, 2, 1}),
         "Knife" + M(451) + M(460) + "M"},
        {"made weapon, service 14", 14, Item(1201, 4, 0, {255, fireStar10, 2, 1}),
         M(460) + "Knife" + M(451) + "M"},
        {"made weapon, elements", 0, Item(1201, 4, 0, {254, 1 | (5 << 8), 2, 1}), M(459) + "M" + M(452) + "Knife"},
        {"earth, very strong", 0, Item(1201, 4, 0, {254, 2 | (15 << 8), 2, 1}), M(461) + "M" + M(454) + "Knife"},
        {"wind, odd star", 0, Item(1201, 4, 0, {254, 4 | (7 << 8), 2, 1}), "M" + M(453) + "Knife"},
        {"element 5 gives nothing", 0, Item(1201, 4, 0, {255, 5, 2, 1}), "MKnife"},
        {"beloved egg", 0, Item(9001, 7, 0, {0, 0, 0, 1}), M(756) + "Egg"},
        {"plain egg", 0, Item(9001, 7, 0, {0, 0, 0, 0}), "Egg"},
        {"no refine outside equipment", 0, Item(501, 10, 5, {0, 0, 0, 0}), "Red Potion"},
        {"equipment without cards", 0, Item(1202, 5, 3, {0, 0, 0, 0}), "+3 Blade"},
        {"null name", 0, Item(1300, 10, 0, {0, 0, 0, 0}), " "},
        {"absent id", 0, Item(99999, 4, 2, {0, 0, 0, 0}), "+2 Unknown Item"},
        {"long name is cut to the piece buffer", 0, Item(1205, 0, 0, {0, 0, 0, 0}), kLongName.substr(0, 127)},
        {"a cut keeps double-byte characters whole", 0, Item(1206, 0, 0, {0, 0, 0, 0}), LongPairs().substr(0, 126)},
        {"id 0 without an entry", 0, Item(0, 4, 0, {0, 0, 0, 0}), "Unknown Item"},
    };
    for (const auto& c : cases) {
        // The sources are shared, so every case sets its own service before building a name.
        SetService(c.service);
        EXPECT_EQ(c.item.GetDisplayName(), c.expected) << c.name;
    }
    ItemInfo overlong;
    // The digits do not fit a 32-bit id, and the name falls back to that of an unknown item.
    overlong.itemId = "99999999999999999999";
    overlong.identified = 1;
    EXPECT_EQ(overlong.GetDisplayName(), "Unknown Item");
}

TEST_F(ItemDisplayNameTest, CardColourAndHasCards) {
    SetService(0);
    // The colour depends on how many cards sit past the item's own slots. With 3 slots, {4001, 0,
    // 0, 4001} has one such card and gets 0xADFF2F; with none, the counts 3 and 4 give 0xFFA500
    // and 0x9400D3. A count of -5 is treated as 0, so two cards give 0x00BFFF.
    struct {
        const char* name;
        ItemInfo item;
        bool hasCards;
        uint32_t colour;
    } cases[] = {
        {"no cards", Item(1201, 4, 0, {0, 0, 0, 0}), false, 0},
        {"cards within the slots", Item(1201, 4, 0, {4001, 4001, 4001, 0}), true, 0},
        {"one beyond", Item(1201, 4, 0, {4001, 0, 0, 4001}), true, 0xADFF2F},
        {"four beyond", Item(1202, 4, 0, {4001, 4002, 4003, 4001}), true, 0x9400D3},
        {"three beyond", Item(1202, 4, 0, {0, 4002, 4003, 4001}), true, 0xFFA500},
        {"negative slot count stays on the four slots", Item(1204, 4, 0, {4001, 4001, 0, 0}), true, 0x00BFFF},
        {"made weapon looks at slot 1 only", Item(1202, 4, 0, {255, 4001, 0, 0}), false, 0},
        {"egg with a card in slot 1", Item(9001, 7, 0, {4001, 0, 0, 0}), true, 0xADFF2F},
        {"other item, card in slot 2 only", Item(501, 0, 0, {0, 4001, 0, 0}), false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item.HasCards(), c.hasCards) << c.name;
        EXPECT_EQ(c.item.GetCardColour(), c.colour) << c.name;
    }
}

TEST_F(ItemDisplayNameTest, PiecesAndPerFormTexts) {
    SetService(0);
    ItemInfo knife = Item(1201, 4, 7, {4001, 0, 0, 0});
    char buffer[8];
    // The results are text lengths without the terminator: "+7 " is 3.
    EXPECT_EQ(knife.FormatRefine(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "+7 ");
    EXPECT_EQ(knife.FormatSlotCount(buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, " [3]");
    EXPECT_EQ(Item(1202, 4, 0, {}).FormatSlotCount(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Small buffers are filled as far as they go, never beyond.
    EXPECT_EQ(knife.GetItemName(buffer, 3), 2);
    EXPECT_STREQ(buffer, "Kn");
    // With no room at all, not even a terminator may be written.
    EXPECT_EQ(knife.GetItemName(buffer, 0), 0);
    EXPECT_EQ(knife.GetSlotCount(), 3);
    EXPECT_STREQ(knife.GetResourceName(), "r");
    ItemInfo absent = Item(424242, 0, 0, {}, 0);
    // An item without an entry still gets a usable resource name and one description line.
    EXPECT_STREQ(absent.GetResourceName(), "\xBB\xE7\xB0\xFA");
    ASSERT_EQ(absent.GetDescriptionLines().size(), 1u);

    // Built in place: a name of ordinary length needs no further room.
    std::string name;
    knife.GetDisplayName(name);
    EXPECT_GE(name.capacity(), 150u);
    EXPECT_EQ(name, "+7 P Knife [3]");
}

}  // namespace
