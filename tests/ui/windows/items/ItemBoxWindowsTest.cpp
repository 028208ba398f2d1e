// The synthesis and upgrade boxes: their tables, the put and take rules,
// the requests they build and when they tell the server they closed.
#include "BarterWindowTestSupport.h"
#include "SampleItemBoxAssets.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "support/TestServer.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"
#include "ui/windows/items/itembox/LeporeBoxTables.h"
#include "ui/windows/items/itembox/UIIngredientInfoWnd.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeBox_IngredientListWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientInfoWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientListWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

namespace itembox_test {

using barter_window_test::Held;
using Bytes = std::vector<uint8_t>;

// The request bytes below contain these ids in little-endian order: 12345 is 0x3039 and appears as
// 39 30 00 00, while 30000 is 0x7530 and appears as 30 75 00 00.
constexpr int32_t kMossBox = 12345, kReedBox = 12346, kKilnBox = 30000;
constexpr int32_t kMoss = 501, kPebble = 502, kBlade = 1301, kHelm = 1302;

// Box 12345: 5 moss and 1 pebble a put, refine 0..4, two stacks. Box
// 12346 holds every kind of hostile value. Box 30000 upgrades blades and
// helms from +2 to +9 with at least one random option.
constexpr const char* kTables = R"(
tblLeporeDdukddakBox = {
  set_resource_item_list = function(id)
    if id == 12345 then add_ingredient(501, 5) add_ingredient(502, 1) add_ingredient(501, 9) end
    if id == 12346 then
      add_ingredient(503, -5) add_ingredient(504, 0) add_ingredient(505, 40000) add_ingredient(-7, 1)
      add_ingredient(506, 1e300) add_ingredient(0/0, 1) add_ingredient(507, 2)
    end
  end,
  get_min_need_refine = function(id) if id == 12346 then return -3 end return 0 end,
  get_max_need_refine = function(id) if id == 12346 then return 99 end return 4 end,
  get_need_item_count = function(id) if id == 12346 then return -2 end return 2 end,
  get_need_source_string = function(id) return "Moss and a pebble" end,
}
tblLeporeUpgradeBox = {
  get_min_need_refine = function(id) if id == 30001 then return 1e12 end return 2 end,
  get_max_need_refine = function(id) return 9 end,
  get_min_need_option_num = function(id) if id == 30001 then return 6 end return 1 end,
  set_resource_item_list = function(id)
    add_ingredient_lepore_upgrade_box(1301) add_ingredient_lepore_upgrade_box(1302)
    add_ingredient_lepore_upgrade_box(-1)
  end,
  get_need_source_string = function(id) return "A blade or a helm" end,
}
)";

// The upgrade box judges a piece by its refine level and its number of options, so those two are
// the parameters that vary. The count is fixed at 1.
ItemInfo Gear(int32_t id, int32_t index, int32_t refine, int32_t options) {
    ItemInfo item = Held(id, index, 1, refine, 4);
    item.optionCount = options;
    return item;
}

// The fixture owns a Lua state with both tables and makes it the main one, so a box reads its
// rules from it when it opens. Tests hold their items first, open a box, and then act on the
// windows directly.
class ItemBoxWindowsTest : public barter_window_test::BarterWindowFixture {
protected:
    void SetUp() override {
        BarterWindowFixture::SetUp();
        // The state is created, made the main one, given the box functions and only then handed
        // the tables. The scripts look up add_ingredient when a box asks for its list, so the
        // functions must be there before a box is opened.
        lua.Init();
        SetMainLuaMgr(&lua);
        tal::itembox::InstallBoxLuaFunctions();
        ASSERT_EQ(luaL_dostring(lua.GetState(), kTables), 0);
    }
    void TearDown() override {
        // Windows still open are closed before the Lua manager is withdrawn and before the base
        // fixture takes down what they stand on.
        UIWindowMgr::ResetInstance();
        SetMainLuaMgr(nullptr);
        BarterWindowFixture::TearDown();
    }
    // Call this before opening a box, since the rows are made from the inventory at that point.
    static void Hold(const std::vector<ItemInfo>& items) {
        for (const ItemInfo& item : items) GetGameState().AddInventoryItem(item, false);
    }
    // The result is null if no window of this class could be made, so callers check it before use.
    // The rows and limits are ready once SetBox returns.
    UILeporeBoxWnd* OpenBox(int32_t boxId) {
        auto* box = dynamic_cast<UILeporeBoxWnd*>(mgr().MakeWindow(UILeporeBoxWnd::kWindowId));
        if (box) box->SetBox(static_cast<uint32_t>(boxId));
        return box;
    }
    // Unlike the synthesis box, this one receives its box id through message 23.
    UILeporeUpgradeBoxWnd* OpenUpgradeBox(int32_t boxId) {
        auto* box = dynamic_cast<UILeporeUpgradeBoxWnd*>(mgr().MakeWindow(UILeporeUpgradeBoxWnd::kWindowId));
        if (box) box->SendMsg(nullptr, 23, boxId);
        return box;
    }
    // The indexes come out in list order, so comparing the result checks the order of the rows as
    // well as which ones exist.
    static std::vector<int32_t> RowIndexes(const std::vector<UIIngredientInfoWnd*>& rows) {
        std::vector<int32_t> out;
        for (const UIIngredientInfoWnd* row : rows) out.push_back(row->item.index);
        return out;
    }
    static std::vector<int32_t> RowIndexes(const std::vector<UILeporeUpgradeBox_IngredientInfoWnd*>& rows) {
        std::vector<int32_t> out;
        for (const UILeporeUpgradeBox_IngredientInfoWnd* row : rows) out.push_back(row->item.index);
        return out;
    }

