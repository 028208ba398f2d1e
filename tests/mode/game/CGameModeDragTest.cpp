// The game mode's drag: starting one fills the one record, message 18 ends
// it, the button's release drops it on the window under the pointer, and a
// recorded drop is made again when the replay plays through the game mode.
#include "mode/game/CGameMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/QueuedConnection.h"
#include "network/CReplayMgr.h"
#include "support/ReplayRecording.h"
#include "support/TempDir.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIDragRecord.h"
#include "script/CLuaMgr.h"
#include "script/CSkillInfo.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIQuikSlotWnd.h"
#include "ui/windows/items/inventory/UIItemDropCntWnd.h"
#include "world/CWorld.h"

#include <gmock/gmock.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using tal::test::QueuedConnection;

// In the fixture a logging window stands under this id, as many tests only look at whether it is
// shown. The click test puts the real count window in its place.
constexpr int kCountWnd = 15;
constexpr int kShopWnd = 22;  // a window whose item events are recorded

using DropWnd = DropLogWnd<>;

// The fields carry values that can be told apart, so a field copied into the wrong place shows up.
// Cards 1 and 2 stay empty between two filled ones, which shows that the cards keep their
// positions and are not moved together.
ItemInfo Stack() {
    ItemInfo item;
    item.index = 31, item.type = 4, item.count = 40, item.price = 500, item.secondPrice = 450;
    item.identified = 1, item.refine = 7, item.itemId = "50213";
    item.cards[0] = 4100, item.cards[3] = 4103;
    item.optionCount = 2;
    item.options[0] = {12, -3, 1};
    item.options[1] = {14, 250, 0};
    return item;
}

// A drag is started on the mode or through its drag host and ended by ReleaseAt, by ReleaseDrag or
// by message 18. The shop window logs each drop it gets, and mode->dragRecord shows what is left
// of the drag.
class CGameModeDragTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Both classes are registered before the first MakeWindow, which needs them to build the
        // window.
        for (int id : {kCountWnd, kShopWnd}) UIWindowMgr::RegisterWindowClass(id, [] { return new DropWnd; });
        mode = std::make_unique<CGameMode>(queued.connection);
        countWnd = mgr().MakeWindow(kCountWnd);
    }
    void TearDown() override {
        // The tests keep their CWorld as a local, and it is already gone when TearDown runs. The
        // pointer is cleared before the mode is destroyed.
        mode->world = nullptr;
        mode.reset();
        for (int id : {kCountWnd, kShopWnd}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UITest::TearDown();
    }
    // The window belongs to the window manager. After UIWindowMgr::ResetInstance the pointer is
    // dead and a new shop has to be made.
    DropWnd* Shop(int x, int y) {
        auto* shop = static_cast<DropWnd*>(mgr().MakeWindow(kShopWnd));
        shop->Move(x, y);
        return shop;
    }
    // The mouse's frame with the left button released at (x, y), then the
    // game mode's input step.
    void ReleaseAt(int x, int y) {
        using namespace tal::platform;
        // Press and release each get an Update of their own, 20 ms apart, so the mouse sees two
        // separate events. The mode's input step runs once, after the second, and so meets the
        // button just let go.
        clock.Advance(20);
        GetMouse().OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(x, y));
        GetMouse().OnMessage(nullptr, WM_LBUTTONDOWN, 0, PointLParam(x, y));
        GetMouse().Update();
        clock.Advance(20);
        GetMouse().OnMessage(nullptr, WM_LBUTTONUP, 0, PointLParam(x, y));
        GetMouse().Update();
        mode->ProcessInput();
    }

    // Declared before mode, so the connection is still there when the mode is destroyed, even
    // without the reset in TearDown.
    QueuedConnection queued;
    std::unique_ptr<CGameMode> mode;
    UIWindow* countWnd = nullptr;
};

