// The obtained-item notice, the card illustration, the parameter bar, the
// cart choice and the taming reels.
#include "ItemWindowsTestSupport.h"
#include "gamestate/CGameState.h"
#include "ui/windows/common/UICardItemIllustWnd.h"
#include "ui/windows/common/UIItemParamChangeDisplayWnd.h"
#include "ui/windows/common/UINotifyItemObtainWnd.h"
#include "ui/windows/common/UIPetTamingDeceiveWnd.h"
#include "ui/windows/common/UISelectCartWnd.h"

namespace notice_test {

using items_test::MakeItem;
using trade_test::ModeMsg;

// Opens the small item windows by number, drives them with numbered messages, clicks and a
// hand-moved clock, then checks their fields and whether the window manager still holds them. The
// fixture first writes the item tables behind the names and pictures, then registers the windows.
// Tests that look at requests run their steps through InGame, which returns what the game mode was
// sent. Game state and item tables outlive a test, so TearDown empties them.
class ItemNoticeWindowsTest : public UITest {
protected:
    tal::test::TempDir dir{true};
    void SetUp() override {
        UITest::SetUp();
        trade_test::LoadNumberedMessages(dir);
        items_test::WriteItemTables(dir);
        RegisterCommonItemWindows();
    }
    void TearDown() override {
        // The registrations belong to the process, not to the fixture, so these numbers are set
        // back to no factory for the tests that follow.
        for (int id : {12, 234, 82, 250, 73, 74, 90, 94, 99, 58, 47, 50, 95, 91})
            UIWindowMgr::RegisterWindowClass(id, nullptr);
        GetGameState().ClearInventoryAndEquip();
        GetGameState().m_identity.statusParams[UISelectCartWnd::kBaseLevelParam] = 0;
        items_test::ClearItemTables();
        UITest::TearDown();
    }
    // Hands back the requests in the order sent and drops the texts. A failed ASSERT inside body
    // leaves just that lambda, so the caller's check of the returned list still runs.
    std::vector<ModeMsg> InGame(const std::function<void()>& body) {
        std::vector<ModeMsg> sent;
        std::vector<std::string> texts;
        trade_test::RunAsGameMode(body, sent, texts);
        return sent;
    }
};

TEST_F(ItemNoticeWindowsTest, TheNoticeLivesFiveSecondsFromItsLastText) {
    auto* notice = dynamic_cast<UINotifyItemObtainWnd*>(mgr().MakeWindow(58));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->IsHitTestable());
    const ItemInfo tonic = MakeItem(501, 0);
    notice->SendMsg(nullptr, 76, 1);
    notice->SendMsg(nullptr, 36, 0, 3, reinterpret_cast<intptr_t>("501"));
    notice->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&tonic));
    // MakeItem marks the tonic identified, so the notice shows the identified name from the item
    // table and not 'Odd Tonic'.
    EXPECT_NE(notice->noticeText.find("Marsh Tonic"), std::string::npos);
    clock.Advance(4000);
    notice->SendMsg(nullptr, 36, 0, 4, reinterpret_cast<intptr_t>("501"));
    clock.Advance(4000);
    // 8000 ms after the first text but 4000 ms after the last one, so a clock counted from the
    // first would have closed the notice here.
    notice->OnProcess();
    ASSERT_EQ(mgr().GetWindow(58), notice) << "a new text restarts the clock";
    // Now 5001 ms have passed since the second text, just over the five seconds.
    clock.Advance(1001);
    notice->OnProcess();
    EXPECT_EQ(mgr().GetWindow(58), nullptr);
}

TEST_F(ItemNoticeWindowsTest, NoticeWidthRoundsUpToTwentyEights) {
    // The widths fit the text width plus 54, rounded up to a multiple of 28: 2 gives 56 and stays,
    // 3 gives 57 and goes up to 84, 100 gives 154 and goes up to 168.
    const std::pair<int, int> cases[] = {{10, 84}, {0, 56}, {2, 56}, {3, 84}, {100, 168}};
    for (const auto& [text, width] : cases) EXPECT_EQ(UINotifyItemObtainWnd::WidthForText(text), width) << text;
}

