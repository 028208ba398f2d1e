// The shortcut bar over the game state's two sets: the page drum, rows and
// layout, use by click and hot key (and its block), drags out, drops that
// move or copy, the set swap and the cool-down clocks on every slot that
// shows a cooling skill.
#include "../../framework/UITestSupport.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/StatusNoticeState.h"
#include "script/CSkillInfo.h"
#include "support/FakeGameStateHost.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIShortCutWnd.h"

#include <algorithm>
#include <array>
#include <vector>

namespace bar_test {

constexpr int kStrike = 5;
constexpr int kWard = 12;
constexpr int kTonic = 11701;
// Slots store the item id, while drags and use requests carry the inventory index. Keeping the two
// numbers different lets a test tell which one was passed.
constexpr int kTonicIndex = 2;
constexpr int kBlade = 1201;
constexpr int kBladeIndex = 3;

struct Sent {
    int msg;
    intptr_t a, b;
    int skillId;  // for 113: the skill record's id
};

// A mode that keeps the requests the bar makes of it.
class BarMode : public CMode {
public:
    // The body is the part of a test that runs while this mode is the current one.
    explicit BarMode(std::function<void()> body) : body_(std::move(body)) {}
    // Runs the body once and then asks the manager to quit, so that the Run call in InMode comes
    // back to the test.
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    // For a skill request the first argument is a pointer to the skill record. Its id is read
    // here, during the call, so that a test can check it later without following the pointer. The
    // request then goes on to CMode as usual.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        int skill = 0;
        if (msg == UIShortCutWnd::kReqUseSkill && a) skill = reinterpret_cast<const CSkillInfo*>(a)->m_id;
        sent.push_back({msg, a, b, skill});
        return CMode::SendMsg(msg, a, b, c, d);
    }
    // Static because the mode is made inside the factory and the tests read the list after the
    // run. Requests from several InMode calls in one test add up until the list is cleared.
    static inline std::vector<Sent> sent;

private:
    std::function<void()> body_;
};

// Stands in for the shell's side of dragging: it registers itself for as long as the fixture lives
// and keeps one record, which a test reads to see what drag the bar began.
class BarDragHost : public tal::ui::DragHost {
public:
    BarDragHost() { tal::ui::SetDragHost(this); }
    ~BarDragHost() override { tal::ui::SetDragHost(nullptr); }
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        // The one record is used again for each drag, so it is cleared first; otherwise isSkill
        // from an earlier skill drag would mark this item as a skill.
        record.Clear();
        record.sourceKind = kind;
        record.itemIndex = item.index;
        record.count = count;
        record.setSlot = slot;
    }
    void BeginDragSkill(int kind, int skillId, const std::string& name, int level, int slot) override {
        record.Clear();
        record.sourceKind = kind;
        // For a skill the itemIndex field carries the skill id, and isSkill tells the reader which
        // meaning applies.
        record.itemIndex = skillId;
        record.itemName = name;
        record.skillLevel = level;
        record.setSlot = slot;
        record.isSkill = 1;
    }
    UIDragRecord record;
};

// Records every slot the game state sends to the server (mode message 313)
// and lets the bar's clocks go as the shell does.
class BarStateHost : public tal::test::FakeGameStateHost {
public:
    explicit BarStateHost(std::vector<std::string>& events) : FakeGameStateHost(events) {}
    // Only notes the slot and its set, in the order of the calls, so a test can look for an
    // emptied slot among them.
    int AnnounceShortcutSlot(int slot, int bank) override {
        announced.push_back({slot, bank});
        return 1;
    }
    // Passes the removal on to the real game state. The tests that expect clocks to vanish after a
    // swap or an emptied slot look at that state, so merely recording the call would not do.
    void RemoveCooldownSlot(uint32_t skillId, int slot, bool onlyRunning) override {
        GetGameState().RemoveBarClock(static_cast<int32_t>(skillId), slot, onlyRunning);
    }
    std::vector<std::pair<int, int>> announced;
};

