/*
 * Runs Lua item tables through CItemInfoMgr and checks which rows are accepted, what they store
 * and how the records are copied into a map of ITEM_DESC. LoadSource writes a script to kFile and
 * loads it through the singleton, after which a test looks at the captured boxes or at the
 * records. SetUp makes the instance and TearDown destroys it, so no record passes from one test to
 * the next. The last test needs no manager and checks the defaults and the copying of ITEM_DESC
 * alone.
 */
#include "script/CItemInfoMgr.h"
#include "script/LuaTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Load takes no path, so the scripts have to be written to the one it reads by itself.
constexpr const char* kFile = "System/iteminfo_true.lub";

// The folder and the box capture are members, so they exist before SetUp makes the instance and
// are still there when TearDown destroys it.
class CItemInfoMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CItemInfoMgr::CreateInstance()); }
    void TearDown() override { CItemInfoMgr::DestroyInstance(); }

    CItemInfoMgr& Mgr() { return *CItemInfoMgr::GetInstance(); }
    // Loads into the current instance without clearing it, so records add up over several calls in
    // one test. The result is Load's own, which is also false when the script runs to its end but
    // main answers false.
    bool LoadSource(const std::string& source) {
        dir.Write(kFile, source);
        return Mgr().Load();
    }

    tal::test::TempDir dir{true};
    tal::test::BoxCapture boxes;
};

// The expected messages fit arguments counted back from the last one passed and checked from last
// to first. In AddItem(1) the only value stands in seventh place and passes as a number; the sixth
// is absent and fails, and the ID, seventh from the end, is absent too and reads as 0. Numeric
// strings such as '501' pass as numbers. The ID in a message is an integer: 501.9 shows as 501,
// and -1e300 as the lowest 32-bit value.
TEST_F(CItemInfoMgrTest, ArgumentChecks) {
    struct {
        const char* call;
        const char* message;  // null: the call succeeds
    } cases[] = {
        {"AddItem(501, 'u', 'ur', 'n', 'nr', 2, 3)", nullptr},
        {"AddItem('501', 'u', 'ur', 'n', 'nr', '2', 3)", nullptr},
        {"AddItem(501, 'u', 'ur', 'n', 'nr', 2, 'x')", "7th argment is must number"},
        {"AddItem(501, 'u', 'ur', 'n', 'nr', 'x', 3)", "6th argment is must number [itemID:501]"},
        {"AddItem(501, 'u', 'ur', 'n', {}, 2, 3)", "5th argment is must string [itemID:501]"},
        {"AddItem(501, 'u', 'ur', nil, 'nr', 2, 3)", "4th argment is must string [itemID:501]"},
        {"AddItem(501, 'u', true, 'n', 'nr', 2, 3)", "3th argment is must string [itemID:501]"},
        {"AddItem(501, {}, 'ur', 'n', 'nr', 2, 3)", "2nd argment is must string [itemID:501]"},
        {"AddItem('x', 'u', 'ur', 'n', 'nr', 2, 3)", "1st argment is must number [itemID:0]"},
        {"AddItem(501.9, {}, 'ur', 'n', 'nr', 2, 3)", "2nd argment is must string [itemID:501]"},
        {"AddItem(-1e300, {}, 'ur', 'n', 'nr', 2, 3)", "2nd argment is must string [itemID:-2147483648]"},
        // Missing arguments read as none, never as values below the call.
        {"AddItem(1)", "6th argment is must number [itemID:0]"},
        {"AddItem()", "7th argment is must number"},
        {"AddItemIdentifiedDesc({})", "2nd argment is must string"},
        {"AddItemIdentifiedDesc(1)", "1st argment is must number"},
        {"AddItemUnidentifiedDesc({}, 'line')", "1st argment is must number"},
        {"AddItemEffectInfo(1, 'x')", "2nd argment is must number"},
        {"AddItemEffectInfo()", "2nd argment is must number"},
        {"AddItemIsCostume(1, 1)", "2nd argment is must boolean"},
        {"AddItemIsCostume(nil, true)", "1st argment is must number"},
        {"AddItemIsCostume(5, false)", nullptr},
    };
    for (const auto& c : cases) {
        // The capture lasts for the whole test, so it is emptied to count the boxes of this call
        // alone.
        boxes.boxes.clear();
        // main hands on the row function's own results, so a refused row makes main answer false,
        // and the load then fails with the row's message in the box.
        const bool ok = LoadSource(std::string("function main() return ") + c.call + " end");
        EXPECT_EQ(ok, c.message == nullptr) << c.call;
        if (!c.message) continue;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.call;
        EXPECT_EQ(boxes.boxes[0].caption, "CItemInfoMgr");
        EXPECT_EQ(boxes.boxes[0].text, std::string("error found :") + c.message) << c.call;
    }
}