TEST_F(ItemNoticeWindowsTest, TheShownCardAgainClosesTheIllustration) {
    auto* illust = dynamic_cast<UICardItemIllustWnd*>(mgr().MakeWindow(47));
    ASSERT_NE(illust, nullptr);
    illust->SendMsg(nullptr, 62, reinterpret_cast<intptr_t>("4101"), 1);
    ASSERT_EQ(mgr().GetWindow(47), illust);
    // The picture table holds 'wisp_pic' for 4101 without an extension; the path must carry the
    // .bmp as well.
    EXPECT_NE(illust->illustPath.find("wisp_pic.bmp"), std::string::npos);
    illust->SendMsg(nullptr, 62, reinterpret_cast<intptr_t>("4101"), 1);
    EXPECT_EQ(mgr().GetWindow(47), nullptr);
    // The second message closed the window, so the old pointer may not be used again and a new
    // window is made.
    illust = dynamic_cast<UICardItemIllustWnd*>(mgr().MakeWindow(47));
    ASSERT_NE(illust, nullptr);
    illust->SendMsg(nullptr, 62, reinterpret_cast<intptr_t>("501"), 1);
    EXPECT_EQ(mgr().GetWindow(47), nullptr) << "not a card";
}

TEST_F(ItemNoticeWindowsTest, WornItemsSharingPositionsCountOnce) {
    // The first table gives the positions as bits: 768 is 512 + 256, two positions for the cap.
    // The second gives attack, then defence.
    dir.Write("data/itemSlotTable.txt", "1201#2#\r\n1202#768#\r\n1210#32#\r\n");
    dir.Write("data/itemParamTable.txt", "1201#30#0#\r\n1202#0#5#\r\n1210#0#9#\r\n");
    // SetUp has already loaded the tables, so the two files written here need another load to
    // count.
    LoadItemTables();
    CGameState& state = GetGameState();
    ItemInfo sword = MakeItem(1201, 5), cap = MakeItem(1202, 5);
    // MakeItem gives both items index 2; separate indexes keep sword and cap apart, while equip
    // slots 2 and 3 hold the same cap.
    sword.index = 7;
    cap.index = 8;
    state.SetEquipSlot(1, sword);
    state.SetEquipSlot(2, cap);  // the cap covers two positions
    state.SetEquipSlot(3, cap);
    auto* bar = dynamic_cast<UIItemParamChangeDisplayWnd*>(mgr().MakeWindow(50));
    ASSERT_NE(bar, nullptr);
    bar->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>("1210"), 1);
    // Attack 30 comes from the sword. Defence is 5 and not 10, because the cap in two slots adds
    // its 5 once. The shield then makes 5 + 9 = 14, and trying the cap itself gives 5 - 5 + 5 = 5.
    EXPECT_EQ(bar->currentAttack, 30);
    EXPECT_EQ(bar->currentDefence, 5);
    EXPECT_EQ(bar->newDefence, 14) << "a shield replaces nothing worn";
    bar->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>("1202"), 1);
    EXPECT_EQ(bar->newDefence, 5) << "the same cap replaces the worn one";
}

TEST_F(ItemNoticeWindowsTest, CartsOfferedByLevel) {
    struct Case {
        int level;
        std::vector<int32_t> kinds;
        int height;
    };
    // A row holds five carts and adds 98 to the height: seven or ten carts need two rows, 196.
    // With no cart at all the window keeps the height of one row.
    const Case cases[] = {
        {0, {}, 98},
        {40, {1}, 98},
        {41, {1, 2}, 98},
        {91, {1, 2, 3, 4, 5}, 98},
        {101, {1, 2, 3, 4, 5, 6, 13}, 196},
        {200, {1, 2, 3, 4, 5, 6, 7, 8, 9, 13}, 196},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The level must be set before the window is made, since the kinds are checked right after
        // with no message in between. Deleting the window at the end of the round lets the next
        // level start from a new one.
        GetGameState().m_identity.statusParams[UISelectCartWnd::kBaseLevelParam] = c.level;
        auto* carts = dynamic_cast<UISelectCartWnd*>(mgr().MakeWindow(95));
        ASSERT_NE(carts, nullptr);
        EXPECT_EQ(carts->kinds, c.kinds);
        EXPECT_EQ(carts->height, c.height);
        mgr().DeleteWindow(95);
    }
    int bx = 0, by = 0;
    // The position counts from zero, so 5 is the sixth of six carts: row 5 / 5 = 1, column 5 % 5 =
    // 0.
    UISelectCartWnd::GetButtonPos(5, 6, bx, by);
    EXPECT_EQ(bx, 13);
    EXPECT_EQ(by, 82 + 28) << "the sixth cart starts the second row";
}

