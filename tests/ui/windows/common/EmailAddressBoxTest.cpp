// The e-mail box before a character is deleted: the control that ends it is
// the answer, OK hands the typed text to the current mode and keeps no copy,
// the edit holds 49 characters shown as "*", and one golden frame.
#include "BoxesTestSupport.h"
#include "app/CLanguage.h"
#include "platform/KeyState.h"
#include "script/MsgStr.h"
#include "support/GoldenImage.h"
#include "support/KeyScript.h"
#include "support/MessageTableText.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/common/UIEmailAddressWnd.h"

#include <string>
#include <vector>

namespace email_box_test {

using tal::test::FrameInput;
using tal::test::KeyPresses;
using tal::test::TypedChars;
namespace pf = tal::platform;

// The login mode as the box sees it: the messages it gets, the answer's text copied.
class AnswerMode : public CMode {
public:
    // The two lists are held by reference, so the fixture that owns them must outlive the mode.
    // That is how a test can still read them after the mode has ended.
    AnswerMode(std::function<void()> body, std::function<void()> frame, std::vector<int>& msgs,
               std::vector<std::string>& texts)
        : body_(std::move(body)), frame_(std::move(frame)), msgs_(msgs), texts_(texts) {}
    // The test body takes the place of the mode's own loop. Quit follows it, so the mode manager's
    // Run returns to the test and does not go on to another mode.
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override { frame_(); }
    int SendMsg(int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        msgs_.push_back(msg);
        // The text is copied during the call, because the pointer is the sender's and need not be
        // valid afterwards.
        if (msg == UIEmailAddressWnd::kMsgAnswer) texts_.push_back(reinterpret_cast<const char*>(a));
        return 0;
    }

private:
    std::function<void()> body_;
    std::function<void()> frame_;
    std::vector<int>& msgs_;
    std::vector<std::string>& texts_;
};

class EmailAddressBoxTest : public boxes_test::BoxesTest {
protected:
    void SetUp() override {
        BoxesTest::SetUp();
        if (HasFatalFailure()) return;
        // Language, input buffer and key states are shared by the whole process, so each test
        // resets them before any typing. The check for an empty input buffer would otherwise see
        // an earlier test's text.
        SelectActiveLanguage(0);
        ActiveLanguage().ClearInput();
        pf::ReleaseAllKeys();
        RegisterLoginSideWindows();
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{1815, "Type your birth date (six digits)."}}));
        LoadMsgStringTable(0);
    }
    void TearDown() override {
        // The box class is registered globally during SetUp and is cleared here so that it doesn't
        // carry over into other tests.
        UIWindowMgr::RegisterEmailBoxClass(nullptr);
        pf::ReleaseAllKeys();
        LoadMsgStringTable(0);
        BoxesTest::TearDown();
    }
    // Runs the body inside a mode, which gives the box a current mode to send its messages to. A
    // new mode manager is put in place before and after, so no factory or quit state passes
    // between calls. The factory moves the body out and can therefore serve only one mode per
    // call.
    void InLogin(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory(
            [&](int) -> CMode* { return new AnswerMode(std::move(body), [this] { Frame(); }, msgs, texts); });
        GetModeMgr().Run(0, "");
        GetModeMgr() = CModeMgr();
    }
    // The running box, seen from a frame.
    static UIEmailAddressWnd* Running() { return dynamic_cast<UIEmailAddressWnd*>(Mgr().GetModal()); }

    std::vector<int> msgs;
    std::vector<std::string> texts;
};

