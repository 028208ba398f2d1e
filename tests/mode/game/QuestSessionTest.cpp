// The practice world's quests reach the client: the list sent at map entry is
// completed from the sample quest scripts, its hunting count prints the
// quest's line, the character list empties the quests and a replay's quest
// record brings them back. The chat word "!quest" gives a quest, counts its
// hunting and takes it back.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "SampleQuestScripts.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/GameModeHosts.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/progress_events_options/quest/QuestWindows.h"
#include "ui/windows/progress_events_options/quest/UIOngoingQuestScrollWnd.h"
#include "ui/windows/progress_events_options/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/controls/UIStaticText.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace quest_session_test {

using tal::test::GameModeSession;

class QuestSession : public GameModeSession {
protected:
    void TearDown() override {
        CRenewQuestMgr::DestroyInstance();
        SetMainLuaMgr(nullptr);
        GameModeSession::TearDown();
    }
    // The sample quest scripts in the data folder, read through the main Lua
    // state by a new quest manager.
    CRenewQuestMgr& LoadQuests() {
        std::map<std::string, std::vector<uint8_t>> archive, disk;
        tal::tools::AddSampleQuestScripts(archive, disk);
        for (const auto& [name, bytes] : archive) dir.Write(name, bytes);
        for (const auto& [name, bytes] : disk) dir.Write(name, bytes);
        lua.Init();
        SetMainLuaMgr(&lua);
        EXPECT_TRUE(CRenewQuestMgr::CreateInstance());
        CRenewQuestMgr& quests = *CRenewQuestMgr::GetInstance();
        quests.RegisterLuaAndLoad();
        return quests;
    }
    CLuaMgr lua;
};

TEST_F(QuestSession, MapEntryQuestsAreCompletedFromTheScriptsAndPrintTheirCount) {
    tal::GameModeStateHost host;
    tal::SetGameStateHost(&host);
    CRenewQuestMgr& quests = LoadQuests();
    ASSERT_NE(quests.FindRecommendedQuest(80101), nullptr);
    EXPECT_EQ(quests.GetRecommendedQuest(80101).infoLists[2], (std::vector<std::string>{"A bag of bread"}));
    // A quest of an earlier character: the character list lets it go.
    quests.StoreOngoingQuest(12, OngoingQuestInfo{});

    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return !game->questLines.empty(); }));
    EXPECT_EQ(quests.FindOngoingQuest(12), nullptr);
    ASSERT_EQ(quests.Ongoing().size(), 2u);
    const OngoingQuestInfo& marsh = quests.GetOngoingQuest(tal::tools::kSampleQuestMarsh);
    EXPECT_EQ(marsh.title, "Thaw the Marsh");
    EXPECT_EQ(marsh.typeLabel, "LOCAL QUEST");
    EXPECT_EQ(marsh.descriptions.size(), 2u);
    EXPECT_EQ(marsh.rewardItems, (std::vector<OngoingRewardItem>{{501, 3}}));
    ASSERT_EQ(marsh.huntCount, 2);
    EXPECT_EQ(marsh.huntName[0], "Bramblehop");
    EXPECT_EQ(marsh.huntCurrent[0], 1);
    EXPECT_EQ(marsh.huntRequired[0], 5);
    EXPECT_TRUE(marsh.huntName[1].empty()) << "a condition, not a monster";
    ASSERT_EQ(game->questLines.size(), 2u);
    EXPECT_EQ(game->questLines[0],
              tal::FormatMessageText(MsgStr(1610), {std::string("Thaw the Marsh"), std::string("Bramblehop"), 1, 5}));
    const std::string water = CRenewQuestMgr::MakeJobLevelText(0x00020010, 10, 0);
    EXPECT_NE(water.find(" Lv.10\xA1\xE3"), std::string::npos);
    EXPECT_EQ(game->questLines[1], tal::FormatMessageText(MsgStr(1610), {std::string("Thaw the Marsh"), water, 0, 3}));
    EXPECT_EQ(quests.GetOngoingQuest(tal::tools::kSampleQuestLanterns).typeLabel, "EVENT QUEST");

    // The replay record: written, emptied as a playback starts, read back.
    const std::vector<uint8_t> record = host.SaveQuestState();
    EXPECT_EQ(record.size(), 4u + 2 * 24 + 2 * 44);
    host.ClearQuestList();
    EXPECT_TRUE(quests.Ongoing().empty());
    host.RestoreQuestState(record);
    EXPECT_EQ(quests.GetOngoingQuest(tal::tools::kSampleQuestMarsh).title, "Thaw the Marsh");
    EXPECT_EQ(quests.GetOngoingQuest(tal::tools::kSampleQuestMarsh).huntName[0], "Bramblehop");
    EXPECT_EQ(host.SaveQuestState(), record);

    game.reset();
    tal::SetGameStateHost(nullptr);
}