TEST_F(ItemNoticeWindowsTest, OnlyAnOfferedCartIsChosen) {
    const std::vector<ModeMsg> sent = InGame([&] {
        auto* carts = dynamic_cast<UISelectCartWnd*>(mgr().MakeWindow(95));
        ASSERT_NE(carts, nullptr);
        const uint8_t offer[] = {3, 10, 77};
        // The message takes the kinds as bytes, their count, and a number, 4242, that comes back
        // in the request for the chosen cart.
        carts->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(offer), 3, 4242);
        EXPECT_EQ(carts->kinds, (std::vector<int32_t>{3, 10})) << "a kind without a cart is not offered";
        // A cart button's command is 9000 plus its kind. Kind 5 is a real cart but was not
        // offered; 77 was offered but has no cart.
        carts->SendMsg(nullptr, 6, 9000 + 5);
        carts->SendMsg(nullptr, 6, 9000 + 77);
        ASSERT_EQ(mgr().GetWindow(95), carts) << "kinds outside the offer are ignored";
        carts->SendMsg(nullptr, 6, 9000 + 10);
        EXPECT_EQ(mgr().GetWindow(95), nullptr);
        carts = dynamic_cast<UISelectCartWnd*>(mgr().MakeWindow(95));
        ASSERT_NE(carts, nullptr);
        const int height = carts->height;
        // An offer of no kinds must empty the list yet leave the window as high as it was.
        carts->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(offer), 0, 0);
        EXPECT_TRUE(carts->kinds.empty());
        EXPECT_EQ(carts->height, height);
        EXPECT_LE(carts->GetChildren().size(), 1u) << "at most the close button";
    });
    // One request in total: the two ignored commands and the empty offer sent nothing.
    EXPECT_EQ(sent, (std::vector<ModeMsg>{{154, 10, 4242, 0}}));
}

// A list of any length offers each known cart once, in first-seen order:
// one packet cannot make thousands of buttons or a window miles high.
TEST_F(ItemNoticeWindowsTest, ARepeatedCartKindIsOfferedOnce) {
    auto* carts = dynamic_cast<UISelectCartWnd*>(mgr().MakeWindow(95));
    ASSERT_NE(carts, nullptr);
    std::vector<uint8_t> offer(65531, 0);
    // The bytes repeat 4, 200, 1, and position 7, which would be 200, becomes 13. Kind 200 has no
    // cart and drops out, so the first-seen order is 4, 1, 13.
    for (size_t i = 0; i < offer.size(); ++i) offer[i] = static_cast<uint8_t>(i % 3 == 0 ? 4 : i % 3 == 1 ? 200 : 1);
    offer[7] = 13;
    carts->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(offer.data()), static_cast<intptr_t>(offer.size()), 1);
    EXPECT_EQ(carts->kinds, (std::vector<int32_t>{4, 1, 13}));
    EXPECT_LE(carts->GetChildren().size(), 4u) << "three carts and the close button";
    EXPECT_EQ(carts->height, 98) << "one row";
}

TEST_F(ItemNoticeWindowsTest, TamingReelsStopAndCloseTwoSecondsLater) {
    const std::vector<ModeMsg> sent = InGame([&] {
        auto* reels = dynamic_cast<UIPetTamingDeceiveWnd*>(mgr().MakeWindow(91));
        ASSERT_NE(reels, nullptr);
        // With 0 first, message 80 hands over the number the click's request will carry; with 1
        // first, it names the frame the reels are to stop at.
        reels->SendMsg(nullptr, 80, 0, 5150);
        reels->OnLBtnDown(10, 10);
        reels->OnLBtnDown(10, 10);  // a second click does nothing
        reels->SendMsg(nullptr, 80, 1, 3);
        // Eight frames an action: turn the reels until frame 3 shows.
        for (int step = 0; step < 200 && reels->ShownFrame() != 3; ++step) reels->Advance(8);
        // The loop gives up after 200 turns, so reels that miss frame 3 fail here instead of
        // hanging the test.
        ASSERT_EQ(reels->ShownFrame(), 3);
        reels->Advance(8);
        EXPECT_EQ(reels->ShownFrame(), 3) << "the reels stand still";
        reels->OnProcess();
        // The clock stands still while the reels turn, so the two seconds count from the stop:
        // open at 1999 ms, closed at exactly 2000.
        clock.Advance(1999);
        reels->OnProcess();
        ASSERT_EQ(mgr().GetWindow(91), reels);
        clock.Advance(1);
        reels->OnProcess();
        EXPECT_EQ(mgr().GetWindow(91), nullptr);
    });
    // A single request for two clicks shows that the second one was dropped.
    EXPECT_EQ(sent, (std::vector<ModeMsg>{{149, 5150, 0, 0}}));
}

}  // namespace notice_test