TEST_F(CGameModeDragTest, StartingADragFillsTheOneRecordAfresh) {
    // A skill drag first, reached the way the windows reach it.
    ASSERT_EQ(tal::ui::GameModeDragRecord(), &mode->dragRecord);
    tal::ui::GetDragHost()->BeginDragSkill(7, 28, "Thornwhirl", 10, 4);
    // A reference and not a copy, so the checks further down see each later drag. It points into
    // the mode and must not be read once mode.reset() has run.
    const UIDragRecord& d = mode->dragRecord;
    EXPECT_TRUE(d.IsActive());
    EXPECT_EQ(d.isSkill, 1);
    EXPECT_EQ(d.itemIndex, 28);
    EXPECT_EQ(d.itemName, "Thornwhirl");
    EXPECT_EQ(d.skillLevel, 10);
    EXPECT_EQ(d.setSlot, 4);
    EXPECT_EQ(countWnd->shown, 0) << "a new drag hides the count window";

    countWnd->SetShow(1);
    // The record still holds the skill drag here. Starting an item drag on top of it has to
    // replace every field, which is why isSkill and skillLevel are checked again below.
    mode->BeginDragItem(UIDragRecord::kInventory, Stack(), 40, -1);
    EXPECT_EQ(countWnd->shown, 0);
    EXPECT_EQ(d.sourceKind, 1);
    EXPECT_EQ(d.itemIndex, 31);
    EXPECT_EQ(d.count, 40);
    // The flag is 0 for the stack of 40 and becomes 1 further down for the item with a count of 1.
    EXPECT_EQ(d.amountFlag, 0);
    EXPECT_EQ(d.setSlot, -1);
    EXPECT_EQ(d.itemType, 4);
    EXPECT_EQ(d.price, 500);
    // The item's second price arrives as the record's deal price: 450 beside the plain price of
    // 500.
    EXPECT_EQ(d.dealPrice, 450);
    EXPECT_EQ(d.identified, 1);
    EXPECT_EQ(d.itemName, "50213");
    EXPECT_EQ(d.refineLevel, 7);
    EXPECT_THAT(d.cards, ElementsAre(4100, 0, 0, 4103));
    ASSERT_EQ(d.optionCount, 2);
    EXPECT_EQ(d.options[0].id, 12);
    EXPECT_EQ(d.options[0].value, -3);
    EXPECT_EQ(d.options[0].param, 1);
    EXPECT_EQ(d.options[1].value, 250);
    EXPECT_EQ(d.isSkill, 0) << "nothing of the skill drag is left";
    EXPECT_EQ(d.skillLevel, 0);

    ItemInfo single = Stack();
    single.count = 1;
    mode->BeginDragItem(17, single, 1, 2);
    EXPECT_EQ(d.amountFlag, 1);
    EXPECT_EQ(d.setSlot, 2);

    // An empty item starts nothing and leaves the drag as it was.
    countWnd->SetShow(1);
    // The source passed in is the inventory, but the record keeps 17 from the drag before, and the
    // count window stays open: the empty item is turned away before anything is touched.
    mode->BeginDragItem(UIDragRecord::kInventory, ItemInfo(), 5, -1);
    EXPECT_EQ(d.sourceKind, 17);
    EXPECT_EQ(countWnd->shown, 1);

    // Without a game mode the windows find no drag to join.
    mode.reset();
    EXPECT_EQ(tal::ui::GetDragHost(), nullptr);
    EXPECT_EQ(tal::ui::GameModeDragRecord(), nullptr);
    // TearDown reaches into the mode to clear its world, so the test must not leave the pointer
    // empty.
    mode = std::make_unique<CGameMode>(queued.connection);
}

