/*
 * Loads the item tables from small files written to a temporary data folder and checks what the
 * lookup functions answer afterwards. Each test hands file contents to the fixture, which writes
 * them and calls LoadItemTables; the results are then read back through free functions such as
 * GetItemTableEntry. The tables are not owned by the fixture, so several tests load repeatedly to
 * show which data is rebuilt and which is kept. Damaged, truncated and random input is covered
 * along with the regular formats, and message boxes are captured so that error reports can be
 * checked.
 */
#include "script/CItemInfoMgr.h"
#include "script/ItemTableText.h"
#include "script/ItemTables.h"
#include "script/LuaTestSupport.h"
#include "script/TextScramble.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

namespace {

using Files = std::map<std::string, std::string>;

// Kept as byte escapes so that the comparison does not depend on the encoding of the source file.
constexpr const char* kUnknownItemRes = "\xBB\xE7\xB0\xFA";
constexpr const char* kBrokenItemFile =
    "item.txt \xBD\xBA\xC5\xA9\xB8\xB3\xC6\xAE\xB8\xA6 \xC8\xAE\xC0\xCE\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.";

// Building a std::string from a null pointer is undefined, and the marker also keeps a missing
// name apart from an empty one in the expectations.
std::string Text(const char* text) { return text ? text : "<null>"; }

// Joins description lines with '/'. The separator depends on the text so far, so an empty first
// line leaves no trace: an empty list and a list holding one empty line both give "".
std::string Source(const std::vector<const char*>& lines) {
    std::string out;
    for (const char* line : lines) out += (out.empty() ? "" : "/") + Text(line);
    return out;
}

// "identified name|lines|unidentified name|lines"
std::string Summary(int32_t id) {
    // Absent ids are answered with a fallback entry, so the pointer is used without a null check.
    const ITEM_DESC* e = GetItemTableEntry(id);
    return Text(e->identifiedName) + "|" + Source(e->identifiedDesc) + "|" + Text(e->unidentifiedName) + "|" +
           Source(e->unidentifiedDesc);
}

// Holds the data folder and both message captures for one test. The text sources are shared
// settings outside the fixture, so they are set before each test and put back after it.
class ItemTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ItemTextSources sources;
        // With this service type descriptions are read as plain text; the default sources would
        // unscramble them and garble the literals used below.
        sources.serviceType = 1;
        SetItemTextSources(sources);
    }
    void TearDown() override { SetItemTextSources({}); }

    // Writes the files under the data folder and loads the tables.
    void Load(const Files& files) {
        // Files from an earlier call in the same test stay on disk unless they are overwritten, so
        // a test that wants one gone has to remove it itself.
        for (const auto& [name, bytes] : files) dir.Write("data/" + name, bytes);
        LoadItemTables();
    }
    // A message may arrive in either capture, so both are searched. One stores caption and text,
    // the other only the text.
    bool Boxed(const std::string& text) const {
        for (const auto& box : boxes.boxes)
            if (box.text == text) return true;
        for (const std::string& box : notices.boxes)
            if (box == text) return true;
        return false;
    }

    tal::test::TempDir dir{true};
    tal::test::BoxCapture boxes;
    tal::test::NoticeCapture notices;
};

