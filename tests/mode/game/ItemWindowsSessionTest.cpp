// The item windows against the practice server, end to end: an unidentified
// blade handed over with the appraisal list, the choice sent and answered;
// a gift with its notice; a chat line carrying an item link.
#include "GameModeSessionFixture.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIItemIdentifyWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace item_windows_session_test {

using tal::test::GameModeSession;

constexpr int32_t kBlade = 1201;
constexpr int32_t kTonic = 11701;

int Say(CGameMode& game, const std::string& text) {
    std::array<std::string, 3> texts{text, "", ""};
    CMode& asMode = game;  // as the windows reach it
    return asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
}

TEST_F(GameModeSession, AnAppraisalListIsAnswered) {
    UIWindowMgr::ResetInstance();
    RegisterCommonWindows();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    Say(*game, "!appraise");
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(73) != nullptr; }));
    auto* list = dynamic_cast<UIItemIdentifyWnd*>(windows.GetWindow(73));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(RunUntil(*game, [&] { return list->EntryCount() == 1; }));
    const ItemInfo offered = list->entries[0];
    EXPECT_EQ(offered.GetItemId(), kBlade);
    EXPECT_EQ(offered.identified, 0);
    EXPECT_NE(windows.GetWindow(58), nullptr) << "the blade came with its notice";

    list->OnLBtnDown(20, UIItemIdentifyWnd::kRowsTop + 5);
    list->SendMsg(nullptr, 6, UIItemIdentifyWnd::kOkControl);
    EXPECT_EQ(windows.GetWindow(73), nullptr);
    // Without a mode manager the list's request reaches no mode: it is
    // handed over as the running game mode receives it.
    CMode& asMode = *game;
    asMode.SendMsg(UIItemIdentifyWnd::kIdentifyRequest, offered.index, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] {
        ItemInfo now;
        GetGameState().GetInventoryItemByIndex(now, offered.index);
        return now.identified == 1;
    }));

    EXPECT_EQ(Say(*game, "!gift"), 1);
    ItemInfo tonic;
    const bool given = RunUntil(*game, [&] {
        GetGameState().GetInventoryItemByItemId(tonic, kTonic, false);
        return tonic.count == 15;
    });
    ASSERT_TRUE(given) << tonic.count << " " << tonic.index;

    Say(*game, "!link");
    // The line waits for the chat window, or is in it when the start of play made one.
    ASSERT_TRUE(RunUntil(*game, [&] {
        for (const auto& chat : windows.PendingChatLines())
            if (chat.text.find("<ITEML>") != std::string::npos) return true;
        if (const auto* chat = dynamic_cast<const UIPlaceholderWnd*>(windows.GetWindow(1)))
            for (const std::string& line : chat->Lines())
                if (line.find("<ITEML>") != std::string::npos) return true;
        return false;
    }));
}

}  // namespace item_windows_session_test
