// The second-password keypads (windows 199 and 200): the slot permutation
// from a seed, the build and rebuild of the keys, typing, the steps of OK and
// Next, reset and change, and the requests byte for byte.
#include "SampleInterface.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "network/SecondPassword.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/FakeSockets.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UISecondPasswordEditWnd.h"
#include "ui/windows/common/UISecondPasswordInputWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace keypad_test {

using tal::net::GetSecondPwdValues;
using tal::net::SecondPwdPermutation;

// Worked out from the generator's rule (state = state x 1664525 + 1013904223,
// draw k+1 for k = 1..9, swap k and j) with a calculator, not with our code.
TEST(SecondPwdPermutation, MatchesTheWorkedOutReference) {
    // Each want lists the digit found in slot 0, 1, 2 and so on, so seed 1 puts digit 4 in slot 0
    // and digit 2 in slot 9. The seeds include both ends of the 32-bit range.
    const struct {
        uint32_t seed;
        SecondPwdPermutation want;
    } cases[] = {
        {0u, {0, 6, 2, 9, 4, 7, 5, 8, 3, 1}},
        {1u, {4, 6, 7, 1, 5, 8, 0, 3, 9, 2}},
        {0x12345678u, {4, 9, 0, 8, 2, 7, 1, 3, 6, 5}},
        {0xFFFFFFFFu, {8, 6, 0, 4, 5, 1, 2, 3, 9, 7}},
    };
    // The seed is printed in decimal on a mismatch, so 0xFFFFFFFF shows up as 4294967295.
    for (const auto& c : cases) EXPECT_EQ(tal::net::MakeSecondPwdPermutation(c.seed), c.want) << c.seed;
}

// Decoding reads each character as a slot index and looks up the digit there: '9' gives 1, '2'
// gives 2, '8' gives 3 and '4' gives 4 with seed 0.
TEST(SecondPwdPermutation, SlotCodesDecodeBackToTheDigits) {
    const SecondPwdPermutation p = tal::net::MakeSecondPwdPermutation(0);
    // Digits 1, 2, 3, 4 sit in slots 9, 2, 8, 4 of seed 0's keypad.
    EXPECT_EQ(tal::net::DigitsOfSlotCode(p, "9284"), "1234");
    // One bad character empties the whole result; the valid slots before it do not come back as a
    // partial "12".
    EXPECT_EQ(tal::net::DigitsOfSlotCode(p, "92a4"), "") << "a character that is no slot";
}

// Keeps requests where a test can read them: the fake socket is not ready for writing, so what the
// keypad sends stays in the connection's queue.
struct KeypadConnection {
    // Must stay declared before connection, which is constructed from it; members are built in
    // declaration order.
    tal::test::FakeSockets sockets;
    CTalConnection connection{sockets};
    KeypadConnection() {
        sockets.writable = tal::platform::Readiness::NotReady;
        connection.Connect({"127.0.0.1", 6900, ""});
    }
    // Copies the whole queue, which nothing here empties, so a test sees all requests since the
    // fixture was built, one after the other.
    std::vector<uint8_t> Sent() const {
        const CByteBuffer& queue = connection.GetSendQueue();
        return std::vector<uint8_t>(queue.GetData(), queue.GetData() + queue.Size());
    }
};