    CLuaMgr lua;
};

TEST_F(ItemBoxWindowsTest, RequestsAreByteExact) {
    std::vector<ItemInfo> contents = {Held(kMoss, 3, 5), Held(kPebble, 12, 1)};
    // The bytes are a 16-bit id 0x0A4F, a 16-bit total length, the 32-bit box id, and then 16-bit
    // index and count for each stack. Two stacks make 4 + 4 + 2 * 4 = 16, the 0x10 in the length
    // field.
    EXPECT_EQ(tal::itembox::BuildMakeRequest(12345, contents),
              (Bytes{0x4F, 0x0A, 0x10, 0x00, 0x39, 0x30, 0x00, 0x00, 0x03, 0x00, 0x05, 0x00, 0x0C, 0x00, 0x01, 0x00}));
    // With no stacks the length field falls to 8, which covers the id, the length itself and the
    // box id.
    EXPECT_EQ(tal::itembox::BuildMakeRequest(12345, {}), (Bytes{0x4F, 0x0A, 0x08, 0x00, 0x39, 0x30, 0x00, 0x00}))
        << "a required count of 0 sends the header alone";
    // This request carries no length field: 2 bytes of id, 4 of box id and 2 for the target's
    // inventory index, 7.
    EXPECT_EQ(tal::itembox::BuildUpgradeRequest(30000, 7), (Bytes{0xB6, 0x0A, 0x30, 0x75, 0x00, 0x00, 0x07, 0x00}));
    EXPECT_EQ(tal::itembox::BuildCloseNotice(0x0A70), (Bytes{0x70, 0x0A}));
    EXPECT_EQ(tal::itembox::BuildCloseNotice(0x0AB5), (Bytes{0xB5, 0x0A}));
}

TEST_F(ItemBoxWindowsTest, TheTableFillsTheListAndGreysWhatCannotGoIn) {
    // The stacks cover one case each: 7 moss is enough, 3 moss is short of the 5 needed, the
    // pebble at 15 is refined to 6 where 4 is the limit, and item 777 is no ingredient and gets no
    // row.
    Hold({Held(kMoss, 3, 7), Held(kPebble, 12, 1), Held(kMoss, 14, 3), Held(kPebble, 15, 1, 6), Held(777, 16, 9)});
    UILeporeBoxWnd* box = OpenBox(kMossBox);
    ASSERT_NE(box, nullptr);
    UILeporeBox_IngredientListWnd& list = *box->list;
    ASSERT_EQ(list.ingredients.size(), 2u) << "a second record of one item id is dropped";
    // The first record wins: moss is listed with 5 and then again with 9, and 5 is kept.
    EXPECT_EQ(list.ingredients[0].count, 5);
    EXPECT_EQ(box->requiredCount, 2);
    EXPECT_EQ(list.maxRefine, 4);
    EXPECT_EQ(box->description, "Moss and a pebble");
    // Ingredient order, then inventory order.
    ASSERT_EQ(RowIndexes(list.rows), (std::vector<int32_t>{3, 14, 12, 15}));
    const struct {
        int32_t index;
        bool unusable;
    } rows[] = {{3, false}, {14, true}, {12, false}, {15, true}};
    // FindRow's result is used without a null check because the assertion on the row order has
    // already proved that all four rows exist.
    for (const auto& row : rows) EXPECT_EQ(list.FindRow(row.index)->unusable != 0, row.unusable) << row.index;
    // Rows stand 30 pixels apart from a first one at 7, so these four lie at 7, 37, 67 and 97.
    for (size_t i = 0; i < list.rows.size(); ++i) EXPECT_EQ(list.rows[i]->y, 7 + 30 * static_cast<int>(i));

    // Double-clicking a greyed row tells why.
    const struct {
        int32_t index;
        const char* notice;
    } checks[] = {{14, "M2898"}, {15, "M3644"}};
    for (const auto& check : checks) {
        // The test message table answers with M and the number asked for, so the text shows which
        // message was chosen: 2898 for a stack that is too small, 3644 for one refined too far.
        list.FindRow(check.index)->OnLBtnDblClk(5, 5);
        EXPECT_EQ(box->notice.text, check.notice) << check.index;
    }
}

