// The login windows follow the login mode's sub-state and hand the player's
// choices to it.
#include "LoginTestSupport.h"

#include "mode/login/LoginWindows.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"

using tal::test::PracticeFixture;

// Walks one character from login to hand-over by calling the windows directly, without keyboard or
// pointer input. Window messages fill in and submit the forms, the mode's sub-state shows what the
// choice led to, and RunUntil waits where the server has to answer. After a change of state the
// removed windows are deleted and the next window is fetched again by its number, because pointers
// to the earlier ones no longer hold. On the way it also tries a creation without a name, a
// cancelled creation and a stat pushed past its limit.
TEST(LoginWindows, EachStateShowsItsWindowAndTheWindowsDriveTheMode) {
    RegisterLoginWindows();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetScreenSize(800, 600);
    PracticeFixture f;
    CLoginMode mode(f.connection);
    mode.Init("");
    mode.ShowLoginWindow();
    auto* login = dynamic_cast<UILoginWnd*>(windows.GetWindow(3));
    ASSERT_NE(login, nullptr);
    // Message 1 sets a field, 0 for the account and 1 for the password, with the text's address
    // carried as an integer. Message 2 then submits both.
    login->SendMsg(nullptr, 1, 0, reinterpret_cast<intptr_t>("wayfarer"));
    login->SendMsg(nullptr, 1, 1, reinterpret_cast<intptr_t>("lantern7"));
    EXPECT_EQ(login->SendMsg(nullptr, 2), 1);
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; }));
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(3), nullptr) << "the login window goes with its state";
    auto* servers = dynamic_cast<UISelectServerWnd*>(windows.GetWindow(2));
    ASSERT_NE(servers, nullptr);
    servers->OnLBtnDblClk(10, UISelectServerWnd::kTop + 2);
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; }));
    windows.DeleteRemovedWindows();
    auto* select = dynamic_cast<UINewSelectCharWnd*>(windows.GetWindow(277));
    ASSERT_NE(select, nullptr);
    // Slot 4 (the middle) is empty: a double click opens the creation window for it.
    select->OnLBtnDblClk(UINewSelectCharWnd::kSlotWidth + 5,
                         UINewSelectCharWnd::kTop + UINewSelectCharWnd::kSlotHeight + 5);
    EXPECT_EQ(mode.m_subState, CLoginMode::kMakeChar);
    EXPECT_EQ(mode.selectedSlot, 4);
    windows.DeleteRemovedWindows();
    auto* make = dynamic_cast<UINewMakeCharWnd*>(windows.GetWindow(278));
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->SendMsg(nullptr, 2), 0) << "no name, no request";
    EXPECT_EQ(mode.m_subState, CLoginMode::kMakeChar);
    EXPECT_EQ(mode.message, "Give the character a name.") << "and the player is told why";
    // Cancelled, the selection does not show the creation's complaint.
    make->SendMsg(nullptr, UIButton::kMsgClick, UINewMakeCharWnd::kCancelMakeId);
    EXPECT_EQ(mode.m_subState, CLoginMode::kCharSelect);
    EXPECT_TRUE(mode.message.empty()) << mode.message;
    windows.DeleteRemovedWindows();
    // Fetched again, because the selection window used before the creation was deleted with its
    // state.
    select = dynamic_cast<UINewSelectCharWnd*>(windows.GetWindow(277));
    ASSERT_NE(select, nullptr);
    select->OnLBtnDblClk(UINewSelectCharWnd::kSlotWidth + 5,
                         UINewSelectCharWnd::kTop + UINewSelectCharWnd::kSlotHeight + 5);
    ASSERT_EQ(mode.m_subState, CLoginMode::kMakeChar);
    windows.DeleteRemovedWindows();
    make = dynamic_cast<UINewMakeCharWnd*>(windows.GetWindow(278));
    ASSERT_NE(make, nullptr);
    make->SendMsg(nullptr, 1, 0, reinterpret_cast<intptr_t>("Tamsin Vell"));
    // Message 4 raises stat 0 by one each time. It ends at 9, so for the sum to stay 30 the other
    // five must share 21, none of them below 1.
    for (int i = 0; i < 4; ++i) make->SendMsg(nullptr, 4, 0, 1);
    int sum = 0;
    for (uint8_t s : make->stats) {
        sum += s;
        EXPECT_GE(s, 1);
        EXPECT_LE(s, 9);
    }
    EXPECT_EQ(sum, 30);
    EXPECT_EQ(make->stats[0], 9);
    // The fifth raise returns 0, which tells the caller that nothing was changed.
    EXPECT_EQ(make->SendMsg(nullptr, 4, 0, 1), 0) << "nine is the most";
    EXPECT_EQ(make->SendMsg(nullptr, 2), 1);
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.characterRecords.size() == 1; })) << mode.message;
    EXPECT_NE(mode.CharacterRecordOfSlot(4), nullptr);
    windows.DeleteRemovedWindows();
    select = dynamic_cast<UINewSelectCharWnd*>(windows.GetWindow(277));
    ASSERT_NE(select, nullptr);
    // The slot is set directly in place of a click; message 2 then starts the game with the
    // character made above.
    select->selected = 4;
    EXPECT_EQ(select->SendMsg(nullptr, 2), 1);
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kHandOver; }));
    mode.Exit();
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(277), nullptr);
}

// The steps include their upper end: 1000 still gives message 825 and 1001 gives 826, just as
// 10000 gives 828 and 10001 gives 829. The last case shows that only the low 16 bits count: 65536
// + 5 is treated as 5 and gives 825.
TEST(LoginWindows, UserCountTexts) {
    // The expected texts come from this table too, so it has to be loaded before either side is
    // looked up.
    LoadMsgStringTable(0);
    const struct {
        int count, message;
    } cases[] = {{0, 825}, {1000, 825}, {1001, 826}, {3000, 826}, {6000, 827}, {10000, 828}, {10001, 829},
                 {65536 + 5, 825}};
    for (const auto& c : cases) EXPECT_EQ(GetUserCountText(c.count), MsgStr(c.message)) << c.count;
}