CSkillInfo Skill(int id, int type, int level) {
    CSkillInfo skill;
    skill.InitLevelOne();
    skill.m_id = id;
    skill.m_type = type;
    skill.m_level = level;
    // Any id other than the strike gets the ward's name, skill 2036 included; the tests tell
    // skills apart by id.
    skill.m_name = id == kStrike ? "PRACTICE_STRIKE" : "PRACTICE_WARD";
    return skill;
}

// The location is where the item can be worn. It defaults to 0, no place, which matters for the
// drops: a type 4 item needs a place to be accepted by the bar.
ItemInfo Item(int index, int id, int type, int count, int location = 0, int worn = 0) {
    ItemInfo item;
    item.index = index;
    item.SetItemId(id);
    item.type = type;
    item.count = count;
    item.location = location;
    item.wearState = worn;
    item.identified = 1;
    return item;
}

class UIShortCutWndTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterShortcutWindows();
        // Reset comes before the filling below, so the skills and items start from an empty state
        // even if an earlier test left some behind.
        Reset();
        CGameState& s = GetGameState();
        s.m_skillLists.playerSkills.m_skills = {Skill(kStrike, 1, 3), Skill(kWard, 2, 1)};
        // The ward's chosen level stays on its slots even above what was learned.
        s.m_skillLists.playerSkills.ResetSkillValues();
        // Only the ward gets a chosen level. The strike has none, so a strike slot stored at level
        // 2 is raised to the learned 3 when the bar is rebuilt, while a ward slot stored at 4
        // keeps its 4.
        s.m_skillLists.playerSkills.SetSkillValue(kWard, 1);
        s.AddInventoryItem(Item(kTonicIndex, kTonic, 0, 12), false);
        // The blade's wear place, 0x0002, is what the wear request must carry as its second
        // argument.
        s.AddInventoryItem(Item(kBladeIndex, kBlade, 4, 1, 0x0002), false);
        BarMode::sent.clear();
    }
    void TearDown() override {
        Reset();
        UITest::TearDown();
    }
    // Puts the shared state back to empty. Clearing the instant variables also returns the bar to
    // set 0 and lifts the block on use, since both are kept there as keyed options. The drop test
    // calls it between its cases too.
    static void Reset() {
        CGameState& s = GetGameState();
        s.m_skillShortcuts = SkillShortcutBlocks{};
        s.m_shortcutMaps.nameRow = 0;
        s.m_instantVar.Clear();
        s.m_cooldowns.clear();
        s.m_shortcutIcons.clear();
        s.m_skillLists.playerSkills.m_skills.clear();
        s.m_skillLists.playerSkills.ResetSkillValues();
        s.ClearInventory();
    }
    // The bar as the factory makes it, with a saved layout of the given height.
    UIShortCutWnd* MakeBar(int height = 67) {
        info = UIWndInfo{};
        info.x = 230, info.y = 0, info.width = 290, info.height = height, info.show = 1;
        mgr().GetWndInfo("SHORTCUTWNDINFO") = info;
        auto* bar = dynamic_cast<UIShortCutWnd*>(mgr().MakeWindow(UIShortCutWnd::kWindowId));
        // This does not stop the test, so a failed cast still returns null to the caller.
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    // Writes a record straight into the game state, with kind 1 for a skill and 0 for an item. The
    // bar is not told, and nothing is announced to the host. Set 0 is bar0 and any other number is
    // bar1.
    static void Put(int set, int record, int kind, uint32_t id, int level) {
        auto& bars = GetGameState().m_skillShortcuts;
        (set == 0 ? bars.bar0 : bars.bar1)[static_cast<size_t>(record)] = {static_cast<uint8_t>(kind), id,
                                                                           static_cast<uint16_t>(level)};
    }
    static ShortcutSlot At(int set, int record) { return GetGameState().GetShortcutSlot(set, record); }
    // Runs the body with a BarMode as the current mode, so that requests made by the bar land in
    // BarMode::sent. Run returns only after the body has finished, which is why the factory may
    // capture it by reference. A fresh manager before and after keeps one run from reaching into
    // the next.
    void InMode(const std::function<void()>& body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new BarMode(body); });
        GetModeMgr().Run(0, "frost_fild01");
        GetModeMgr() = CModeMgr();
    }
    // A slot's window-local centre.
    static std::pair<int, int> SlotPoint(int column, int row) { return {15 + 29 * column + 13, 4 + 33 * row + 13}; }
    // Gives the first argument of each request of one kind, in order. For 113 that argument is a
    // cut-down pointer, so only the number of entries means something there.
    static std::vector<int> Requests(int msg) {
        std::vector<int> out;
        for (const Sent& s : BarMode::sent)
            if (s.msg == msg) out.push_back(static_cast<int>(s.a));
        return out;
    }

    UIWndInfo info;
    // Declared before the host, which is built with a reference to it and must be destroyed first.
    std::vector<std::string> events;
    BarStateHost host{events};
    BarDragHost drags;
};