class SecondPasswordKeypadTest : public tal::test::UIHarnessTest {
protected:
    SecondPasswordKeypadTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // setup would go on with a broken harness.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        LoadMsgStringTable(0);
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleKeypad(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // Cached resources and bitmaps are dropped after the sample files are written, so that
        // windows load from this test's folder and not from an earlier test's leftovers.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        CPacketIdSequence::DestroyInstance();
        RegisterLoginSideWindows();
        // The values are process-wide. They are cleared first and given the connection second; the
        // other way round the pointer would be wiped. A test sets its echo after this point, and
        // Open leaves it alone.
        GetSecondPwdValues() = {};
        GetSecondPwdValues().connection = &net.connection;
        // Stands in for the user at message boxes: notes the text, then answers with the current
        // value of answer, so that a click which opens a box can return.
        beforeFrame = [this] {
            if (auto* box = dynamic_cast<UIMessageBox*>(UIWindowMgr::GetInstance().GetModal())) {
                boxes.push_back(box->Text());
                UIWindowMgr::GetInstance().SetModalResult(answer);
            }
        };
    }
    // The hook goes first because it captures this fixture. The shared values are cleared here
    // too, since they point at net, which dies with the fixture. Windows go before the bitmaps and
    // the control kit they were built with.
    void TearDown() override {
        beforeFrame = nullptr;
        GetSecondPwdValues() = {};
        UIWindowMgr::ResetInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // The state, the registering flag and the seed have to be in place before MakeWindow, because
    // building the keypad reads them. Gives null if the window is of another type, so callers
    // assert on the result.
    UISecondPasswordInputWnd* Open(int id, int state, uint32_t seed) {
        GetSecondPwdValues().SecondPwdState = state;
        GetSecondPwdValues().SecondPwdRegistering = id == 200;
        GetSecondPwdValues().SecondPwdSeed = seed;
        return dynamic_cast<UISecondPasswordInputWnd*>(UIWindowMgr::GetInstance().MakeWindow(id));
    }
    // Hands the control's message straight to the window, without going through the mouse or the
    // button, so it arrives even when that button is hidden or disabled.
    static void Click(UISecondPasswordInputWnd* w, int control) { w->SendMsg(nullptr, 6, control); }
    // Presses keys by their digit, wherever they stand on the keypad. Only the characters '0' to
    // '9' give a valid key id.
    static void Type(UISecondPasswordInputWnd* w, const std::string& digits) {
        for (char c : digits) Click(w, UISecondPasswordInputWnd::kDigitId0 + (c - '0'));
    }
    // Builds the expected bytes: the id in two bytes and the echo in four, low byte first, then
    // the codes as text. Id 0x08B8 becomes B8 08, and echo 0x0A0B0C0D becomes 0D 0C 0B 0A.
    static std::string Request(uint16_t id, uint32_t echo, const std::string& codes) {
        std::string bytes = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(echo >> (8 * i));
        return bytes + codes;
    }
    // Built from iterators and not from a C string, since an echo such as 77 contains zero bytes
    // that would cut the text short.
    std::string SentText() const {
        const std::vector<uint8_t> sent = net.Sent();
        return std::string(sent.begin(), sent.end());
    }

    tal::test::TempDir dir{true};
    KeypadConnection net;
    // Collects over the whole test and is not cleared between steps, so comparisons list the boxes
    // from the start.
    std::vector<std::string> boxes;
    // Read when a box is up, so a test that wants another answer must change it before the click.
    int answer = 172;
};

TEST_F(SecondPasswordKeypadTest, TheKeysStandWhereTheSeedPutsThemAndARebuildKeepsOneSetOfControls) {
    // A failed ASSERT inside the lambda leaves only the lambda, not the test function around it.
    Play([&] {
        UISecondPasswordInputWnd* w = Open(199, 2, 0);
        ASSERT_NE(w, nullptr);
        const SecondPwdPermutation want = {0, 6, 2, 9, 4, 7, 5, 8, 3, 1};
        for (int slot = 0; slot < 10; ++slot) {
            UIBitmapButton* key = w->digitButtons[static_cast<size_t>(slot)];
            ASSERT_NE(key, nullptr);
            // The id follows the digit and the position follows the slot: slot 1 of seed 0 holds
            // digit 6, so its key has id 284.
            EXPECT_EQ(key->windowId, 278 + want[static_cast<size_t>(slot)]);
            EXPECT_EQ(std::pair(key->x, key->y),
                      std::pair(UISecondPasswordInputWnd::kSlotX[slot], UISecondPasswordInputWnd::kSlotY[slot]));
            EXPECT_EQ(key->width, 50) << "sized to its picture";
        }
        EXPECT_EQ(w->hintText->fullText, MsgStr(2566)) << "window 199's login hint";
        const size_t controls = w->GetChildren().size();
        // The manager builds the keys again on every opening, also of an open window.
        UISecondPasswordInputWnd* again = Open(199, 2, 1);
        EXPECT_EQ(again, w);
        EXPECT_EQ(w->GetChildren().size(), controls) << "rebuilt in place, not doubled";
        EXPECT_EQ(w->digitButtons[0]->windowId, 278 + 4) << "seed 1 puts digit 4 in slot 0";
        // The placement: the lower right quarter of the free area (the
        // frame's snap may pull it onto the screen's edge).
        const int W = 800 - 540, H = 600 - 365;
        // The free area is 260 by 235, so x must lie in 131 to 260 and y in 118 to 235; both upper
        // limits are included for the snap.
        EXPECT_GT(w->x, W / 2);
        EXPECT_LE(w->x, W);
        EXPECT_GT(w->y, H / 2);
        EXPECT_LE(w->y, H);
    });
}

TEST_F(SecondPasswordKeypadTest, ButtonsAfterABuildFollowTheServersDemand) {
    const struct {
        int id, state;
        bool okShown, nextShown, changeGrey;
    } cases[] = {
        {199, 2, true, false, false},
        {199, 3, false, true, false},
        {200, 4, false, true, true},
        {200, 5, false, true, true},
    };
    Play([&] {
        for (const auto& c : cases) {
            UISecondPasswordInputWnd* w = Open(c.id, c.state, 7);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->okButton->shown != 0, c.okShown) << c.state;
            EXPECT_EQ(w->nextButton->shown != 0, c.nextShown) << c.state;
            EXPECT_EQ(w->unusedButton->shown, 0) << "never visible after a build";
            EXPECT_EQ(w->changeButton->disabled, c.changeGrey) << c.state;
            EXPECT_EQ(w->changeButton->shown, 1);
            // Closing the window makes the next case start from a new one, and not from a rebuild
            // that could carry over button states.
            UIWindowMgr::GetInstance().DeleteWindow(c.id);
        }
    });
}

