// The recruitment board against a recorder in place of the board manager:
// the level defaults, paging and search paging, role toggles in the filter,
// rows from a list reply, the own-recruitment controls, and which window a
// row opens; then the register form's checks and the apply window's.
#include "RecruitmentTestSupport.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/WhisperWindowAccess.h"
#include "ui/windows/guild_party_mail/recruitment/UIAdvenPartyBoardWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIApplyForPartyWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIJobSlotButton.h"
#include "ui/windows/guild_party_mail/recruitment/UIPartyInfoWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIRegisterPartyWnd.h"
#include "ui/windows/guild_party_mail/recruitment/RecruitmentParts.h"

#include <gtest/gtest.h>

namespace recruitment_board_test {

using recruitment_test::Recruitment;
using recruitment_test::Request;

// The agency member of the base fixture records what the windows ask for and holds the list they
// read, so a test plays the server by filling the list and calling Arrive.
class RecruitmentBoardTest : public recruitment_test::RecruitmentTest {
protected:
    // MakeWindow hands back the board that is already open, so a test that needs a fresh one has
    // to delete the old one first.
    UIAdvenPartyBoardWnd* OpenBoard() {
        return dynamic_cast<UIAdvenPartyBoardWnd*>(mgr().MakeWindow(UIAdvenPartyBoardWnd::kWindowId));
    }
    // Plays a list reply. The page total is set before the message, because the board works out
    // its page text and arrows when the message comes. The rows come from agency.list, which has
    // to be filled beforehand.
    void Arrive(UIAdvenPartyBoardWnd& board, int total) {
        board.SetPageTotal(total);
        board.SendMsg(nullptr, UIAdvenPartyBoardWnd::kMsgListArrived);
    }
    // Sends the message a clicked control sends to its window, without going through the button
    // itself.
    static void Press(UIWindow& window, int control) { window.SendMsg(nullptr, 6, control); }
};

// The defaults are the base level minus and plus 5, with the lower one held at 1: level 3 would
// give -2 and becomes 1, while level 6 gives exactly 1.
TEST_F(RecruitmentBoardTest, TheLevelEditsStartAroundTheBaseLevelNeverBelowOne) {
    const struct {
        int level;
        const char* min;
        const char* max;
    } cases[] = {{3, "1", "8"}, {6, "1", "11"}, {40, "35", "45"}};
    for (const auto& c : cases) {
        SetPlayer(c.level, false);
        // The defaults are worked out when the board is made, so each level needs a new window.
        mgr().DeleteWindow(UIAdvenPartyBoardWnd::kWindowId);
        UIAdvenPartyBoardWnd* board = OpenBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->minLevelEdit->GetText(), c.min) << c.level;
        EXPECT_EQ(board->maxLevelEdit->GetText(), c.max) << c.level;
    }
}

TEST_F(RecruitmentBoardTest, OpeningAsksForPageOneAndTheLeadersOwnRecruitment) {
    UIAdvenPartyBoardWnd* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    // Opening sends one request for the list and one for the player's own recruitment; a second of
    // either would fail here.
    EXPECT_EQ(agency.lists, std::vector<int32_t>{1});
    EXPECT_EQ(agency.myParty, 1);
    EXPECT_TRUE(board->leftArrow->disabled && board->rightArrow->disabled && board->refreshButton->disabled)
        << "until the reply comes";
    EXPECT_EQ(OpenBoard(), board) << "one board";
}

