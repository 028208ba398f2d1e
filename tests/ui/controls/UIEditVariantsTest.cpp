// The edit variants typed into through the real window procedure: numbers
// kept formatted, Enter moving on, fields reporting their id, placeholders,
// minutes and seconds, and pasted text that no player could type.
#include "EditTestSupport.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIShowAndEditTimeCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace tal::platform;
using tal::test::EditForm;
using tal::test::FrameInput;

// Adds nothing to the harness and just gives these tests a suite name of their own.
class UIEditVariantsTest : public tal::test::EditHarnessTest {};

TEST_F(UIEditVariantsTest, CurrencyKeepsDigitsGroupedAndTheCaretInPlace) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* money = AddEdit<UIEditCtrl_Currency>(form, 10, 20, 120);
        money->maxLength = 20;
        UIWindowMgr::GetInstance().SetFocus(money);
        Type("1234");
        Frame();
        EXPECT_EQ(money->GetText(), "1,234");
        // Four digits were typed, but the inserted comma pushes the caret one further, so it still
        // stands behind the last digit.
        EXPECT_EQ(ActiveLanguage().GetCaret(), 5);

        Press({VK_HOME});
        Type("5");
        Frame();
        EXPECT_EQ(money->GetText(), "51,234");
        EXPECT_EQ(ActiveLanguage().GetCaret(), 1);
        // The value is read without the commas, so "51,234" gives 51234.
        EXPECT_EQ(money->GetValue(), 51234);

        // Letters go at the next frame.
        Press({VK_END});
        // Appended to "51,234", this leaves the digits 512347, which are grouped anew from the
        // right.
        Type("x7q");
        Frame();
        EXPECT_EQ(money->GetText(), "512,347");

        // Backspace behind a comma takes the digit before it with the comma.
        money->SetText("1,234");
        Frame();
        // Position 2 is just behind the comma of "1,234". Removing the comma alone would change
        // nothing, as grouping would put it back, so the 1 has to go with it.
        money->SetCaretPos(2);
        Type("\b");
        Frame();
        EXPECT_EQ(money->GetText(), "234");
        // Delete before a comma removes the digit after it.
        money->SetText("12,345");
        Frame();
        // Here the caret is in front of the comma in "12,345". Delete takes the 3 behind it, and
        // the remaining 1245 becomes "1,245".
        money->SetCaretPos(2);
        // Script just queues the key. One frame delivers it, and another passes before the text is
        // read.
        Script({tal::test::KeyPresses({VK_DELETE})});
        Frame();
        Frame();
        EXPECT_EQ(money->GetText(), "1,245");

        // Cleared: "0" with the caret behind it.
        Press({VK_HOME});
        WithKey(VK_SHIFT, {VK_END});
        Type("\b");
        Frame();
        EXPECT_EQ(money->GetText(), "0");
        EXPECT_EQ(ActiveLanguage().GetCaret(), 1);
        // GetText and the field are both checked, because a focused edit is read from the input
        // buffer and text is the control's own copy.
        EXPECT_EQ(money->text, "0");
    });
}

// Pasted text that no keyboard could produce never reaches the fields as such.
TEST_F(UIEditVariantsTest, HostilePastesInEveryKindOfField) {
    struct Case {
        const char* what;
        std::string pasted;
        int kind;  // 0 plain, 1 currency, 2 aligned
        int maxLength;
        std::string expected;
    };
    // Far more digits than a 64-bit number can hold. The result must stop at the largest value;
    // with its commas that is 25 characters, so the limit of 30 is not what cuts it.
    const std::string huge(200000, '7');
    const std::vector<Case> cases = {
        {"colour codes and bold switches", "^FF0000red^b bold^/b", 0, 40, "red bold"},
        {"link tags", "<ITEML>00ab</ITEML> and <NAVIL>x</NAVIL>", 0, 60, "00ab and <NAVIL>x</NAVIL>"},
        {"control bytes", std::string("a\r\nb\tc\x1b", 7), 0, 20, "abc"},
        {"huge text into a small field", std::string(100000, 'w'), 0, 24, std::string(24, 'w')},
        {"huge digits into money: the largest value, no wrap", huge, 1, 30, "9,223,372,036,854,775,807"},
        {"digits among colour codes into money", "^00FF001^b2x3", 1, 20, "123"},
        {"nothing numeric into money", "^00FF00abc", 1, 20, "0"},
        {"huge text into an aligned field", std::string(5000, 'k'), 2, 16, std::string(16, 'k')},
    };
    Play([&] {
        EditForm* form = MakeForm();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A fresh edit is made for each case, so neither text nor limit carries over from the
            // case before.
            UIEditCtrl* edit = c.kind == 1   ? AddEdit<UIEditCtrl_Currency>(form, 10, 20, 200)
                               : c.kind == 2 ? AddEdit<UIEditCtrl_Custom>(form, 10, 20, 200)
                                             : AddEdit<UIEditCtrl>(form, 10, 20, 200);
            edit->maxLength = c.maxLength;
            UIWindowMgr::GetInstance().SetFocus(edit);
            Paste(c.pasted);
            Frame();
            EXPECT_EQ(edit->GetText(), c.expected);
            EXPECT_LE(ActiveLanguage().GetInputLength(), std::max(c.maxLength, 0) + 0);
            // The focus is taken away before the edit is removed, so the window manager is not
            // left pointing at a control that is gone.
            UIWindowMgr::GetInstance().SetFocus(nullptr);
            form->RemoveChild(edit, 1);
        }
    });
}

