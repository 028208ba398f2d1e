// Storage and its category and search windows: which items each lists, the
// sort orders, the two searches, pointing at rows, resizing, drops and the
// requests they become, and the saved layout that reopens category windows.
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/CItemInfoMgr.h"
#include "support/RecordingGameMode.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/storage/StorageItemActions.h"
#include "ui/windows/items/storage/StorageItemList.h"
#include "ui/windows/items/storage/UIItemStoreFindWnd.h"
#include "ui/windows/items/storage/UIItemStoreSubWnd.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

#include <map>
#include <string>
#include <vector>

namespace storage_window_test {

using tal::storage::CategoryOf;

// Maps item id to the name the windows draw. SetUp reassigns the whole map before each test, so a
// test may change an entry without affecting the next one. Reading a missing id through operator[]
// adds an empty name.
std::map<int, std::string> g_names;

// Clear runs first so that fields not set here hold no leftover values. The item is marked
// identified, and its count is 1 unless the caller asks for a stack.
ItemInfo Stored(int index, int id, int type, int count = 1) {
    ItemInfo item;
    item.Clear();
    item.index = index;
    item.SetItemId(id);
    item.type = type;
    item.count = count;
    item.identified = 1;
    return item;
}

// Reduces a list to its storage indexes in list order, so one vector comparison checks both which
// items are listed and how they are sorted.
std::vector<int> Indexes(const std::list<ItemInfo>& items) {
    std::vector<int> out;
    for (const ItemInfo& item : items) out.push_back(item.index);
    return out;
}

// The count window: what it was asked and by whom.
struct CountAsk {
    UIWindow* sender;
    intptr_t mode;
};
std::vector<CountAsk> g_countAsks;
// Takes the place of window class 15. It keeps the sender and first argument of message 13 and
// answers 0 to everything, so a test can see that a count was asked for without a real prompt.
class CountWnd : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 13) g_countAsks.push_back({sender, a});
        return 0;
    }
};

// Hands out one drag record by reference, so fields a test sets are the ones the windows read
// during a drop. Item drags are logged as kind, index and count; the fourth argument is dropped
// and skill drags are ignored.
class StorageDragHost : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int kind, const ItemInfo& item, int count, int) override {
        begun.push_back({kind, item.index, count});
    }
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    UIDragRecord record;
    std::vector<std::array<int, 3>> begun;
};

