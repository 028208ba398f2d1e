// The leader's join requests: one on show at a time in arrival order, the
// answers sent for the shown applicant, blocked accounts dropped on arrival
// and when their turn comes, and both lists bounded.
#include "RecruitmentTestSupport.h"
#include "ui/controls/UICheckBox.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyWnd.h"

#include <gtest/gtest.h>

namespace join_request_test {

using recruitment_test::LoggedLines;
using recruitment_test::Request;

// Drives the join request manager the way the game does: OnJoinRequest brings in applicants and
// Press sends a button message to the window on show. The manager shows one applicant, keeps the
// others in Pending and moves to the next after an answer. What is sent out is collected by the
// base fixture in requests, and dropped entries show up in LoggedLines. Calls that can open a
// window run inside InGameMode.
class JoinRequestTest : public recruitment_test::RecruitmentTest {
protected:
    // Fetches the manager anew on every call, because some tests destroy and recreate it and a
    // kept reference would dangle. The instance must exist, as the pointer is not checked.
    UIRequestJoinPartyMgr& requests_() { return *UIRequestJoinPartyMgr::GetInstance(); }
    // Null when no request is on show, which is also how a test sees that the last answer closed
    // the window.
    UIRequestJoinPartyWnd* Shown() {
        return dynamic_cast<UIRequestJoinPartyWnd*>(mgr().GetWindow(UIRequestJoinPartyWnd::kWindowId));
    }
    void Press(int control) {
        ASSERT_NE(Shown(), nullptr);
        Shown()->SendMsg(nullptr, 6, control);
    }
};

TEST_F(JoinRequestTest, RequestsAreShownOneAtATimeInArrivalOrder) {
    InGameMode([&] {
        requests_().OnJoinRequest(3001, 160001, "Quenna", 41, 4046);
        requests_().OnJoinRequest(3002, 160002, "Orrik", 38, 4047);
        requests_().OnJoinRequest(3003, 160003, "Selvi", 44, 4048);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->AID, 3001u);
        // The applicant on show is not counted as pending, so three requests leave two.
        EXPECT_EQ(requests_().Pending().size(), 2u);
        EXPECT_EQ(Shown()->level, 41);

        Press(UIRequestJoinPartyWnd::kAcceptId);
        EXPECT_EQ(Shown()->AID, 3002u);
        EXPECT_EQ(Shown()->job, 4047);
        // Closing is a rejection of the one on show.
        Press(UIRequestJoinPartyWnd::kCloseId);
        EXPECT_EQ(Shown()->AID, 3003u);
        Press(UIRequestJoinPartyWnd::kRejectId);
        EXPECT_EQ(Shown(), nullptr) << "the last answer closes the window";
    });
    // Answers carry the character id, not the account id, followed by 1 for accepted or 0 for
    // rejected. The close button yields the same 0 as a rejection.
    EXPECT_EQ(requests, (std::vector<Request>{{264, 160001, 1}, {264, 160002, 0}, {264, 160003, 0}}));
}

TEST_F(JoinRequestTest, ABlockedApplicantIsDroppedOnArrivalAndWhenHisTurnComes) {
    InGameMode([&] {
        requests_().OnJoinRequest(3001, 160001, "Quenna", 41, 4046);
        requests_().OnJoinRequest(3002, 160002, "Orrik", 38, 4047);
        // Blocking has not happened yet, so this second request is queued like the others and is
        // filtered out later, when its turn comes.
        requests_().OnJoinRequest(3001, 160001, "Quenna", 41, 4046);  // the same account again, queued
        requests_().OnJoinRequest(3004, 160004, "Tamsin", 40, 4049);
        // The box has no effect until an answer is given; the rejection after it both refuses the
        // applicant and blocks account 3001.
        Shown()->blockBox->SetCheckQuiet(1);
        Press(UIRequestJoinPartyWnd::kRejectId);
        EXPECT_TRUE(requests_().IsBlocked(3001));
        EXPECT_EQ(Shown()->blockBox->state, 0) << "the box is cleared after an answer";
        EXPECT_EQ(Shown()->AID, 3002u);
        Press(UIRequestJoinPartyWnd::kAcceptId);
        EXPECT_EQ(Shown()->AID, 3004u) << "the queued request of the blocked account is skipped";
        Press(UIRequestJoinPartyWnd::kAcceptId);
        requests_().OnJoinRequest(3001, 160001, "Quenna", 41, 4046);
        EXPECT_TRUE(requests_().Pending().empty());
    });
    // Five requests came in but three answers went out: the two dropped because of the block are
    // not answered at all.
    EXPECT_EQ(requests, (std::vector<Request>{{264, 160001, 0}, {264, 160002, 1}, {264, 160004, 1}}));
}