TEST_F(UIEditVariantsTest, EnterMovesOnAndFieldsReportTheirId) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* first = AddEdit<UIEditCtrl2>(form, 10, 20);
        auto* second = AddEdit<UIEditCtrl5>(form, 10, 50);
        auto* third = AddEdit<UIEditCtrlVarId>(form, 10, 80);
        third->windowId = 321;
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetFocus(first);
        Type("ash");
        Press({VK_RETURN});
        // Enter does two things in this field: it moves the focus to the next edit of the form and
        // still sends message 0 to the window.
        EXPECT_EQ(mgr.GetFocus(), second);
        EXPECT_EQ(first->GetText(), "ash");
        auto from = [&](UIWindow* w, int msg) {
            return std::count_if(form->sent.begin(), form->sent.end(),
                                 [&](const EditForm::Sent& m) { return m.sender == w && m.msg == msg; });
        };
        EXPECT_EQ(from(first, 0), 1);

        Press({VK_RETURN});
        EXPECT_EQ(mgr.GetFocus(), third);
        // Cleared so that the counts below start from the typing in the third field.
        form->sent.clear();
        Type("12");
        Press({VK_RETURN});
        // This variant reports with message 6 in place of 0 and passes its windowId, so a form
        // with several such fields can tell them apart.
        ASSERT_EQ(from(third, 6), 1);
        EXPECT_EQ(from(third, 0), 0);
        for (const auto& m : form->sent)
            if (m.sender == third) {
                EXPECT_EQ(m.a, 321);
            }
        EXPECT_EQ(third->GetText(), "12");
        // Leaving the field reports the same.
        mgr.SetFocus(first);
        // The count goes from 1 to 2, so a form has to accept the same value twice: once for Enter
        // and once when the focus leaves.
        EXPECT_EQ(from(third, 6), 2);

        // From the last field Enter goes back to the first.
        mgr.SetFocus(second);
        auto* last = AddEdit<UIEditCtrl2>(form, 10, 110);
        mgr.SetFocus(last);
        Press({VK_RETURN});
        EXPECT_EQ(mgr.GetFocus(), first);
    });
}

TEST_F(UIEditVariantsTest, PlaceholderShowsWhenEmptyAndEveryFocusStartsAnew) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* search = AddEdit<UIEditCtrl4>(form, 10, 20, 150);
        search->SetPlaceholderMode(1);
        search->SetPlaceholderColor(0xB1B1B1);
        search->SetPlaceholder("Find an item");
        auto* other = AddEdit<UIEditCtrl>(form, 10, 60);
        Frame(true);
        // Grey placeholder pixels inside the field.
        bool grey = false;
        for (int py = 120; py < 138; ++py)
            for (int px = 113; px < 200; ++px) {
                // Splits the pixel into its channels. Equal values between 100 and 230 mean grey,
                // which leaves out both dark text and a white background.
                const uint32_t p = lastFrame.At(px, py);
                const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
                grey = grey || (r > 100 && r < 230 && r == g && g == b);
            }
        EXPECT_TRUE(grey);
        UIWindowMgr::GetInstance().SetFocus(search);
        Type("moss");
        UIWindowMgr::GetInstance().SetFocus(other);
        // Leaving the field copies the typed text back into it. Entering it again starts empty, so
        // the earlier text is gone for the user from then on.
        EXPECT_EQ(search->text, "moss");
        UIWindowMgr::GetInstance().SetFocus(search);
        EXPECT_EQ(search->GetText(), "");
    });
}