TEST_F(ItemBoxWindowsTest, PuttingAndTakingBackMovesCountsBetweenListAndBox) {
    Hold({Held(kMoss, 3, 7), Held(kPebble, 12, 1)});
    UILeporeBoxWnd* box = OpenBox(kMossBox);
    ASSERT_NE(box, nullptr);
    UILeporeBox_IngredientListWnd& list = *box->list;
    // The make button's state is brought up to date in the process pass, so OnProcess is called
    // before each check of it.
    box->OnProcess();
    EXPECT_TRUE(box->makeButton->disabled);

    // A double-click puts in the amount the recipe asks for, not the whole stack: 5 of the 7 moss
    // go in and 2 stay on the row. Since 2 is below 5, the row turns grey.
    list.FindRow(3)->OnLBtnDblClk(5, 5);
    ASSERT_EQ(box->contents.size(), 1u);
    EXPECT_EQ(box->contents[0].count, 5);
    EXPECT_EQ(list.FindRow(3)->item.count, 2) << "what is left stays listed, greyed";
    EXPECT_EQ(list.FindRow(3)->unusable, 1);
    // The refusal depends on the inventory index already being in the box, even though the row
    // still has the 2 moss asked for.
    EXPECT_FALSE(box->PutItem(3, 2)) << "one stack goes in once";

    list.FindRow(12)->OnLBtnDblClk(5, 5);
    EXPECT_EQ(box->contents.size(), 2u);
    EXPECT_EQ(list.FindRow(12), nullptr) << "a stack put whole leaves the list";
    // Two stacks now match the required count of 2, and that is what enables the button.
    box->OnProcess();
    EXPECT_FALSE(box->makeButton->disabled);

    // Both come back: the first to its row, the second to a new row at the end.
    int x = 0, y = 0;
    // Slot 0 is used both times, because taking out the first entry moves the second one up into
    // it. The position is asked for again since the layout depends on how many stacks are in.
    box->GetSlotPos(0, x, y);
    box->OnLBtnDblClk(x + 3, y + 3);
    box->GetSlotPos(0, x, y);
    box->OnLBtnDblClk(x + 3, y + 3);
    EXPECT_TRUE(box->contents.empty());
    // The 5 that come back join the 2 that stayed, giving 7, and that is enough for the row to be
    // usable again.
    EXPECT_EQ(list.FindRow(3)->item.count, 7);
    EXPECT_EQ(list.FindRow(3)->unusable, 0);
    EXPECT_EQ(RowIndexes(list.rows), (std::vector<int32_t>{3, 12}));
    box->OnProcess();
    EXPECT_TRUE(box->makeButton->disabled);

    // The same by dragging: a row onto the box, the entry back onto the list.
    drags.record.Clear();
    // The source kind tells the receiving window where the drag began. The record is filled by
    // hand, so no mouse movement is needed to reach the drop code.
    drags.record.sourceKind = tal::itembox::kDragCandidate, drags.record.itemIndex = 12, drags.record.count = 1;
    box->DragAndDrop(60, 170, &drags.record);
    ASSERT_EQ(box->contents.size(), 1u);
    EXPECT_EQ(box->contents[0].index, 12);
    // Only the source kind changes. Index 12 and count 1 are still in the record and now name the
    // entry to take out of the box.
    drags.record.sourceKind = tal::itembox::kDragContents;
    list.DragAndDrop(10, 10, &drags.record);
    EXPECT_TRUE(box->contents.empty());
    EXPECT_EQ(RowIndexes(list.rows), (std::vector<int32_t>{3, 12}));
}