// Icons are 27 pixels square, starting at 15,4 with a step of 29 across and 33 down. The first
// icon thus covers x 15 to 41, and x 42 lies in the gap: no column, but still row 0. The last icon
// ends at 247 + 26 = 273, while the row itself reaches to 275. Below an icon, as at y 32, the
// column is still found but no row is hovered.
TEST_F(UIShortCutWndTest, HitTestAnswersTheIconsAndTheirRows) {
    UIShortCutWnd* bar = MakeBar(136);
    struct Case {
        int x, y, column, hoverRow, hitRow;
    } cases[] = {
        {15, 4, 0, 0, 0},     {41, 30, 0, 0, 0},    {42, 20, -1, 0, 0},  {44, 20, 1, 0, 0},
        {273, 20, 8, 0, 0},   {275, 20, -1, 0, 0},  {276, 20, -1, -1, 0}, {14, 20, -1, -1, 0},
        {20, 3, -1, -1, 0},   {20, 32, 0, -1, 0},   {20, 40, 0, 1, 1},    {260, 125, 8, 3, 3},
        {260, 130, 8, -1, 3}, {20, 132, -1, -1, 0},
    };
    for (const Case& c : cases) {
        // The calls below leave the row they hit in nameRow, so it is zeroed for each case; a row
        // left by the case before could otherwise pass for this one's.
        GetGameState().m_shortcutMaps.nameRow = 0;
        EXPECT_EQ(bar->HitTestSlot(c.x, c.y), c.column) << c.x << "," << c.y;
        EXPECT_EQ(bar->HoveredRow(), c.hoverRow) << c.x << "," << c.y;
        EXPECT_EQ(GetGameState().m_shortcutMaps.nameRow, c.hitRow) << c.x << "," << c.y;
    }
}

TEST_F(UIShortCutWndTest, PageOffsetTurnsTheRowsLikeADrum) {
    // Each record gets its own id, 100 to 135, so the id read from a slot names the record it
    // shows.
    for (int r = 0; r < 36; ++r) Put(0, r, 0, 100 + r, 0);
    UIShortCutWnd* bar = MakeBar(136);
    GetGameState().SetShortcutPageOffset(0, 1);
    // Setting the offset in the game state does not redraw the slots, so the bar is told to
    // rebuild.
    bar->SendMsg(nullptr, UIShortCutWnd::kMsgRebuild);
    for (int slot = 0; slot < 36; ++slot) {
        // With an offset of one row, slot 0 shows record 9, and slots 27 to 35 wrap round to
        // records 0 to 8.
        const int expected = slot < 27 ? slot + 9 : slot - 27;
        ASSERT_NE(bar->SlotRecord(slot), nullptr);
        EXPECT_EQ(bar->SlotRecord(slot)->id, 100u + expected) << slot;
    }
    struct Case {
        // The turns build on each other, starting from offset 1. Five steps give 6, which is 2
        // modulo 4 rows; -3 and 0 change nothing; three more give 5, which is 1. Set 1 turns by
        // itself from 0 to 2, and set 7 does not exist, so that turn is ignored.
        int steps, set, offset0, offset1;
    } turns[] = {{5, 0, 2, 0}, {-3, 0, 2, 0}, {0, 0, 2, 0}, {3, 0, 1, 0}, {2, 1, 1, 2}, {1, 7, 1, 2}};
    for (const Case& t : turns) {
        bar->SendMsg(nullptr, UIShortCutWnd::kMsgTurnPage, t.steps, t.set);
        EXPECT_EQ(GetGameState().GetShortcutPageOffset(0), t.offset0) << t.steps << " on " << t.set;
        EXPECT_EQ(GetGameState().GetShortcutPageOffset(1), t.offset1) << t.steps << " on " << t.set;
    }
    EXPECT_EQ(bar->SlotRecord(0)->id, 109u) << "rebuilt after the turn";
}