TEST_F(RecruitmentBoardTest, AReplyFillsTenRowsAndTheArrowsFollowThePage) {
    // Twelve records are more than the ten rows can take: accounts 5000 to 5009 are shown and the
    // last two are left over.
    for (uint32_t i = 0; i < 12; ++i) agency.list.push_back(Recruitment(5000 + i, 7000 + i, "Ysolde", 30, 50, 2));
    UIAdvenPartyBoardWnd* board = OpenBoard();
    Arrive(*board, 3);
    for (int i = 0; i < UIAdvenPartyBoardWnd::kRows; ++i) {
        EXPECT_TRUE(board->rows[static_cast<size_t>(i)]->holdsRecord) << i;
        EXPECT_EQ(board->rows[static_cast<size_t>(i)]->info.AID, 5000u + static_cast<uint32_t>(i));
    }
    EXPECT_EQ(board->rows[0]->levelRange, "30~50");
    EXPECT_EQ(board->pageText->fullText, "1 / 3");
    EXPECT_TRUE(board->leftArrow->disabled);
    EXPECT_FALSE(board->rightArrow->disabled);
    EXPECT_FALSE(board->refreshButton->disabled);

    // Each press asks for the next page at once, so two presses with no reply between them ask for
    // pages 2 and 3.
    Press(*board, UIAdvenPartyBoardWnd::kRightArrowId);
    Press(*board, UIAdvenPartyBoardWnd::kRightArrowId);
    EXPECT_EQ(agency.lists, (std::vector<int32_t>{1, 2, 3}));
    // With two records left, rows 0 and 1 are filled and row 2 is the first that has to be cleared
    // of the earlier page's record.
    agency.list.resize(2);
    Arrive(*board, 3);
    EXPECT_FALSE(board->rows[1]->disabled);
    EXPECT_TRUE(board->rows[2]->disabled) << "a short page clears the rows below it";
    EXPECT_FALSE(board->leftArrow->disabled);
    EXPECT_TRUE(board->rightArrow->disabled) << "the last page";

    // A page beyond a shrunken total is pulled back to it.
    Arrive(*board, 2);
    EXPECT_EQ(board->page, 2);
}

TEST_F(RecruitmentBoardTest, SearchingTakesTheRolesAndTheArrowsRepeatTheSearch) {
    UIAdvenPartyBoardWnd* board = OpenBoard();
    // A real click on the healer toggle: pressed, then released over it.
    UIJobSlotButton* healer = board->roles[1];
    // Capture and state 2 are what a press on the button leaves behind; the release counts as a
    // click on that basis.
    mgr().SetCapture(healer);
    healer->state = 2;
    healer->OnLBtnUp(4, 4);
    EXPECT_TRUE(healer->IsChecked());
    EXPECT_EQ(healer->bitmapNames[0], healer->onBitmap);
    // The second role is set directly, without a click, so the filter should carry roles 1 and 3:
    // {0, 1, 0, 1}.
    board->roles[3]->SetChecked(true);
    board->minLevelEdit->SetText("abc");
    board->maxLevelEdit->SetText("60");
    board->searchEdit->SetText("ember");
    // Message kMsgChosen reports the purpose picked in the combo box; the 4 arrives in the filter
    // as its Type.
    board->SendMsg(nullptr, UIComboBoxDefWnd::kMsgChosen, 4);

    // The page is moved off 1 first, so that the search button's return to page 1 can be seen.
    board->page = 3;
    Press(*board, UIAdvenPartyBoardWnd::kSearchId);
    Arrive(*board, 6);
    board->page = 3;
    // In search mode the arrow repeats the search with the same filter and only the page changes:
    // from 3 to 4.
    Press(*board, UIAdvenPartyBoardWnd::kRightArrowId);
    ASSERT_EQ(agency.searches.size(), 2u);
    EXPECT_EQ(agency.searches[0].second, 1) << "the search button starts at page 1";
    EXPECT_EQ(agency.searches[1].second, 4) << "the arrow searches the next page";
    const CAdvenPartyInfo& filter = agency.searches[1].first;
    EXPECT_EQ(filter, agency.searches[0].first);
    EXPECT_EQ(tal::recruit::RoleFlags(filter), (std::array<uint8_t, 4>{0, 1, 0, 1}));
    EXPECT_EQ(filter.MinLV, 35) << "a non-number is reset to the default";
    EXPECT_EQ(filter.MaxLV, 60);
    EXPECT_EQ(filter.Type, 4);
    EXPECT_EQ(filter.Memo, "ember");
    EXPECT_EQ(filter.CharName, "Brannoc");

    // Reset leaves search mode, clears the roles and puts the level defaults back, but keeps the
    // page number. The board is still at page 4, so the next arrow asks the plain list for page 5.
    Press(*board, UIAdvenPartyBoardWnd::kResetId);
    EXPECT_FALSE(board->searchMode);
    EXPECT_FALSE(board->roles[1]->IsChecked());
    EXPECT_EQ(board->minLevelEdit->GetText(), "35");
    Press(*board, UIAdvenPartyBoardWnd::kRightArrowId);
    EXPECT_EQ(agency.searches.size(), 2u) << "out of search mode the arrows page the list";
    EXPECT_EQ(agency.lists.back(), 5);
}