TEST_F(CItemInfoMgrTest, RecordsAndTheirCopyIntoTheItemTable) {
    // Item 501 is added twice around a description line: the second row replaces the name and the
    // numbers 1, 2 with 4, 5, while 'kept line' stays. The refused row for 502 does not stop the
    // script, and the load succeeds because main answers true.
    ASSERT_TRUE(LoadSource(
        "AddItem(501, 'Potion?', 'res_u', 'Old', 'res_i', 1, 2) "
        "AddItemIdentifiedDesc(501, 'kept line') "
        "AddItem(501, 'Potion?', 'res_u', 'Red Potion', 'res_i', 4, 5) "
        "AddItemUnidentifiedDesc(501, 'u line') "
        "AddItemIdentifiedDesc(700, 'only a line') "
        "AddItemEffectInfo(501, 33) AddItemIsCostume(501, true) "
        "AddItem(502, {}, 'r', 'n', 'r', 1, 1) "  // refused: stores nothing
        "function main() return true, 'good' end"));
    EXPECT_TRUE(Mgr().Records().count(502) == 0);

    // The table already holds a line and an equip location for 501, to show that the copy appends
    // its lines after existing ones and leaves a field alone that the rows do not set.
    std::map<int32_t, ITEM_DESC> table;
    table[501].identifiedDesc.push_back("event line");
    table[501].equipLocation = 9;
    Mgr().SetItemInfo(table);

    const ITEM_DESC& potion = table.at(501);
    EXPECT_STREQ(potion.identifiedName, "Red Potion");
    EXPECT_STREQ(potion.unidentifiedName, "Potion?");
    EXPECT_STREQ(potion.identifiedResName, "res_i");
    EXPECT_STREQ(potion.unidentifiedResName, "res_u");
    ASSERT_EQ(potion.identifiedDesc.size(), 2u);
    EXPECT_STREQ(potion.identifiedDesc[0], "event line");
    EXPECT_STREQ(potion.identifiedDesc[1], "kept line");
    ASSERT_EQ(potion.unidentifiedDesc.size(), 1u);
    EXPECT_EQ(potion.slotCount, 4);
    EXPECT_EQ(potion.classNum, 5);
    EXPECT_EQ(potion.equipLocation, 9);

    // A record made by a description line alone has empty names, not null ones.
    ASSERT_NE(table.at(700).identifiedName, nullptr);
    EXPECT_STREQ(table.at(700).identifiedName, "");

    EXPECT_EQ(Mgr().GetEffectId(501), 33);
    EXPECT_EQ(Mgr().GetItemFlag(501), 1);
    // An unknown ID answers -1 for the effect and 0 for the flag. Asking again after the flag
    // query and copying into a fresh map would expose a lookup that inserts a record for 9999, as
    // a map's operator[] does.
    EXPECT_EQ(Mgr().GetEffectId(9999), -1);
    EXPECT_EQ(Mgr().GetItemFlag(9999), 0);
    EXPECT_EQ(Mgr().GetEffectId(9999), -1) << "the flag query made no record";
    std::map<int32_t, ITEM_DESC> after;
    Mgr().SetItemInfo(after);
    EXPECT_EQ(after.count(9999), 0u) << "nor an item table entry";
}