TEST_F(UIShortCutWndTest, LayoutRowsAndTheRowButtons) {
    UIShortCutWnd* bar = MakeBar(67);
    EXPECT_EQ(bar->RowCount(), 2);
    // A row is 33 pixels high, so two rows make 66 even though the saved layout says 67.
    EXPECT_EQ(bar->height, 66);
    EXPECT_EQ(bar->x, 230);

    // A new window manager lets the bar be made afresh from another saved height. The screen size
    // and the window registration have to be given again, and the old bar pointer must not be used
    // any more.
    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    RegisterShortcutWindows();
    bar = MakeBar(140);
    EXPECT_EQ(bar->RowCount(), 2) << "a saved height of 140 is not the bar's";
    EXPECT_EQ(mgr().GetWndInfo("SHORTCUTWNDINFO").height, 67);
    EXPECT_EQ(bar->x, 230);

    // Message 6 is a button press. Two presses take the bar from two rows to three and then four,
    // the most it shows.
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kPlusButton);
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kPlusButton);
    EXPECT_EQ(bar->RowCount(), 4);
    EXPECT_EQ(bar->height, 132);
    EXPECT_TRUE(bar->PlusButton()->shown) << "four rows: the plus still shows";
    EXPECT_TRUE(bar->PlusButton()->disabled) << "but takes no click";
    EXPECT_TRUE(bar->MinusButton()->shown);

    // The hot key (action 117) goes on: hidden, then shown with one row.
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kPlusButton);
    EXPECT_FALSE(bar->shown);
    EXPECT_EQ(bar->RowCount(), 1);
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kPlusButton);
    EXPECT_TRUE(bar->shown);
    EXPECT_EQ(bar->height, 33);
    EXPECT_FALSE(bar->MinusButton()->shown) << "one row: no minus";
    // One row is the least, so a minus sent anyway leaves the count alone.
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kMinusButton);
    EXPECT_EQ(bar->RowCount(), 1);
    // The height is written back to the saved layout only here, and one row is stored as 33.
    bar->StoreInfo();
    EXPECT_EQ(mgr().GetWndInfo("SHORTCUTWNDINFO").height, 33);
}