// The recruit button and the stop button take turns: a recruiting party shows its own row and the
// stop button, otherwise the recruit button is shown. Only a leader whose party is not recruiting
// can press it.
TEST_F(RecruitmentBoardTest, TheOwnRecruitmentControlsFollowLeadershipAndRecruiting) {
    struct Case {
        bool leader, recruiting;
        bool ownRowShown, recruitShown, recruitDisabled, stopShown;
    };
    const Case cases[] = {
        {true, true, true, false, true, true},
        {true, false, false, true, false, false},
        {false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SetPlayer(40, c.leader);
        mgr().DeleteWindow(UIAdvenPartyBoardWnd::kWindowId);
        UIAdvenPartyBoardWnd* board = OpenBoard();
        // Set after the board is open, since the reply that follows is what brings the controls up
        // to date.
        agency.recruiting = c.recruiting;
        Arrive(*board, 1);
        EXPECT_EQ(board->ownRow->shown != 0, c.ownRowShown) << c.leader << c.recruiting;
        EXPECT_EQ(board->recruitButton->shown != 0, c.recruitShown) << c.leader << c.recruiting;
        EXPECT_EQ(board->recruitButton->disabled, c.recruitDisabled) << c.leader << c.recruiting;
        EXPECT_EQ(board->stopButton->shown != 0, c.stopShown) << c.leader << c.recruiting;
        if (!c.leader) EXPECT_EQ(board->recruitButton->caption, "");
    }
}

TEST_F(RecruitmentBoardTest, TheOwnEntryOpensTheFormAndAnotherEntryTheApplyWindow) {
    // The first record carries the player's own name and the second belongs to another leader, so
    // the same kind of click takes two different ways.
    agency.list = {Recruitment(2000001, 150001, "Brannoc", 20, 60, 1), Recruitment(3100, 8100, "Ysolde", 30, 50, 3)};
    UIAdvenPartyBoardWnd* board = OpenBoard();
    Arrive(*board, 1);
    board->SendMsg(nullptr, 6, UIAdvenPartyBoardWnd::kRowId, 1);
    auto* apply = dynamic_cast<UIApplyForPartyWnd*>(mgr().GetWindow(UIApplyForPartyWnd::kWindowId));
    ASSERT_NE(apply, nullptr);
    // The whole record is compared, because the apply window later sends the leader's account and
    // character from it.
    EXPECT_EQ(apply->info, agency.list[1]);

    // The form takes its fields from the player's own record: minimum level 20, purpose 1, and the
    // roles as the record has them.
    board->SendMsg(nullptr, 6, UIAdvenPartyBoardWnd::kRowId, 0);
    EXPECT_EQ(mgr().GetWindow(UIApplyForPartyWnd::kWindowId), nullptr) << "the form closes the apply window";
    auto* form = dynamic_cast<UIRegisterPartyWnd*>(mgr().GetWindow(UIRegisterPartyWnd::kWindowId));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->minLevelEdit->GetText(), "20");
    EXPECT_EQ(form->selectedType, 1);
    EXPECT_FALSE(form->roles[1]->IsChecked());
    EXPECT_TRUE(form->roles[2]->IsChecked());

    // Row 7 has no record behind it, as the list holds two. The click must open nothing and leave
    // the form as it is.
    board->SendMsg(nullptr, 6, UIAdvenPartyBoardWnd::kRowId, 7);  // an empty row
    EXPECT_NE(mgr().GetWindow(UIRegisterPartyWnd::kWindowId), nullptr);
    Press(*board, UIAdvenPartyBoardWnd::kStopId);
    EXPECT_EQ(agency.stops, 1);
}

