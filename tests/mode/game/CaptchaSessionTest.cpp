// The checks for unattended play end to end through the practice server: a
// captcha put on "!captcha" is answered wrongly (asked again with fewer
// tries) and then rightly (the question closes, play goes on); a second
// client's character is listed in the reporter, reported once, and found
// again by an area report around the player's cell.
#include "GameModeSessionFixture.h"
#include "mode/login/PracticeBot.h"
#include "PracticeCaptcha.h"
#include "SampleAntiBotAssets.h"
#include "actor/CPlayer.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "network/GamePackets.h"
#include "support/ChatLineProbe.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/AntiBotRequests.h"
#include "ui/windows/progress_events_options/events/AntiBotWindows.h"
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace captcha_session_test {

using tal::test::GameModeSession;

// Hands out the probe's own list by reference, so the clear in SetUp and the counts in the tests
// work on the same lines.
std::vector<std::string>& ChatLines() { return tal::test::ChatLineProbe::Lines(); }
using ChatProbe = tal::test::ChatLineProbe;

// The program's current mode while a question box runs: it answers the box.
class AnsweringMode : public CMode {
public:
    // With a modal box up, each update gives it the result held in answer; with none it does
    // nothing, so one instance can stay current across several questions.
    void OnUpdate() override {
        if (UIWindowMgr::GetInstance().GetModal()) UIWindowMgr::GetInstance().SetModalResult(answer);
    }
    // Swallows whatever is sent to the current mode, so nothing passes on to the game mode while
    // this one stands in.
    int SendMsg(int, intptr_t, intptr_t, intptr_t, intptr_t) override { return 0; }
    int answer = UIMessageBox::kAnswerYes;
};

class CaptchaSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterAntiBotWindows();
        ChatLines().clear();
        // Only registers the probe for window 1; a test must still call MakeWindow(1) to have one
        // built.
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatProbe; });
        UIMacroReporterWnd::StoredEntries().clear();
    }
    // Drops the windows first, then clears their registrations, and ends the session last, the
    // reverse of SetUp.
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        for (int id : {284, 285, 286, 287, 288}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UIMacroReporterWnd::StoredEntries().clear();
        GameModeSession::TearDown();
    }
    static void Say(CGameMode& game, const std::string& line) {
        // The request carries the speaker's name in front of the text, so "!captcha" goes out as
        // "Ressa Vale : !captcha".
        const std::vector<uint8_t> chat = tal::net::BuildChatRequest("Ressa Vale : " + line);
        game.GetConnection().Send(static_cast<int>(chat.size()), chat.data());
    }
    // Matches whole lines exactly and is true for one or more, so a test that cares about repeats
    // has to count for itself.
    static bool Heard(const std::string& line) {
        return std::count(ChatLines().begin(), ChatLines().end(), line) > 0;
    }
};

TEST_F(CaptchaSession, ACaptchaAnsweredWronglyThenRightly) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.MakeWindow(1);
    UIMacroDetectorWnd* question = nullptr;
    Say(*game, "!captcha");
    ASSERT_TRUE(RunUntil(*game, [&] {
        // Looked up afresh on each pass, because the window appears only once the server's
        // question has come in.
        question = dynamic_cast<UIMacroDetectorWnd*>(windows.GetWindow(UIMacroDetectorWnd::kWindowId));
        return question && question->shown && question->triesLeft == 3;
    })) << "the picture arrives, is acknowledged and the question is put";
    ASSERT_TRUE(question->image.HasImage());
    EXPECT_EQ(question->image.Image().width, 220);
    EXPECT_EQ(question->currentLimit, tal::practice::PracticeCaptcha::kFirstLimitMs);

    question->answerEdit->SetText("1234");
    question->SendMsg(nullptr, 0);
    // One wrong answer takes the count from 3 to 2 in the same window, so the pointer found
    // earlier still serves.
    ASSERT_TRUE(RunUntil(*game, [&] { return question->triesLeft == 2; })) << "asked again";
    EXPECT_FALSE(question->notice.empty());
    // The two limits part here: totalTime keeps the first limit while currentLimit takes the
    // retry's.
    EXPECT_EQ(question->totalTime, tal::practice::PracticeCaptcha::kFirstLimitMs);
    EXPECT_EQ(question->currentLimit, tal::practice::PracticeCaptcha::kRetryLimitMs);

    question->answerEdit->SetText(tal::tools::kSampleCaptchaAnswer);
    question->SendMsg(nullptr, 0);
    // Asks the manager instead of reading through question, which may no longer point to a live
    // window once it closes.
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIMacroDetectorWnd::kWindowId) == nullptr; }))
        << "the right answer closes the question";
    EXPECT_NE(game->GetConnection().GetSocket(), tal::platform::kNoSocket) << "and play goes on";
}

TEST_F(CaptchaSession, ASecondPlayersCharacterIsReportedOnce) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot other(f.server);
    // The bot enters first and lives to the end of the test, so its character is there for the
    // player to see.
    ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // Waits for the name as well as the character, since the list entry is checked by name below.
    ASSERT_TRUE(RunUntil(*game, [&] { return game->GetActorName(other.accountId) == "Corvin Dale"; }));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.MakeWindow(1);
    auto* reporter = dynamic_cast<UIMacroReporterWnd*>(windows.MakeWindow(UIMacroReporterWnd::kWindowId));
    ASSERT_NE(reporter, nullptr);

    // A click on the character lists it, a second click changes nothing.
    reporter->SendMsg(nullptr, 6, UIMacroReporterWnd::kActiveId, 1);
    ASSERT_TRUE(reporter->TakesClicks(0));
    for (int click = 0; click < 2; ++click) reporter->AddActor(game->world->GetActorByAID(other.accountId));
    ASSERT_EQ(reporter->entries.size(), 1u);
    EXPECT_EQ(reporter->entries[0].name, "Corvin Dale");
    AnsweringMode answering;
    // The mode is a local object, so it must be taken out again before the test returns. Up to
    // that point only EXPECT checks are used: a failing ASSERT would return early and leave the
    // manager with a dangling pointer.
    GetModeMgr().SetCurMode(&answering, 1);
    answering.answer = UIMessageBox::kAnswerNo;
    reporter->SendMsg(nullptr, 6, UIMacroReporterWnd::kOkId);
    EXPECT_EQ(reporter->entries.size(), 1u) << "no keeps the list";
    answering.answer = UIMessageBox::kAnswerYes;
    reporter->SendMsg(nullptr, 6, UIMacroReporterWnd::kOkId);
    GetModeMgr().SetCurMode(nullptr, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Heard("Report taken: Corvin Dale"); }, 3000))
        << ::testing::PrintToString(ChatLines());
    // Gives a second report line time to arrive, so the exact count of 1 below means something.
    for (int frame = 0; frame < 20; ++frame) Frame(*game);
    EXPECT_EQ(std::count(ChatLines().begin(), ChatLines().end(), "Report taken: Corvin Dale"), 1);
    // The empty list also matters to the next step, where a size of 1 can then only come from the
    // area report.
    EXPECT_TRUE(reporter->entries.empty());

    // An area report around the player's own cell finds the other character.
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    // Built and sent directly, without the reporter's buttons; the answer still lands in the open
    // window's list.
    tal::antibot::Send(tal::antibot::BuildAreaReport(player->cellX, player->cellY, UIMacroReporterWnd::kMaxRange));
    ASSERT_TRUE(RunUntil(*game, [&] { return reporter->entries.size() == 1; }));
    EXPECT_EQ(reporter->entries[0].accountId, other.accountId);
}

}  // namespace captcha_session_test