// Slots 0 to 2 are a skill, a usable item and a wearable one, and each makes its own request. The
// ward at 4 is above its learned 1, skill 77 is not known and slots 5 to 8 are empty, so these
// make none.
TEST_F(UIShortCutWndTest, UsingSlotsMakesTheRequestsOfTheirKinds) {
    Put(0, 0, 1, kStrike, 2);
    Put(0, 1, 0, kTonic, 0);
    Put(0, 2, 0, kBlade, 0);
    Put(0, 3, 1, kWard, 4);  // above what the player learned
    Put(0, 4, 1, 77, 1);     // a skill the player does not have
    UIShortCutWnd* bar = MakeBar();
    InMode([&] {
        for (int c = 0; c < 9; ++c) bar->SendMsg(nullptr, UIShortCutWnd::kMsgUseSlot, c, 0);
        bar->SendMsg(nullptr, UIShortCutWnd::kMsgUseSlot, 0, 4);  // hot-key actions 36..44: row 4
        // Row 4 above and column -1 here lie outside the bar and must be turned away before a
        // record is looked up.
        bar->SendMsg(nullptr, UIShortCutWnd::kMsgUseSlot, -1, 1);
    });
    ASSERT_EQ(BarMode::sent.size(), 3u);
    EXPECT_EQ(BarMode::sent[0].msg, 113);
    EXPECT_EQ(BarMode::sent[0].skillId, kStrike);
    // The slot was stored with level 2.
    EXPECT_EQ(BarMode::sent[0].b, 3) << "the rebuild takes the learned level";
    EXPECT_EQ(BarMode::sent[1].msg, 27);
    EXPECT_EQ(BarMode::sent[1].a, kTonicIndex);
    EXPECT_EQ(BarMode::sent[2].msg, 19);
    EXPECT_EQ(BarMode::sent[2].a, kBladeIndex);
    // A wear request names the item and also the place it is worn, taken from the item's location.
    EXPECT_EQ(BarMode::sent[2].b, 0x0002);
}

TEST_F(UIShortCutWndTest, VariableFiveBlocksUseButNotDrags) {
    Put(0, 0, 1, kStrike, 3);
    UIShortCutWnd* bar = MakeBar();
    // The block stops both ways of using a slot, the hot-key message and the double click, but a
    // plain button press must still begin a drag.
    GetGameState().SetKeyedOption(UIShortCutWnd::kVarUseBlocked, 1, 0);
    InMode([&] {
        bar->SendMsg(nullptr, UIShortCutWnd::kMsgUseSlot, 0, 0);
        const auto [px, py] = SlotPoint(0, 0);
        bar->OnLBtnDblClk(px, py);
        bar->OnLBtnDown(px, py);
    });
    EXPECT_TRUE(Requests(113).empty());
    EXPECT_EQ(drags.record.sourceKind, UIShortCutWnd::kDragSourceBar);
    EXPECT_EQ(drags.record.itemIndex, kStrike);
    EXPECT_EQ(drags.record.setSlot, 0);

    GetGameState().SetKeyedOption(UIShortCutWnd::kVarUseBlocked, 0, 0);
    InMode([&] { bar->SendMsg(nullptr, UIShortCutWnd::kMsgUseSlot, 0, 0); });
    // The list was not cleared in between, so the single entry also shows that the blocked
    // attempts sent nothing.
    EXPECT_EQ(Requests(113).size(), 1u);
}

TEST_F(UIShortCutWndTest, DoubleClickOnSkill2036CountsBeforeTheUse) {
    CGameState& s = GetGameState();
    s.m_skillLists.playerSkills.m_skills.push_back(Skill(2036, 1, 1));
    // Record 10 is 9 + 1, the second column of the second row, which is the slot clicked at 57,50
    // below.
    Put(0, 10, 1, 2036, 1);
    UIShortCutWnd* bar = MakeBar();
    InMode([&] {
        const auto [px, py] = SlotPoint(1, 1);
        bar->OnLBtnDblClk(px, py);
        bar->OnLBtnDblClk(px, py);
    });
    // Each double click adds one to the counter and also sends its own use request.
    EXPECT_EQ(s.GetKeyedOption(UIShortCutWnd::kVarSkill2036Count), 2);
    ASSERT_EQ(Requests(113).size(), 2u);
    EXPECT_EQ(BarMode::sent[0].skillId, 2036);
}

// A drag out of the bar dropped at a point of it (or on its row-number edge).
struct DropCase {
    const char* what;
    // Kind 7 is a drag that began on the bar, with the slot it left in fromSlot. Kind 8 comes from
    // the skill list and has no slot, hence -1.
    int fromKind, fromSlot, column, row;  // column -1: dropped at x 5
    std::vector<int> strikeRecords;       // records of set 0 holding the skill afterwards
};

