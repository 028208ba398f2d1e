// The homunculus and the mercenary against the practice server, end to end:
// both arrive at map entry and open their windows; feeding, a new name and a
// dismissal are answered with new status records.
#include "GameModeSessionFixture.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIHomunInfoWnd.h"
#include "ui/windows/common/UIMerInfoWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace homun_session_test {

using tal::test::GameModeSession;
using H = HomunculusBlock;
using M = MercenaryBlock;

// Plays both companions through one session in order: arrival, feeding, renaming, dismissal. Each
// request is followed by a wait on the state the server's answer should change.
TEST_F(GameModeSession, ThePracticeHomunculusAndMercenaryAnswerTheirWindows) {
    UIWindowMgr::ResetInstance();
    RegisterCommonWindows();
    // No companions until the server names them.
    GetGameState().m_companions.homun.values[H::kClassId] = -1;
    // The game state is shared by the whole program, so both class ids are set to -1 before the
    // map is entered; otherwise values already there could satisfy the wait for arrival below.
    GetGameState().m_companions.merc.values[M::kClassId] = -1;
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // References, not copies: the waits below see each new record as it is written into the game
    // state.
    const HomunculusBlock& homun = GetGameState().m_companions.homun;
    const MercenaryBlock& merc = GetGameState().m_companions.merc;
    ASSERT_TRUE(RunUntil(*game, [&] { return homun.values[H::kClassId] != -1 && merc.values[M::kClassId] != -1; }));
    EXPECT_EQ(homun.NameText(), "Wistle");
    EXPECT_GT(merc.values[M::kContractEnd], 0);
    ASSERT_NE(windows.MakeWindow(UIHomunInfoWnd::kWindowId), nullptr);
    ASSERT_NE(windows.MakeWindow(UIMerInfoWnd::kWindowId), nullptr);

    CMode& asMode = *game;
    // Copied by value before the request, because homun changes in place. One feeding must add
    // exactly 20, so a hunger of 30 has to become 50.
    const int hunger = homun.values[H::kHunger];
    asMode.SendMsg(UIHomunInfoWnd::kActionRequest, 1, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return homun.values[H::kHunger] == hunger + 20; }));
    const std::string name = "Thimble";
    // The name travels as a pointer inside an integer argument, so the string must stay alive
    // during the call.
    asMode.SendMsg(UIHomunInfoWnd::kNameRequest, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return (homun.values[H::kNameFlag] & 1) != 0; }));
    EXPECT_EQ(homun.NameText(), "Thimble");

    asMode.SendMsg(UIMerInfoWnd::kActionRequest, 2, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return merc.values[M::kClassId] == -1; }));
    // The window opened earlier is deleted first, so the next call has to make a new one and meets
    // the class id of -1.
    windows.DeleteWindow(UIMerInfoWnd::kWindowId);
    EXPECT_EQ(windows.MakeWindow(UIMerInfoWnd::kWindowId), nullptr) << "a dismissed mercenary has no window";
}

}  // namespace homun_session_test
