// The count prompt and the trap text box: what they send the mode, and that
// any of their buttons closes them.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/WindowMessages.h"
#include "support/StandInGameMode.h"
#include "support/UIHarness.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UICntWnd.h"
#include "ui/windows/common/UITalkboxTrapInputWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace small_input_test {

using Sent = tal::test::SentModeMsg;
using tal::test::FrameInput;

// Keeps the trap record and text message 131 carries, read while the call runs.
class TrapCaptureMode : public tal::test::StandInGameMode {
public:
    using StandInGameMode::StandInGameMode;
    // The two arguments are pointers into the sender's data, so the record and the text are copied
    // before the call returns. A message with either pointer null is not captured. Every message
    // still goes on to the base class, whose result is returned.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == UITalkboxTrapInputWnd::kModeMsgTrapText && a && b) {
            // Four 32-bit numbers are read, so the sender's record must be at least 16 bytes long.
            const auto* record = reinterpret_cast<const int32_t*>(a);
            trap.push_back({{record[0], record[1], record[2], record[3]}, reinterpret_cast<const char*>(b)});
        }
        return StandInGameMode::SendMsg(msg, a, b, c, d);
    }
    std::vector<std::pair<std::array<int32_t, 4>, std::string>> trap;
};

class UISmallInputWndTest : public tal::test::UIHarnessTest {
protected:
    UISmallInputWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterCommonWindows();
    }
    // Runs the body inside a game mode. A fresh mode manager gets a factory that builds the
    // capturing mode whatever number it is asked for, and Run then starts that mode, which calls
    // the body and can draw frames through the callback.
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            // The body is moved into the mode, so one call of InGame can serve one mode only.
            mode = new TrapCaptureMode(std::move(body), [this] { Frame(); }, &sent);
            return mode;
        });
        GetModeMgr().Run(1, "mossgate");
        // Drops the factory, which refers to this call's argument and must not be used after it
        // returns.
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }

    std::vector<Sent> sent;
    // Set when the mode is made; the tests read it only within the body, while that mode is
    // running.
    TrapCaptureMode* mode = nullptr;
};

TEST(UICntWndNumber, TheLeadingNumberIsReadAndClamped) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that is not
    // a digit, so "4 2" gives 4. Text without a leading number gives 0, and numbers too large for
    // an int stop at its limits and do not wrap.
    const std::pair<const char*, int> cases[] = {
        {"12abc", 12}, {"abc", 0}, {"", 0},         {"  7", 7},   {"-5", -5},
        {"000042", 42}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"4 2", 4},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(UICntWnd::ReadNumber(text), number) << text;
}

TEST_F(UISmallInputWndTest, TheCountPromptSendsItsNumberAsTheGivenMessage) {
    struct Case {
        const char* typed;  // null: the starting number stays
        int control;
        std::vector<Sent> sent;
    };
    // The 151 is the message number handed to Open, so the prompt itself does not fix what its
    // number means. Text without a number still sends 0; only the button 170 sends nothing.
    const Case cases[] = {
        {nullptr, UICntWnd::kOkId, {{151, 1}}},
        {"12abc", UICntWnd::kOkId, {{151, 12}}},
        {"abc", UICntWnd::kOkId, {{151, 0}}},
        {"30", 170, {}},
    };
    for (const Case& c : cases) {
        // Messages pile up over the cases, so each one starts with an empty list.
        sent.clear();
        InGame([&] {
            UICntWnd* window = UICntWnd::Open(151, "Minutes of silence", 1);
            ASSERT_NE(window->numberEdit, nullptr);
            EXPECT_EQ(std::pair(window->x, window->y), std::pair(200, 200));
            EXPECT_EQ(std::pair(window->width, window->height), std::pair(182, 46));
            EXPECT_EQ(window->numberEdit->GetText(), "1");
            EXPECT_EQ(window->numberEdit->maxLength, UICntWnd::kMaxDigits);
            if (c.typed) window->numberEdit->SetText(c.typed);
            // Message 6 with a control's id stands for a press of that button.
            window->SendMsg(nullptr, 6, c.control);
            EXPECT_EQ(sent, c.sent) << (c.typed ? c.typed : "start");
            // The window is only marked here, which keeps the pointer valid; the frame below lets
            // the manager remove it.
            EXPECT_TRUE(Mgr().IsRemovalQueued(window)) << "every button closes it";
            Frame();
        });
    }
}