TEST_F(RecruitmentBoardTest, TheRegisterFormChecksBeforeItPosts) {
    // The word filter is one object for the whole process, so the list is emptied before the test
    // adds its word and again at the end.
    CMannerFilter::GetInstance().ClearWords();
    CMannerFilter::GetInstance().AddWord("gloomrot");
    struct Case {
        const char* what;
        bool leader;
        const char* min;
        const char* max;
        const char* memo;
        int refusal;  // 0: posted
        bool staysOpen;
        int sentMin, sentMax;
    };
    // The form is checked at level 40, so "abc" falls back to 40 - 5 = 35 and is still posted. A
    // maximum of 50 under a minimum of 70 and a forbidden word leave the form open to be
    // corrected; a player who is not the leader has nothing to correct, and the form closes.
    const Case cases[] = {
        {"a fine form", true, "30", "45", "Ferry at dawn", 0, false, 30, 45},
        {"max below min", true, "70", "50", "", 3516, true, 0, 0},
        {"a non-number", true, "abc", "50", "", 0, false, 35, 50},
        {"a forbidden word", true, "30", "45", "no gloomrot here", 3372, true, 0, 0},
        {"not the leader", false, "30", "45", "", 3506, false, 0, 0},
    };
    for (const Case& c : cases) {
        SetPlayer(40, c.leader);
        // Registrations and chat lines from the case before are dropped, so each case is judged by
        // its own.
        agency.registered.clear();
        mgr().TakePendingChatLines();
        mgr().DeleteWindow(UIRegisterPartyWnd::kWindowId);
        auto* form = dynamic_cast<UIRegisterPartyWnd*>(mgr().MakeWindow(UIRegisterPartyWnd::kWindowId));
        ASSERT_NE(form, nullptr);
        form->minLevelEdit->SetText(c.min);
        form->maxLevelEdit->SetText(c.max);
        form->memoEdit->SetText(c.memo);
        // The first role alone is switched off while the others keep their initial tick, so the
        // posted flags are {0, 1, 1, 1}.
        form->roles[0]->SetChecked(false);
        form->SendMsg(nullptr, 0);  // Enter is the register button
        EXPECT_EQ(mgr().GetWindow(UIRegisterPartyWnd::kWindowId) != nullptr, c.staysOpen) << c.what;
        // A refused form posts nothing and says why in exactly one chat line. The remaining checks
        // read the posted record, so they are skipped.
        if (c.refusal) {
            EXPECT_TRUE(agency.registered.empty()) << c.what;
            EXPECT_EQ(ChatTexts(), std::vector<std::string>{MsgStr(c.refusal)}) << c.what;
            continue;
        }
        ASSERT_EQ(agency.registered.size(), 1u) << c.what;
        const CAdvenPartyInfo& sent = agency.registered[0];
        EXPECT_EQ(sent.MinLV, c.sentMin) << c.what;
        EXPECT_EQ(sent.MaxLV, c.sentMax) << c.what;
        EXPECT_EQ(sent.Memo, c.memo) << c.what;
        EXPECT_EQ(tal::recruit::RoleFlags(sent), (std::array<uint8_t, 4>{0, 1, 1, 1})) << c.what;
        EXPECT_EQ(sent.CharName, "Brannoc");
    }
    CMannerFilter::GetInstance().ClearWords();
}