TEST_F(SecondPasswordKeypadTest, DigitsBecomeSlotIndicesAndAFifthDigitIsRefused) {
    Play([&] {
        UISecondPasswordInputWnd* w = Open(199, 2, 0);
        ASSERT_NE(w, nullptr);
        Type(w, "1234");
        EXPECT_STREQ(w->firstEntry.data(), "9284") << "the slots of 1, 2, 3, 4, never the digits";
        // The entry is full, so both this digit and the 6 below leave it unchanged and bring up
        // one box each.
        Type(w, "5");
        EXPECT_STREQ(w->firstEntry.data(), "9284");
        Type(w, "6");
        EXPECT_EQ(boxes, (std::vector<std::string>{MsgStr(1887), MsgStr(1887)}));
        // With every digit in its own slot the code is the digits.
        w->permutation = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Empties the full entry, as otherwise the next digits would be refused. The permutation
        // set above survives the reset.
        Click(w, UISecondPasswordInputWnd::kResetId);
        Type(w, "1234");
        EXPECT_STREQ(w->firstEntry.data(), "1234");
    });
}

TEST_F(SecondPasswordKeypadTest, AResetMovesTheKeysButNotTheSlotCodes) {
    Play([&] {
        UISecondPasswordInputWnd* w = Open(199, 2, 0);
        ASSERT_NE(w, nullptr);
        const int before = w->digitButtons[9]->x;
        // Called directly with a known seed, so the new places can be worked out. Key i moves to
        // slot q[i]: key 9, which is digit 1, goes to slot 2. Typing still uses the permutation
        // from the build.
        w->ShuffleKeypad(1);
        const SecondPwdPermutation q = {4, 6, 7, 1, 5, 8, 0, 3, 9, 2};
        EXPECT_EQ(w->digitButtons[9]->x, UISecondPasswordInputWnd::kSlotX[q[9]]);
        EXPECT_NE(w->digitButtons[9]->x, before);
        Type(w, "1234");
        EXPECT_STREQ(w->firstEntry.data(), "9284");
        Click(w, UISecondPasswordInputWnd::kResetId);
        EXPECT_EQ(w->step, 0) << "reset in step 0 stays in step 0";
        EXPECT_EQ(w->firstEntry[0], 0);
        Type(w, "1");
        EXPECT_STREQ(w->firstEntry.data(), "9");
    });
}

TEST_F(SecondPasswordKeypadTest, OkInStepZeroSendsTheLoginCodeAndLocksTheKeypad) {
    GetSecondPwdValues().SecondPwdEcho = 0x0A0B0C0D;
    Play([&] {
        UISecondPasswordInputWnd* w = Open(199, 2, 0);
        ASSERT_NE(w, nullptr);
        Click(w, UISecondPasswordInputWnd::kOkId);
        EXPECT_EQ(boxes, std::vector<std::string>{MsgStr(1887)}) << "fewer than four";
        EXPECT_TRUE(SentText().empty());
        EXPECT_EQ(std::pair(w->okButton->shown, w->nextButton->shown), std::pair(0, 1)) << "Next takes over";
        Type(w, "1234");
        // With four digits entered, Next sends the login code in step 0 just as OK would.
        Click(w, UISecondPasswordInputWnd::kNextId);
        EXPECT_EQ(SentText(), Request(0x08B8, 0x0A0B0C0D, "9284"));
        EXPECT_TRUE(w->locked);
        EXPECT_EQ(w->firstEntry[0], 0) << "the code is wiped once sent";
        for (UIBitmapButton* key : w->digitButtons) EXPECT_TRUE(key->disabled);
        EXPECT_TRUE(w->okButton->disabled);
        // These clicks reach the window although its buttons are disabled, so it is the window
        // itself that must ignore them. The size stays at 2 + 4 + 4 bytes.
        Type(w, "1");
        Click(w, UISecondPasswordInputWnd::kOkId);
        EXPECT_EQ(SentText().size(), 10u) << "nothing more until the answer";
    });
}

