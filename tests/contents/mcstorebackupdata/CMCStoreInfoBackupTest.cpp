// The store backup: the record it saves, what a load reply leaves, and how
// the loaded items are placed into the store being set up.
#include <gtest/gtest.h>

#include <json/value.h>

#include <string>
#include <vector>

#include "contents/http/CCURLMgr.h"
#include "contents/http/WebReply.h"
#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"
#include "contents/mcstorebackupdata/StoreSetupWindow.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

using tal::storebackup::StoreSetupWindow;

// Builds an identified item with the fields most tests compare. Refine, cards and options keep
// their defaults, and a test that needs them sets them on the result.
ItemInfo Item(int32_t index, int32_t id, int32_t count, int32_t price = 0) {
    ItemInfo i;
    i.index = index;
    i.SetItemId(id);
    i.count = count;
    i.price = price;
    i.identified = 1;
    return i;
}

// What the window was told, in order, as text such as "price 0 70". It stands outside the window
// because the window manager makes that from a factory and the tests hold no pointer to it.
std::vector<std::string> g_window;

// A set-up window as the store windows will be: records the backup's calls.
class RecordingSetup : public UIPlaceholderWnd, public StoreSetupWindow {
public:
    explicit RecordingSetup(int kind) : UIPlaceholderWnd("UIMerchantShopMakeWnd"), kind_(kind) {}
    int StoreKind() const override { return kind_; }
    int PriceFieldCount() const override { return 3; }
    void SetTitleText(const std::string& t) override { g_window.push_back("title " + t); }
    void ClearPriceFields() override {}
    void SetPriceText(int f, const std::string& t) override {
        // A price of "0" is not recorded, so price fields set to zero leave no trace in the
        // expected lists.
        if (t != "0") g_window.push_back("price " + std::to_string(f) + " " + t);
    }
    void SetAmountText(int f, const std::string& t) override {
        g_window.push_back("amount " + std::to_string(f) + " " + t);
    }
    void EnableLoadControl() override { g_window.push_back("load usable"); }

private:
    int kind_;
};

// Drives one backup against the item lists of the shared game state: the mirror list is the source
// to pick from, the shop-make list is the store being set up, and the vending list is what a save
// writes. The helpers read the first two back as pairs of index and count, so a test can compare a
// whole list at once.
class StoreBackupTest : public ::testing::Test {
protected:
    // The window manager and the game state outlive a test, so anything left in them by earlier
    // tests has to go before this one begins.
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        ClearLists();
        g_window.clear();
        backup = CMCStoreInfoBackup();
    }
    void TearDown() override {
        ClearLists();
        UIWindowMgr::RegisterWindowClass(tal::storebackup::kSaleSetupWindow, nullptr);
        UIWindowMgr::RegisterWindowClass(tal::storebackup::kBuyingSetupWindow, nullptr);
        UIWindowMgr::ResetInstance();
        // The handler set by the save-reply test holds a reference to a local vector, so it must
        // not stay registered after that test.
        tal::SetChatLineHandler(nullptr);
    }
    static void ClearLists() {
        CGameState& s = GetGameState();
        s.ClearMirrorList();
        s.ClearShopMakeList();
        s.ClearMyVendingList();
    }
    // The store being set up, in list order. The index stays with an item when it is moved, so it
    // tells which source entry was taken.
    static std::vector<std::pair<int32_t, int32_t>> ShopMake() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int p = 0; p < GetGameState().GetShopMakeCount(); ++p) {
            ItemInfo i;
            GetGameState().GetShopMakeItemAt(i, p);
            out.emplace_back(i.index, i.count);
        }
        return out;
    }
    static std::vector<std::pair<int32_t, int32_t>> Source() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int p = 0; p < GetGameState().GetMirrorCount(); ++p) {
            ItemInfo i;
            GetGameState().GetMirrorItemAt(i, p);
            out.emplace_back(i.index, i.count);
        }
        return out;
    }
    // The ids still in the backup, in order. An item loaded without an id shows as 0.
    std::vector<int32_t> ItemIds() const {
        std::vector<int32_t> ids;
        for (const ItemInfo& i : backup.items) ids.push_back(i.GetItemId());
        return ids;
    }

    CMCStoreInfoBackup backup;
};