// Each test starts from the same nine stored items, a fixed name for each, a recording count
// window and a recording drag host. The item lists, flags, keys and hooks are global, so TearDown
// has to undo them.
class UIItemStoreWndTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterStorageWindows();
        UIWindowMgr::RegisterWindowClass(15, [] { return new CountWnd; });
        tal::ui::SetDragHost(&drags);
        // Gives the whole name as a single part: "Amber Tonic" has 11 characters, so ends holds
        // just 11. The window, the flag and the number passed in are ignored, so a name depends on
        // the item id alone.
        tal::ui::SetItemNamePartsBuilder([](UIFrameWnd*, const ItemInfo& item, bool, int, ItemNameParts& out) {
            out.text = g_names[item.GetItemId()];
            out.ends = {static_cast<int>(out.text.size())};
        });
        // Ids 501 and 503 share a name on purpose: the sort tests need a tie to show what happens
        // to equal names.
        g_names = {{501, "Amber Tonic"}, {502, "Cinder Blade"}, {503, "Amber Tonic"}, {504, "Birch Shield"},
                   {505, "Quill Dart"}, {506, "Moth Card"}, {507, "Lantern Oil"}, {508, "Velvet Hood"},
                   {509, "Coin Pouch"}};
        CGameState& state = GetGameState();
        state.ClearStorageList();
        state.m_storageFlags = StorageFlags();
        // Storage order: indexes 1..9.
        const std::array<std::array<int, 2>, 9> stock = {{{501, 0}, {502, 5}, {503, 2}, {504, 4}, {505, 10},
                                                          {506, 6}, {507, 3}, {508, 4}, {509, 18}}};
        // Indexes start at 1, which leaves 0 free to mean that no item was hit in the row tests.
        for (size_t i = 0; i < stock.size(); ++i)
            state.AddStorageItem(Stored(static_cast<int>(i) + 1, stock[i][0], stock[i][1]), false);
        CItemInfoMgr::CreateInstance();
        // Items 504 and 508 are both type 4. Only this flag separates them, moving 508 from
        // category 2 to category 4.
        CItemInfoMgr::GetInstance()->Record(508).costume = 1;  // a hood of the flagged category
        g_countAsks.clear();
    }
    // The windows go first, while the item info, the name builder and the drag host they were
    // opened with still exist. The drag host is a member of the fixture, so its global pointer
    // must be cleared before the fixture is destroyed.
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        CItemInfoMgr::DestroyInstance();
        GetGameState().ClearStorageList();
        GetGameState().m_storageFlags = StorageFlags();
        tal::ui::SetItemNamePartsBuilder(nullptr);
        tal::ui::SetDragHost(nullptr);
        tal::platform::ReleaseAllKeys();
        // The recording window's factory is taken out before the item family is registered anew,
        // so later tests do not get a CountWnd from this file.
        UIWindowMgr::RegisterWindowClass(15, nullptr);
        RegisterItemFamilyWindows();
        UITest::TearDown();
    }
    // Gives null if window 33 is not a storage window, so callers assert the result before using
    // it.
    static UIItemStoreWnd* OpenStorage() { return dynamic_cast<UIItemStoreWnd*>(mgr().MakeWindow(33)); }

    StorageDragHost drags;
};

TEST_F(UIItemStoreWndTest, EachCategoryListsItsKindGroupsAndFlaggedItemsOnlyInTheirOwn) {
    struct Case {
        int kind, flag, category;
    };
    // Pairs of kind and flag with the category they must give. A set flag wins over the kind: kind
    // 5 is category 3 when plain and 4 when flagged, and kind 0 moves from 0 to 4. Kinds 20 and 21
    // give -1, which is no category at all.
    const Case cases[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0, 0},  {18, 0, 1}, {4, 0, 2},  {11, 0, 2}, {14, 0, 2}, {5, 0, 3},
        {8, 0, 3}, {15, 0, 3}, {10, 0, 5}, {16, 0, 5}, {19, 0, 5}, {6, 0, 6},  {3, 0, 7},  {7, 0, 7},
        {5, 1, 4}, {0, 1, 4}, {20, 0, -1}, {21, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CategoryOf(c.kind, c.flag), c.category) << c.kind << " " << c.flag;

    std::list<ItemInfo> listed;
    // Position is the category number and the contents are storage indexes: category 0 takes types
    // 0 and 2, which are items 1 and 3.
    const std::vector<std::vector<int>> expected = {{1, 3}, {9}, {4}, {2}, {8}, {5}, {6}, {7}};
    for (int category = 0; category < tal::storage::kCategoryCount; ++category) {
        // The same list is passed each time without being emptied, so the call has to replace the
        // contents. If it appended, category 1 would come back as 1, 3, 9.
        tal::storage::CollectStorageItems(listed, category);
        EXPECT_EQ(Indexes(listed), expected[static_cast<size_t>(category)]) << category;
    }
    tal::storage::CollectStorageItems(listed, tal::storage::kAllCategories);
    EXPECT_EQ(listed.size(), 9u);

    // The category windows list their own category whatever the storage tab.
    UIItemStoreWnd* storage = OpenStorage();
    ASSERT_NE(storage, nullptr);
    // Message 22 picks the tab. Tab 3 leaves only item 2, the one unflagged item of type 5.
    storage->SendMsg(nullptr, 22, 3);
    EXPECT_EQ(Indexes(storage->items), (std::vector<int>{2}));
    storage->SendMsg(nullptr, 22, 99);
    EXPECT_EQ(storage->currentCategory, 7) << "a tab past the last is the last";
    // Window 150 goes with category 4. The storage tab stands at 7 by now, so a category window
    // that followed the tab would list item 7 instead of 8.
    auto* costume = dynamic_cast<UIItemStoreSubWnd*>(mgr().MakeWindow(150));
    ASSERT_NE(costume, nullptr);
    costume->SendMsg(nullptr, 23);
    mgr().ProcessWindows();
    EXPECT_EQ(Indexes(costume->items), (std::vector<int>{8})) << "the flagged hood only, not the armour";
}