TEST_F(RecruitmentBoardTest, TheFormShowsChangeWhileThePartyRecruits) {
    // Set before the form is made, because the form picks its button when it opens.
    agency.recruiting = true;
    auto* form = dynamic_cast<UIRegisterPartyWnd*>(mgr().MakeWindow(UIRegisterPartyWnd::kWindowId));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->submitButton->windowId, UIRegisterPartyWnd::kChangeId);
    // The default control has to change together with the button's id; otherwise Enter would still
    // ask for a new registration.
    EXPECT_EQ(form->defaultControlId, UIRegisterPartyWnd::kChangeId);
}

TEST_F(RecruitmentBoardTest, ApplyingChecksTheLevelBothBoundsIncludedAndThePartyFirst) {
    struct Case {
        int level;
        bool inParty;
        int refusal;
    };
    // The recruitment takes levels 30 to 50. The bounds themselves pass, 29 and 51 are one step
    // outside, and level 40 is within range, so only the party membership can refuse it.
    const Case cases[] = {{30, false, 0}, {50, false, 0}, {29, false, 3416}, {51, false, 3416}, {40, true, 79}};
    for (const Case& c : cases) {
        SetPlayer(c.level, false);
        GetGameState().m_partyLists.party.clear();
        // An empty record is enough: having any entry in the party list is what makes the player a
        // member.
        if (c.inParty) GetGameState().m_partyLists.party.push_back(PartyMemberInfo{});
        requests.clear();
        mgr().TakePendingChatLines();
        InGameMode([&] {
            auto* apply = dynamic_cast<UIApplyForPartyWnd*>(mgr().MakeWindow(UIApplyForPartyWnd::kWindowId));
            ASSERT_NE(apply, nullptr);
            apply->SetInfo(Recruitment(3100, 8100, "Ysolde", 30, 50, 3));
            apply->SendMsg(nullptr, 6, UIApplyForPartyWnd::kApplyId);
            // A sent application closes the window, while a refused one leaves it open.
            EXPECT_EQ(mgr().GetWindow(UIApplyForPartyWnd::kWindowId) == nullptr, c.refusal == 0) << c.level;
            // Removes the window a refusal left open, so that the next case starts with a new one.
            mgr().DeleteWindow(UIApplyForPartyWnd::kWindowId);
        });
        if (c.refusal) {
            EXPECT_TRUE(requests.empty()) << c.level;
            EXPECT_EQ(ChatTexts(), std::vector<std::string>{MsgStr(c.refusal)}) << c.level;
        } else {
            ASSERT_EQ(requests.size(), 1u) << c.level;
            // Message 265 carries the two ids of the record given to SetInfo, not those of the
            // player who applies.
            EXPECT_EQ(requests[0].msg, 265);
            EXPECT_EQ(requests[0].first, 3100u) << "the leader's account";
            EXPECT_EQ(requests[0].second, 8100u) << "the leader's character";
        }
    }
}

TEST_F(RecruitmentBoardTest, RoleTipsShowOnlyOverTheIcons) {
    struct Case {
        int x, y;
        bool shown;
        int iconX, message;
    };
    // The icons start at x 60, 78, 96 and 114, 18 apart, and each tip covers 16 pixels: 75 is the
    // last of the first icon and 76 falls in the gap. At the right end 129 = 114 + 15 still hits
    // and 130 misses. Vertically 95 and 111 are inside, 94 and 112 outside.
    const Case cases[] = {{61, 95, true, 60, 3420},  {75, 111, true, 60, 3420}, {79, 100, true, 78, 3491},
                          {111, 100, true, 96, 3444}, {129, 100, true, 114, 3508}, {61, 94, false, 0, 0},
                          {61, 112, false, 0, 0},     {76, 100, false, 0, 0},     {130, 100, false, 0, 0}};
    for (const Case& c : cases) {
        // Both start at 0 in each case, so a miss must leave them at 0 and cannot pass with values
        // from the hit before it.
        int iconX = 0, message = 0;
        EXPECT_EQ(UIApplyForPartyWnd::RoleTipAt(c.x, c.y, iconX, message), c.shown) << c.x << "," << c.y;
        EXPECT_EQ(iconX, c.iconX) << c.x << "," << c.y;
        EXPECT_EQ(message, c.message) << c.x << "," << c.y;
    }
}