int Say(CGameMode& game, const std::string& text) {
    std::array<std::string, 3> texts{text, "", ""};
    CMode& asMode = game;  // as the windows reach it
    return asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
}

// The line waits for the chat window, or is in it when the start of play made one.
bool Heard(const std::string& text) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (const auto& chat : windows.PendingChatLines())
        if (chat.text == text) return true;
    if (const auto* chat = dynamic_cast<const UIPlaceholderWnd*>(windows.GetWindow(1)))
        for (const std::string& line : chat->Lines())
            if (line == text) return true;
    return false;
}

TEST_F(QuestSession, TheQuestWordGivesCountsAndTakesBackAQuest) {
    tal::GameModeStateHost host;
    tal::SetGameStateHost(&host);
    UIWindowMgr::ResetInstance();
    RegisterPanelWindows();
    CRenewQuestMgr& quests = LoadQuests();

    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return quests.Ongoing().size() == 2; }));
    constexpr uint32_t kFerry = tal::tools::kSampleQuestFerry;

    Say(*game, "!quest");
    ASSERT_TRUE(RunUntil(*game, [&] {
        const OngoingQuestInfo* ferry = quests.FindOngoingQuest(kFerry);
        return ferry && ferry->huntCurrent[0] == 1;
    }));
    const OngoingQuestInfo given = quests.GetOngoingQuest(kFerry);
    EXPECT_EQ(given.title, "Mend the Ferry Rope");
    EXPECT_EQ(given.typeLabel, "DAILY QUEST");
    EXPECT_EQ(given.huntName[0], "Mossback");
    EXPECT_EQ(given.huntRequired[0], 4);
    EXPECT_TRUE(Heard(MsgStr(1374)));
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(143), nullptr) << "the new-quest icon";

    Say(*game, "!quest");
    ASSERT_TRUE(RunUntil(*game, [&] { return quests.GetOngoingQuest(kFerry).state == 0; }));
    EXPECT_EQ(quests.GetOngoingQuest(kFerry).huntCurrent[0], 4);

    Say(*game, "!quest");
    ASSERT_TRUE(RunUntil(*game, [&] { return quests.FindOngoingQuest(kFerry) == nullptr; }));
    ASSERT_TRUE(RunUntil(*game, [&] {
        return Heard(tal::FormatMessageText(MsgStr(1611), {std::string("Mend the Ferry Rope")}));
    }));
    EXPECT_EQ(quests.Ongoing().size(), 2u) << "the map-entry quests stay";

    game.reset();
    UIWindowMgr::ResetInstance();
    tal::SetGameStateHost(nullptr);
    tal::test::ExpectTableRowsSent(f.server, "quests: map entry, \"!quest\"");
}