TEST_F(CGameModeDragTest, MessageEighteenEndsTheDrag) {
    mode->BeginDragItem(UIDragRecord::kInventory, Stack(), 40, -1);
    // Cleared by hand so that the check after the message can tell a kept value from one that was
    // reset along with the drag.
    mode->dragRecord.requestReady = 0;
    countWnd->SetShow(1);
    // Sent through the base class, as a window would do it, so the call also depends on the game
    // mode overriding SendMsg.
    CMode& asWindowsSeeIt = *mode;
    EXPECT_EQ(asWindowsSeeIt.SendMsg(18, 0, 0, 0, 0), 0);
    const UIDragRecord& d = mode->dragRecord;
    EXPECT_FALSE(d.IsActive());
    EXPECT_EQ(d.itemIndex, 0);
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(d.itemName, "");
    EXPECT_EQ(d.cards[0], 0);
    EXPECT_EQ(countWnd->shown, 0);
    EXPECT_EQ(d.requestReady, 0) << "the request-ready flag is not the drag's";
    // Ending a drag is a matter for the client alone, and no packet goes out for it.
    EXPECT_TRUE(queued.Sent().empty());
}

TEST_F(CGameModeDragTest, OnlyTheConfiguredSpecialItemIsHeldBackWithANotice) {
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    ASSERT_NE(host, nullptr);
    mode->BeginDragItem(UIDragRecord::kInventory, Stack(), 40, -1);
    EXPECT_FALSE(host->CheckDraggedSpecialItem()) << "nothing is configured at first";
    EXPECT_TRUE(mode->dragRecord.IsActive());
    EXPECT_EQ(mgr().ModelessBoxCount(), 0u);

    // The first text is compared with the dragged item's id, the second is the notice to show.
    // Stack() carries 50213, so this setting does not touch the running drag.
    mode->specialDragItem = {"50214", "The Wardstone stays where it is."};
    EXPECT_FALSE(tal::ui::CheckDraggedSpecialItem()) << "another item";
    EXPECT_TRUE(mode->dragRecord.IsActive());
    EXPECT_EQ(mgr().ModelessBoxCount(), 0u);

    ItemInfo special = Stack();
    special.itemId = "50214";
    mode->BeginDragItem(UIDragRecord::kInventory, special, 40, -1);
    countWnd->SetShow(1);
    // True means that the item was held back. By then the call has already ended the drag, hidden
    // the count window and opened the notice, so a caller has nothing left to drop.
    EXPECT_TRUE(tal::ui::CheckDraggedSpecialItem());
    EXPECT_FALSE(mode->dragRecord.IsActive()) << "the drag is cancelled";
    EXPECT_EQ(countWnd->shown, 0);
    EXPECT_EQ(mgr().ModelessBoxCount(), 1u) << "and the notice opened";
    EXPECT_FALSE(tal::ui::CheckDraggedSpecialItem()) << "no drag is left to hold back";

    // The record keeps a skill's name and an item's id in the same field, itemName. With the name
    // equal to the configured id, only the isSkill mark tells the two apart.
    tal::ui::GetDragHost()->BeginDragSkill(7, 28, "50214", 1, 0);
    EXPECT_FALSE(tal::ui::CheckDraggedSpecialItem()) << "a skill of the same name is no item";
}