TEST_F(SecondPasswordKeypadTest, AChangeWalksTheStepsAndSendsOldAndNewCodes) {
    GetSecondPwdValues().SecondPwdEcho = 77;
    Play([&] {
        UISecondPasswordInputWnd* w = Open(199, 3, 0);
        ASSERT_NE(w, nullptr);
        Click(w, UISecondPasswordInputWnd::kChangeId);
        EXPECT_EQ(w->step, 1);
        EXPECT_EQ(GetSecondPwdValues().SecondPwdAction, 2);
        // The entry is still empty, which accounts for the first of the two boxes checked at the
        // end.
        Click(w, UISecondPasswordInputWnd::kNextId);
        EXPECT_EQ(w->step, 1) << "window 199 asks for four digits first";
        Type(w, "1234");
        Click(w, UISecondPasswordInputWnd::kNextId);
        EXPECT_EQ(w->step, 2);
        Type(w, "5678");
        Click(w, UISecondPasswordInputWnd::kNextId);
        EXPECT_EQ(w->step, 3);
        // Gives slots 6153 against 6157 for the entry before, since digit 9 sits in slot 3. The
        // mismatch shows the second box and goes back to step 2.
        Type(w, "5679");
        Click(w, UISecondPasswordInputWnd::kOkId);
        EXPECT_EQ(w->step, 2) << "the two new entries differ";
        EXPECT_EQ(w->secondEntry[0], 0);
        EXPECT_EQ(w->thirdEntry[0], 0);
        EXPECT_STREQ(w->firstEntry.data(), "9284") << "the old one stays";
        Type(w, "5678");
        Click(w, UISecondPasswordInputWnd::kNextId);
        Type(w, "5678");
        Click(w, UISecondPasswordInputWnd::kOkId);
        // 5, 6, 7, 8 sit in slots 6, 1, 5, 7 of seed 0's keypad.
        EXPECT_EQ(SentText(), Request(0x08BE, 77, "9284" "6157"));
        EXPECT_EQ(boxes, (std::vector<std::string>{MsgStr(1887), MsgStr(1016)}));
    });
}

TEST_F(SecondPasswordKeypadTest, TheCreatingKeypadSkipsTheOldPasswordAndResetsToStepTwo) {
    GetSecondPwdValues().SecondPwdEcho = 5;
    Play([&] {
        UISecondPasswordInputWnd* w = Open(200, 4, 0);
        ASSERT_NE(dynamic_cast<UISecondPasswordEditWnd*>(w), nullptr);
        EXPECT_EQ(w->step, 2) << "registering starts at the new password";
        // Change moves even a registering keypad to step 1; OK then passes on without asking for
        // four digits.
        Click(w, UISecondPasswordInputWnd::kChangeId);
        Click(w, UISecondPasswordInputWnd::kOkId);
        EXPECT_EQ(w->step, 2) << "step 1 goes on with an empty first entry";
        Type(w, "12");
        Click(w, UISecondPasswordInputWnd::kResetId);
        EXPECT_EQ(w->step, 2) << "reset returns to step 2, not 1";
        Type(w, "0000");
        Click(w, UISecondPasswordInputWnd::kNextId);
        Type(w, "0000");
        Click(w, UISecondPasswordInputWnd::kOkId);
        // The request carries only the new code, with no old one in front of it, unlike the change
        // request.
        EXPECT_EQ(SentText(), Request(0x08BA, 5, "0000")) << "digit 0 stays in slot 0 for seed 0";
        EXPECT_TRUE(boxes.empty());
    });
}

TEST_F(SecondPasswordKeypadTest, NotUsedNeedsFourDigitsAndCancelAsksFirst) {
    GetSecondPwdValues().SecondPwdEcho = 9;
    Play([&] {
        UISecondPasswordInputWnd* w = Open(199, 2, 0);
        ASSERT_NE(w, nullptr);
        Type(w, "12");
        Click(w, UISecondPasswordInputWnd::kUnusedId);
        EXPECT_EQ(w->firstEntry[0], 0);
        Type(w, "1234");
        Click(w, UISecondPasswordInputWnd::kUnusedId);
        // The comparison covers the whole queue, so it also proves that the attempt with two
        // digits sent nothing.
        EXPECT_EQ(SentText(), Request(0x08C3, 9, "9284"));
        answer = 173;  // No
        Click(w, UISecondPasswordInputWnd::kCancelId);
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(199), w) << "No leaves the window";
        EXPECT_EQ(boxes.back(), MsgStr(17));
    });
}

TEST_F(SecondPasswordKeypadTest, TheKeypadMatchesItsGolden) {
    Play([&] {
        UISecondPasswordInputWnd* w = Open(199, 2, 0);
        ASSERT_NE(w, nullptr);
        // A fixed position keeps the picture independent of where the window was placed on
        // opening.
        w->Move(130, 120);
        Type(w, "12");
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "second_password_keypad", 8, 600));
}

}  // namespace keypad_test