TEST_F(ItemTablesTest, ItemFileGrammar) {
    // One whole record: id and name, identified lines, unidentified name, unidentified lines, with
    // '#' closing each field.
    const std::string potion = "501#Red_Potion#\r\nA potion.#\r\nRed_Potion#\r\nA potion.#\r\n";
    // A file that stops early keeps the fields read so far and raises the message: after "9#N#"
    // the name is N while the unidentified name is still null. After "9#" alone nothing is
    // expected of item 9. The "idenitfied equal unidentified" marker copies the identified half
    // into the other; it is matched as data, so its spelling has to stay.
    struct {
        const char* name;
        std::string file;
        std::map<int32_t, std::string> expected;
        bool broken;
    } cases[] = {
        {"one record", potion, {{501, "Red Potion|A potion.|Red Potion|A potion."}}, false},
        {"lines of a field",
         "7#N#\r\nl1\r\nl2\r\nl3#\r\nU#\r\n#\r\n",
         {{7, "N|l1/l2/l3|U|"}},
         false},
        {"identified equal unidentified",
         "8#Same_Name#\r\nd1\r\nd2#\r\nidenitfied equal unidentified#\r\n" + potion,
         {{8, "Same Name|d1/d2|Same Name|d1/d2"}, {501, "Red Potion|A potion.|Red Potion|A potion."}},
         false},
        {"comments and blank lines", "//x#y#\r\n\r\n" + potion, {{501, "Red Potion|A potion.|Red Potion|A potion."}},
         false},
        {"ends after the id", potion + "9#", {{501, "Red Potion|A potion.|Red Potion|A potion."}}, true},
        {"ends after the name", potion + "9#N#\r\n", {{9, "N||<null>|"}}, true},
        {"ends inside the description", potion + "9#N#\r\nd1\r\nd2", {{9, "N|d1/d2|<null>|"}}, true},
        {"ends before the fourth field", potion + "9#N#\r\nd#\r\n", {{9, "N|d|<null>|"}}, true},
        {"ends before the unidentified lines", potion + "9#N#\r\nd#\r\nU#\r\n", {{9, "N|d|U|"}}, true},
        {"an id without its end", "12\r\n", {}, true},
        {"empty", "", {}, false},
        {"no CR LF at all", "1#A#\nd#\nU#\nu#", {{1, "A|d|U|u"}}, false},
    };
    for (const auto& c : cases) {
        // Captured notices pile up, so without this the first broken case would make later good
        // files look broken.
        notices.boxes.clear();
        Load({{"item.txt", c.file}});
        for (const auto& [id, summary] : c.expected) EXPECT_EQ(Summary(id), summary) << c.name << " " << id;
        EXPECT_EQ(Boxed(kBrokenItemFile), c.broken) << c.name;
    }
}

TEST_F(ItemTablesTest, EventItemFileAddsToItemFile) {
    Load({{"item.txt", "5#A#\r\na#\r\nU#\r\nu#\r\n"}, {"eventItem.txt", "5#B#\r\nb#\r\nV#\r\nv#\r\n"}});
    // For an id in both files the names of the event file replace the earlier ones, while its
    // description lines are added after them: "a" and "b" become a/b.
    EXPECT_EQ(Summary(5), "B|a/b|V|u/v");
}