TEST_F(UIItemStoreWndTest, SortModesOrderByDrawnNameAndDescendingReversesEqualNames) {
    UIItemStoreWnd* storage = OpenStorage();
    ASSERT_NE(storage, nullptr);
    storage->SendMsg(nullptr, 22, 0);
    EXPECT_EQ(Indexes(storage->items), (std::vector<int>{1, 3}));
    auto* consumables = dynamic_cast<UIItemStoreSubWnd*>(mgr().MakeWindow(146));
    auto* find = dynamic_cast<UIItemStoreFindWnd*>(mgr().MakeWindow(153));
    ASSERT_TRUE(consumables && find);
    consumables->SendMsg(nullptr, 23);
    find->SendMsg(nullptr, 23);
    mgr().ProcessWindows();
    // Both windows were made directly through the manager, so the test links them to the storage
    // window by hand. The message 39 checks below expect them to follow its sort.
    storage->subWindows[0] = consumables;
    storage->searchWindow = find;

    std::list<ItemInfo> all;
    tal::storage::CollectStorageItems(all, tal::storage::kAllCategories);
    tal::storage::SortByNameAscending(all, storage);
    // Items 1 and 3 have the same name and keep their storage order. Item 2 comes before 9 because
    // "Cinder" sorts before "Coin".
    EXPECT_EQ(Indexes(all), (std::vector<int>{1, 3, 4, 2, 9, 7, 6, 5, 8}));
    // The result is the exact mirror of the ascending list, ties included, so 1, 3 becomes 3, 1. A
    // stable sort with a reversed comparison would leave them as 1, 3 and fail here.
    tal::storage::SortByNameDescending(all, storage);
    EXPECT_EQ(Indexes(all), (std::vector<int>{8, 5, 6, 7, 9, 2, 4, 3, 1}));

    // Message 39 sets the sort mode: 0 is storage order, 1 ascending by name and 2 descending. The
    // flags hold one byte per mode with only the chosen one set, so mode 2 is stored as 0, 0, 1.
    storage->SendMsg(nullptr, 39, 2);
    EXPECT_EQ(GetGameState().m_storageFlags.sortMode, (std::array<uint8_t, 3>{0, 0, 1}));
    EXPECT_EQ(Indexes(storage->items), (std::vector<int>{3, 1})) << "equal names in reverse storage order";
    EXPECT_EQ(Indexes(consumables->items), (std::vector<int>{3, 1})) << "open windows sort again";
    // No search has been made, so the search window lists the whole storage, and its first row is
    // "Velvet Hood", the last name in the alphabet.
    EXPECT_EQ(find->items.size(), 9u);
    EXPECT_EQ(find->items.front().index, 8);

    storage->SendMsg(nullptr, 39, 0);
    EXPECT_EQ(Indexes(storage->items), (std::vector<int>{1, 3}));
    EXPECT_EQ(Indexes(consumables->items), (std::vector<int>{1, 3})) << "back to storage order";
    // Items 1 and 3 have equal names, so ascending order looks the same as storage order; what
    // this shows is that the tie is not reversed.
    storage->SendMsg(nullptr, 39, 1);
    EXPECT_EQ(Indexes(consumables->items), (std::vector<int>{1, 3}));
}

