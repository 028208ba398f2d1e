// A player types the account and the password into the login window through
// the real keyboard path and logs in to the practice server; the password
// leaves no copy behind in the edit or the input buffer.
#include "LoginTestSupport.h"

#include "3dlib/CTexMgr.h"
#include "app/CLanguage.h"
#include "app/CModeMgr.h"
#include "mode/login/LoginWindows.h"
#include "network/GamePackets.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/KeyScript.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIEmailAddressWnd.h"

namespace {

using namespace tal::platform;
using tal::test::FrameInput;
using tal::test::KeyPresses;
using tal::test::TypedChars;

// Plays the login windows through scripted input. Script queues key and pointer frames, RunScript
// plays them, and the assertions then read the windows and the login mode they drive. Each test
// builds its practice connection and its mode inside Play, waits for server answers with RunUntil
// and ends with Close. The window manager, the active language and the key state are shared by the
// whole process, so SetUp and TearDown put the input state back between tests.
class LoginTypingTest : public tal::test::UIHarnessTest {
protected:
    LoginTypingTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        SelectActiveLanguage(0);
        // The input buffer and the key state outlive a test, so text or a held key left by an
        // earlier one would otherwise reach this one's edits.
        ActiveLanguage().ClearInput();
        ReleaseAllKeys();
        RegisterLoginWindows();
    }
    void TearDown() override {
        // Done here as well as in SetUp, so that a script cut short by a failed assertion leaves
        // no key down for tests of other fixtures.
        ReleaseAllKeys();
        UIHarnessTest::TearDown();
    }
    // The login window of a started mode, after the frame that focuses it.
    UILoginWnd* OpenLoginWindow(CLoginMode& mode) {
        mode.Init("");
        mode.ShowLoginWindow();
        // The cast gives null both for a missing window and for one of another type, so the
        // callers' null check covers both cases.
        auto* login = dynamic_cast<UILoginWnd*>(UIWindowMgr::GetInstance().GetWindow(3));
        if (login) Frame();
        return login;
    }
    // The creation window for a slot, after the frame that focuses it.
    UINewMakeCharWnd* OpenMakeCharacter(CLoginMode& mode, int slot) {
        mode.ShowMakeCharacter(slot);
        // The change of state only takes the old windows out; they are deleted here, before the
        // new one is looked up and a frame runs.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        auto* make = dynamic_cast<UINewMakeCharWnd*>(UIWindowMgr::GetInstance().GetWindow(278));
        if (make) Frame();
        return make;
    }
    static void Close(CLoginMode& mode) {
        // Exit must come before the deletion, since it is what gives up the mode's windows.
        // Deleting them at once keeps them from outliving the mode, which is a local of the test
        // body.
        mode.Exit();
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
};

TEST_F(LoginTypingTest, TypedAccountAndPasswordLogIn) {
    const struct {
        const char* password;
        bool accepted;
    } cases[] = {{"lantern7", true}, {"lantern8", false}};
    // Each password gets its own connection, mode and window, so the refused login does not start
    // from what the accepted one left.
    for (const auto& c : cases) {
        Play([&] {
            tal::test::PracticeFixture f;
            CLoginMode mode(f.connection);
            UILoginWnd* login = OpenLoginWindow(mode);
            // An ASSERT inside the lambda returns from the lambda only, so after a failure here
            // the loop still goes on to the next password.
            ASSERT_NE(login, nullptr);
            ASSERT_NE(login->passwordEdit, nullptr);
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            EXPECT_EQ(windows.GetFocus(), login->accountEdit) << "the account edit takes the keys first";
            // The text goes to whichever edit has the focus: eight characters to the account, then
            // Tab moves the focus, and the rest lands in the password edit.
            Script({TypedChars("wayfarer"), KeyPresses({VK_TAB}), TypedChars(c.password)});
            RunScript();
            EXPECT_EQ(windows.GetFocus(), login->passwordEdit) << c.password;
            EXPECT_EQ(login->GetAccount(), "wayfarer");
            EXPECT_EQ(login->passwordEdit->GetText(), c.password);
            Script({KeyPresses({VK_RETURN})});
            RunScript();
            // These three checks stand before RunUntil on purpose: they show that sending the
            // request itself empties the edit and the buffer, without waiting for the server's
            // answer.
            EXPECT_EQ(mode.m_subState, CLoginMode::kAwaitAccount) << c.password;
            EXPECT_TRUE(login->passwordEdit->text.empty());
            EXPECT_EQ(ActiveLanguage().GetInputLength(), 0) << "the shared buffer keeps no password";
            // Either outcome ends the wait. A refused login never reaches kServerList but leaves a
            // message, so without the second condition the "lantern8" case would not finish.
            const bool reached = f.RunUntil(mode, [&] {
                return mode.m_subState == CLoginMode::kServerList || !mode.message.empty();
            });
            ASSERT_TRUE(reached) << c.password;
            // Compares two truth values: "lantern7" needs kServerList to be reached, "lantern8"
            // needs some other state, and the message is printed if they differ.
            EXPECT_EQ(mode.m_subState == CLoginMode::kServerList, c.accepted) << mode.message;
            Close(mode);
        });
    }
}

// Enter in the account moves on to the password; the buttons act as Enter does.
TEST_F(LoginTypingTest, EnterInTheAccountMovesToThePassword) {
    Play([&] {
        tal::test::PracticeFixture f;
        CLoginMode mode(f.connection);
        UILoginWnd* login = OpenLoginWindow(mode);
        ASSERT_NE(login, nullptr);
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        Script({TypedChars("wayfarer"), KeyPresses({VK_RETURN})});
        RunScript();
        EXPECT_EQ(windows.GetFocus(), login->passwordEdit);
        EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin) << "no login before the password";
        // No Tab is played here; the password reaches its edit only because Enter has already
        // moved the focus.
        Script({TypedChars("lantern7")});
        RunScript();
        ASSERT_NE(login->connectButton, nullptr);
        // Half the width and height is the button's middle in its own coordinates. ToScreen
        // rewrites both variables in place to the screen coordinates that pointer input uses.
        int bx = login->connectButton->width / 2, by = login->connectButton->height / 2;
        login->connectButton->ToScreen(bx, by);
        // The pointer first arrives, then presses, then releases, all at the same point, so the
        // release still falls on the button.
        Script({FrameInput::At(bx, by), FrameInput::At(bx, by).Press(), FrameInput::At(bx, by).Release()});
        RunScript();
        EXPECT_TRUE(login->passwordEdit->text.empty());
        // Reaching the server list proves that the button sent the same account and password as
        // Enter would.
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; })) << mode.message;
        Close(mode);
    });
}