TEST_F(ItemTablesTest, ItemFileReplacesTheEventTablesAndTheLuaTable) {
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
    dir.Write("System/iteminfo_true.lub",
              "AddItem(900, 'lu', 'lur', 'lua name', 'lir', 2, 0) function main() return true, 'good' end");
    // The Lua table has to be loaded before LoadItemTables runs, since the first check expects its
    // values in the result.
    ASSERT_TRUE(CItemInfoMgr::GetInstance()->Load());
    const Files shared = {
        {"EventIdNum2ItemDisplayNameTable.txt", "900#Event_Name#\r\n"},
        {"EventIdNum2ItemResNameTable.txt", "900#res_name#\r\n5#res_5#\r\n"},
        {"itemSlotTable.txt", "5#136#\r\n"},
        {"itemParamTable.txt", "5#1#2#\r\n5#3#4#\r\n5#9#\r\n"},
        {"CardItemNameTable.txt", "4001#\r\n"},
    };
    Load(shared);
    // Both the Lua script and the display-name file name item 900. Without item.txt the Lua name
    // wins.
    EXPECT_STREQ(GetItemTableEntry(900)->identifiedName, "lua name");
    EXPECT_EQ(GetItemTableEntry(900)->slotCount, 2);

    Files withItemFile = shared;
    withItemFile["item.txt"] = "5#A#\r\na#\r\nU#\r\nu#\r\n";
    Load(withItemFile);
    EXPECT_EQ(GetItemTableEntry(5)->equipLocation, 136);
    // Repeated lines for an id append, so 1, 2 and 3, 4 end up in one list. The line "5#9#" has
    // only one value and adds nothing.
    EXPECT_EQ(GetItemTableEntry(5)->params, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_STREQ(GetItemTableEntry(5)->identifiedResName, "res_5");
    // Id 900 exists only through the resource-name table now.
    EXPECT_EQ(GetItemTableEntry(900)->identifiedName, nullptr);
    EXPECT_STREQ(GetItemTableEntry(900)->identifiedResName, "res_name");
    EXPECT_TRUE(IsCardItem(4001));
    // The instance is global, so it is removed here to keep its items out of later tests.
    CItemInfoMgr::DestroyInstance();
}

TEST_F(ItemTablesTest, EventTables) {
    Load({
        {"EventNum2ItemDisplayNameTable.txt", "501#Some_Potion#\r\n502#\r\n"},
        {"EventIdNum2ItemDisplayNameTable.txt", "501#Red_Potion#\r\n"},
        {"EventIdNum2itemDescTable.txt", "early line\r\n501#\r\nfirst\r\n12ab\r\n\r\n0123\r\nof 123\r\n"},
        {"EventNum2itemDescTable.txt", "501\r\nunknown potion\r\n"},
        {"EventNum2ItemResNameTable.txt", "501#res_u_name#\r\n"},
    });
    // Traces the description file: "501#" opens item 501, "12ab" is not all digits and so counts
    // as text, the blank line is skipped, and "0123" opens item 123. The names show their
    // underscores turned into blanks.
    EXPECT_EQ(Summary(501), "Red Potion|first/12ab|Some Potion|unknown potion");
    // Resource names keep their underscores, unlike display names.
    EXPECT_STREQ(GetItemTableEntry(501)->unidentifiedResName, "res_u_name");
    EXPECT_EQ(Source(GetItemTableEntry(123)->identifiedDesc), "of 123");
    // The lines before the first number belong to item 0, and through it to
    // every absent id.
    EXPECT_EQ(Source(GetItemTableEntry(0)->identifiedDesc), "early line/Unknown Item");
    EXPECT_EQ(Source(GetItemTableEntry(77777)->identifiedDesc), "early line/Unknown Item");
    EXPECT_STREQ(GetItemTableEntry(77777)->identifiedName, "Unknown Item");
}

TEST_F(ItemTablesTest, DescriptionsOfTheHomeServiceAreUnscrambled) {
    // Undoes the choice made in SetUp, so that descriptions go through unscrambling again.
    SetItemTextSources({});
    std::string stored = "Hello";
    ScrambleText(stored, 0);
    // Only the description is scrambled; the id line stays plain, because it is what opens the
    // item.
    Load({{"EventIdNum2itemDescTable.txt", "7\r\n" + stored + "\r\n"}});
    EXPECT_EQ(Source(GetItemTableEntry(7)->identifiedDesc), "Hello");
}

TEST_F(ItemTablesTest, CardTables) {
    Load({
        {"CardItemNameTable.txt", "4001#\r\n4002#\r\n4003#\r\n"},
        {"Num2CardIllustNameTable.txt", "4001#card_pic#\r\n"},
        {"CardPrefixNameTable.txt", "4001#Keen#\r\n4002#of Fire#\r\n"},
        {"CardPostfixNameTable.txt", "4002#\r\n4004#\r\n"},
    });
    // A card listed in the postfix table has its word moved from prefix to suffix: 4002 ends with
    // prefix "" and suffix "of Fire". 4003 is known only as a card, so its words stay null,
    // whereas ids in none of the tables get the fallback "sorry" with empty words.
    struct {
        int32_t id;
        const char* illust;
        const char* prefix;
        const char* suffix;
        bool card;
    } cases[] = {
        {4001, "card_pic", "Keen", nullptr, true},
        {4002, nullptr, "", "of Fire", true},
        {4003, nullptr, nullptr, nullptr, true},
        {4004, nullptr, "", nullptr, true},  // a suffix card without a word adds nothing
        {5000, "sorry", "", "", false},
        {-1, "sorry", "", "", false},
    };
    for (const auto& c : cases) {
        const CardNameEntry* e = GetCardNameEntry(c.id);
        EXPECT_EQ(Text(e->illustName), Text(c.illust)) << c.id;
        EXPECT_EQ(Text(e->prefixName), Text(c.prefix)) << c.id;
        EXPECT_EQ(Text(e->suffixName), Text(c.suffix)) << c.id;
        EXPECT_EQ(IsCardItem(c.id), c.card) << c.id;
    }
}

TEST_F(ItemTablesTest, FallbacksStayTheSameAcrossReloads) {
    // The fallback text is a description line, and lines append. Loading three times must still
    // leave one "Unknown Item" and not three.
    for (int load = 0; load < 3; ++load) Load({});
    const ITEM_DESC* absent = GetItemTableEntry(424242);
    EXPECT_STREQ(absent->identifiedName, "Unknown Item");
    EXPECT_STREQ(absent->unidentifiedName, "Unknown Item");
    EXPECT_STREQ(absent->identifiedResName, kUnknownItemRes);
    EXPECT_STREQ(absent->unidentifiedResName, kUnknownItemRes);
    EXPECT_EQ(Source(absent->identifiedDesc), "Unknown Item");
    EXPECT_EQ(Source(absent->unidentifiedDesc), "Unknown Item");
    // Compares pointers: a negative id and an unused one share the same fallback entry.
    EXPECT_EQ(GetItemTableEntry(-1), absent);
}

TEST_F(ItemTablesTest, BooksAndMetalProcessLists) {
    // One book line may hold several ids. In the metal list a line before the first id goes to
    // group 0, and "3a" is an item name because it is not all digits.
    Load({
        {"BookItemNameTable.txt", "7001#7002#\r\n"},
        {"MetalProcessItemList.txt", "orphan\r\n1\r\nIron\r\nSteel\r\n\r\n2\r\n3a\r\n"},
    });
    EXPECT_TRUE(IsBookItem(7001));
    EXPECT_TRUE(IsBookItem(7002));
    EXPECT_FALSE(IsBookItem(7003));
    EXPECT_EQ(Source(GetMetalProcessItems(0)), "orphan");
    EXPECT_EQ(Source(GetMetalProcessItems(1)), "Iron/Steel");
    EXPECT_EQ(Source(GetMetalProcessItems(2)), "3a");
    EXPECT_TRUE(GetMetalProcessItems(99).empty());
}

// The crafting table is a data file beside the client: damaged forms keep
// every line inside its buffer and under the id before it, never another's.
TEST_F(ItemTablesTest, HostileMetalProcessListsStayInTheirGroups) {
    struct Case {
        const char* name;
        std::string text;
        int32_t id;
        std::string lines;
    };
    // The zero-byte case passes its length, 4 + 2 + 5 + 2 = 13, since a plain literal would end at
    // the zero; the line itself is then cut there to "Ir". An id too long for 32 bits clamps to
    // 2147483647 and still collects its lines. Signed numbers are not all digits, so they are
    // text.
    const Case cases[] = {
        {"empty", "", 1201, ""},
        {"id only", "1201\r\n", 1201, ""},
        {"no line end", "1201\r\nIron", 1201, "Iron"},
        {"id past 32 bits", "99999999999999999999\r\nIron\r\n", 2147483647, "Iron"},
        {"signed id is a line", "1201\r\n-5\r\n+7\r\n", 1201, "-5/+7"},
        {"next id ends the group", "1201\r\nIron\r\n1202\r\nSteel\r\n", 1201, "Iron"},
        {"blank lines skipped", "1201\r\n\r\n\r\nIron\r\n", 1201, "Iron"},
        {"bytes after a zero", std::string("1201\r\nIr\0on\r\n", 13), 1201, "Ir"},
        {"a long line whole", "1201\r\n" + std::string(5000, 'x') + "\r\n", 1201, std::string(5000, 'x')},
    };
    for (const Case& c : cases) {
        Load({{"MetalProcessItemList.txt", c.text}});
        EXPECT_EQ(Source(GetMetalProcessItems(c.id)), c.lines) << c.name;
        // No case mentions this id, so anything found here would have leaked out of another group.
        EXPECT_TRUE(GetMetalProcessItems(31337).empty()) << c.name;
    }
}

// Whatever editor saved the crafting table, every line of it counts.
TEST_F(ItemTablesTest, MetalProcessListsReadEveryLineEnd) {
    struct Case {
        const char* name;
        std::string text;
    };
    // All the forms must give the same two groups. In the mixed one, "\n\r\n" after 1202 makes a
    // blank line, which is skipped and does not end the group.
    const Case cases[] = {
        {"CR LF", "1201\r\nIron\r\nSteel\r\n1202\r\nTin\r\n"},
        {"LF", "1201\nIron\nSteel\n1202\nTin\n"},
        {"CR", "1201\rIron\rSteel\r1202\rTin\r"},
        {"mixed", "1201\r\nIron\nSteel\r1202\n\r\nTin\r\n"},
        {"no final line end", "1201\r\nIron\r\nSteel\r\n1202\r\nTin"},
        {"LF and no final line end", "1201\nIron\nSteel\n1202\nTin"},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same file, and the groups must be rebuilt from it; otherwise
        // the second round would read Iron/Steel/Iron/Steel.
        Load({{"MetalProcessItemList.txt", c.text}});
        EXPECT_EQ(Source(GetMetalProcessItems(1201)), "Iron/Steel") << c.name;
        EXPECT_EQ(Source(GetMetalProcessItems(1202)), "Tin") << c.name;
    }
}

TEST_F(ItemTablesTest, MoveRestrictions) {
    // A record is an id and eight flags. Each line has a tab or blank before its line break,
    // because a number directly followed by a line break is dropped.
    Load({{"ItemMoveInfoV5.txt", "// id flags\r\n501\t1\t0\t1\t0\t0\t0\t1\t5\t\r\n502 0 0 0 0 0 0 0 1 \r\n"}});
    const ItemMoveInfo& potion = GetItemMoveInfo(501);
    EXPECT_EQ(potion.itemId, 501);
    // The last flag is written as 5 in the file but stored as 1.
    const uint8_t expected[8] = {1, 0, 1, 0, 0, 0, 1, 1};
    for (int f = 0; f < 8; ++f) EXPECT_EQ(potion.flags[f], expected[f]) << f;
    EXPECT_EQ(GetItemMoveInfo(502).flags[7], 1);
    // An absent id is answered with an entry whose itemId is 0, which is how callers can tell that
    // there are no restrictions on record.
    EXPECT_EQ(GetItemMoveInfo(503).itemId, 0);
    EXPECT_FALSE(Boxed("Can't open file"));

    // A reload only adds ids; the file gone keeps the table and says so.
    dir.Write("data/ItemMoveInfoV5.txt", "501 0 0 0 0 0 0 0 0 503 1 1 1 1 1 1 1 1 ");
    LoadItemTables();
    EXPECT_EQ(GetItemMoveInfo(501).flags[0], 1);
    EXPECT_EQ(GetItemMoveInfo(503).itemId, 503);
    std::filesystem::remove(dir.Path() + "/data/ItemMoveInfoV5.txt");
    LoadItemTables();
    EXPECT_EQ(GetItemMoveInfo(503).itemId, 503);
    // Stops the test when nothing was captured, since back() on an empty vector is undefined.
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().caption, "ErrorMessage");
    EXPECT_EQ(boxes.boxes.back().text, "Can't open file");
}