TEST_F(ItemBoxWindowsTest, SlotsFollowTheNumberOfStacks) {
    std::vector<ItemInfo> held;
    // Eleven stacks at indexes 20 to 30, one more than the box accepts.
    for (int i = 0; i < 11; ++i) held.push_back(Held(kPebble, 20 + i, 1));
    Hold(held);
    UILeporeBoxWnd* box = OpenBox(kMossBox);
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(box->PutItem(20 + i, 1));
    int x = 0, y = 0;
    box->GetSlotPos(0, x, y);
    // Up to five stacks the first slot is at (33, 162).
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(33, 162));
    ASSERT_TRUE(box->PutItem(25, 1));
    box->GetSlotPos(0, x, y);
    // The sixth stack switches to another arrangement: slot 0 moves to (25, 152) and slot 5 begins
    // a lower row, 17 pixels further right and 31 further down.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(25, 152));
    box->GetSlotPos(5, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(42, 183));
    // The box needs only 2 stacks, yet it goes on accepting them up to ten, so the required count
    // does not cap PutItem.
    for (int i = 6; i < 10; ++i) ASSERT_TRUE(box->PutItem(20 + i, 1));
    EXPECT_FALSE(box->PutItem(30, 1)) << "never more than ten stacks";
    // Slot 5 holds the sixth stack put in, index 20 + 5 = 25. A point 25 pixels to its right
    // misses the slot, and the answer is an empty item with index 0.
    EXPECT_EQ(box->GetItemAt(42, 183).index, 25);
    EXPECT_EQ(box->GetItemAt(42 + 25, 183).index, 0);
}

TEST_F(ItemBoxWindowsTest, HostileTableValuesAreRefused) {
    // Item 507 is the one record with both a usable id and a usable count. The others fail on a
    // negative, zero or too large number, or on one that is not a number at all.
    Hold({Held(507, 3, 4)});
    UILeporeBoxWnd* box = OpenBox(kReedBox);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->list->ingredients.size(), 1u) << "only the sound record is kept";
    EXPECT_EQ(box->list->ingredients[0].GetItemId(), 507);
    // Refused limits read as 0: the table offers -3 and 99 for the refine levels and -2 for the
    // number of stacks.
    EXPECT_EQ(box->list->minRefine, 0);
    EXPECT_EQ(box->list->maxRefine, 0);
    EXPECT_EQ(box->requiredCount, 0);

    // Each value is judged alone. The minimum refine of 1e12 and the option count of 6 turn into
    // 0, while the maximum of 9 from the same box is kept.
    const tal::itembox::UpgradeBoxTable refused = tal::itembox::ReadUpgradeBoxBounds(&lua, 30001);
    EXPECT_EQ(refused.minRefine, 0);
    EXPECT_EQ(refused.minOptions, 0);
    EXPECT_EQ(refused.maxRefine, 9);
    int out = 0;
    const struct {
        double value;
        bool taken;
    } values[] = {{0, true}, {20, true}, {20.9, true}, {21, false}, {-0.5, false}, {1e300, false}, {-1e300, false}};
    // The range here is 0 to 20. A fraction above the top still passes, as 20.9 does while 21
    // fails, but below the bottom even -0.5 is refused.
    for (const auto& v : values)
        EXPECT_EQ(tal::itembox::AcceptTableValue("t", "k", v.value, 0, 20, out), v.taken) << v.value;
}