TEST_F(UIEditVariantsTest, TimeFieldsStayBetweenZeroAndSixty) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* time = new UIShowAndEditTimeCtrl;
        time->Create(80, 18);
        time->Move(10, 20);
        form->AddChild(time);
        ASSERT_TRUE(time->minutesEdit && time->secondsEdit);
        EXPECT_EQ(time->minutesEdit->text, "0");
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        const std::vector<std::pair<std::string, std::string>> cases = {
            {"75", "60"}, {"42", "42"}, {"ab", "0"}, {"-5", "0"}, {"600", "60"}};
        for (const auto& [typed, shown] : cases) {
            SCOPED_TRACE(typed);
            // Each case types over the result of the one before, so the new text must replace it:
            // 42 after 60 has to give 42, not 6042 cut to 60.
            mgr.SetFocus(time->secondsEdit);
            Type(typed);
            Press({VK_RETURN});
            EXPECT_EQ(time->secondsEdit->GetText(), shown);
        }
        // Leaving the field applies the same rule.
        mgr.SetFocus(time->minutesEdit);
        Type("99");
        // Taking the focus away without Enter must apply the limit as well, turning 99 into 60.
        // The limit itself is a permitted value.
        mgr.SetFocus(nullptr);
        EXPECT_EQ(time->minutesEdit->text, "60");
        time->SetMinutes(7);
        EXPECT_EQ(time->minutesEdit->text, "7");
    });
}

TEST_F(UIEditVariantsTest, MaskedVariantsCopyOnlyMaskAndLeaveNoBytesBehind) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* pin = AddEdit<UIEditCtrl_Custom>(form, 10, 20);
        pin->maskChar = '*';
        auto* code = AddEdit<UIEditCtrlVarId>(form, 10, 50);
        code->maskChar = '*';
        auto* other = AddEdit<UIEditCtrl>(form, 10, 80);
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        // The two edits have different types, and the braces need one common type, hence the casts
        // to the base class.
        for (UIEditCtrl* edit : {static_cast<UIEditCtrl*>(pin), static_cast<UIEditCtrl*>(code)}) {
            mgr.SetFocus(edit);
            Type("s3cr");
            // Selects from the end back to the start, so the copy that follows covers all four
            // characters and must yield four mask characters.
            WithKey(VK_SHIFT, {VK_HOME});
            WithKey(VK_CONTROL, {'C'});
            EXPECT_EQ(tal::test::MemoryClipboard::Text(), "****");
            EXPECT_TRUE(edit->IsMaskedEdit());
            mgr.SetFocus(other);
            EXPECT_EQ(edit->text, "s3cr");
            // The edits share one input buffer. With the empty field focused it must be empty too,
            // or the masked text could be read from there.
            EXPECT_EQ(ActiveLanguage().GetInputText(), "");
        }
    });
}

}  // namespace

namespace {

// Makes the inherited PlaceImeWindows public, so the test can call it with chosen positions and
// needs no real input method.
class ImeProbe : public UIEditCtrl {
public:
    using UIEditCtrl::PlaceImeWindows;
};

// The candidate list goes under the composition, kept on the screen: moved
// left at the right edge, above the field at the bottom edge.
TEST_F(UIEditVariantsTest, InputMethodWindowsStayOnTheScreen) {
    Play([&] {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(640, 480);
        EditForm* form = MakeForm();
        auto* edit = AddEdit<ImeProbe>(form, 10, 20);
        UIWindow* candidates = mgr.MakeWindow(51);
        ASSERT_NE(candidates, nullptr);
        // A known size is needed, as the expected positions below are worked out from 120 by 90.
        candidates->Resize(120, 90);
        edit->PlaceImeWindows(30, 40);
        EXPECT_EQ(candidates->x, 100 + 10 + 30);
        // The list goes 6 pixels under the field: 100 for the form, 20 for the edit, 18 for its
        // height and 6 make 144. The 40 passed in plays no part in this.
        EXPECT_EQ(candidates->y, 100 + 20 + 18 + 6);

        form->Move(560, 400);
        edit->PlaceImeWindows(30, 40);
        // Unmoved, the list would start at 560 + 10 + 30 = 600 and end at 720, past the screen
        // width of 640, so it is pushed left to 520.
        EXPECT_EQ(candidates->x, 640 - 120);
        // Below the field the list would start at 444 and end at 534, past 480. Moved up by the
        // field height, its own height and 12 more, it starts at 324 and ends at 414, just above
        // the field at 420.
        EXPECT_EQ(candidates->y, 400 + 20 + 18 + 6 - 18 - 90 - 12);
    });
}

}  // namespace