TEST_F(ItemTablesTest, ReadIntegerFile) {
    // Only a blank or a tab completes a number. In "1 2\r\n3 " the line break throws away the 2,
    // and in "8 9" the end of the file throws away the 9. Whatever else stands before a separator
    // goes through the decimal conversion, so "x7" and a lone slash each yield 0 and are not
    // skipped.
    struct {
        const char* name;
        std::string bytes;
        std::vector<int32_t> expected;
    } cases[] = {
        {"blank and tab ends", "1 2\t3 ", {1, 2, 3}},
        {"a line break drops the number before it", "1 2\r\n3 ", {1, 3}},
        {"comment to the end of the line", "1 // 2 3 \n4 ", {1, 4}},
        {"comment right after a number drops it", "5// x \n6 ", {6}},
        {"text reads as 0", "x7 -3 ", {0, -3}},
        {"too long a number stops at the end of the range", "99999999999999999999 ", {2147483647}},
        {"no final separator", "8 9", {8}},
        {"lone slash", "/ ", {0}},
        {"bytes of every value", std::string("\x00\xff \x80", 4), {0}},
    };
    for (const auto& c : cases) {
        dir.Write("data/n.txt", c.bytes);
        std::vector<int32_t> numbers;
        // True tells only that the file was opened; cases that lose numbers return it as well.
        EXPECT_TRUE(ReadIntegerFile("n.txt", numbers)) << c.name;
        EXPECT_EQ(numbers, c.expected) << c.name;
    }
    // The resource layer opens no empty file.
    std::vector<int32_t> none;
    dir.Write("data/empty.txt", "");
    EXPECT_FALSE(ReadIntegerFile("empty.txt", none));
    EXPECT_FALSE(ReadIntegerFile("absent.txt", none));
    EXPECT_TRUE(none.empty());
}