TEST_F(CGameModeDragTest, TheReleaseDropsTheDragOnTheWindowUnderThePointer) {
    // The tests that use ReleaseAt give the mode a world first, as its input step runs in play.
    // The world is a local, and TearDown clears the pointer.
    CWorld world;
    mode->world = &world;
    DropWnd* shop = Shop(200, 100);

    // No drag: a release is only a release.
    ReleaseAt(210, 115);
    EXPECT_TRUE(shop->drops.empty());

    mode->BeginDragItem(UIDragRecord::kInventory, Stack(), 40, -1);
    ReleaseAt(210, 115);
    ASSERT_EQ(shop->drops.size(), 1u);
    // The window gets the place within itself: released at (210, 115) on a shop standing at (200,
    // 100) gives 10, 15.
    EXPECT_EQ(shop->drops[0].x, 10);
    EXPECT_EQ(shop->drops[0].y, 15);
    // The window is handed the mode's own record and not a copy, so it can act on the running
    // drag. The log's copy keeps the record as it was at that moment.
    EXPECT_EQ(shop->drops[0].record, &mode->dragRecord);
    EXPECT_EQ(shop->drops[0].copy.itemIndex, 31);
    EXPECT_EQ(mode->dragRecord.dropTarget, shop);
    EXPECT_TRUE(mode->dragRecord.IsActive()) << "the window ends the drag when it is done";

    // Over no window an inventory stack is for the ground: the count window asks how many.
    countWnd->SetShow(0);
    ReleaseAt(700, 550);
    EXPECT_EQ(shop->drops.size(), 1u);
    EXPECT_TRUE(mode->dragRecord.IsActive());
    EXPECT_EQ(countWnd->shown, 1);

    // Anything else released over no window simply ends.
    mode->BeginDragItem(UIDragRecord::kEquipSet5, Stack(), 40, -1);
    countWnd->SetShow(1);
    ReleaseAt(700, 550);
    EXPECT_EQ(shop->drops.size(), 1u);
    EXPECT_FALSE(mode->dragRecord.IsActive());
    EXPECT_EQ(mode->dragRecord.dropTarget, nullptr);
    EXPECT_EQ(countWnd->shown, 0);
}

// A stack let go over a window that asks for its count: a click in the
// count window's number field is the window's own; the window, the drag and
// the field's keys stay until the count is confirmed.
TEST_F(CGameModeDragTest, AClickInTheCountWindowKeepsItAndTheDrag) {
    CWorld world;
    mode->world = &world;
    // The windows reach the game mode as the program's current mode.
    struct Current {
        // Sets the current mode for the length of the test and takes it back on leaving, also when
        // an ASSERT ends the test early. That happens before TearDown destroys the mode.
        explicit Current(CGameMode* game) { GetModeMgr().SetCurMode(game, 1); }
        ~Current() { GetModeMgr().SetCurMode(nullptr, 0); }
    } current(mode.get());
    // The logging window has to be gone before the real class is registered and opened under the
    // same id. From here on the fixture's countWnd points to a deleted window and must not be used
    // in this test.
    mgr().DeleteWindow(kCountWnd);
    mgr().DeleteRemovedWindows();
    UIWindowMgr::RegisterWindowClass(kCountWnd, [] { return new UIItemDropCntWnd; });
    DropWnd* shop = Shop(20, 20);
    mode->BeginDragItem(UIDragRecord::kInventory, Stack(), 40, -1);
    ReleaseAt(30, 35);
    ASSERT_EQ(shop->drops.size(), 1u);
    tal::ui::AskItemCount(shop, 7);  // into storage: how many of the 40
    // A logging window left under this id would make the cast give null, so the next check also
    // proves that the real count window was opened.
    auto* count = dynamic_cast<UIItemDropCntWnd*>(mgr().GetWindow(kCountWnd));
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(count->shown);
    int x = 0, y = 0;
    UIWindowMgr::GetAbsoluteWindowPos(count->amountEdit, x, y);
    // Makes sure that the point 5 pixels inside the field really hits the field. If another window
    // lay over it, the clicks below would test something else.
    ASSERT_EQ(mgr().FindWindowAt(x + 5, y + 5), count->amountEdit);
    // The second click comes when the field already has the focus and one release has passed, so a
    // state left behind by the first click would show.
    for (int click = 0; click < 2; ++click) {
        ReleaseAt(x + 5, y + 5);
        EXPECT_TRUE(count->shown) << click;
        EXPECT_EQ(mgr().GetFocus(), count->amountEdit) << click;
        EXPECT_TRUE(mode->dragRecord.IsActive()) << click;
        EXPECT_EQ(shop->drops.size(), 1u) << "the drag was not let go again";
    }
    // Still the 7 given to AskItemCount, so the clicks did not change what the count is asked for.
    EXPECT_EQ(count->Mode(), 7);

    // A new drag lets go anew, over the shown window too.
    mode->BeginDragItem(UIDragRecord::kInventory, Stack(), 40, -1);
    // BeginDragItem has just hidden the window, so it is shown again to have it open during the
    // release.
    count->SetShow(1);
    ReleaseAt(30, 35);
    EXPECT_EQ(shop->drops.size(), 2u);
}