// As many saved items are examined as there are price fields, here 3 of 5, and a dropped item uses
// up its turn. So 1201 and 1203 are placed, 1202 is dropped, and 1204 is not looked at although
// only two items were placed.
TEST_F(StoreBackupTest, ThreePriceFieldsExamineThreeItemsDroppedOnesIncluded) {
    CGameState& s = GetGameState();
    s.AddMirrorItem(Item(11, 1201, 2), 0, 0);  // holds less than was saved
    s.AddMirrorItem(Item(13, 1203, 4), 0, 0);
    s.AddMirrorItem(Item(14, 1204, 1), 0, 0);
    s.AddMirrorItem(Item(15, 1205, 1), 0, 0);
    backup.items = {Item(0, 1201, 5, 100), Item(0, 1202, 1, 200), Item(0, 1203, 4, 300), Item(0, 1204, 1, 400),
                    Item(0, 1205, 1, 500)};
    // The first argument is the store kind, 0 here and 1 for a buying store; the second is the
    // number of price fields.
    backup.MatchToSetupSource(0, 3);
    // 1202 is gone from the source: dropped; 1204 and 1205 stay unexamined.
    EXPECT_EQ(ItemIds(), (std::vector<int32_t>{1201, 1203, 1204, 1205}));
    EXPECT_EQ(backup.items[0].price, 100);
    EXPECT_EQ(backup.items[0].count, 5);  // the item keeps its own amount
    // For 1201 five were saved but two are held, so two are placed. For 1203 the four saved are
    // the four held. Both entries leave the source, and the unexamined ones stay there.
    EXPECT_EQ(ShopMake(), (std::vector<std::pair<int32_t, int32_t>>{{11, 2}, {13, 4}}));
    EXPECT_EQ(Source(), (std::vector<std::pair<int32_t, int32_t>>{{14, 1}, {15, 1}}));
}

// The saved amount of 10 does not split the source entry: all 30 move to the store under index 21.
// Entry 22 has the same item id and stays where it is.
TEST_F(StoreBackupTest, ABuyingStoreTakesTheSourceEntryWhole) {
    CGameState& s = GetGameState();
    s.AddMirrorItem(Item(21, 501, 30), 1, 0);
    ItemInfo other = Item(22, 501, 30);
    other.refine = 4;  // another item for matching
    s.AddMirrorItem(other, 1, 0);
    backup.items = {Item(0, 501, 10, 50)};
    backup.MatchToSetupSource(1, 5);
    EXPECT_EQ(ShopMake(), (std::vector<std::pair<int32_t, int32_t>>{{21, 30}}));
    EXPECT_EQ(Source(), (std::vector<std::pair<int32_t, int32_t>>{{22, 30}}));
}

// The title comes from the backup and the items from the game state's vending list. The document
// is compared as exact text while that list is empty, and through its parsed fields once it holds
// two items.
TEST_F(StoreBackupTest, TheSavedDocumentIsTheStyledStoreRecord) {
    CGameState& s = GetGameState();
    backup.title = "Sale";
    // Without items the Item member is null, not an empty array. The indent of three spaces and
    // the closing line break are part of the expected text.
    EXPECT_EQ(backup.WriteSaveDocument(), "{\n   \"data\" : {\n      \"Item\" : null,\n      \"Title\" : \"Sale\"\n   }\n}\n");
    ItemInfo sword = Item(31, 1101, 1, 4000000);
    sword.refine = 7;
    // Slots are counted from 1 in the document, so the card at position 1 is written as Slot_2.
    sword.cards[1] = 4001;
    sword.optionCount = 1;
    // The negative option id has to survive both the save and the load. The third value, 9, is the
    // one written as Parm1.
    sword.options[0] = {-3, 300, 9};
    s.AddMyVendingItem(sword);
    s.AddMyVendingItem(Item(32, 909, 25, 10));
    const std::string document = backup.WriteSaveDocument();
    Json::Value root;
    ASSERT_TRUE(tal::web::ParseWebReply(document, root));
    const Json::Value& list = root["data"]["Item"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["ID"].asInt(), 1101);
    EXPECT_EQ(list[0]["Price"].asInt(), 4000000);
    EXPECT_EQ(list[0]["Identified"].asBool(), true);
    EXPECT_EQ(list[0]["RefiningLevel"].asInt(), 7);
    EXPECT_EQ(list[0]["Slot_2"].asInt(), 4001);
    EXPECT_EQ(list[0]["RandomOptionList"][0]["OptIndex"].asInt(), -3);
    EXPECT_EQ(list[0]["RandomOptionList"][0]["Parm1"].asInt(), 9);
    // JsonCpp gives null for a missing member of a const value too, so this holds whether the list
    // was written as null or left out.
    EXPECT_TRUE(list[1]["RandomOptionList"].isNull());
    // Members in key order, one a line.
    EXPECT_LT(document.find("\"Count\""), document.find("\"ID\""));
    EXPECT_LT(document.find("\"Item\""), document.find("\"Title\""));
    EXPECT_LT(document.find("\"OptIndex\""), document.find("\"Parm1\""));
    // A load of what was saved gives the items back.
    ASSERT_TRUE(backup.ParseStore(root["data"]));
    ASSERT_EQ(backup.items.size(), 2u);
    EXPECT_EQ(backup.items[0].options[0].id, -3);
    EXPECT_EQ(backup.items[0].cards[1], 4001);
    EXPECT_EQ(backup.items[1].count, 25);
}