TEST_F(EmailAddressBoxTest, TheControlThatEndsTheBoxIsTheAnswer) {
    const std::string address = "ash.warden@mossgate.example";
    struct Case {
        const char* name;
        std::string typed;
        int key;  // 0: a click on OK
        int answer;
        std::vector<int> msgs;
        std::vector<std::string> texts;
    };
    // Every row expects 10013 first, as it arrives even when the box is cancelled. Only OK and
    // Enter add 10012 with the text. Enter on an empty edit still sends one empty string, which
    // differs from Escape sending none.
    const Case cases[] = {
        {"Enter", address, pf::VK_RETURN, 169, {10013, 10012}, {address}},
        {"OK clicked", "210305", 0, 169, {10013, 10012}, {"210305"}},
        {"Escape", address, pf::VK_ESCAPE, 173, {10013}, {}},
        {"Enter on nothing typed", "", pf::VK_RETURN, 169, {10013, 10012}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are fixture members and would keep growing from case to case.
        msgs.clear();
        texts.clear();
        int answer = 0;
        std::string shownWhileOpen;
        int boxX = -1, boxY = -1;
        UIEditCtrl* edit = nullptr;
        // Runs before every frame, including those of the box's own modal loop. It acts once, on
        // the first frame where the box is up: a set edit pointer marks the script as already
        // queued.
        beforeFrame = [&] {
            UIEmailAddressWnd* box = Running();
            if (!box || edit) return;
            edit = box->addressEdit;
            boxX = box->x, boxY = box->y;
            std::vector<FrameInput> inputs;
            if (!c.typed.empty()) inputs.push_back(TypedChars(c.typed));
            // An empty frame separates the typing from what ends the box, so the text has reached
            // the edit before Enter, Escape or the click arrives.
            inputs.push_back(FrameInput());
            if (c.key) {
                inputs.push_back(KeyPresses({c.key}));
            } else {
                UIWindow* ok = nullptr;
                for (UIWindow* child : box->GetChildren())
                    if (child->windowId == UIEmailAddressWnd::kOkId) ok = child;
                ASSERT_NE(ok, nullptr);
                const auto [ox, oy] = Centre(ok);
                // The pointer first rests on the button, then presses and releases there, one step
                // per frame as with a real click.
                inputs.push_back(FrameInput::At(ox, oy));
                inputs.push_back(FrameInput::At(ox, oy).Press());
                inputs.push_back(FrameInput::At(ox, oy).Release());
            }
            Script(std::move(inputs));
        };
        // Returns only when the scripted input has ended the box, so everything the checks need is
        // collected through the callback above.
        InLogin([&] { answer = Mgr().EmailAddressBox(); });
        // The callback refers to locals of this pass of the loop and must be gone before they are.
        beforeFrame = nullptr;
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(msgs, c.msgs);
        EXPECT_EQ(texts, c.texts);
        // X(185), C(180) on the 640 x 480 screen.
        EXPECT_EQ(boxX, 185);
        EXPECT_EQ(boxY, 180);
        EXPECT_EQ(Mgr().GetModal(), nullptr);
        EXPECT_EQ(ActiveLanguage().GetInputLength(), 0) << "no copy in the input buffer";
    }
}

// Sixty letters are typed in one go and the first 49 stay. The box is added as an ordinary window
// here, so no modal loop runs and RunScript has to feed the input. No answer is sent, which leaves
// 10013 as the only message.
TEST_F(EmailAddressBoxTest, TheEditTakes49CharactersAndShowsStars) {
    InLogin([&] {
        auto* box = new UIEmailAddressWnd;
        box->Create(UIEmailAddressWnd::kWidth, UIEmailAddressWnd::kHeight);
        Mgr().AddWindow(box);
        ASSERT_NE(box->addressEdit, nullptr);
        EXPECT_EQ(Mgr().GetFocus(), box->addressEdit);
        EXPECT_EQ(box->addressEdit->width, 280 - 77);
        EXPECT_EQ(box->addressEdit->maskChar, '*');
        Script({TypedChars(std::string(60, 'q'))});
        RunScript();
        EXPECT_EQ(box->addressEdit->GetText(), std::string(49, 'q'));
        EXPECT_EQ(msgs, std::vector<int>{10013});
        // The box is removed while the mode that received its messages is still running.
        Mgr().RemoveWindow(box);
    });
}

TEST_F(EmailAddressBoxTest, ASecondModalRequestIsRefusedWith170) {
    int refused = 0, answer = 0;
    bool asked = false;
    beforeFrame = [&] {
        if (asked || !Mgr().GetModal()) return;
        // Set before the request: if the second box did open, its frames would call this again and
        // ask without end.
        asked = true;
        refused = Mgr().EmailAddressBox();
        // Escape goes to the first box, and its answer of 173 shows that the refused request did
        // not disturb it.
        Script({KeyPresses({pf::VK_ESCAPE})});
    };
    InLogin([&] { answer = Mgr().MessageBox("Leave the Frostmere camp?", 2, 1); });
    beforeFrame = nullptr;
    EXPECT_EQ(refused, 170);
    EXPECT_EQ(answer, 173);
    EXPECT_TRUE(msgs.empty()) << "no box was built";
}

// Service type 0 asks for the birth date with message 1815, and the other types tried share
// message 299.
TEST_F(EmailAddressBoxTest, ThePromptFollowsTheServiceType) {
    const struct {
        int service, message;
    } cases[] = {{0, 1815}, {1, 299}, {12, 299}, {18, 299}};
    for (const auto& c : cases) EXPECT_EQ(UIEmailAddressWnd::PromptMessage(c.service), c.message) << c.service;
}

TEST_F(EmailAddressBoxTest, TheBoxMatchesItsGolden) {
    InLogin([&] {
        auto* box = new UIEmailAddressWnd;
        box->Create(UIEmailAddressWnd::kWidth, UIEmailAddressWnd::kHeight);
        box->Move(180, 200);
        Mgr().AddWindow(box);
        // Six characters are typed so that the picture also covers the masked text, not just an
        // empty edit.
        Script({TypedChars("210305")});
        RunScript();
        Frames(2);
        Frame(true);
        Mgr().RemoveWindow(box);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "email_box", 8, 400));
}

}  // namespace email_box_test