// The second map speaks the older quest forms: its entry's list (44-byte
// hunting entries) and counts (two key words) fill a quest store emptied on
// the way, and "!quest" there gives the ferry quest in the older one-quest form.
TEST_F(QuestSession, TheSecondMapsOlderQuestFormsFillTheQuestStore) {
    UIWindowMgr::ResetInstance();
    RegisterPanelWindows();
    CRenewQuestMgr& quests = LoadQuests();
    constexpr uint32_t kMarsh = tal::tools::kSampleQuestMarsh;
    constexpr uint32_t kFerry = tal::tools::kSampleQuestFerry;

    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return quests.Ongoing().size() == 2; }));
    for (uint32_t id : {kMarsh, tal::tools::kSampleQuestLanterns}) quests.RemoveOngoingQuest(id);
    game->questLines.clear();
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] { return quests.Ongoing().size() == 2 && game->questLines.size() == 2; }));
    for (uint16_t id : {0x09F8, 0x0AFE}) EXPECT_TRUE(f.server.HasSent(id)) << id;
    const OngoingQuestInfo& marsh = quests.GetOngoingQuest(kMarsh);
    EXPECT_EQ(marsh.title, "Thaw the Marsh");
    ASSERT_EQ(marsh.huntCount, 2);
    EXPECT_EQ(marsh.huntId[0], 1);
    EXPECT_EQ(marsh.huntName[0], "Bramblehop");
    EXPECT_EQ(marsh.huntCurrent[0], 1);
    EXPECT_EQ(marsh.huntRequired[0], 5);
    EXPECT_EQ(marsh.huntMinLevel[1], 10);
    EXPECT_EQ(game->questLines[0],
              tal::FormatMessageText(MsgStr(1610), {std::string("Thaw the Marsh"), std::string("Bramblehop"), 1, 5}));

    Say(*game, "!quest");
    ASSERT_TRUE(RunUntil(*game, [&] {
        const OngoingQuestInfo* ferry = quests.FindOngoingQuest(kFerry);
        return ferry && ferry->huntCurrent[0] == 1;
    }));
    const OngoingQuestInfo& ferry = quests.GetOngoingQuest(kFerry);
    EXPECT_EQ(ferry.huntCount, 1);
    EXPECT_EQ(ferry.huntId[0], 3);
    EXPECT_EQ(ferry.huntName[0], "Mossback");
    EXPECT_EQ(ferry.huntRequired[0], 4);
    EXPECT_TRUE(Heard(MsgStr(1374)));

    game.reset();
    UIWindowMgr::ResetInstance();
    tal::test::ExpectTableRowsSent(f.server, "quests on the second map: map entry, \"!quest\" (the older forms)");
}

// The marsh quest counts the hoppers the player fells: each fall raises the
// count on the server, the notice reaches the quest store, and the open
// detail window and the quest display follow it.
TEST_F(QuestSession, AHopperThatFallsRaisesTheMarshQuestsCount) {
    UIWindowMgr::ResetInstance();
    RegisterQuestWindows();
    CRenewQuestMgr& quests = LoadQuests();
    constexpr uint32_t kMarsh = tal::tools::kSampleQuestMarsh;
    constexpr uint32_t kHopper = 20001;  // the practice map's first monster

    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] {
        const OngoingQuestInfo* marsh = quests.FindOngoingQuest(kMarsh);
        return marsh && marsh->huntCurrent[0] == 1 && game->world->GetActorByAID(kHopper);
    }));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* display = windows.GetWindow(204);
    ASSERT_NE(display, nullptr) << "made at the map entry";
    auto* detail = dynamic_cast<UIRenewDetailQuestInfoWnd*>(windows.MakeWindow(322));
    ASSERT_NE(detail, nullptr);
    detail->SetQuest(kMarsh, false);
    ASSERT_EQ(detail->ongoingContent->huntLines.size(), 2u);
    EXPECT_EQ(detail->ongoingContent->huntLines[0]->fullText, "Bramblehop ( 1 / 5 )");

    CMode& asMode = *game;
    // Sixty hit points, seven a blow: the ninth blow fells it.
    for (int blow = 0; blow < 8; ++blow) asMode.SendMsg(137, 0, kHopper, 0, 0);
    for (int frame = 0; frame < 20; ++frame) Frame(*game);
    EXPECT_EQ(quests.GetOngoingQuest(kMarsh).huntCurrent[0], 1) << "still standing";
    display->dirty = 0;
    asMode.SendMsg(137, 0, kHopper, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return quests.GetOngoingQuest(kMarsh).huntCurrent[0] == 2; }));
    EXPECT_EQ(detail->ongoingContent->huntLines[0]->fullText, "Bramblehop ( 2 / 5 )");
    EXPECT_NE(display->dirty, 0) << "the display redraws with the new count";
    ASSERT_FALSE(game->questLines.empty());
    EXPECT_EQ(game->questLines.back(), tal::FormatMessageText(MsgStr(1610), {std::string("Thaw the Marsh"),
                                                                             std::string("Bramblehop"), 2, 5}));

    game.reset();
    UIWindowMgr::ResetInstance();
}

}  // namespace quest_session_test
