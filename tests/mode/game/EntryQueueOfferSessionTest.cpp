// The entry queues as a player walks them against the practice server: a
// queue chosen in the queue window, the application confirmed, the wait
// shown in the stand-by window, the offer that follows a look at the wait,
// and its acceptance, which ends the wait on both sides and sends the player
// on; a look at a wait that is over, told in a box; an offer declined.
#include "GameModeSessionFixture.h"
#include "support/SentIdRows.h"
#include "SampleEntryQueueAssets.h"
#include "SessionPacketHost.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "script/CLuaMgr.h"
#include "script/LuaCFunctions.h"
#include "script/MsgStr.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/queue/EntryQueueWindows.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueListBox.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueRequestWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueStandByWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace entry_queue_offer_session_test {

using tal::test::GameModeSession;

// The program's current mode while the window asks: every question is answered yes.
class YesMode : public CMode {
public:
    void OnUpdate() override {
        if (!UIWindowMgr::GetInstance().GetModal()) return;
        ++boxes;
        UIWindowMgr::GetInstance().SetModalResult(172);
    }
    int boxes = 0;
};

TEST_F(GameModeSession, AQueueJoinedFromItsWindowEndsInAnAcceptedOffer) {
    UIWindowMgr::ResetInstance();
    tal::test::SessionPacketHost host(f.connection);
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    RegisterEntryQueueWindows();
    tal::lua::SetMainStateFunction("AddEntryQueue", AddEntryQueue);
    CGameState& state = GetGameState();
    auto ownLua = std::make_unique<CLuaMgr>();
    ownLua->Init();
    ASSERT_EQ(luaL_dostring(ownLua->GetState(), tal::tools::kSampleEntryQueueList), 0);
    std::swap(state.m_luaMgr, ownLua);
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr& queues = *CEntryQueueMgr::GetInstance();
    YesMode yes;
    GetModeMgr().SetCurMode(&yes, 1);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    auto* list = dynamic_cast<UIEntryQueueWnd*>(windows.MakeWindow(CEntryQueueMgr::kQueueListWnd));
    ASSERT_NE(list, nullptr);
    list->SendMsg(list->list, UIEntryQueueListBox::kMsgRowChosen, UIEntryQueueWnd::kListId, 1);
    ASSERT_NE(queues.current, nullptr);
    EXPECT_STREQ(queues.current->name, "Mirewood Ring");
    list->SendMsg(nullptr, 6, UIEntryQueueWnd::kApplyAloneId);

    UIEntryQueueStandByWnd* standBy = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        standBy = dynamic_cast<UIEntryQueueStandByWnd*>(windows.GetWindow(CEntryQueueMgr::kStandByWnd));
        return queues.waiting == 1 && standBy && !standBy->queueName.empty();
    })) << "the server takes the player into the queue";
    EXPECT_EQ(windows.GetWindow(CEntryQueueMgr::kQueueListWnd), nullptr);
    EXPECT_EQ(standBy->queueName, "Mirewood Ring");
    EXPECT_EQ(standBy->count1, 6);
    EXPECT_EQ(standBy->count2, 1);

    // What the battle button does while the player waits.
    queues.SendCurrentQueueName();
    UIEntryQueueRequestWnd* offer = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        offer = dynamic_cast<UIEntryQueueRequestWnd*>(windows.GetWindow(CEntryQueueMgr::kRequestWnd));
        return offer != nullptr;
    })) << "the entry is offered";
    EXPECT_EQ(offer->SecondsLeft(), 20);
    windows.TakePendingChatLines();

    offer->SendMsg(nullptr, 6, UIEntryQueueRequestWnd::kAcceptId);
    EXPECT_EQ(windows.GetWindow(CEntryQueueMgr::kRequestWnd), nullptr);
    EXPECT_EQ(windows.GetWindow(CEntryQueueMgr::kStandByWnd), nullptr);
    ASSERT_TRUE(RunUntil(*game, [&] { return queues.waiting == 0 && queues.current == nullptr; }))
        << "the server ends the wait it accepted";
    bool told = false;
    for (const auto& line : windows.TakePendingChatLines()) told = told || line.text == MsgStr(2132);
    EXPECT_TRUE(told);
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(0x08E1); }));
    const auto forwards = [&] { return std::count(host.waves.begin(), host.waves.end(), "se_btg_forward.wav"); };
    EXPECT_EQ(forwards(), 1) << "sent on to the battleground";

    // A client that still thinks it waits asks where the wait stands: the
    // server tells it in a box that it waits nowhere.
    queues.current = queues.First();
    const int boxesBefore = yes.boxes;
    queues.SendCurrentQueueName();
    ASSERT_TRUE(RunUntil(*game, [&] { return yes.boxes == boxesBefore + 1; })) << "the box of a wait that is over";
    EXPECT_TRUE(f.server.HasSent(0x08DE));

    // Joined again, the next offer is declined: the wait ends, nothing else changes.
    queues.SendJoinRequest(CEntryQueueMgr::kJoinAlone, queues.current->name);
    ASSERT_TRUE(RunUntil(*game, [&] { return queues.waiting == 1; }));
    queues.SendCurrentQueueName();
    ASSERT_TRUE(RunUntil(*game, [&] {
        offer = dynamic_cast<UIEntryQueueRequestWnd*>(windows.GetWindow(CEntryQueueMgr::kRequestWnd));
        return offer != nullptr;
    }));
    offer->SendMsg(nullptr, 6, UIEntryQueueRequestWnd::kDeclineId);
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(0x08DC) && queues.current == nullptr; }));
    EXPECT_EQ(queues.waiting, 0);
    EXPECT_EQ(forwards(), 1) << "a decline sends nobody on";
    tal::test::ExpectTableRowsSent(f.server, "entry queues: an offer accepted or declined, a look at a wait that is over");

    GetModeMgr().SetCurMode(nullptr, 0);
    CEntryQueueMgr::DestroyInstance();
    std::swap(state.m_luaMgr, ownLua);
    tal::lua::SetMainStateFunction("AddEntryQueue", nullptr);
    game.reset();
    UIWindowMgr::ResetInstance();
}

}  // namespace entry_queue_offer_session_test