// A whisper window as the window manager makes it: it keeps its partner.
class WhisperRecorder : public UIFrameWnd, public tal::ui::WhisperWindowAccess {
public:
    // The three texts are copied, so they can be checked after the caller's strings are gone.
    void SetPartner(const std::string& name, const std::string& shownTitle, const std::string& shownCode) override {
        partner = name;
        title = shownTitle;
        code = shownCode;
    }
    const std::string& PartnerName() const override { return partner; }
    std::string partner, title, code;
};

TEST_F(RecruitmentBoardTest, ARightClickWhispersToAnotherLeaderMarkedAsAFriend) {
    std::vector<WhisperRecorder*> opened;
    // The factory keeps each window it makes, so the test can count them and read the partner. It
    // refers to a local vector and therefore has to be unregistered before the test ends.
    UIWindowMgr::RegisterWhisperWindowClass([&opened] {
        opened.push_back(new WhisperRecorder);
        return opened.back();
    });
    PartyMemberInfo friendEntry;
    // Only the name is filled in, so it is by name that the leader is recognised as a friend.
    friendEntry.name = "Ysolde";
    GetGameState().m_partyLists.friends.push_back(friendEntry);
    agency.list = {Recruitment(2000001, 150001, "Brannoc", 20, 60, 1), Recruitment(3100, 8100, "Ysolde", 30, 50, 3)};
    UIAdvenPartyBoardWnd* board = OpenBoard();
    Arrive(*board, 1);
    // Row 0 is the player's own recruitment and row 2 has no record; both are tried before row 1,
    // so that the count stays at zero until the one click that may open a window.
    board->rows[0]->OnRBtnUp(5, 5);
    EXPECT_TRUE(opened.empty()) << "never to the player himself";
    board->rows[2]->OnRBtnUp(5, 5);
    EXPECT_TRUE(opened.empty()) << "an empty row";
    board->rows[1]->OnRBtnUp(5, 5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->partner, "Ysolde");
    // The friend mark is message 102 somewhere in the title, so the check does not depend on the
    // rest of the wording.
    EXPECT_NE(opened[0]->title.find(MsgStr(102)), std::string::npos) << opened[0]->title;
    // The code is made from the leader's character id, 8100, and not from the account id, 3100.
    EXPECT_EQ(opened[0]->code, CGameState::NumberToDigitCode(8100));
    // The friend list belongs to the shared game state, so the entry is taken out again.
    GetGameState().m_partyLists.friends.clear();
    UIWindowMgr::RegisterWhisperWindowClass(nullptr);
}

TEST_F(RecruitmentBoardTest, PurposeTextsAndDigitChecks) {
    // The purposes run from 0 to 6; the numbers just outside, 7 and -1, give an empty text and do
    // not read past the table.
    EXPECT_EQ(GetRecruitTypeText(0), MsgStr(3377));
    EXPECT_EQ(GetRecruitTypeText(6), MsgStr(3365));
    EXPECT_EQ(GetRecruitTypeText(7), "");
    EXPECT_EQ(GetRecruitTypeText(-1), "");
    // A leading zero is allowed, while an empty text, a space between digits and a sign are not,
    // so a negative number does not count as a number here.
    EXPECT_TRUE(IsAllDigits("042"));
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("4 2"));
    EXPECT_FALSE(IsAllDigits("-4"));
}

}  // namespace recruitment_board_test