TEST_F(UISmallInputWndTest, EnterInTheCountPromptIsOk) {
    InGame([&] {
        UICntWnd* window = UICntWnd::Open(152, "Minutes", 1);
        window->numberEdit->SetText("45");
        // Here the key comes as real input through the frames, so the way from the keyboard to OK
        // is tested and not just the message.
        Script({FrameInput().Key(tal::platform::VK_RETURN)});
        RunScript();
        EXPECT_EQ(sent, (std::vector<Sent>{{152, 45}}));
        EXPECT_EQ(Mgr().WindowCount(), 0u);
    });
}

TEST_F(UISmallInputWndTest, TheTrapBoxSendsItsCellAndTextOnOkAndOnEnterAlike) {
    const int32_t cell[4] = {125, 40, 52, 0};
    // Keeps what the button pass sent, to be compared with the Enter pass; the loop must therefore
    // run false first.
    std::vector<std::pair<std::array<int32_t, 4>, std::string>> byButton;
    for (bool enter : {false, true}) {
        InGame([&] {
            UIWindow* made = Mgr().MakeWindow(UITalkboxTrapInputWnd::kWindowId);
            auto* window = dynamic_cast<UITalkboxTrapInputWnd*>(made);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(std::pair(window->width, window->height), std::pair(280, 120));
            // The cell is handed over as a pointer to four numbers; the array lives outside the
            // loop and so outlasts both windows.
            window->SendMsg(nullptr, UITalkboxTrapInputWnd::kMsgCellRecord, reinterpret_cast<intptr_t>(cell));
            ASSERT_NE(window->textEdit, nullptr);
            EXPECT_EQ(window->textEdit->maxLength, UITalkboxTrapInputWnd::kMaxChars);
            window->textEdit->SetText("mind the gap");
            if (enter) {
                Script({FrameInput().Key(tal::platform::VK_RETURN)});
                RunScript();
            } else {
                window->SendMsg(nullptr, 6, UITalkboxTrapInputWnd::kOkId);
                // The message only asks for the close, so a frame is needed before the window is
                // looked up; in the other branch RunScript draws the frames.
                Frame();
            }
            EXPECT_EQ(Mgr().GetWindow(UITalkboxTrapInputWnd::kWindowId), nullptr);
            ASSERT_EQ(mode->trap.size(), 1u);
            EXPECT_EQ(mode->trap[0].first, (std::array<int32_t, 4>{125, 40, 52, 0}));
            EXPECT_EQ(mode->trap[0].second, "mind the gap");
            // Copied, since the next pass replaces the mode and its list.
            if (!enter) byButton = mode->trap;
            else EXPECT_EQ(mode->trap, byButton);
        });
    }
}

TEST_F(UISmallInputWndTest, TheTrapBoxCancelSendsNothingAndOtherControlsDoNothing) {
    InGame([&] {
        UIWindow* window = Mgr().MakeWindow(UITalkboxTrapInputWnd::kWindowId);
        ASSERT_NE(window, nullptr);
        // This id is neither OK nor Cancel. It is tried first, because once Cancel has queued the
        // removal, nothing more could be learned from it.
        window->SendMsg(nullptr, 6, 203);
        EXPECT_FALSE(Mgr().IsRemovalQueued(window));
        window->SendMsg(nullptr, 6, UITalkboxTrapInputWnd::kCancelId);
        EXPECT_TRUE(Mgr().IsRemovalQueued(window));
        Frame();
        // Both lists are checked: a trap message with a null pointer would be missing from the
        // second.
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(mode->trap.empty());
    });
}

}  // namespace small_input_test