// A new character's name typed into the creation window; Enter makes it.
TEST_F(LoginTypingTest, TypedNameMakesTheCharacter) {
    Play([&] {
        tal::test::PracticeFixture f;
        CLoginMode mode(f.connection);
        ASSERT_TRUE(f.LoginToCharSelect(mode)) << mode.message;
        UINewMakeCharWnd* make = OpenMakeCharacter(mode, 4);
        ASSERT_NE(make, nullptr);
        EXPECT_EQ(UIWindowMgr::GetInstance().GetFocus(), make->nameEdit);
        Script({TypedChars("Tamsin Vell"), KeyPresses({VK_RETURN})});
        RunScript();
        // The record count turns to one only when the server's answer has been handled, so it
        // serves as the signal that the character exists.
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.characterRecords.size() == 1; })) << mode.message;
        // Looking the record up by slot checks that the slot given to the creation window went
        // through the request and came back with the answer.
        const uint8_t* record = mode.CharacterRecordOfSlot(4);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(tal::net::ParseCharacterRecord(record).name, "Tamsin Vell");
        Close(mode);
    });
}

// The "-" and "+" beside each stat move a point with a click; the sum stays.
TEST_F(LoginTypingTest, StatButtonsMovePointsWithClicks) {
    Play([&] {
        tal::test::PracticeFixture f;
        CLoginMode mode(f.connection);
        ASSERT_TRUE(f.LoginToCharSelect(mode)) << mode.message;
        UINewMakeCharWnd* make = OpenMakeCharacter(mode, 4);
        ASSERT_NE(make, nullptr);
        // Aims at one stat's button: x is 94 for "+" and 70 for "-", and y is 10 below the top of
        // the stat's row. For stat 5 that is kStatTop + 5 * kStatRowHeight + 10, turned into
        // screen coordinates before the click is played.
        const auto click = [&](int stat, bool plus) {
            int px = plus ? 94 : 70, py = UINewMakeCharWnd::kStatTop + stat * UINewMakeCharWnd::kStatRowHeight + 10;
            make->ToScreen(px, py);
            Script({FrameInput::At(px, py), FrameInput::At(px, py).Press(), FrameInput::At(px, py).Release()});
            RunScript();
        };
        click(1, true);   // AGI up
        click(1, true);
        click(5, false);  // LUK down
        EXPECT_EQ(make->stats[1], 7);
        EXPECT_EQ(make->stats[5], 4);
        // The two clicked stats now make 7 + 4 = 11, so the other four must hold 19 between them:
        // points are moved between stats, not added.
        int sum = 0;
        for (uint8_t s : make->stats) sum += s;
        EXPECT_EQ(sum, 30);
        Close(mode);
    });
}

