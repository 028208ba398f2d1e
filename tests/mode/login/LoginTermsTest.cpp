// The terms of use between the start screen and the login window: shown from
// the licence file beside the program folder, agreed once a run, a refusal
// asked once more before the program ends.
#include "LoginTestSupport.h"

#include "app/CModeMgr.h"
#include "mode/login/LoginWindows.h"
#include "support/TempDir.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UINoticeConfirmWnd.h"
#include "ui/windows/common/UISayDialogWnd.h"

#include <filesystem>

namespace {

// Walks a login mode from the start screen through the terms of use, pressing the buttons by
// sending their windows message 6 with the button's id. Each answer travels from the window to the
// mode, and the tests read the result from the mode's sub-state, its running flag and the windows
// then open. PlaceLicence has to run before the mode reaches the terms, since it decides whether
// there is a text to show. Windows that were closed are looked up only after DeleteRemovedWindows
// has cleared them away.
constexpr const char* kTerms = "Be kind at the Lantern Fair.\nNo selling of lantern oil to minors.";

// The mode is declared last because it uses the connection inside f: members are destroyed in
// reverse order, so the mode goes first.
class LoginTermsTest : public ::testing::Test {
protected:
    // The windows are registered before Init starts the mode, and the mode is then made the
    // current one for the length of the test.
    void SetUp() override {
        RegisterLoginWindows();
        RegisterNpcWindows();
        RegisterStateWindows();
        UIWindowMgr::GetInstance().SetScreenSize(800, 600);
        mode.Init("");
        GetModeMgr().SetCurMode(&mode, 0);
    }
    // Runs before the fixture's members are destroyed, so the mode manager is not left pointing at
    // a mode that is gone.
    void TearDown() override {
        GetModeMgr().SetCurMode(nullptr, 0);
        UIWindowMgr::ResetInstance();
    }
    // The program runs in "client"; its licence lies in the folder above.
    void PlaceLicence(const std::string& text) {
        // An empty text writes no licence at all, which is how a test asks for a program without
        // terms.
        if (!text.empty()) dir.Write("licence.txt", text);
        // Writing this file brings the "client" folder into being; current_path would throw if the
        // folder did not exist.
        dir.Write("client/readme.txt", std::string("x"));
        std::filesystem::current_path(dir.Path() + "/client");
    }
    UISayDialogWnd* Terms() { return dynamic_cast<UISayDialogWnd*>(windows().GetWindow(CLoginMode::kTermsWindow)); }
    static UIWindowMgr& windows() { return UIWindowMgr::GetInstance(); }
    // Looks at the direct children only, not at what they hold in turn.
    static bool HasChild(UIWindow* window, int id) {
        for (UIWindow* child : window->GetChildren())
            if (child->windowId == id) return true;
        return false;
    }

    tal::test::TempDir dir{true};
    tal::test::PracticeFixture f;
    CLoginMode mode{f.connection};
};

TEST_F(LoginTermsTest, TheTermsComeBeforeTheLoginAndAnAgreementOpensIt) {
    PlaceLicence(kTerms);
    mode.LeaveStartScreen();
    ASSERT_EQ(mode.m_subState, CLoginMode::kTerms);
    EXPECT_EQ(windows().GetWindow(3), nullptr) << "no login window yet";
    UISayDialogWnd* terms = Terms();
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(std::make_pair(terms->width, terms->height), std::make_pair(400, 300));
    // This is the middle of the 800 by 600 screen: (800 - 400) / 2 = 200 and (600 - 300) / 2 =
    // 150.
    EXPECT_EQ(std::make_pair(terms->x, terms->y), std::make_pair(80 + 120, 60 + 90));
    EXPECT_TRUE(HasChild(terms, CLoginMode::kAgreeButton));
    EXPECT_TRUE(HasChild(terms, CLoginMode::kDisagreeButton));
    ASSERT_NE(terms->viewer, nullptr);
    ASSERT_FALSE(terms->viewer->texts.empty());
    // Shows that the text really came from the placed file.
    EXPECT_NE(terms->viewer->texts.front().find("Lantern Fair"), std::string::npos);

    terms->SendMsg(nullptr, 6, CLoginMode::kAgreeButton);
    EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin);
    windows().DeleteRemovedWindows();
    EXPECT_EQ(Terms(), nullptr);
    EXPECT_NE(windows().GetWindow(3), nullptr);

