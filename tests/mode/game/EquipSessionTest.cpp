// The equipment window against the practice server: the blade of the bag
// dropped on the window is worn, a double click on it takes it off again;
// "!look" shows what a character on the map wears in the viewed-equipment
// window.
#include "GameModeSessionFixture.h"
#include "PracticeShortcuts.h"
#include "mode/login/PracticeBot.h"
#include "network/GamePackets.h"
#include "support/SentIdRows.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "support/RecordingGameMode.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEquipWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace equip_session_test {

constexpr int32_t kBladeIndex = 3;
constexpr int kWeaponPosition = 1;

class EquipSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    static int32_t WornIndex(int position) {
        ItemInfo item;
        GetGameState().GetEquipItem(item, position);
        return item.index;
    }
};

TEST_F(EquipSession, TheBladeIsWornByADropAndTakenOffByADoubleClick) {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.HasInventoryIndex(kBladeIndex); }));
    EXPECT_EQ(WornIndex(8), 4) << "the cap is worn from the start";

    // The window's requests reach the game mode as the current mode's messages.
    tal::test::RunInGameMode(
        [&] {
            auto* window = dynamic_cast<UIEquipWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIEquipWnd::kWindowId));
            ASSERT_NE(window, nullptr);
            UIDragRecord drag;
            drag.sourceKind = UIDragRecord::kInventory;
            drag.itemIndex = kBladeIndex;
            window->DragAndDrop(10, 60, &drag);
            ASSERT_TRUE(RunUntil(*game, [&] { return WornIndex(kWeaponPosition) == kBladeIndex; }));
            EXPECT_FALSE(state.HasInventoryIndex(kBladeIndex));

            // Position 1 is the left column's third row.
            const int y = window->top + 17 + 26 * 2 + 5;
            EXPECT_EQ(window->HitTestIcon(10, y).index, kBladeIndex);
            window->OnLBtnDblClk(10, y);
            ASSERT_TRUE(RunUntil(*game, [&] { return state.HasInventoryIndex(kBladeIndex); }));
            EXPECT_EQ(WornIndex(kWeaponPosition), 0);
            EXPECT_EQ(WornIndex(8), 4) << "the cap stays on";
        },
        [&](int msg, intptr_t a, intptr_t b) { return static_cast<CMode&>(*game).SendMsg(msg, a, b, 0, 0); },
        game.get());
}

// "!look NAME" opens the window of what that character wears, "!look" the
// speaker's own; a name not on the map shows nothing, and the window of a
// second look closes as its button would.
TEST_F(EquipSession, ALookShowsWhatACharacterOnTheMapWears) {
    CGameState& state = GetGameState();
    ASSERT_TRUE(f.server.Store().AddAccount("saltmarsh", "heron55", 0));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    tal::test::PracticeBot other(f.server);
    ASSERT_TRUE(other.EnterMap("saltmarsh", "heron55", "Pell Marrow"));
    std::vector<uint8_t> p;
    ASSERT_TRUE(other.Take(p, tal::practice::kSlotsReady, [&] { Frame(*game); }));
    auto say = [&](const std::string& line) {
        const std::vector<uint8_t> chat = tal::net::BuildChatRequest("Ressa Vale : " + line);
        game->GetConnection().Send(static_cast<int>(chat.size()), chat.data());
    };
    auto viewedName = [&] { return std::string(state.m_looks.viewed.name.data(), strnlen(state.m_looks.viewed.name.data(), 24)); };
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    constexpr int kViewedWindow = 139;
    auto shows = [&](const char* whose) {
        return RunUntil(*game, [&] {
            const bool open = windows.GetWindow(kViewedWindow) != nullptr;
            return whose ? open && viewedName() == whose : !open;
        });
    };
    // A name not on the map answers nothing: had it opened the window, the
    // look after it (answered in order) would close it again.
    say("!look Nobody Here");
    say("!look Pell Marrow");
    ASSERT_TRUE(shows("Pell Marrow")) << f.server.HasSent(0x02D7);
    say("!look Pell Marrow");
    ASSERT_TRUE(shows(nullptr)) << "a second look closes the window";
    say("!look");
    ASSERT_TRUE(shows("Ressa Vale"));
    ItemInfo cap;
    state.GetViewedEquipItem(cap, 8);
    EXPECT_EQ(cap.index, 4) << "the speaker's cap";
    tal::test::ExpectTableRowsSent(f.server, "\"!look NAME\": what a character on the map wears");
    game->Exit();
}

}  // namespace equip_session_test