// Double clicks through the real pointer path: the server row connects, an
// empty slot opens the creation window for that slot.
TEST_F(LoginTypingTest, DoubleClicksPickTheServerAndTheSlot) {
    Play([&] {
        tal::test::PracticeFixture f;
        CLoginMode mode(f.connection);
        mode.Init("");
        std::string password = "lantern7";
        // The login is requested directly, since typing it is covered by other tests and only the
        // pointer matters here.
        ASSERT_TRUE(mode.RequestLogin("wayfarer", password));
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; })) << mode.message;
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        Frame();
        auto* servers = dynamic_cast<UISelectServerWnd*>(windows.GetWindow(2));
        ASSERT_NE(servers, nullptr);
        ASSERT_GT(servers->x + servers->y, 0) << "a window away from the corner tells window and screen points apart";
        // Plays two full clicks at one point and leaves it to the pointer path to join them into a
        // double click. The coordinates are passed by value, so ToScreen changes only the lambda's
        // own copies.
        const auto doubleClick = [&](UIWindow* window, int wx, int wy) {
            window->ToScreen(wx, wy);
            Script({FrameInput::At(wx, wy), FrameInput::At(wx, wy).Press(), FrameInput::At(wx, wy).Release(),
                    FrameInput::At(wx, wy).Press(), FrameInput::At(wx, wy).Release()});
            RunScript();
        };
        // Two pixels below kTop lies in the first row of the server list.
        doubleClick(servers, 10, UISelectServerWnd::kTop + 2);
        ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; })) << mode.message;
        Frame();
        auto* select = dynamic_cast<UINewSelectCharWnd*>(windows.GetWindow(277));
        ASSERT_NE(select, nullptr);
        // Five pixels into the second column and five into the second row. With three slots to a
        // row that is slot 1 * 3 + 1 = 4, as checked below.
        doubleClick(select, UINewSelectCharWnd::kSlotWidth + 5,
                    UINewSelectCharWnd::kTop + UINewSelectCharWnd::kSlotHeight + 5);
        // Opening the creation window needs no answer from the server, so the state is checked
        // straight after the script.
        EXPECT_EQ(mode.m_subState, CLoginMode::kMakeChar);
        EXPECT_EQ(mode.selectedSlot, 4);
        Close(mode);
    });
}

// The login mode as the current one while the test's frames run: what the
// e-mail box tells the current mode reaches it.
class LoginAsCurrentMode : public CMode {
public:
    // Holds the login mode by reference, so that mode must outlive this object.
    LoginAsCurrentMode(CLoginMode& login, std::function<void()> frame) : login_(login), frame_(std::move(frame)) {}
    int Run() override { return 0; }
    // An update plays one test frame, so code that updates the current mode while it waits also
    // drives the scripted input.
    void OnUpdate() override { frame_(); }
    // Passes every message on unchanged and hands back the login mode's own result, so the sender
    // cannot tell the two modes apart.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        return login_.SendMsg(msg, a, b, c, d);
    }

private:
    CLoginMode& login_;
    std::function<void()> frame_;
};

