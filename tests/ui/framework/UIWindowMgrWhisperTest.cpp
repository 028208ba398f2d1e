// Whispers routed by the player's options and sub-chat windows by key.
#include "UITestSupport.h"
#include "gamestate/CGameState.h"

#include <cstring>

namespace {

class UIWindowMgrWhisperTest : public UITest {
protected:
    // The game state is shared between tests, so every option and list that decides the routing is
    // set here. With no friends listed and both window options on, a whisper opens a window unless
    // a test changes something.
    void SetUp() override {
        UITest::SetUp();
        CGameState& gs = GetGameState();
        gs.m_partyLists.friends.clear();
        gs.m_options.m_isShowWhisperWnd = 1;
        gs.m_options.m_isShowWhisperWnd_Friend = 1;
        gs.m_options.m_isPlayWhisperOpenSound = 0;
        // The player's own name, which the manager compares with the sender to recognise own
        // whispers.
        std::strcpy(gs.m_charName.data(), "Mirelda");
    }
    void TearDown() override {
        GetGameState().m_partyLists.friends.clear();
        GetGameState().m_charName.fill(0);
        UITest::TearDown();
    }
    static void AddFriend(const char* name) {
        PartyMemberInfo f;
        f.valid = 1;
        f.name = name;
        GetGameState().m_partyLists.friends.push_back(f);
    }
};

TEST_F(UIWindowMgrWhisperTest, AWhisperOpensItsWindowAndReachesIt) {
    EXPECT_EQ(mgr().OnWhisperReceived("Corvath", "hello", 0, 150001), 1);
    EXPECT_NE(mgr().GetWhisperWindow("Corvath"), nullptr);
    EXPECT_EQ(mgr().WhisperWindowCount(), 1u);
}

TEST_F(UIWindowMgrWhisperTest, FriendsFollowTheirOwnOption) {
    AddFriend("Corvath");
    // The general option stays on, so the refusal can only come from the friend option.
    GetGameState().m_options.m_isShowWhisperWnd_Friend = 0;
    EXPECT_EQ(mgr().OnWhisperReceived("Corvath", "hello", 0, 150001), 0) << "no window for the friend";
    EXPECT_EQ(mgr().WhisperWindowCount(), 0u);
    // A window already open for the friend still takes the text.
    mgr().SendMsg(14, "Corvath");
    ASSERT_NE(mgr().GetWhisperWindow("Corvath"), nullptr);
    EXPECT_EQ(mgr().OnWhisperReceived("Corvath", "again", 0, 150001), 1);
}

TEST_F(UIWindowMgrWhisperTest, OwnWhispersNeverReachAWindow) {
    // The window under the player's own name is opened first, so that the 0 below comes from the
    // name check and not from a missing window.
    mgr().SendMsg(14, "Mirelda");
    ASSERT_NE(mgr().GetWhisperWindow("Mirelda"), nullptr);
    EXPECT_EQ(mgr().OnWhisperReceived("Mirelda", "note to self", 0, 1), 0);
}

TEST_F(UIWindowMgrWhisperTest, SubChatPlaces) {
    struct Case {
        UIWindowMgr::SubChatPlace place;
        int sw, sh;
        std::tuple<int, int, int, int> geometry;
    };
    // A place is key, x, y, width and height. Unset values give 120, 140 and 300 by 95. A size too
    // large for the screen falls back to 300 by 95, and the x beyond the right edge is then pulled
    // in to 800 - 300 = 500. A y below the screen becomes 100, while the x and the fitting size
    // are kept.
    const Case cases[] = {
        {{2, -1, -1, 0, 0}, 1024, 768, {120, 140, 300, 95}},
        {{0, 2000, 50, 2000, 1000}, 800, 600, {500, 50, 300, 95}},  // too wide, too tall, off the right
        {{1, 50, 700, 200, 80}, 800, 600, {50, 100, 200, 80}},     // below the screen
    };
    for (const Case& c : cases) {
        // Each case starts with a new manager, so no sub-chat window or screen size is left over
        // from the one before.
        UIWindowMgr::ResetInstance();
        mgr().SetScreenSize(c.sw, c.sh);
        UIWindow* w = mgr().OpenSubChatWindow(c.place);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::make_tuple(w->x, w->y, w->width, w->height), c.geometry) << c.place.key;
        EXPECT_EQ(mgr().OpenSubChatWindow(c.place), w) << "one window per key";
        mgr().CloseSubChatWindow(c.place.key);
        EXPECT_TRUE(mgr().IsRemovalQueued(w));
        // The closed window is only queued and still occupies its memory, so the new window cannot
        // have the same address and comparing the pointers is conclusive.
        EXPECT_NE(mgr().OpenSubChatWindow(c.place), w) << "a new one after closing";
    }
}

}  // namespace