TEST_F(ItemBoxWindowsTest, TheUpgradeTargetTakesOneEligibleItem) {
    // The limits are refine 2 to 9 and at least one option. Blade 7 is well inside, helm 10 sits
    // exactly on both lower bounds, and the other three each break one rule.
    Hold({Gear(kBlade, 7, 4, 2), Gear(kBlade, 8, 1, 2), Gear(kHelm, 9, 5, 0), Gear(kHelm, 10, 2, 1),
          Gear(kHelm, 11, 10, 3)});
    UILeporeUpgradeBoxWnd* box = OpenUpgradeBox(kKilnBox);
    ASSERT_NE(box, nullptr);
    UILeporeUpgradeBox_IngredientListWnd& list = *box->list;
    EXPECT_EQ(box->minOptions, 1);
    ASSERT_EQ(RowIndexes(list.rows), (std::vector<int32_t>{7, 10})) << "refine 1, no options and +10 stay out";

    // Double-clicking a row moves it into the slot; +4 is above the minimum of 2.
    list.FindRow(7)->OnLBtnDblClk(5, 5);
    // The chosen item leaves the list and fills the slot, where index 0 stands for empty.
    EXPECT_EQ(box->target.index, 7);
    EXPECT_EQ(box->notice.text, "M3645");
    EXPECT_EQ(RowIndexes(list.rows), (std::vector<int32_t>{10}));

    // While the slot is taken a second item goes in by no way.
    list.FindRow(10)->OnLBtnDblClk(5, 5);
    drags.record.Clear();
    drags.record.sourceKind = tal::itembox::kDragCandidate;
    drags.record.itemIndex = 10;
    box->DragAndDrop(110, 170, &drags.record);
    list.FindRow(10)->OnLBtnUp(5, 5);
    box->SendMsg(nullptr, 6, tal::itembox::kMoveControl);
    EXPECT_EQ(box->target.index, 7);
    EXPECT_EQ(RowIndexes(list.rows), (std::vector<int32_t>{10}));

    // One item in the slot is enough to enable the button, whose state is again set in the process
    // pass.
    box->OnProcess();
    EXPECT_FALSE(box->makeButton->disabled);
    // Taken out, the item's row comes back at the end of the list.
    box->OnLBtnDblClk(110, 170);
    EXPECT_EQ(box->target.index, 0);
    // A returned row is appended and not sorted back, so 7 now follows 10 although it was listed
    // first.
    EXPECT_EQ(RowIndexes(list.rows), (std::vector<int32_t>{10, 7}));
    box->OnProcess();
    EXPECT_TRUE(box->makeButton->disabled);
}

