// What the window manager reads of the running game mode: the per-map
// mini-map zoom window at the start of play, the minimap key's flag, and the
// windows the interface-hiding cycle leaves alone.
#include "UITestSupport.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "ui/framework/GameModeWindowFlags.h"

#include <lua.hpp>

namespace {

class GameModeWindowFlagsTest : public UITest {
protected:
    void TearDown() override {
        tal::SetGameModeWindowFlags(nullptr);
        GetGameState().CloseLuaMgr();
        UITest::TearDown();
    }

    UIFrameWnd* Listed() {
        auto* window = new UIFrameWnd;
        window->Create(40, 30);
        mgr().AddWindow(window);
        return window;
    }

    tal::GameModeWindowFlags flags;
};

TEST_F(GameModeWindowFlagsTest, TheMapOpensTheMinimapZoomWindowAtTheStartOfPlay) {
    const struct {
        bool inGame;
        int32_t flag;
        bool opens;
    } cases[] = {{false, 1, false}, {true, 0, false}, {true, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        UIWindowMgr::ResetInstance();
        mgr().SetScreenSize(800, 600);
        flags.minimapZoomAtStart = c.flag;
        tal::SetGameModeWindowFlags(c.inGame ? &flags : nullptr);
        ASSERT_NE(mgr().MakeWindow(0), nullptr);
        EXPECT_EQ(mgr().GetWindow(14) != nullptr, c.opens);
    }
}

TEST_F(GameModeWindowFlagsTest, TheMinimapKeyActsOnlyWhileTheModeShowsAMinimap) {
    CGameState& state = GetGameState();
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), "function GetBehaviorOfHotKey() return 113 end"), 0);
    const struct {
        bool inGame;
        int32_t shown;
        bool opens;
    } cases[] = {{false, 1, false}, {true, 0, false}, {true, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        mgr().DeleteWindow(14);
        mgr().m_minimapArgb = 0xAAFFFFFF;
        flags.minimapShown = c.shown;
        tal::SetGameModeWindowFlags(c.inGame ? &flags : nullptr);
        mgr().RunHotKeyBehaviour(4);
        EXPECT_EQ(mgr().GetWindow(14) != nullptr, c.opens);
        EXPECT_EQ(mgr().m_minimapArgb, c.opens ? 0xFFFFFFFFu : 0xAAFFFFFFu);
    }
}

TEST_F(GameModeWindowFlagsTest, HidingTheInterfaceLeavesThePersistentWindows) {
    UIFrameWnd *first = Listed(), *second = Listed(), *third = Listed(), *other = Listed();
    flags.persistentWindows = {first, second, third};
    tal::SetGameModeWindowFlags(&flags);
    mgr().ToggleInterface();  // remembers what is shown
    mgr().ToggleInterface();  // hides
    EXPECT_EQ(mgr().m_hideUiState, 2);
    EXPECT_TRUE(first->shown && second->shown) << "the first two stay";
    EXPECT_FALSE(third->shown || other->shown);

    // While hidden, the third is left alone too: nothing else is shown, so
    // the cycle brings the interface back.
    third->SetShow(1);
    mgr().ToggleInterface();
    EXPECT_EQ(mgr().m_hideUiState, 1);
    EXPECT_TRUE(other->shown);

    // Without a game mode, everything is hidden.
    tal::SetGameModeWindowFlags(nullptr);
    mgr().ToggleInterface();
    EXPECT_FALSE(first->shown || second->shown);
}

}  // namespace