TEST_F(UIItemStoreWndTest, SearchesMatchBytesInTheStorageWindowAndCharactersInTheSearchWindow) {
    // "가" in code page 949 is B0 A1; a search for A1 alone hits its second byte.
    g_names[509] = "\xB0\xA1 Pouch";
    std::list<ItemInfo> bytewise, characters;
    tal::storage::CollectStorageItems(bytewise, tal::storage::kAllCategories);
    characters = bytewise;
    // Filters the list in place. The single byte matches the second half of the character in item
    // 9's name, which is how the bytewise search is expected to behave.
    EXPECT_TRUE(tal::storage::FilterByName(bytewise, "\xA1", nullptr));
    EXPECT_EQ(Indexes(bytewise), (std::vector<int>{9}));
    // True comes back although nothing is left. The result says there was a list to filter, not
    // that anything matched, so callers must look at the list itself to learn of a miss.
    EXPECT_TRUE(tal::storage::FilterByNameMultibyte(characters, "\xA1", 949, nullptr));
    EXPECT_TRUE(characters.empty());
    EXPECT_TRUE(tal::storage::ContainsMultibyte("\xB0\xA1 Pouch", "Pouch", 949));
    std::list<ItemInfo> none;
    EXPECT_FALSE(tal::storage::FilterByName(none, "Amber", nullptr)) << "an empty list reports false";

    UIItemStoreWnd* storage = OpenStorage();
    ASSERT_NE(storage, nullptr);
    // Message 55 supplies the used and total counts shown as "9/600". They are kept apart from the
    // listed rows, so filtering must not change them.
    storage->SendMsg(nullptr, 55, 9, 600);
    storage->SendMsg(nullptr, 22, 0);
    storage->searchEdit->SetText("Nothing Here");
    // With id 350, message 23 filters the storage window's own list by the edit's text, while
    // message 6 below takes the same text to the search window.
    storage->SendMsg(nullptr, 23, 350);
    EXPECT_TRUE(storage->items.empty());
    EXPECT_EQ(storage->capacityText, "9/600") << "the counter keeps the storage counts";

    storage->searchEdit->SetText("Amber");
    storage->SendMsg(nullptr, 6, 350);
    auto* find = dynamic_cast<UIItemStoreFindWnd*>(mgr().GetWindow(153));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(storage->searchWindow, find);
    // The search covers names across the storage and finds both items called "Amber Tonic".
    EXPECT_EQ(Indexes(find->items), (std::vector<int>{1, 3}));
    EXPECT_TRUE(storage->searchEdit->GetText().empty()) << "the edit is emptied";
    storage->SendMsg(nullptr, 6, 350);
    EXPECT_EQ(Indexes(find->items), (std::vector<int>{1, 3})) << "an empty search does nothing";

    // Message 6 with id 186 closes the window, and ProcessInput lets the removal take effect. The
    // storage window must also forget its pointer, or the next search would use a window that is
    // gone.
    find->SendMsg(nullptr, 6, 186);
    mgr().ProcessInput();
    EXPECT_EQ(storage->searchWindow, nullptr);
    storage->searchEdit->SetText("Dart");
    storage->SendMsg(nullptr, 6, 350);
    find = dynamic_cast<UIItemStoreFindWnd*>(mgr().GetWindow(153));
    ASSERT_NE(find, nullptr) << "a closed search window opens again";
    EXPECT_EQ(Indexes(find->items), (std::vector<int>{5}));
}