TEST_F(ItemTablesTest, MoveRestrictionWithoutItsLastSeparatorShiftsTheRest) {
    // The eighth flag of 601 touches the line break and is lost, so the next number, 602, fills
    // its place and is stored as 1. The eight zeros left are too few for another record of nine,
    // so 602 never becomes an id.
    Load({{"ItemMoveInfoV5.txt", "601 1 1 1 1 1 1 1 1\r\n602 0 0 0 0 0 0 0 0 \r\n"}});
    EXPECT_EQ(GetItemMoveInfo(601).itemId, 601);
    EXPECT_EQ(GetItemMoveInfo(601).flags[7], 1);  // taken from 602
    EXPECT_EQ(GetItemMoveInfo(602).itemId, 0);
}

TEST_F(ItemTablesTest, SearchItemIdsByText) {
    Load({
        {"item.txt",
         "501#Red_Potion#\r\nd#\r\nidenitfied equal unidentified#\r\n"
         "502#Blue_Potion#\r\nd#\r\nidenitfied equal unidentified#\r\n"
         "4001#Hornet_Card#\r\nd#\r\nidenitfied equal unidentified#\r\n"
         "4002#Potion_Card#\r\nd#\r\nidenitfied equal unidentified#\r\n"
         "600##\r\nd#\r\nidenitfied equal unidentified#\r\n"},
        {"CardItemNameTable.txt", "4001#4002#600#\r\n"},
        {"CardPrefixNameTable.txt", "4001#Stinging#\r\n600#Potion#\r\n"},
    });
    // Matching uses the names with blanks, and card words count too, so "Stinging" finds 4001. The
    // first flag allows partial matches, the second keeps only cards. Item 600 is a card with the
    // prefix "Potion" but has an empty name, which keeps it out of every result, even for the
    // empty search text.
    struct {
        const char* text;
        bool part;
        bool cards;
        std::vector<int32_t> expected;
    } cases[] = {
        {"Potion", true, false, {501, 502, 4002}},
        {"Potion", false, false, {}},
        {"Red Potion", false, false, {501}},
        {"Potion", true, true, {4002}},
        {"Sting", true, true, {4001}},
        {"Stinging", false, false, {4001}},
        {"", true, true, {4001, 4002}},
        {"nothing", true, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchItemIdsByText(c.text, c.part, c.cards), c.expected) << c.text << c.part << c.cards;
}

// Garbage after whole first entries in every table file: the whole entries
// stay, the garbage spells no other item (its only digits are 0 and 9), and
// ids it cannot spell get the fallbacks.
TEST_F(ItemTablesTest, GarbageInEveryTableFile) {
    const char* names[] = {
        "item.txt", "eventItem.txt", "EventNum2ItemDisplayNameTable.txt", "EventNum2itemDescTable.txt",
        "EventIdNum2ItemDisplayNameTable.txt", "EventIdNum2itemDescTable.txt", "EventNum2ItemResNameTable.txt",
        "EventIdNum2ItemResNameTable.txt", "itemSlotTable.txt", "itemParamTable.txt", "CardItemNameTable.txt",
        "Num2CardIllustNameTable.txt", "CardPrefixNameTable.txt", "CardPostfixNameTable.txt",
        "BookItemNameTable.txt", "MetalProcessItemList.txt", "ItemMoveInfoV5.txt",
    };
    // Whole entries placed before the garbage. Each ends with a line break, so the random bytes
    // cannot run into its last field. Files without a head here consist of garbage alone.
    const std::map<std::string, std::string> heads = {
        {"item.txt", "501#Red_Potion#\r\nA potion.#\r\nRed_Potion#\r\nA potion.#\r\n"},
        {"eventItem.txt", "502#Blue_Potion#\r\nB.#\r\nBlue_Potion#\r\nB.#\r\n"},
        {"EventIdNum2ItemDisplayNameTable.txt", "501#Shown_Potion#\r\n"},
        {"EventIdNum2ItemResNameTable.txt", "501#potion_res#\r\n"},
        {"itemSlotTable.txt", "501#136#\r\n"},
        {"CardItemNameTable.txt", "4001#\r\n"},
        {"CardPrefixNameTable.txt", "4001#Keen#\r\n"},
        {"ItemMoveInfoV5.txt", "4001 1 0 0 0 0 0 0 0 \r\n"},
    };
    // The seed is fixed, so a failing round can be repeated; mt19937 gives the same sequence on
    // every platform.
    std::mt19937 random(7);
    // Separators, line ends, comment slashes and high bytes, all of which steer the parsers. The
    // zero byte is added separately, giving 13 characters. With 0 and 9 as the only digits, no id
    // such as 501 or 777 can be formed.
    const std::string alphabet = std::string("#\r\n_ /\t09a\x81\xff", 12) + std::string(1, '\0');
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Even rounds have the item files and odd rounds do not, because the event name tables
        // only take effect without them.
        const bool itemFiles = round % 2 == 0;
        Files files;
        for (const char* name : names) {
            std::string bytes = heads.count(name) ? heads.at(name) : "";
            for (int i = 0; i < 300; ++i) bytes += alphabet[random() % alphabet.size()];
            files[name] = bytes;
        }
        if (!itemFiles) {
            files.erase("item.txt"), files.erase("eventItem.txt");
            // Erasing the map entries is not enough: the files of the previous round are still on
            // disk, and Load would read them again.
            std::filesystem::remove(dir.Path() + "/data/item.txt");
            std::filesystem::remove(dir.Path() + "/data/eventItem.txt");
        }
        Load(files);

        const ITEM_DESC* potion = GetItemTableEntry(501);
        if (itemFiles) {
            // The name comes from item.txt although the display-name table offers "Shown_Potion"
            // for the same id.
            EXPECT_EQ(Summary(501), "Red Potion|A potion.|Red Potion|A potion.");
            EXPECT_EQ(Text(GetItemTableEntry(502)->identifiedName), "Blue Potion");
            EXPECT_EQ(SearchItemIdsByText("Red Potion", true, false), std::vector<int32_t>{501});
        } else {
            EXPECT_EQ(Text(potion->identifiedName), "Shown Potion");
        }
        // Resource name, slot, card and move data come from their own tables, so they must hold in
        // both kinds of round.
        EXPECT_EQ(Text(potion->identifiedResName), "potion_res");
        EXPECT_EQ(potion->equipLocation, 136);
        EXPECT_TRUE(IsCardItem(4001));
        EXPECT_EQ(Text(GetCardNameEntry(4001)->prefixName), "Keen");
        EXPECT_EQ(GetItemMoveInfo(4001).flags[0], 1);
        EXPECT_EQ(GetItemMoveInfo(4001).flags[1], 0);

        const ITEM_DESC* absent = GetItemTableEntry(777);
        EXPECT_EQ(Text(absent->identifiedName), "Unknown Item");
        EXPECT_EQ(Text(absent->identifiedResName), kUnknownItemRes);
        EXPECT_FALSE(IsCardItem(777));
        EXPECT_EQ(Text(GetCardNameEntry(777)->illustName), "sorry");
        EXPECT_FALSE(IsBookItem(777));
        EXPECT_EQ(GetItemMoveInfo(777).itemId, 0);
        EXPECT_TRUE(GetMetalProcessItems(777).empty());
    }
}

TEST(ItemTableText, Helpers) {
    // 0xB0 opens a two-byte character, so the underscore after it belongs to that character and
    // stays. In "a\xB0" the second byte is missing, and the scan must stop at the terminator
    // instead of stepping over it.
    struct {
        std::string text;
        std::string blanked;
    } cases[] = {
        {"Red_Potion_", "Red Potion "},
        {"\xB0_x_", "\xB0_x "},  // '_' as the second byte of a pair stays
        {"a\xB0", "a\xB0"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // Edits the buffer in place; the length never changes, so the string object stays valid.
        UnderscoreToBlank(text.data());
        EXPECT_EQ(text, c.blanked);
    }
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12ab"));
    // Empty text is not a number, which keeps a blank line from being taken for an id.
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits(nullptr));
    EXPECT_EQ(DecimalValue(" -12x"), -12);
    // Too small a value clamps to the lowest 32-bit number. It is written as a subtraction because
    // 2147483648 does not fit an int literal.
    EXPECT_EQ(DecimalValue("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(DecimalValue("abc"), 0);
}

}  // namespace