TEST_F(CGameModeDragTest, ARecordedDropIsMadeAgainWhenTheReplayPlays) {
    tal::test::TempDir dir{true};
    CReplayMgr& replay = CReplayMgr::GetInstance();
    DropWnd* shop = Shop(200, 100);
    ASSERT_TRUE(tal::test::StartRecording(replay, "drop.trf", nullptr));
    mode->BeginDragItem(UIDragRecord::kInventory, Stack(), 40, -1);
    // Called directly, without the mouse, so that the recording holds one drop at a known place:
    // (233, 141) over the shop at (200, 100), that is 33, 41 within the window.
    mode->ReleaseDrag(233, 141);
    ASSERT_EQ(shop->drops.size(), 1u);
    tal::test::StopRecording(replay);

    // Playback: a fresh interface with the shop open, and a fresh game mode.
    mode.reset();
    // Drops all windows of the recording, the old shop and count window included, so a drop seen
    // later can only come from the replay.
    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    countWnd = mgr().MakeWindow(kCountWnd);
    // Stands elsewhere than during the recording. The drop must still arrive at 33, 41, which
    // shows that the place is kept relative to the window and not to the screen.
    DropWnd* again = Shop(10, 10);
    ASSERT_TRUE(tal::test::StartPlaying(replay, "drop.trf"));
    mode = std::make_unique<CGameMode>(queued.connection);
    // The clock moves on by one frame each round, so that recorded packets come due. The loop ends
    // at the drop or after 50 frames, so a replay without one fails the check below instead of
    // hanging.
    for (int frame = 0; frame < 50 && again->drops.empty(); ++frame) {
        mode->ProcessReceivedPackets();
        clock.Advance(tal::test::kFrameMs);
    }
    // The replay manager is shared by all tests. It is stopped before the ASSERT, which could
    // leave the test early with playback still running.
    replay.SetState(CReplayMgr::kIdle);
    replay.CloseFile();

    ASSERT_EQ(again->drops.size(), 1u);
    const DropWnd::Drop& made = again->drops[0];
    EXPECT_EQ(made.x, 33);
    EXPECT_EQ(made.y, 41);
    EXPECT_EQ(made.record, &mode->dragRecord);
    // The target is the new shop, so playback finds the window anew and does not carry over the
    // one from the recording.
    EXPECT_EQ(made.copy.dropTarget, again);
    EXPECT_EQ(made.copy.itemIndex, 31);
    EXPECT_EQ(made.copy.count, 40);
    EXPECT_EQ(made.copy.itemName, "50213");
    EXPECT_EQ(made.copy.cards[3], 4103);
    EXPECT_EQ(made.copy.optionCount, 2);
    // Neither the recorded drop nor its playback puts anything on the connection.
    EXPECT_TRUE(queued.Sent().empty());
}