TEST_F(UIShortCutWndTest, DropsMoveWithinARowAndCopyAcrossRows) {
    // The skill always starts in record 0. Dropped on column 3 of the same row it ends in 3 alone;
    // dropped on column 2 of the next row it also fills 9 + 2 = 11 and keeps 0. From the skill
    // list onto column 5 the copy in 0 is removed, because a row keeps the skill only once. The
    // edge empties a slot only when the drag came from the bar.
    const DropCase cases[] = {
        {"within the row: moved", 7, 0, 3, 0, {3}},
        {"to another row: copied", 7, 0, 2, 1, {0, 11}},
        {"from the skill list onto its own row: the old one goes", 8, -1, 5, 0, {5}},
        {"off the bar onto the edge: emptied", 7, 0, -1, 0, {}},
        {"from the skill list onto the edge: nothing", 8, -1, -1, 0, {0}},
    };
    for (const DropCase& c : cases) {
        // Each case needs the skill in record 0 and nowhere else, so the state is emptied and
        // filled again, and the list of announcements with it.
        Reset();
        GetGameState().m_skillLists.playerSkills.m_skills = {Skill(kStrike, 1, 3)};
        host.announced.clear();
        Put(0, 0, 1, kStrike, 3);
        UIShortCutWnd* bar = MakeBar();
        UIDragRecord drag;
        drag.sourceKind = c.fromKind;
        drag.itemIndex = kStrike;
        drag.skillLevel = 3;
        drag.setSlot = c.fromSlot;
        drag.isSkill = 1;
        InMode([&] {
            const auto [px, py] = SlotPoint(c.column, c.row);
            // Column -1 has no icon; x 5 lies left of the first icon at 15, on the edge with the
            // row numbers.
            bar->DragAndDrop(c.column < 0 ? 5 : px, py, &drag);
        });
        std::vector<int> holding;
        // Searches all four rows of the set, so a stray copy in a row the bar does not show would
        // be found too.
        for (int r = 0; r < 36; ++r)
            if (At(0, r).id == static_cast<uint32_t>(kStrike)) holding.push_back(r);
        EXPECT_EQ(holding, c.strikeRecords) << c.what;
        EXPECT_EQ(Requests(18).size(), 1u) << c.what << ": every drop ends the drag";
        // Checked for the cases that leave the skill in record 3 alone or nowhere. In the two
        // emptying ones among them, slot 0 of set 0 must be announced, not just cleared locally.
        if (c.strikeRecords.empty() || c.strikeRecords == std::vector<int>{3})
            EXPECT_NE(std::find(host.announced.begin(), host.announced.end(), std::pair{0, 0}), host.announced.end())
                << c.what << ": the emptied slot goes to the server";
        // The requests are kept in a static list, so it is emptied here for the next case to count
        // exactly one again.
        BarMode::sent.clear();
        UIWindowMgr::ResetInstance();
        mgr().SetScreenSize(800, 600);
        RegisterShortcutWindows();
    }
}

// Only the first two drops may fill a slot. The others fail for one reason each: a type 4 item
// with location 0, a type 3 item, a drag from storage, and an index the inventory does not have.
TEST_F(UIShortCutWndTest, ItemDropsTakeUsableAndWearableItemsOnly) {
    CGameState& s = GetGameState();
    s.AddInventoryItem(Item(7, 2301, 4, 1), false);  // a weapon without a place to wear it
    s.AddInventoryItem(Item(8, 909, 3, 4), false);   // loot
    UIShortCutWnd* bar = MakeBar();
    auto drop = [&](int index, int kind, int column) {
        UIDragRecord drag;
        drag.sourceKind = kind;
        drag.itemIndex = index;
        drag.setSlot = -1;
        const std::pair<int, int> at = SlotPoint(column, 0);
        // The requests of the seven calls add up, and the last check relies on that.
        InMode([&] { bar->DragAndDrop(column < 0 ? 5 : at.first, at.second, &drag); });
    };
    drop(kTonicIndex, 1, 0);
    drop(kBladeIndex, 1, 1);
    drop(7, 1, 2);
    drop(8, 1, 3);
    drop(kTonicIndex, 6, 4);  // from storage
    drop(99, 1, 5);           // not in the inventory
    drop(kTonicIndex, 7, -1);  // an item of the bar dropped on its edge stays where it was
    EXPECT_EQ(At(0, 0).id, static_cast<uint32_t>(kTonic));
    EXPECT_EQ(At(0, 1).id, static_cast<uint32_t>(kBlade));
    for (int r = 2; r < 9; ++r) EXPECT_EQ(At(0, r).id, 0u) << r;
    // A refused drop must end its drag as well, so message 18 is counted for all seven.
    EXPECT_EQ(Requests(18).size(), 7u);
}

