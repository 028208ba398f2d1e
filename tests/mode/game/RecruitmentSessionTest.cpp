// The recruitment board end to end: the practice server's login tokens, the
// practice web service's board shared by both players, and the server's
// hand-over of an application. The player registers his party from the
// board's form and another player finds it on the service; the other
// player's recruitment shows on the board, the player applies to it, the
// leader accepts and both get the party of two.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeRecruit.h"
#include "PracticeShortcuts.h"
#include "PracticeWeb.h"
#include "app/CModeMgr.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebForm.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "script/CClanInfoMgr.h"
#include "gamestate/CGameState.h"
#include "mode/login/PracticeBot.h"
#include "network/CConnection.h"
#include "network/GamePackets.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/recruitment/UIAdvenPartyBoardWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIApplyForPartyWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIPartyInfoWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIRegisterPartyWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyMgr.h"
#include "foundation/ByteWriter.h"
#include "mode/login/CLoginMode.h"
#include "ui/controls/UIEditVariants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace recruitment_session_test {

using tal::web::FormField;

// The fixture runs a web service beside the practice game server and gives both the same
// web-tokens directory. TokenOf reads an account's token from there, and BotPost puts it into what
// the other player sends. The player's side goes through the client's own managers, pointed at the
// service by the address override. Step and Until run the game and poll the async work together,
// so a test that waits with RunUntil alone would leave the web work unpolled.
class RecruitmentSession : public tal::test::GameModeSession {
protected:
    // The base comes first, because dir and the server in f are used straight after it. The
    // service has to be started before its BaseUrl is handed to the agency manager.
    void SetUp() override {
        GameModeSession::SetUp();
        std::filesystem::create_directories(dir.Path() + "/web-tokens");
        f.server.SetWebTokenDir(dir.Path() + "/web-tokens");
        // Made before the first ASSERT of this method. A failed ASSERT ends SetUp early, but gtest
        // still runs TearDown, which calls web->Stop() without a null check.
        web = std::make_unique<tal::practiceweb::PracticeWeb>(
            tal::practiceweb::Options{dir.Path() + "/web-data", dir.Path() + "/web-tokens", {}, 0});
        tal::practiceweb::AddPartyRoutes(*web);
        ASSERT_GT(web->Start(), 0);
        ASSERT_TRUE(CCURLMgr::CreateInstance());
        ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
        ASSERT_TRUE(InstanceCAsyncWorkMgr()->Start());
        ASSERT_TRUE(CAdventurerAgencyMgr::CreateInstance());
        CAdventurerAgencyMgr::GetInstance()->SetUrlBaseOverride(web->BaseUrl());
        RegisterGuildPartyMailWindows();
        UIRequestJoinPartyMgr::CreateInstance();
        CClanInfoMgr::CreateInstance();
    }
    // The order matters. The test body's game is a local and is gone by now, so the mode manager
    // lets go of it first. Async work is shut down while the managers and the web service still
    // exist, so that a job in hand does not find them missing.
    void TearDown() override {
        GetModeMgr().SetCurMode(nullptr, 0);
        tal::ShutDownAsyncWork();
        CAdventurerAgencyMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        web->Stop();
        UIRequestJoinPartyMgr::DestroyInstance();
        UIWindowMgr::ResetInstance();
        CClanInfoMgr::DestroyInstance();
        // The game state is global and outlives the test. A partyWord left at 1 would satisfy the
        // next test's wait for its party of one before its server had said anything.
        GetGameState().m_partyLists.party.clear();
        GetGameState().m_effectWindowWords.partyWord = 0;
        GameModeSession::TearDown();
    }
    // One turn of the player's client. It is passed to the bot's Take, so that the player's side
    // goes on while the bot waits for a packet.
    void Step(CGameMode& game) {
        Frame(game);
        InstanceCAsyncWorkMgr()->Poll(16);
    }
    // The poll comes before done() is asked, so a result delivered by that poll counts in the same
    // check and not one turn later.
    bool Until(CGameMode& game, const std::function<bool()>& done) {
        return RunUntil(game, [&] {
            InstanceCAsyncWorkMgr()->Poll(16);
            return done();
        });
    }
    // The file is named by the account id in decimal and read whole as raw bytes. If it does not
    // exist, the result is an empty string and not an error, so a missing token shows up later, as
    // a failed post.
    std::string TokenOf(uint32_t account) {
        std::ifstream in(dir.Path() + "/web-tokens/" + std::to_string(account), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // What the other player posts to the board, as his client would.
    tal::web::PostOutcome BotPost(const char* path, uint32_t account, uint32_t character,
                                  std::vector<FormField> more) {
        // These four fields go before the caller's own. The token is read anew for every post, so
        // the account must have logged in to the game server first.
        std::vector<FormField> fields = {{"AID", tal::web::IdText(account), FormField::kText},
                                         {"GID", tal::web::IdText(character), FormField::kText},
                                         {"WorldName", GetGameState().m_serverName, FormField::kText},
                                         {"AuthToken", TokenOf(account), FormField::kBytes}};
        fields.insert(fields.end(), more.begin(), more.end());
        // The outcome comes back to the caller directly, so a BotPost needs no Until around it.
        return tal::web::PostForm(web->BaseUrl() + path, fields);
    }

    std::unique_ptr<tal::practiceweb::PracticeWeb> web;
};

TEST_F(RecruitmentSession, ARecruitmentIsFoundByTheOtherPlayerAndAnApplicationIsAccepted) {
    ASSERT_TRUE(f.server.Store().AddAccount("reedpipe", "marsh4reeds", 1));
    {
        // The login mode lives only in this block and is destroyed before the game mode is made.
        // What it leaves behind is the login session, from which Init takes the map name.
        CLoginMode login(f.connection);
        LoginAndChoose(login);
    }
    auto game = std::make_unique<CGameMode>(CTalConnection::GetInstance());
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
    GetModeMgr().SetCurMode(game.get(), 1);
    CGameState& state = GetGameState();
    ASSERT_TRUE(Until(*game, [&] { return state.m_effectWindowWords.partyWord == 1; })) << "he leads his party of one";
    // Every practice character is in the practice clan: its page has something to show.
    ASSERT_TRUE(Until(*game, [&] { return CClanInfoMgr::Get().m_inClan && CClanInfoMgr::Get().m_memberCount > 0; }));
    EXPECT_EQ(CClanInfoMgr::Get().m_clanId, tal::practice::kPracticeClanId);
    EXPECT_EQ(CClanInfoMgr::Get().m_relations.size(), 5u);

    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(bot.EnterMap("reedpipe", "marsh4reeds", "Tovan"));
    std::vector<uint8_t> packet;
    // The same packet buffer serves the later Takes too and is overwritten by them, so its bytes
    // must be checked before the next one.
    ASSERT_TRUE(bot.Take(packet, tal::practice::kSlotsReady, [&] { Step(*game); }));

    // The player registers his party from the board's form.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* board = dynamic_cast<UIAdvenPartyBoardWnd*>(windows.MakeWindow(UIAdvenPartyBoardWnd::kWindowId));
    ASSERT_NE(board, nullptr);
    // The button's disabled state is the sign used for a page still on its way.
    ASSERT_TRUE(Until(*game, [&] { return !board->refreshButton->disabled; })) << "the first page arrived";
    // The form is looked up right after this call with no wait between, so the board has to open
    // it inside SendMsg.
    board->SendMsg(nullptr, 6, UIAdvenPartyBoardWnd::kRecruitId);
    auto* form = dynamic_cast<UIRegisterPartyWnd*>(windows.GetWindow(UIRegisterPartyWnd::kWindowId));
    ASSERT_NE(form, nullptr);
    form->minLevelEdit->SetText("1");
    form->maxLevelEdit->SetText("99");
    form->memoEdit->SetText("Reed marsh loop");
    form->SendMsg(nullptr, 6, UIRegisterPartyWnd::kRegisterId);
    ASSERT_TRUE(Until(*game, [&] { return CAdventurerAgencyMgr::GetInstance()->recruiting; }));
    // The test presses no refresh here: after registering, the board has to bring the new record
    // by itself.
    ASSERT_TRUE(Until(*game, [&] { return board->rows[0]->holdsRecord; }));
    EXPECT_EQ(board->rows[0]->info.CharName, state.GetCharName());

    // The other player finds it on the service.
    const tal::web::PostOutcome found =
        BotPost("/party/list", bot.accountId, bot.chosen.charId, {{"page", "1", FormField::kText}});
    ASSERT_TRUE(found.Succeeded()) << found.body;
    // Finding the memo and the name in the raw answer shows that the record reached the service,
    // and not just the player's own windows.
    EXPECT_NE(found.body.find("Reed marsh loop"), std::string::npos) << found.body;
    EXPECT_NE(found.body.find(state.GetCharName()), std::string::npos);

    // The other player's recruitment shows on the board after a refresh.
    ASSERT_TRUE(BotPost("/party/add", bot.accountId, bot.chosen.charId,
                        {{"CharName", "Tovan", FormField::kText},
                         {"MinLV", "1", FormField::kText},
                         {"MaxLV", "99", FormField::kText},
                         {"Healer", "1", FormField::kText},
                         {"Memo", "Ferry escort", FormField::kText}})
                    .Succeeded());
    board->SendMsg(nullptr, 6, UIAdvenPartyBoardWnd::kRefreshId);
    // The row is searched for and not assumed, because the player's own record is on the board
    // too. -1 means not found yet; with several matches the last one would win.
    int row = -1;
    ASSERT_TRUE(Until(*game, [&] {
        for (int i = 0; i < UIAdvenPartyBoardWnd::kRows; ++i)
            if (board->rows[static_cast<size_t>(i)]->holdsRecord && board->rows[static_cast<size_t>(i)]->info.CharName == "Tovan")
                row = i;
        return row >= 0;
    }));

    // The player leaves his party of one to apply; the application reaches
    // the leader as a join request, and his acceptance makes the party.
    state.m_partyLists.party.clear();
    board->SendMsg(nullptr, 6, UIAdvenPartyBoardWnd::kRowId, row);
    auto* apply = dynamic_cast<UIApplyForPartyWnd*>(windows.GetWindow(UIApplyForPartyWnd::kWindowId));
    ASSERT_NE(apply, nullptr);
    // The window has taken over the chosen row's record: its AID is the leader's account, not the
    // applicant's.
    EXPECT_EQ(apply->info.AID, bot.accountId);
    apply->SendMsg(nullptr, 6, UIApplyForPartyWnd::kApplyId);
    // The window closes within SendMsg, before another frame runs, so apply must not be used from
    // here on.
    EXPECT_EQ(windows.GetWindow(UIApplyForPartyWnd::kWindowId), nullptr);
    ASSERT_TRUE(bot.Take(packet, tal::practice::kPartyJoinRequest, [&] { Step(*game); }));
    // The size is asserted before any byte is read. The applicant's character id is at bytes 2 to
    // 5 and his name starts at byte 10, where the string is read up to its first zero byte.
    ASSERT_EQ(packet.size(), 38u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[10])), state.GetCharName());
    // Low byte first: 39 30 00 00 in hex gives 0x3039, which is 12345. The top byte is cast before
    // its shift, since as a plain int a value of 0x80 or more would run into the sign bit.
    const uint32_t applicantChar = packet[2] | packet[3] << 8 | packet[4] << 16 | static_cast<uint32_t>(packet[5]) << 24;
    EXPECT_EQ(applicantChar, state.m_identity.characterId);

    tal::ByteWriter answer;
    // The answer is 11 bytes: 2 for the id, 4 for the character, 4 for the account and 1 for the
    // acceptance. Both ids are the applicant's, not those of the leader who sends it.
    answer.U16(tal::practice::kPartyJoinAnswer);
    answer.U32(state.m_identity.characterId);
    answer.U32(state.m_identity.accountId);
    answer.U8(1);
    bot.Send(answer.Bytes());
    // The client's list was emptied before the application, so a count of 2 cannot rest on the old
    // party of one.
    ASSERT_TRUE(Until(*game, [&] { return state.GetPartyMemberCount() == 2; }));
    ASSERT_TRUE(bot.Take(packet, tal::net::kPartyList, [&] { Step(*game); }));

    tal::test::ExpectTableRowsSent(f.server, "party applications");
    game->Exit();
}

}  // namespace recruitment_session_test