// A stack move clears the ready flag; the answer of whichever list it went
// to sets it again (a trade add result as much as a storage answer), and a
// refusal the server never tells ends the wait after a while.
TEST_F(CGameModeDragTest, TheAnswerToAStackMoveReadiesTheNextOne) {
    struct Case {
        const char* what;
        std::vector<uint8_t> answer;
    };
    // Each answer begins with its two-byte packet id, low byte first. The three belong to
    // different packets, and each has to set the flag by itself.
    const Case cases[] = {
        {"trade add result", {0xEA, 0x00, 0x05, 0x00, 0x00}},
        {"storage: one stack taken out", {0xF6, 0x00, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00}},
        {"storage closed", {0xF8, 0x00}},
    };
    for (const Case& c : cases) {
        // Cleared for every case, or the answer before would already have set the flag and the
        // check would pass for nothing.
        mode->dragRecord.requestReady = 0;
        queued.sockets.incoming.push_back(c.answer);
        mode->ProcessReceivedPackets();
        EXPECT_EQ(mode->dragRecord.requestReady, 1) << c.what;
    }
    // Any other packet leaves the move waiting.
    mode->dragRecord.requestReady = 0;
    queued.sockets.incoming.push_back({0x7F, 0x00, 0x01, 0x00, 0x00, 0x00});
    mode->ProcessReceivedPackets();
    EXPECT_EQ(mode->dragRecord.requestReady, 0);

    // The three runs enclose the length of the wait: 2900 ms after the first run the flag is still
    // 0, at 3100 ms it is 1, so the limit lies between the two.
    mode->RunScheduledJobs(clock.Now());
    clock.Advance(2900);
    mode->RunScheduledJobs(clock.Now());
    EXPECT_EQ(mode->dragRecord.requestReady, 0) << "still within the wait";
    clock.Advance(200);
    mode->RunScheduledJobs(clock.Now());
    EXPECT_EQ(mode->dragRecord.requestReady, 1) << "a silent refusal no longer locks every move";
}

}  // namespace

// The quick slots as a drop target of the game mode's drags.
namespace drag_quick_test {

constexpr int kStrike = 28;

// The level is written after InitLevelOne, so that the 5 stands and not the starting level.
CSkillInfo Strike() {
    CSkillInfo skill;
    skill.InitLevelOne();
    skill.m_id = kStrike;
    skill.m_type = 1;
    skill.m_level = 5;
    return skill;
}

// Adds the real shortcut windows, one known skill and a small Lua state to the drag fixture. Quick
// opens the window, and Record reads what the game state has stored for a slot.
class QuickSlotDragTest : public CGameModeDragTest {
protected:
    void SetUp() override {
        CGameModeDragTest::SetUp();
        RegisterShortcutWindows();
        CGameState& state = GetGameState();
        state.m_skillLists = {};
        state.m_skillLists.playerSkills.m_skills.push_back(Strike());
        // The skill was put straight into the list and not through an update, so the values
        // derived from the list are worked out again here.
        state.m_skillLists.playerSkills.ResetSkillValues();
        state.m_skillShortcuts = SkillShortcutBlocks{};
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        // The script function gives four numbers for window 159 and nothing for any other id.
        // luaL_dostring returns 0 when the text loads and runs without an error.
        ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(),
                                "function GetWindowInfo(id) if id == 159 then return 77, 34, 512, 384 end end"),
                  0);
    }
    // The shortcut and skill state is emptied before the base TearDown, because it lives in the
    // shared game state and would otherwise reach later tests.
    void TearDown() override {
        CGameState& state = GetGameState();
        if (state.m_luaMgr) state.m_luaMgr->Close();
        state.CloseLuaMgr();
        state.m_skillLists = {};
        state.m_skillShortcuts = SkillShortcutBlocks{};
        CGameModeDragTest::TearDown();
    }
    // Null if the window cannot be made or is of another class, so the tests check the result
    // before they use it.
    UIQuikSlotWnd* Quick() { return dynamic_cast<UIQuikSlotWnd*>(mgr().MakeWindow(UIQuikSlotWnd::kWindowId)); }
    // The quick slots lie on bar 0 from index 36 on, so slot 1 is read from index 37.
    static ShortcutSlot Record(int slot) { return GetGameState().GetShortcutSlot(0, 36 + slot); }
};