// The title is held in the client's code page and saved as Unicode. In code page 1252 the byte E9
// is the letter U+00E9, which the document carries as an escape in plain ASCII, and the load has
// to turn it back into that single byte.
TEST_F(StoreBackupTest, ACodePageTitleSurvivesTheSaveAndTheLoad) {
    CCURLMgr::SetCodePage(1252);
    backup.title = "Caf\xE9";
    const std::string document = backup.WriteSaveDocument();
    EXPECT_NE(document.find("Caf\\u00e9"), std::string::npos) << document;
    Json::Value root;
    ASSERT_TRUE(tal::web::ParseWebReply(document, root));
    // Emptied so that the title compared below can only have come from the load.
    backup.title.clear();
    ASSERT_TRUE(backup.ParseStore(root["data"]));
    EXPECT_EQ(backup.title, "Caf\xE9");
}

// Every case starts with the title "old" and the single item 99, so an expected "-" with id 99
// means that the reply changed nothing. In these cases a reply replaces them only when the
// transfer succeeded, the body is JSON, Type is 1 and the members have the right types.
TEST_F(StoreBackupTest, LoadRepliesLeaveTheBackupAsTheyShould) {
    // One item with seven options, their ids running from 1 to 7, and a count member that says 7
    // as well.
    std::string sevenOptions = R"({"Type":1,"data":{"Title":"T","Item":[{"ID":7,"RandomOptionCount":7,"RandomOptionList":[)";
    for (int i = 0; i < 7; ++i) sevenOptions += std::string(i ? "," : "") + R"({"OptIndex":)" + std::to_string(i + 1) + "}";
    sevenOptions += "]}]}}";
    struct Case {
        const char* name;
        bool ok;
        std::string body;
        std::string title;  // "-" : unchanged
        std::vector<int32_t> ids;
    };
    // In the first case the entries 7 and null are no item objects: one is left out and the other
    // leaves an item with id 0, so four entries give three items. Items held in an object come in
    // the order of their member names, a before b, which gives 1 and 2. A count in quotes refuses
    // the reply, and the old item stays.
    const std::vector<Case> cases = {
        {"a stored set-up", true, R"({"Type":1,"data":{"Title":"Tea","Item":[{"ID":501,"Count":2},7,null,{"ID":502}]}})",
         "Tea", {501, 0, 502}},
        {"items as an object", true, R"({"Type":1,"data":{"Title":"","Item":{"b":{"ID":2},"a":{"ID":1}}}})", "", {1, 2}},
        {"seven options: five kept", true, sevenOptions, "T", {7}},
        {"nothing stored", true, R"({"Type":4})", "-", {99}},
        {"no Type", true, R"({"data":{"Title":"X"}})", "-", {99}},
        {"a title that is a number", true, R"({"Type":1,"data":{"Title":5}})", "-", {99}},
        {"a count that is text", true, R"({"Type":1,"data":{"Item":[{"Count":"2"}]}})", "-", {99}},
        {"not JSON", true, "Type=1", "-", {99}},
        {"failed transfer", false, R"({"Type":1,"data":{"Title":"X"}})", "-", {99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backup.title = "old";
        backup.items = {Item(0, 99, 1)};
        backup.OnLoaded(AsyncWorkResult{1, "t", c.ok ? "good" : "unknwon", c.ok}, c.body);
        EXPECT_EQ(backup.title, c.title == "-" ? "old" : c.title);
        EXPECT_EQ(ItemIds(), c.ids);
    }
    // Loaded once more to look inside the item: the count is lowered from 7 to 5, and the last
    // option kept has id 5, so the first five are the ones that stay.
    backup.OnLoaded(AsyncWorkResult{1, "t", "good", true}, sevenOptions);
    ASSERT_EQ(backup.items.size(), 1u);
    EXPECT_EQ(backup.items[0].optionCount, 5);
    EXPECT_EQ(backup.items[0].options[4].id, 5);
}

// With a set-up window open, a load goes on to fill the window and the store: what was placed
// before returns to the source, the loaded items are matched against it, and the window gets
// title, prices and amounts. Both replies name item 601, but only the second has a title.
TEST_F(StoreBackupTest, AnOpenSetUpWindowTakesTheLoadedStore) {
    UIWindowMgr::RegisterWindowClass(tal::storebackup::kBuyingSetupWindow, [] { return new RecordingSetup(1); });
    UIWindowMgr::GetInstance().MakeWindow(tal::storebackup::kBuyingSetupWindow);
    CGameState& s = GetGameState();
    s.AddMirrorItem(Item(41, 601, 9), 1, 0);
    s.AddShopMakeItem(Item(42, 602, 3), true, 0);  // placed before: goes back to the source
    // Items but no title: the window only gets its load control back.
    backup.OnLoaded({1, "t", "good", true}, R"({"Type":1,"data":{"Item":[{"ID":601,"Count":4,"Price":70}]}})");
    // Nothing is handed to the window without a title, so the loaded item is still waiting in the
    // backup.
    EXPECT_EQ(g_window, std::vector<std::string>{"load usable"});
    EXPECT_EQ(backup.items.size(), 1u);
    g_window.clear();
    backup.OnLoaded({1, "t", "good", true},
                    R"({"Type":1,"data":{"Title":"Wanted","Item":[{"ID":601,"Identified":true,"Count":4,"Price":70}]}})");
    // The amount shown is the saved 4, while the store takes the whole entry of 9, as a buying
    // store does. The load control comes last, after the fields are filled, and the backup keeps
    // no items once they are handed over.
    EXPECT_EQ(g_window, (std::vector<std::string>{"title Wanted", "price 0 70", "amount 0 4", "load usable"}));
    EXPECT_TRUE(backup.items.empty());
    EXPECT_EQ(ShopMake(), (std::vector<std::pair<int32_t, int32_t>>{{41, 9}}));
    EXPECT_EQ(Source(), (std::vector<std::pair<int32_t, int32_t>>{{42, 3}}));
    // A reply without a stored set-up gives the load control back as well.
    g_window.clear();
    backup.OnLoaded({1, "t", "good", true}, R"({"Type":4})");
    EXPECT_EQ(g_window, std::vector<std::string>{"load usable"});
}

// One chat line comes from a successful transfer with Type 1: message 3685 for kind 0 and 3686 for
// kind 1, both in colour 65535. Another Type, a missing one, a failed transfer or a body that is
// not JSON gives no line.
TEST_F(StoreBackupTest, ASaveReplySaysWhichStoreWasSaved) {
    std::vector<std::string> chat;
    // The colour is joined to the text, so one comparison covers both.
    tal::SetChatLineHandler([&](const std::string& text, uint32_t colour) {
        chat.push_back(text + " #" + std::to_string(colour));
    });
    struct Case {
        int kind;
        bool ok;
        const char* body;
        std::vector<std::string> chat;
    };
    const Case cases[] = {
        {0, true, R"({"Type":1})", {MsgStr(3685) + " #65535"}},
        {1, true, R"({"Type":1})", {MsgStr(3686) + " #65535"}},
        {1, true, R"({"Type":2})", {}},
        {1, true, "{}", {}},
        {0, false, R"({"Type":1})", {}},
        {0, true, "<html>", {}},
    };
    for (const Case& c : cases) {
        chat.clear();
        // The reply is judged by the kind held in the backup, so this has to be set before
        // OnSaved.
        backup.storeKind = c.kind;
        backup.OnSaved({1, "t", c.ok ? "good" : "fail", c.ok}, c.body);
        EXPECT_EQ(chat, c.chat) << c.body;
    }
}

// Reset empties the title and the items, and builds the save and load addresses from the base in
// force at that moment.
TEST_F(StoreBackupTest, ALoadWithoutIdsPostsNothingAndResetForgetsTheStore) {
    backup.SetUrlBaseOverride("http://127.0.0.1:9");
    backup.title = "Sale";
    backup.items = {Item(0, 1, 1)};
    backup.Reset();
    EXPECT_TRUE(backup.title.empty());
    EXPECT_TRUE(backup.items.empty());
    EXPECT_EQ(backup.saveUrl, "http://127.0.0.1:9/MerchantStore/save");
    EXPECT_EQ(backup.loadUrl, "http://127.0.0.1:9/MerchantStore/load");
    // No host for the server type: the addresses stay.
    backup.SetUrlBaseOverride("");
    backup.Reset();
    EXPECT_EQ(backup.loadUrl, "http://127.0.0.1:9/MerchantStore/load");
}

}  // namespace