TEST_F(UIShortCutWndTest, SwappingSetsShowsTheOtherSetAndDropsTheBarClocks) {
    Put(0, 0, 1, kStrike, 3);
    Put(1, 0, 0, kTonic, 0);
    CGameState& s = GetGameState();
    // The strike has just begun to cool, so it is still running for the whole test.
    s.m_cooldowns.emplace_back(kStrike, static_cast<int32_t>(CooltimerNow() + 5000), 5000);
    UIShortCutWnd* bar = MakeBar();
    // Clocks are put on the slots while drawing, so there would be none to lose without this call.
    bar->OnDraw();
    ASSERT_EQ(s.m_cooldowns[0].shortcutClocks.size(), 1u);
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kSwapCheck);
    EXPECT_EQ(s.GetKeyedOption(UIShortCutWnd::kVarActiveSet), 1);
    EXPECT_EQ(bar->SwapCheck()->state, 1);
    EXPECT_EQ(bar->SlotRecord(0)->id, static_cast<uint32_t>(kTonic));
    // Only the clocks on the bar go; the cool-down itself stays in the list, which is why it can
    // still be indexed here.
    EXPECT_TRUE(s.m_cooldowns[0].shortcutClocks.empty());
    bar->SendMsg(nullptr, 6, UIShortCutWnd::kSwapCheck);
    EXPECT_EQ(s.GetKeyedOption(UIShortCutWnd::kVarActiveSet), 0);
    // Swapping back stores a 0 under the same key and does not take the entry away.
    EXPECT_EQ(s.m_instantVar.m_vars.count(UIShortCutWnd::kVarActiveSet), 1u) << "one entry, value 0";
    EXPECT_EQ(bar->SlotRecord(0)->id, static_cast<uint32_t>(kStrike));
}

TEST_F(UIShortCutWndTest, ACoolingSkillGetsAClockOnEverySlotThatShowsIt) {
    Put(0, 0, 1, kStrike, 3);
    Put(0, 9, 1, kStrike, 2);   // the same column of the next row
    Put(0, 14, 1, kStrike, 1);
    // Two rows show records 0 to 17, so record 30 in the fourth row gets no clock.
    Put(0, 30, 1, kStrike, 1);  // a row the bar does not show
    Put(0, 1, 1, kWard, 1);
    CGameState& s = GetGameState();
    s.m_cooldowns.emplace_back(kStrike, static_cast<int32_t>(CooltimerNow() + 5000), 5000);
    // The end lies 5 ms in the past, so this one counts as finished from the start.
    s.m_cooldowns.emplace_back(kWard, static_cast<int32_t>(CooltimerNow() - 5), 5000);  // over
    UIShortCutWnd* bar = MakeBar();
    bar->OnProcess();  // finished cool-downs go before the draw pass
    bar->OnDraw();
    // The second draw must find the clocks of the first and not add another one to the same slots.
    bar->OnDraw();
    ASSERT_EQ(s.m_cooldowns.size(), 1u) << "the finished cool-down went";
    std::vector<int> slots;
    for (const CCooltimer& clock : s.m_cooldowns[0].shortcutClocks) slots.push_back(BarClockSlot(clock));
    // Sorted because the order in which the clocks were added is not what is tested.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{0, 9, 14}));

    // A turn of one row carries the clocks up; the top row's goes to the bottom.
    bar->SendMsg(nullptr, UIShortCutWnd::kMsgTurnPage, 1, 0);
    slots.clear();
    for (const CCooltimer& clock : s.m_cooldowns[0].shortcutClocks) slots.push_back(BarClockSlot(clock));
    std::sort(slots.begin(), slots.end());
    // One row up takes 9 from a slot: 9 becomes 0 and 14 becomes 5, while 0 wraps to 0 - 9 + 36 =
    // 27.
    EXPECT_EQ(slots, (std::vector<int>{0, 5, 27}));
}