// Deleting a character asks for the e-mail address first: Escape keeps the
// character, an empty answer is refused by the server, a typed one deletes.
TEST_F(LoginTypingTest, DeletingACharacterAsksForTheAddressFirst) {
    // The registration is static and would outlast the test, so it is taken back with null at the
    // end.
    UIWindowMgr::RegisterEmailBoxClass([] { return static_cast<UIWindow*>(new UIEmailAddressWnd); });
    struct Case {
        const char* name;
        // True clicks the real delete button; false sends the selection window its message
        // directly.
        bool byButton;
        std::string typed;
        int key;
        bool deleted;
        std::string message;
    };
    // The Escape case types some text first, to show that cancelling drops the text as well and
    // sets no message.
    const Case cases[] = {
        {"Escape from the button's box", true, "210305", VK_ESCAPE, false, ""},
        {"nothing typed", false, "", VK_RETURN, false, "The character was not deleted."},
        {"a typed address", false, "ash@mossgate", VK_RETURN, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play([&] {
            tal::test::PracticeFixture f;
            CLoginMode mode(f.connection);
            ASSERT_TRUE(f.LoginToCharSelect(mode)) << mode.message;
            tal::net::CharMake make;
            make.name = "Tamsin Vell";
            make.stats = {5, 5, 5, 5, 5, 5};
            make.slot = 2;
            ASSERT_TRUE(mode.MakeCharacter(make));
            ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.characterRecords.size() == 1; })) << mode.message;
            Frame();
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            auto* select = dynamic_cast<UINewSelectCharWnd*>(windows.GetWindow(277));
            ASSERT_NE(select, nullptr);
            select->PickSlot(2);
            // Kept so that the harness's mode can be put back before `current`, a local, is
            // destroyed.
            CMode* harness = GetModeMgr().GetCurMode();
            LoginAsCurrentMode current(mode, [&] { Frame(); });
            GetModeMgr().SetCurMode(&current, 0);
            bool scripted = false;
            // The hook runs before each frame and queues the keys only once the box is the modal
            // window; queued earlier, they would be played before there was a box to take them.
            // `scripted` keeps later frames from queueing them again and later proves that the box
            // did open.
            beforeFrame = [&] {
                auto* box = dynamic_cast<UIEmailAddressWnd*>(windows.GetModal());
                if (!box || scripted) return;
                scripted = true;
                Script({TypedChars(c.typed), KeyPresses({c.key})});
            };
            if (c.byButton) {
                UIWindow* button = nullptr;
                for (UIWindow* child : select->GetChildren())
                    if (child->windowId == UINewSelectCharWnd::kDeleteId) button = child;
                ASSERT_NE(button, nullptr);
                int bx = button->width / 2, by = button->height / 2;
                button->ToScreen(bx, by);
                Script({FrameInput::At(bx, by), FrameInput::At(bx, by).Press(), FrameInput::At(bx, by).Release()});
                RunScript();
            } else {
                select->SendMsg(nullptr, 3);
            }
            // The hook refers to locals of this lambda, so it is cleared before they go out of
            // scope.
            beforeFrame = nullptr;
            GetModeMgr().SetCurMode(harness, 0);
            EXPECT_TRUE(scripted) << "the box was opened";
            // When the character is to be kept, being back in kCharSelect is enough. When it is to
            // be deleted, the wait also needs an empty record list or a message, so an unexpected
            // refusal ends the wait and fails the checks below.
            const bool settled = f.RunUntil(mode, [&] {
                return mode.m_subState == CLoginMode::kCharSelect &&
                       (mode.characterRecords.empty() || !mode.message.empty() || !c.deleted);
            });
            EXPECT_TRUE(settled);
            EXPECT_EQ(mode.characterRecords.empty(), c.deleted);
            EXPECT_EQ(mode.message, c.message);
            Close(mode);
        });
    }
    UIWindowMgr::RegisterEmailBoxClass(nullptr);
}

// What the player sees: the login window over the composed background, the
// account as typed and the password as stars.
TEST_F(LoginTypingTest, LoginScreenShowsTheWindowOverTheBackground) {
    tal::test::TempDir dir{true};
    tal::test::WriteLoginFixtures(dir, true);
    // Both caches are emptied after the fixtures are written, so that the frames load these files
    // and not images kept from an earlier test.
    CTexMgr::GetInstance().UnloadAll();
    CResMgr::GetInstance().UnloadAll();
    // Drawn before each frame's windows, so that the login window lies over the background.
    beforeFrame = [] { UIWindowMgr::GetInstance().DrawLoginBackground(); };
    Play([&] {
        tal::test::PracticeFixture f;
        CLoginMode mode(f.connection);
        ASSERT_NE(OpenLoginWindow(mode), nullptr);
        Script({TypedChars("wayfarer"), KeyPresses({VK_TAB}), TypedChars("lantern7")});
        RunScript();
        // One more frame after the script shows the finished text. It must come before Close,
        // which takes the window away.
        Frame(true);
        Close(mode);
    });
    beforeFrame = nullptr;
    CTexMgr::GetInstance().UnloadAll();
    // An ASSERT, so that a frame of the wrong size stops the test before the picture is compared.
    ASSERT_EQ(lastFrame.width, 800);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "login_screen", 3, 60));
}

}  // namespace