// The sample data's tables answer as the practice server expects them to.
TEST_F(ItemBoxWindowsTest, TheSampleTablesDescribeTheirBoxes) {
    // The sample scripts run in the state that already holds this file's tables, so the boxes
    // opened below read the sample rules.
    ASSERT_EQ(luaL_dostring(lua.GetState(), tal::tools::kSampleSynthesisBoxTable), 0);
    ASSERT_EQ(luaL_dostring(lua.GetState(), tal::tools::kSampleUpgradeBoxTable), 0);
    // These are the only items held: three pebbles, a piece at +5 with one option, and a helm at
    // +4 with none. No tonic is held, so the first box lists two ingredients but only one row.
    Hold({Held(tal::tools::kSamplePebble, 7, 3), Gear(1201, 3, 5, 1), Gear(2205, 4, 4, 0)});
    const struct {
        int32_t box;
        std::vector<int32_t> ingredients;
        int32_t required;
        std::vector<int32_t> rows;
    } synthesis[] = {{tal::tools::kSampleSynthesisBox, {tal::tools::kSampleTonic, tal::tools::kSamplePebble}, 2, {7}},
                     {tal::tools::kSampleSynthesisBox2, {tal::tools::kSamplePebble}, 1, {7}}};
    for (const auto& c : synthesis) {
        UILeporeBoxWnd* box = OpenBox(c.box);
        ASSERT_NE(box, nullptr);
        std::vector<int32_t> ids;
        for (const ItemInfo& ingredient : box->list->ingredients) ids.push_back(ingredient.GetItemId());
        EXPECT_EQ(ids, c.ingredients) << c.box;
        EXPECT_EQ(box->requiredCount, c.required) << c.box;
        EXPECT_EQ(RowIndexes(box->list->rows), c.rows) << c.box;
        EXPECT_FALSE(box->description.empty()) << c.box;
        // The deletion is completed by a frame, so one is run before the next round makes a window
        // with the same id.
        mgr().DeleteWindow(UILeporeBoxWnd::kWindowId);
        MouseFrame(5, 5);
    }
    const struct {
        int32_t box;
        std::vector<int32_t> rows;
    } upgrade[] = {{tal::tools::kSampleUpgradeBox, {3}}, {tal::tools::kSampleUpgradeBox2, {3}}};
    for (const auto& c : upgrade) {
        UILeporeUpgradeBoxWnd* box = OpenUpgradeBox(c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(RowIndexes(box->list->rows), c.rows) << c.box << ": the helm lacks the refine level or an option";
        mgr().DeleteWindow(UILeporeUpgradeBoxWnd::kWindowId);
        MouseFrame(5, 5);
    }
}

// Start-up's loader finds both tables where the sample data puts them.
TEST_F(ItemBoxWindowsTest, TheSampleTablesLoadByTheirDataNames) {
    std::map<std::string, std::vector<uint8_t>> files;
    tal::tools::AddSampleItemBoxAssets(files);
    for (const auto& [name, bytes] : files) work.Write(name, bytes);
    // A second manager is used so that the tables set up by the fixture cannot answer in place of
    // the loaded files.
    CLuaMgr loaded;
    loaded.Init();
    ASSERT_TRUE(loaded.LoadFile("Lua Files\\datainfo\\LeporeDdukDDakBox", true, false));
    ASSERT_TRUE(loaded.LoadFile("Lua Files\\datainfo\\LeporeUpgradeBox", true, false));
    const tal::itembox::SynthesisBoxTable synthesis =
        tal::itembox::ReadSynthesisBoxTable(&loaded, static_cast<uint32_t>(tal::tools::kSampleSynthesisBox));
    EXPECT_EQ(synthesis.needCount, 2);
    EXPECT_EQ(synthesis.maxRefine, 10);
    const tal::itembox::UpgradeBoxTable upgrade =
        tal::itembox::ReadUpgradeBoxBounds(&loaded, static_cast<uint32_t>(tal::tools::kSampleUpgradeBox2));
    EXPECT_EQ(upgrade.minRefine, 4);
    EXPECT_EQ(upgrade.maxRefine, 12);
    EXPECT_EQ(upgrade.minOptions, 1);
}

// The close notices go out while connected and never once the connection is gone.
TEST_F(ItemBoxWindowsTest, BoxesTellTheServerTheyClosedOnlyWhileConnected) {
    tal::test::TestServer server;
    ASSERT_TRUE(server.Start());
    // The packet sequence is made anew so that nothing left over from an earlier test affects the
    // connection.
    CPacketIdSequence::DestroyInstance();
    CPacketIdSequence::CreateInstance();
    CTalConnection& connection = CTalConnection::GetInstance();
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    ASSERT_NE(OpenBox(kMossBox), nullptr);
    ASSERT_NE(OpenUpgradeBox(kKilnBox), nullptr);
    // One box is closed on its own and the other is left open for the shut-down, which covers both
    // ways a box can go and fixes the order of the two notices.
    mgr().DeleteWindow(UILeporeBoxWnd::kWindowId);
    MouseFrame(5, 5);
    EXPECT_EQ(mgr().GetWindow(UILeporeBoxWnd::kWindowId), nullptr);
    // Shut-down takes the rest.
    UIWindowMgr::ResetInstance();
    // The connection is polled while waiting, until both notices have reached the server.
    EXPECT_TRUE(server.DriveUntil([&] { return server.ReceivedCount() >= 2; }, [&] { connection.Poll(); }));
    const std::vector<tal::test::TestServer::Bytes> got = server.Received();

    connection.Disconnect();
    // The buffers are emptied before the second round, so the queue size checked at its end counts
    // only what the closing boxes add.
    connection.ClearBuffers();
    // The reset above threw the old window manager away, so the screen size and the window classes
    // are set again before more boxes are made.
    mgr().SetScreenSize(800, 600);
    RegisterItemFamilyWindows();
    ASSERT_NE(OpenBox(kMossBox), nullptr);
    ASSERT_NE(OpenUpgradeBox(kKilnBox), nullptr);
    UIWindowMgr::ResetInstance();
    EXPECT_EQ(connection.GetSendQueue().Size(), 0u) << "nothing is queued for a connection that is gone";
    server.Stop();
    CPacketIdSequence::DestroyInstance();
    // The synthesis box's 0x0A70 comes first because that box was deleted before the shut-down
    // closed the upgrade box, which sends 0x0AB5. Both are little-endian.
    EXPECT_EQ(got, (std::vector<tal::test::TestServer::Bytes>{{0x70, 0x0A}, {0xB5, 0x0A}}));
}

}  // namespace itembox_test