// The two lists overflow in opposite ways. A full queue turns away the newcomer, so those waiting
// longest keep their place, while a full block list forgets its oldest entry to take the new one.
// Either way one line is logged for each entry lost.
TEST_F(JoinRequestTest, TheQueueAndTheBlockListAreBoundedAndWhatIsDroppedIsLogged) {
    struct Case {
        const char* what;
        size_t added;
        size_t kept;
        size_t logged;
    };
    const Case cases[] = {
        {"queue under its bound", UIRequestJoinPartyMgr::kMaxPending, UIRequestJoinPartyMgr::kMaxPending, 0},
        {"queue past its bound", UIRequestJoinPartyMgr::kMaxPending + 5, UIRequestJoinPartyMgr::kMaxPending, 5},
        {"blocks past their bound", UIRequestJoinPartyMgr::kMaxBlocked + 3, UIRequestJoinPartyMgr::kMaxBlocked, 3},
    };
    for (const Case& c : cases) {
        // Manager, windows and log start afresh for each case, since the counts below are totals.
        // The reset window manager also needs its screen size again.
        UIRequestJoinPartyMgr::DestroyInstance();
        UIRequestJoinPartyMgr::CreateInstance();
        UIWindowMgr::ResetInstance();
        mgr().SetScreenSize(800, 600);
        LoggedLines().clear();
        // The label decides which list is filled, so a case for the block list must begin with the
        // word blocks.
        const bool blocks = std::string(c.what).find("blocks") == 0;
        InGameMode([&] {
            // Takes up the window, so that the requests in the loop all go to the queue. Without
            // it the first of them would be shown instead, and five past the bound would log four.
            requests_().OnJoinRequest(1, 1, "Head", 40, 4046);  // the one on show
            for (size_t i = 0; i < c.added; ++i) {
                const uint32_t account = 10000 + static_cast<uint32_t>(i);
                if (blocks)
                    requests_().Block(account);
                else
                    requests_().OnJoinRequest(account, account, "Wayfarer", 40, 4046);
            }
        });
        const size_t kept = blocks ? requests_().Blocked().size() : requests_().Pending().size();
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(LoggedLines().size(), c.logged) << c.what;
        if (blocks) {
            // With three blocks too many, accounts 10000 to 10002 are pushed out and the last one
            // added is still there.
            EXPECT_FALSE(requests_().IsBlocked(10000)) << "the oldest block goes first";
            EXPECT_TRUE(requests_().IsBlocked(10000 + static_cast<uint32_t>(c.added) - 1));
        } else if (c.kept) {
            EXPECT_EQ(requests_().Pending().front().AID, 10000u) << "the newest request is the one dropped";
        }
    }
}

TEST_F(JoinRequestTest, NamesAreCutToTwentyThreeBytesWithoutSplittingACharacter) {
    InGameMode([&] {
        requests_().OnJoinRequest(3001, 160001, "Quenna", 41, 4046);
        // The two-byte character takes bytes 23 and 24. Cutting at 23 would leave its first half,
        // so the name ends after the 22 letters before it. The next request has single-byte
        // letters and keeps the full 23.
        requests_().OnJoinRequest(3002, 160002, std::string(22, 'a') + "\xB0\xA1" + "tail", 41, 4046);
        requests_().OnJoinRequest(3003, 160003, std::string(30, 'b'), 41, 4046);
    });
    ASSERT_EQ(requests_().Pending().size(), 2u);
    EXPECT_EQ(requests_().Pending()[0].name, std::string(22, 'a'));
    EXPECT_EQ(requests_().Pending()[1].name, std::string(23, 'b'));
}

// CreateInstance returns false and changes nothing while a manager exists; after DestroyInstance
// it succeeds again.
TEST_F(JoinRequestTest, TheManagerIsMadeOnce) {
    EXPECT_NE(UIRequestJoinPartyMgr::GetInstance(), nullptr);
    EXPECT_FALSE(UIRequestJoinPartyMgr::CreateInstance());
    UIRequestJoinPartyMgr::DestroyInstance();
    EXPECT_EQ(UIRequestJoinPartyMgr::GetInstance(), nullptr);
    EXPECT_TRUE(UIRequestJoinPartyMgr::CreateInstance());
}

}  // namespace join_request_test