TEST_F(UIItemStoreWndTest, RowsArePointedAtInTheirOwnColumnAndSizesSnap) {
    UIItemStoreWnd* storage = OpenStorage();
    auto* sub = dynamic_cast<UIItemStoreSubWnd*>(mgr().MakeWindow(146));
    ASSERT_TRUE(storage && sub);
    storage->SendMsg(nullptr, 22, 0);
    sub->SendMsg(nullptr, 23);
    mgr().ProcessWindows();
    struct Point {
        int x, y, index;
    };
    // The column spans x 40 to 71 and a step of 32 in y moves one row, so y 17 is item 1 and y 49
    // is item 3. At y 81 there is no third item, and both sides of the column miss; misses give
    // index 0.
    for (const Point& p : {Point{40, 17, 1}, Point{71, 49, 3}, Point{72, 17, 0}, Point{39, 17, 0}, Point{40, 81, 0}})
        EXPECT_EQ(storage->GetItemAt(p.x, p.y).index, p.index) << p.x << "," << p.y;
    // The same 32 pixel column lies 20 further left here, at x 20 to 51.
    for (const Point& p : {Point{20, 17, 1}, Point{51, 49, 3}, Point{52, 17, 0}, Point{19, 17, 0}, Point{10, 17, 0}})
        EXPECT_EQ(sub->GetItemAt(p.x, p.y).index, p.index) << p.x << "," << p.y;

    struct Height {
        int wanted, screen, height;
    };
    // Heights move in steps of 32 from a minimum of 458 and round down: 470 gives 458 and 500
    // gives 490. On a 768 screen the most is 522, while on a 600 screen a wish for 500 falls back
    // to 458.
    for (const Height& h : {Height{300, 768, 458}, Height{470, 768, 458}, Height{500, 768, 490},
                            Height{900, 768, 522}, Height{500, 600, 458}})
        EXPECT_EQ(UIItemStoreWnd::SnapHeight(h.wanted, h.screen), h.height) << h.wanted;

    struct Size {
        int wantW, wantH, w, h, rows;
    };
    // Height is 49 plus 32 for each row: 4 rows give 177 and 8 give 305, with 3 rows as the least.
    // Width goes from 140 to 300 in steps of 32, so 150 becomes 140. The last case shrinks the
    // window again, so the result must depend on the wanted size and not the current one.
    for (const Size& s : {Size{400, 400, 300, 305, 8}, Size{150, 150, 140, 145, 3}, Size{172, 192, 172, 177, 4},
                          Size{100, 100, 140, 145, 3}}) {
        sub->SendMsg(nullptr, 14, 7, s.wantW, s.wantH);
        EXPECT_EQ(sub->width, s.w) << s.wantW;
        EXPECT_EQ(sub->height, s.h) << s.wantH;
        EXPECT_EQ(sub->rowCount, s.rows) << s.wantH;
        // A wider window gets a wider row, not a second column.
        EXPECT_EQ(sub->columnCount, 1);
    }
}

