// The recruitment board with a page of rows and the apply window beside it,
// and the clan page of the practice clan, drawn on the real device with the
// sample data's pictures.
#include "RecruitmentTestSupport.h"
#include "SampleInterface.h"
#include "SampleRecruitmentAssets.h"
#include "resource/CResMgr.h"
#include "script/CClanInfoMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/guild_party_mail/recruitment/UIAdvenPartyBoardWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIApplyForPartyWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIClanInfoManageWnd.h"

#include <gtest/gtest.h>

namespace recruitment_draw_test {

using recruitment_test::Recruitment;

// Each test prepares the shared game state and the agency, opens its windows inside Play, and
// compares the last frame with a stored golden image once Play has returned. The fixture writes
// every picture and text to its own temporary directory first, so the drawing depends on sample
// data and not on an installed game.
class RecruitmentDrawTest : public tal::test::UIHarnessTest {
protected:
    RecruitmentDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the rest would go on with a harness that was not set up.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterGuildPartyMailWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleRecruitmentAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // These words are drawn into the frame, so changing one that a window shows also changes
        // the picture its golden is compared with.
        const std::map<int, std::string> texts = {
            {3504, "Party Board"}, {3357, "Register your party"}, {3356, "Recruit members"}, {3366, "Search"},
            {3367, "Reset"}, {3375, "Stop"}, {3377, "Any"}, {3360, "Hunt"},
            {3361, "Quest"}, {3362, "Delve"}, {3363, "Gather"}, {3364, "Escort"}, {3365, "Chat"},
            {3419, "Search the memos"}, {3368, "Join a party"}, {3415, "Leader"}, {408, "Level"}, {3369, "Purpose"},
            {504, "Wanted"}, {3359, "Memo"}, {3374, "Whisper"}, {3373, "Apply"}, {3045, "Close"},
            {3370, "The leader sees your name, level and job when you apply."}, {2355, "Clan"},
            {2356, "Clan level"}, {2357, "Clan name"}, {2358, "Emblem"}, {2359, "Allied clans"},
            {2360, "Rival clans"}, {2362, "Patron"}, {2363, "On line"}, {2364, "Home"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        // The English service: the table's texts over the built-in ones.
        LoadMsgStringTable(1);
        // The port receives a raw pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        tal::recruit::SetAgencyPort(&agency);
        CGameState& state = GetGameState();
        // The same slot that SetPlayer fills with the base level. The account id and the name
        // match the player's own recruitment that the board test hands over later, and partyWord 1
        // marks him as a party leader.
        state.m_identity.statusParams[11] = 42;
        state.m_identity.accountId = 2000001;
        state.m_effectWindowWords.partyWord = 1;
        state.SetCharName("Brannoc");
        // Pictures cached by an earlier test in the same process would otherwise be drawn in place
        // of the files just written.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    // The windows go first, while the port, the bitmaps and the control kit are still in place.
    // The base class was set up first and is torn down last.
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        tal::recruit::SetAgencyPort(nullptr);
        // The game state outlives the fixture, so a level or account id left here would reach the
        // next test.
        GetGameState().m_identity = IdentityState{};
        GetGameState().m_effectWindowWords.partyWord = 0;
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    recruitment_test::RecordingAgency agency;
};

// The test supplies the rows through the agency, tells the board that they have arrived, then
// gives it the player's own record and presses a row.
TEST_F(RecruitmentDrawTest, TheBoardWithRowsAndTheApplyWindowMatchTheirGolden) {
    CAdvenPartyInfo ysolde = Recruitment(3100, 8100, "Ysolde", 30, 50, 1);
    CAdvenPartyInfo orrik = Recruitment(3101, 8101, "Orrik of the Long Ferry", 40, 70, 3);
    // The helper starts each record with one tanker and one dealer. After this line Orrik wants a
    // dealer, a healer and an assist, but no tanker.
    orrik.Tanker = 0, orrik.Healer = 1, orrik.Assist = 1, orrik.Memo = "Need a healer";
    CAdvenPartyInfo mirabel = Recruitment(3102, 8102, "Mirabel", 1, 99, 6);
    mirabel.Memo = "Anyone welcome";
    agency.list = {ysolde, orrik, mirabel};
    agency.recruiting = true;
    Play([&] {
        // A failed ASSERT inside the lambda leaves only the lambda, so the golden comparison after
        // Play still runs.
        auto* board = dynamic_cast<UIAdvenPartyBoardWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIAdvenPartyBoardWnd::kWindowId));
        ASSERT_NE(board, nullptr);
        board->Move(20, 40);
        board->SetPageTotal(2);
        board->SendMsg(nullptr, UIAdvenPartyBoardWnd::kMsgListArrived);
        board->SetMyRecruitment(Recruitment(2000001, 150001, "Brannoc", 35, 55, 2));
        // Message 6 reports a pressed control, here a row, with 1 as its value. The test never
        // makes the apply window itself: it looks it up right afterwards, so the window must exist
        // by then.
        board->SendMsg(nullptr, 6, UIAdvenPartyBoardWnd::kRowId, 1);
        auto* apply = dynamic_cast<UIApplyForPartyWnd*>(UIWindowMgr::GetInstance().GetWindow(UIApplyForPartyWnd::kWindowId));
        ASSERT_NE(apply, nullptr);
        // A fixed place to the right of the board's origin keeps the two windows' layout the same
        // from run to run.
        apply->Move(520, 120);
        // Two frames run before the final one, whose picture is read from lastFrame below.
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "recruitment", 8, 600));
}

TEST_F(RecruitmentDrawTest, TheClanPageMatchesItsGolden) {
    // The clan data lives in this singleton, so it has to exist before the data is stored and
    // before the page is opened.
    ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    // The two lists differ in length, one name against four, so the golden covers a short list and
    // a longer one.
    CClanInfoMgr::GetInstance()->SetClanInfo(tal::tools::kSampleClanId, "Tidewardens", "Saltmere Keep", "mossgate.gat",
                                             {"Ashveil Order"},
                                             {"Gloomfen Pact", "Cinder Wake", "Hollow Lantern", "Brine Court"});
    // Written after SetClanInfo, so the count is 12 whatever that call does to the field.
    CClanInfoMgr::GetInstance()->m_memberCount = 12;
    Play([&] {
        UIWindow* clan = UIWindowMgr::GetInstance().MakeWindow(UIClanInfoManageWnd::kWindowId);
        ASSERT_NE(clan, nullptr);
        clan->Move(40, 60);
        Frames(2);
        Frame(true);
    });
    // Reached even when an ASSERT inside Play fails, so the instance does not leak into the next
    // test.
    CClanInfoMgr::DestroyInstance();
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "clan", 8, 600));
}

}  // namespace recruitment_draw_test