TEST_F(QuickSlotDragTest, ADropOnTheQuickSlotsIsRecordedAndMadeAgainOnPlayback) {
    tal::test::TempDir dir{true};
    CReplayMgr& replay = CReplayMgr::GetInstance();
    UIQuikSlotWnd* quick = Quick();
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(tal::test::StartRecording(replay, "quick.trf", nullptr));
    mode->BeginDragSkill(8, kStrike, "Strike", 4, -1);
    // A point 40 pixels in and 10 down falls on the second slot, as Record(1) shows below.
    mode->ReleaseDrag(quick->x + 40, quick->y + 10);
    tal::test::StopRecording(replay);
    ASSERT_EQ(Record(1).id, static_cast<uint32_t>(kStrike));

    // Playback: nothing stored, a fresh interface and a fresh game mode.
    GetGameState().m_skillShortcuts = SkillShortcutBlocks{};
    mode.reset();
    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    countWnd = mgr().MakeWindow(kCountWnd);
    quick = Quick();
    ASSERT_NE(quick, nullptr);
    // Moved to a place of its own, so that a drop replayed by screen position would miss the slot
    // it was recorded on.
    quick->Move(20, 30);
    ASSERT_TRUE(tal::test::StartPlaying(replay, "quick.trf"));
    mode = std::make_unique<CGameMode>(queued.connection);
    // Runs until slot 1 is filled or 50 frames have passed. The stored shortcuts were emptied
    // before playback; otherwise the loop would end at once on the entry left by the recording.
    for (int frame = 0; frame < 50 && Record(1).id == 0; ++frame) {
        mode->ProcessReceivedPackets();
        clock.Advance(tal::test::kFrameMs);
    }
    replay.SetState(CReplayMgr::kIdle);
    replay.CloseFile();

    const ShortcutSlot made = Record(1);
    EXPECT_EQ(made.kind, 1);
    EXPECT_EQ(made.id, static_cast<uint32_t>(kStrike));
    // The level of the drag, 4, and not the 5 the skill has in the player's list.
    EXPECT_EQ(made.count, 4);
    EXPECT_EQ(Record(0).id, 0u) << "the same slot, wherever the window stands now";
    // The window keeps a copy of its own beside the stored record, and the replayed drop has to
    // reach both.
    EXPECT_EQ(quick->GetCopy(1).id, static_cast<uint32_t>(kStrike));
}

TEST_F(QuickSlotDragTest, ADragOutOfTheQuickSlotsThatLandsNowhereEnds) {
    CWorld world;
    mode->world = &world;
    // The first entry here is the one that Record(0) reads, so the window has a filled slot to
    // drag from.
    GetGameState().m_skillShortcuts.bar0Extra = {ShortcutSlot{1, kStrike, 5}, {}};
    UIQuikSlotWnd* quick = Quick();
    ASSERT_NE(quick, nullptr);
    // Pressing on the filled first slot is enough to start the drag; the point counts from the
    // window's corner.
    quick->OnLBtnDown(10, 10);
    ASSERT_TRUE(mode->dragRecord.IsActive());
    EXPECT_EQ(mode->dragRecord.sourceKind, UIQuikSlotWnd::kDragSource);
    EXPECT_EQ(mode->DragIconPath(), TAL_UI_FOLDER "item\\" + GetSkillIdName(kStrike) + ".bmp");
    // Nothing is compared here. The call only has to come through while a drag is held.
    mode->DrawDragIcon();
    // The point lies over no window. The drag does not come from the inventory, so it simply ends
    // and no count is asked for.
    ReleaseAt(5, 590);
    EXPECT_FALSE(mode->dragRecord.IsActive());
    EXPECT_EQ(mode->DragIconPath(), "");
    EXPECT_EQ(Record(0).id, static_cast<uint32_t>(kStrike)) << "only a drop on the window empties the slot";
}

TEST_F(QuickSlotDragTest, TheHeldIconIsTheItemsPicture) {
    mode->BeginDragItem(UIDragRecord::kInventory, Stack(), 40, -1);
    std::string expected;
    // The expected path comes from the same lookup by item id, so the test does not depend on how
    // the path is built.
    CGameState::GetItemBmpPath("50213", expected, true);
    EXPECT_EQ(mode->DragIconPath(), expected);
    mode->DrawDragIcon();
    mode->EndDrag();
    // After the end of the drag the path is empty, so no picture is left hanging on the pointer.
    EXPECT_EQ(mode->DragIconPath(), "");
}

}  // namespace drag_quick_test