TEST_F(CItemInfoMgrTest, BrokenFilesFailTheLoadAndKeepWhatWasStored) {
    // The first three scripts store row 1 before they fail; the two damaged chunks cannot be run
    // at all.
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"main answers false", "AddItem(1, 'a', 'b', 'c', 'd', 1, 1) function main() return false, 'x' end"},
        {"no main", "AddItem(1, 'a', 'b', 'c', 'd', 1, 1)"},
        {"raises after a row", "AddItem(1, 'a', 'b', 'c', 'd', 1, 1) error('stop')"},
        {"truncated chunk", tal::test::CompileLua("AddItem(1, 'a', 'b', 'c', 'd', 1, 1) X = 1").substr(0, 40)},
        {"garbage", std::string("\x1bLua\x51\x00\xff\xff", 8)},
    };
    for (const auto& c : cases) {
        boxes.boxes.clear();
        EXPECT_FALSE(LoadSource(c.bytes)) << c.name;
        ASSERT_FALSE(boxes.boxes.empty()) << c.name;
        EXPECT_EQ(boxes.boxes[0].caption, "CItemInfoMgr") << c.name;
    }
    // Row 1 outlives the failed loads, including the last ones that could not have added it: a
    // failure neither undoes the rows already run nor clears the instance.
    EXPECT_EQ(Mgr().Records().count(1), 1u);
}

TEST_F(CItemInfoMgrTest, MissingFileFailsTheLoad) {
    // With no file written, Load still shows a box, unlike CLuaMgr::LoadFile, which fails on a
    // missing file without one.
    EXPECT_FALSE(Mgr().Load());
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(CItemInfoMgrTest, SecondCreateKeepsTheFirstInstance) {
    CItemInfoMgr* first = CItemInfoMgr::GetInstance();
    EXPECT_FALSE(CItemInfoMgr::CreateInstance());
    EXPECT_EQ(CItemInfoMgr::GetInstance(), first);
    CItemInfoMgr::DestroyInstance();
    EXPECT_EQ(CItemInfoMgr::GetInstance(), nullptr);
    // Destroying twice has to be harmless, since TearDown calls this whether or not an instance is
    // left. The create after it shows that the manager can be made anew.
    CItemInfoMgr::DestroyInstance();
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
}

}  // namespace

TEST(ItemDescTest, EmptyRecordAndCopies) {
    const ITEM_DESC empty;
    EXPECT_EQ(empty.identifiedName, nullptr);
    EXPECT_EQ(empty.unidentifiedResName, nullptr);
    EXPECT_TRUE(empty.identifiedDesc.empty() && empty.unidentifiedDesc.empty() && empty.params.empty());
    EXPECT_EQ(empty.equipLocation, 0);
    EXPECT_EQ(empty.slotCount, 0);
    EXPECT_EQ(empty.classNum, 0);

    static const char kName[] = "Quartz Blade";
    ITEM_DESC d;
    d.identifiedName = kName;
    d.identifiedDesc = {"line one", "line two"};
    d.slotCount = 3;
    d.classNum = 2;
    ITEM_DESC copy(d);
    // Growing the original after the copy is what tells the two vectors apart: d now has three
    // lines and copy must still have two.
    d.identifiedDesc.push_back("line three");
    // On char pointers EXPECT_EQ compares addresses, not text as EXPECT_STREQ does, so this holds
    // only if both records point to the same array.
    EXPECT_EQ(copy.identifiedName, kName);  // the text is shared, never copied
    EXPECT_EQ(copy.identifiedDesc.size(), 2u);  // the vector is the copy's own
    EXPECT_EQ(copy.slotCount, 3);
    EXPECT_EQ(copy.classNum, 2);
}