TEST_F(UIItemStoreWndTest, DropsBecomeStorageRequestsAndStacksAskForACount) {
    // The defaulted comparison lets whole request lists be compared in one check, including their
    // order.
    struct Sent {
        int msg;
        intptr_t a, b;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    tal::test::RunInGameMode(
        [&] {
            UIItemStoreWnd* storage = OpenStorage();
            auto* sub = dynamic_cast<UIItemStoreSubWnd*>(mgr().MakeWindow(149));
            ASSERT_TRUE(storage && sub);
            struct Case {
                UIWindow* target;
                int source, index, count;
                std::vector<Sent> requests;
                size_t asks;
            };
            // Columns are the target, the source kind, index and count, the requests expected and
            // the number of count prompts. In this table message 18 ends each drop that finishes
            // or is refused; it is absent while a count is being asked for.
            const Case cases[] = {
                {storage, 9, 12, 1, {{79, 12, 1}, {18, 0, 0}}, 0},  // one piece from the cart
                {storage, 1, 7, 1, {{55, 7, 1}, {18, 0, 0}}, 0},
                {storage, 9, 12, 10, {}, 1},                        // a stack asks first
                {sub, 1, 7, 1, {{55, 7, 1}, {18, 0, 0}}, 0},
                {sub, 1, 7, 4, {}, 1},
                {storage, 6, 3, 1, {{18, 0, 0}}, 0},                // storage onto itself
                {sub, 12, 3, 1, {{18, 0, 0}}, 0},
            };
            for (const Case& c : cases) {
                // Both logs are emptied for each case, so a request left from the previous drop
                // cannot satisfy this one.
                sent.clear();
                g_countAsks.clear();
                drags.record.sourceKind = c.source;
                drags.record.itemIndex = c.index;
                drags.record.count = c.count;
                c.target->DragAndDrop(50, 50, &drags.record);
                EXPECT_EQ(sent, c.requests) << c.source << " " << c.count;
                // Asserted rather than expected because the lines below read element 0.
                ASSERT_EQ(g_countAsks.size(), c.asks);
                if (c.asks) {
                    EXPECT_EQ(g_countAsks[0].mode, 7);
                    EXPECT_EQ(g_countAsks[0].sender, storage) << "the count goes back through the storage window";
                }
            }
            // The counted amount completes through message 38.
            sent.clear();
            // The record now carries 6, as if that amount had been chosen. Completion sends it as
            // it stands and must not ask again, although the count is above 1.
            drags.record.sourceKind = 9;
            drags.record.itemIndex = 12;
            drags.record.count = 6;
            storage->SendMsg(nullptr, 38);
            EXPECT_EQ(sent, (std::vector<Sent>{{79, 12, 6}, {18, 0, 0}}));

            // In a trade nothing is taken; the guild's storage checks first.
            mgr().MakeWindow(31);
            sent.clear();
            drags.record.sourceKind = 1;
            drags.record.count = 1;
            storage->DragAndDrop(50, 50, &drags.record);
            EXPECT_EQ(sent, (std::vector<Sent>{{18, 0, 0}}));
            // The trade window has to be gone before the guild case. Its refusal still sends
            // message 18, whereas a busy guild storage sends nothing at all.
            mgr().DeleteWindow(31);
            mgr().ProcessInput();
            GetGameState().m_storageFlags.guildStorageMode = 1;
            GetGameState().m_storageFlags.guildStorageBusy = 1;
            sent.clear();
            storage->DragAndDrop(50, 50, &drags.record);
            EXPECT_TRUE(sent.empty()) << "another member is using it";
        },
        [&](int msg, intptr_t a, intptr_t b) {
            sent.push_back({msg, a, b});
            return 0;
        });
}

TEST_F(UIItemStoreWndTest, AltRightClickHandsTheStackToTheOpenInventoryOnce) {
    std::vector<std::array<intptr_t, 3>> sent;
    tal::test::RunInGameMode(
        [&] {
            UIItemStoreWnd* storage = OpenStorage();
            ASSERT_NE(storage, nullptr);
            storage->SendMsg(nullptr, 22, 3);
            mgr().MakeWindow(8);
            tal::platform::SetKeyHeld(tal::platform::VK_MENU, true);
            // Allows one request. The first click uses it up and nothing here sets it again, so
            // the second click on the same row sends nothing.
            drags.record.requestReady = 1;
            storage->OnRBtnDown(50, 20);
            storage->OnRBtnDown(50, 20);
            EXPECT_EQ(sent, (std::vector<std::array<intptr_t, 3>>{{56, 2, 1}})) << "the second waits for the answer";
            // A pending request does not block an ordinary drag: the left press still starts one,
            // with kind 6, index 2 and count 1.
            storage->OnLBtnDown(50, 20);
            ASSERT_EQ(drags.begun.size(), 1u);
            EXPECT_EQ(drags.begun[0], (std::array<int, 3>{6, 2, 1}));
        },
        [&](int msg, intptr_t a, intptr_t b) {
            sent.push_back({msg, a, b});
            return 0;
        });
}

TEST_F(UIItemStoreWndTest, ASavedMaskReopensItsCategoryWindowsAndClosingKeepsIt) {
    std::vector<int> sent;
    tal::test::RunInGameMode(
        [&] {
            // The layout has to be filled in before the storage window is made, because opening it
            // is what reads the mask.
            UIWndInfo& saved = mgr().GetWndInfo("ITEMSTOREWNDINFO");
            saved.x = 300, saved.y = 100, saved.width = 280, saved.height = 458;
            // Bits 0 and 7 stand for categories 0 and 7, whose windows are 146 and 309. Bit 1 is
            // clear, so window 147 must stay closed.
            saved.extra[0] = 0x81;
            UIItemStoreWnd* storage = OpenStorage();
            ASSERT_NE(storage, nullptr);
            EXPECT_NE(mgr().GetWindow(146), nullptr);
            EXPECT_NE(mgr().GetWindow(309), nullptr);
            EXPECT_EQ(mgr().GetWindow(147), nullptr);
            EXPECT_FALSE(storage->ready) << "the loading notice shows until the content arrives";
            // Closing the storage sends request 57 alone. The mask stays at 0x81, so the same
            // category windows come back next time.
            storage->SendMsg(nullptr, 6, 186);
            EXPECT_EQ(sent, (std::vector<int>{57}));
            EXPECT_EQ(mgr().GetWndInfo("ITEMSTOREWNDINFO").extra[0], 0x81);
            const std::vector<uint8_t> state = storage->GetStateData();
            EXPECT_EQ(state, (std::vector<uint8_t>{0xA4, 0x51, 0, 0, 0, 0, 0xA5, 0x51, 0, 0, 0, 0}));
        },
        [&](int msg, intptr_t, intptr_t) {
            sent.push_back(msg);
            return 0;
        });
}

// Escape closes the last window made: a category window goes as its box says.
TEST_F(UIItemStoreWndTest, EscapeOnACategoryWindowUnticksItsBoxAndClearsItsBit) {
    // The program's controls, through which the manager unticks a box.
    tal::ui::InstallControlKit();
    tal::test::RunInGameMode(
        [&] {
            UIItemStoreWnd* storage = OpenStorage();
            ASSERT_NE(storage, nullptr);
            // Ticking a box opens its category window and sets its bit: 0x01 and 0x80 together
            // make 0x81.
            storage->categoryBoxes[0]->SetCheck(1);
            storage->categoryBoxes[7]->SetCheck(1);
            ASSERT_NE(mgr().GetWindow(146), nullptr);
            ASSERT_NE(mgr().GetWindow(309), nullptr);
            ASSERT_EQ(mgr().GetWndInfo("ITEMSTOREWNDINFO").extra[0], 0x81);
            // Each window is activated first because Escape goes to the active one; without that
            // the key could close another window.
            for (int id : {309, 146}) {
                mgr().ActivateId(id);
                mgr().OnKeyDown(tal::platform::VK_ESCAPE, 0, 1);
                EXPECT_EQ(mgr().GetWindow(id), nullptr) << id;
            }
            EXPECT_EQ(storage->categoryBoxes[0]->state, 0);
            EXPECT_EQ(storage->categoryBoxes[7]->state, 0);
            EXPECT_EQ(mgr().GetWndInfo("ITEMSTOREWNDINFO").extra[0], 0);
            EXPECT_NE(mgr().GetWindow(33), nullptr) << "the storage itself stays";
            // Finishes the removals before the box is ticked again, so the window found afterwards
            // is a new one.
            mgr().DeleteRemovedWindows();
            // If Escape had left the box ticked, this call would change nothing and the window
            // would stay closed. Only box 0 is ticked, so the mask becomes 0x1.
            storage->categoryBoxes[0]->SetCheck(1);
            EXPECT_NE(mgr().GetWindow(146), nullptr) << "one tick opens it again";
            EXPECT_EQ(mgr().GetWndInfo("ITEMSTOREWNDINFO").extra[0], 0x1);
        },
        [](int, intptr_t, intptr_t) { return 0; });
    // A failed assertion inside the lambda returns from the lambda only, so this line still runs
    // and the controls do not stay installed for other tests.
    tal::ui::UninstallControlKit();
}

}  // namespace storage_window_test