TEST_F(UIShortCutWndTest, ClocksFollowAMovedSlotAndLeaveAnEmptiedOne) {
    Put(0, 0, 1, kStrike, 3);
    CGameState& s = GetGameState();
    s.m_cooldowns.emplace_back(kStrike, static_cast<int32_t>(CooltimerNow() + 5000), 5000);
    UIShortCutWnd* bar = MakeBar();
    // The only draw the test asks for. The drags below must carry, add and remove the clocks by
    // themselves.
    bar->OnDraw();
    auto clockSlots = [&] {
        std::vector<int> slots;
        for (const CCooltimer& clock : s.m_cooldowns[0].shortcutClocks) slots.push_back(BarClockSlot(clock));
        return slots;
    };
    ASSERT_EQ(clockSlots(), std::vector<int>{0});
    // The slot in from has to be where the skill lies at that moment, so each drag starts from the
    // result of the one before it.
    auto dragFromBar = [&](int from, int column, int row) {
        UIDragRecord drag;
        drag.sourceKind = UIShortCutWnd::kDragSourceBar;
        drag.itemIndex = kStrike;
        drag.skillLevel = 3;
        drag.setSlot = from;
        drag.isSkill = 1;
        const std::pair<int, int> at = SlotPoint(column, row);
        InMode([&] { bar->DragAndDrop(column < 0 ? 5 : at.first, at.second, &drag); });
    };
    dragFromBar(0, 3, 0);
    EXPECT_EQ(clockSlots(), std::vector<int>{3}) << "moved along its row";
    dragFromBar(3, 2, 1);
    // The copy lands in 9 + 2 = 11. The list is compared unsorted, so the new clock is expected
    // after the old one.
    EXPECT_EQ(clockSlots(), (std::vector<int>{3, 11})) << "copied to another row: a clock of its own";
    dragFromBar(11, -1, 1);
    EXPECT_EQ(clockSlots(), std::vector<int>{3}) << "emptied: its clock goes";
    EXPECT_EQ(At(0, 11).id, 0u);
}

TEST_F(UIShortCutWndTest, ToolTipsCarryTheSkillLevelAndTheItemCount) {
    Put(0, 0, 1, kStrike, 3);
    Put(0, 1, 0, kTonic, 0);
    // Level 5 is above the learned 1, but the ward has a chosen level and so keeps the 5 through
    // the rebuild.
    Put(0, 2, 1, kWard, 5);
    UIShortCutWnd* bar = MakeBar();
    const std::string skillTip = bar->SlotToolTip(0);
    EXPECT_NE(skillTip.find("Use Lv 3 (Sp : "), std::string::npos) << skillTip;
    // The tonic's count of 12 is read from the inventory, as the slot itself was stored with only
    // its id and a 0.
    EXPECT_NE(bar->SlotToolTip(1).find("12"), std::string::npos) << bar->SlotToolTip(1);
    EXPECT_EQ(bar->SlotToolTip(2), "") << "above the learned level: only the key, and no key is bound";
    // Slots run from 0 to 35, and the first number past the end must give an empty text.
    EXPECT_EQ(bar->SlotToolTip(36), "");
}

}  // namespace bar_test