    // Back at the start later in the same run: agreed already.
    mode.BackToLogin("");
    mode.OnChangeState(CLoginMode::kStart);
    // The licence is still in its place, so it is the earlier agreement that skips the terms this
    // time.
    mode.LeaveStartScreen();
    EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin);
}

TEST_F(LoginTermsTest, ARefusalIsAskedOnceMoreWhereOkAgreesAndCancelQuits) {
    PlaceLicence(kTerms);
    // Both answers run on one mode. The agreement of the first pass does not hide the terms in the
    // second, because the state is entered directly and not through LeaveStartScreen.
    for (const int answer : {UINoticeConfirmWnd::kOkId, UINoticeConfirmWnd::kCancelId}) {
        // Set anew in each pass, so that a 0 at the end can only come from this pass's Cancel.
        mode.m_isRunning = 1;
        mode.OnChangeState(CLoginMode::kTerms);
        ASSERT_NE(Terms(), nullptr);
        // Refusing closes the terms and opens the question, while the sub-state stays at the terms
        // until the question is answered.
        Terms()->SendMsg(nullptr, 6, CLoginMode::kDisagreeButton);
        EXPECT_EQ(mode.m_subState, CLoginMode::kTerms) << "one refusal does not end the program";
        windows().DeleteRemovedWindows();
        EXPECT_EQ(Terms(), nullptr);
        auto* ask = dynamic_cast<UINoticeConfirmWnd*>(windows().GetWindow(CLoginMode::kAskAgainWindow));
        ASSERT_NE(ask, nullptr);
        // The confirmation window is a general one; okAction holds the message that stands for
        // agreement here.
        EXPECT_EQ(ask->okAction, CLoginMode::kMsgAgreedOnAsking);
        ask->SendMsg(nullptr, 6, answer);
        if (answer == UINoticeConfirmWnd::kOkId) {
            EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin);
            windows().DeleteRemovedWindows();
            EXPECT_EQ(windows().GetWindow(CLoginMode::kAskAgainWindow), nullptr);
            EXPECT_EQ(mode.m_isRunning, 1);
        } else {
            EXPECT_EQ(mode.m_isRunning, 0) << "Cancel quits";
        }
    }
}

TEST_F(LoginTermsTest, WithoutALicenceTheLoginComesAtOnceAndLateAnswersAreIgnored) {
    PlaceLicence("");
    mode.LeaveStartScreen();
    EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin);
    EXPECT_EQ(Terms(), nullptr);
    struct Case {
        int msg;
        intptr_t button;
    };
    // Answers that arrive when the login window is already up: each must return 0, leave the
    // sub-state alone and open no question, even the refusal.
    const Case late[] = {{CLoginMode::kMsgTermsAnswer, CLoginMode::kAgreeButton},
                         {CLoginMode::kMsgTermsAnswer, CLoginMode::kDisagreeButton},
                         {CLoginMode::kMsgAgreedOnAsking, 0}};
    for (const Case& c : late) {
        EXPECT_EQ(mode.SendMsg(c.msg, 0, c.button, 0, 0), 0);
        EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin);
        EXPECT_EQ(windows().GetWindow(CLoginMode::kAskAgainWindow), nullptr);
    }
    // Inside the terms, a button that is neither answer changes nothing.
    mode.OnChangeState(CLoginMode::kTerms);
    // 169 is the id of neither button, so the terms stay open for a real answer.
    EXPECT_EQ(mode.SendMsg(CLoginMode::kMsgTermsAnswer, 0, 169, 0, 0), 0);
    EXPECT_EQ(mode.m_subState, CLoginMode::kTerms);
}

}  // namespace
