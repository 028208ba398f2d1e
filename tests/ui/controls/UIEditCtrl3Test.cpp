// The multi-line edit typed into through the real window procedure: hard
// breaks handled as one character, Up and Down between lines, wrapping,
// the view following the caret, the wheel, and item links as buttons.
#include "EditTestSupport.h"
#include "text/ControlsTextFixture.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIItemTagButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/ItemLink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace tal::platform;
using tal::test::EditForm;
using tal::test::FrameInput;

class UIEditCtrl3Test : public tal::test::EditHarnessTest {
protected:
    static void SetUpTestSuite() { tal::test::ControlsTextFixture::Install(); }
    static void TearDownTestSuite() { tal::test::ControlsTextFixture::Remove(); }

    // Hands back the form through the reference and gives the edit the focus, so typed keys reach
    // it at once. Tests that work through SetText take the focus away again first.
    UIEditCtrl3* MakeBody(EditForm*& form, int w = 200, int h = 70) {
        form = MakeForm();
        auto* body = AddEdit<UIEditCtrl3>(form, 10, 20, w, h);  // five lines of 14
        body->maxLength = 2000;
        UIWindowMgr::GetInstance().SetFocus(body);
        return body;
    }
    // The caret is a byte position in the input buffer shared by the edits, so a line break counts
    // as two here.
    static int Caret() { return ActiveLanguage().GetCaret(); }
};

TEST_F(UIEditCtrl3Test, HardBreaksAreOneCharacterForTheKeys) {
    Play([&] {
        EditForm* form = nullptr;
        UIEditCtrl3* body = MakeBody(form);
        Type("alpha");
        Press({VK_RETURN});
        Type("beta");
        Frame();
        EXPECT_EQ(body->GetText(), "alpha\r\nbeta");
        EXPECT_EQ(body->lines.size(), 2u);
        EXPECT_TRUE(form->sent.empty()) << "Enter inserts a break by default";

        Press({VK_HOME});
        Frame();
        // In "alpha\r\nbeta" the break takes bytes 5 and 6, so the second line starts at 7. A
        // caret at 6 would stand between CR and LF, and no key may leave it there.
        EXPECT_EQ(Caret(), 7);
        Press({VK_LEFT});
        Frame();
        EXPECT_EQ(Caret(), 5) << "Left steps over CR LF as one";
        Press({VK_RIGHT});
        Frame();
        EXPECT_EQ(Caret(), 7) << "Right likewise";

        // End of the first line stops before its break.
        Press({VK_UP});
        Frame();
        Press({VK_END});
        Frame();
        EXPECT_EQ(Caret(), 5);
        EXPECT_EQ(body->textY, 0) << "the caret stays on the first line";

        // Backspace at the start of a line removes the whole break.
        Press({VK_DOWN});
        Frame();
        Press({VK_HOME});
        Frame();
        Type("\b");
        Frame();
        EXPECT_EQ(body->GetText(), "alphabeta");
    });
}

TEST_F(UIEditCtrl3Test, UpThenDownReturnsToTheSameByte) {
    Play([&] {
        EditForm* form = nullptr;
        UIEditCtrl3* body = MakeBody(form);
        Type("a long first line");
        Press({VK_RETURN});
        Type("mid");
        Press({VK_RETURN});
        Type("another long line");
        Frame();
        // The lines are 17, 3 and 17 bytes long with two-byte breaks between them, so they start
        // at 0, 19 and 24, and the caret stands at 41.
        const int start = Caret();
        Press({VK_UP});
        Frame();
        EXPECT_LE(Caret(), 3 + 19);
        EXPECT_GE(Caret(), 19);  // on the short middle line
        Press({VK_DOWN});
        Frame();
        // The middle line is too short to hold the old column, so getting back to byte 41 needs
        // the column to be remembered across the move and not taken from where the caret landed.
        EXPECT_EQ(Caret(), start);
        Press({VK_UP});
        Frame();
        Press({VK_UP});
        Frame();
        EXPECT_EQ(body->textY, 0);
        Press({VK_DOWN});
        Frame();
        Press({VK_DOWN});
        Frame();
        // textY counts lines from 0, so 2 is the third line.
        EXPECT_EQ(body->textY, 2);
    });
}

TEST_F(UIEditCtrl3Test, WrappingScrollingAndTheWheel) {
    Play([&] {
        EditForm* form = nullptr;
        UIEditCtrl3* body = MakeBody(form);
        // Fits: no bar, first line 0.
        Type("short");
        Frame();
        EXPECT_EQ(body->scrollBarShown, 0);
        EXPECT_EQ(body->firstVisibleLine, 0);

        // One unbroken run wraps to many lines; the view follows the typing.
        Type(std::string(300, 'm'));
        Frame();
        const int n = static_cast<int>(body->lines.size());
        // Five lines are visible, so at least eight put the first visible line at 3 or later. The
        // wheel step of three lines below then cannot be cut short at the top.
        ASSERT_GT(n, 7);
        for (const std::string& line : body->lines)
            EXPECT_LE(body->GetTextWidth(line.c_str(), 0, 0, 12, false, false), body->width - 6);
        EXPECT_EQ(body->scrollBarShown, 1);
        EXPECT_EQ(body->firstVisibleLine, body->lineCount - body->VisibleLines());

        // The wheel: three lines a notch, and the view stays where the player put it.
        const int bottom = body->firstVisibleLine;
        // The form is at 100,100 and the edit at 10,20 in it, so screen point 150,140 lies inside
        // the edit. The mouse moves there one frame before the wheel message arrives.
        const FrameInput over = FrameInput::At(100 + 50, 100 + 40);
        // The wheel distance goes in the high word of the parameter. A positive 120 is one notch
        // away from the user, which scrolls towards the top.
        Script({over, FrameInput(over).Send(WM_MOUSEWHEEL, static_cast<uintptr_t>(120) << 16, PointLParam(150, 140))});
        RunScript();
        Frame();
        EXPECT_EQ(body->firstVisibleLine, bottom - 3);
        EXPECT_EQ(body->scrollBar->position, bottom - 3);
        // Typing on the same line keeps the player's view until the caret's line changes length.
        EXPECT_EQ(body->SendMsg(body->scrollBar, UIScrollBar::kMsgScrollV, -1000), -(bottom - 3));
        EXPECT_EQ(body->firstVisibleLine, 0);
    });
}

TEST_F(UIEditCtrl3Test, EnterSubmitsWhenAskedAndShiftEnterBreaks) {
    Play([&] {
        EditForm* form = nullptr;
        UIEditCtrl3* body = MakeBody(form);
        body->enterSubmits = 1;
        Type("notice");
        // With enterSubmits set, Shift and Enter still insert a break, while the plain Enter below
        // sends message 0 and leaves the text alone.
        WithKey(VK_SHIFT, {VK_RETURN});
        Type("two");
        Press({VK_RETURN});
        EXPECT_EQ(body->GetText(), "notice\r\ntwo");
        // The form records other messages too, so only message 0 from this edit is counted.
        const auto entered = std::count_if(form->sent.begin(), form->sent.end(),
                                           [&](const EditForm::Sent& m) { return m.sender == body && m.msg == 0; });
        EXPECT_EQ(entered, 1);
    });
}

TEST_F(UIEditCtrl3Test, ItemLinksBecomeCaptionsWithButtons) {
    Play([&] {
        EditForm* form = nullptr;
        UIEditCtrl3* body = MakeBody(form, 300, 70);
        // Without the focus the edit keeps its content in text and not in the shared input buffer,
        // so the checks can read that field directly.
        UIWindowMgr::GetInstance().SetFocus(nullptr);
        ItemInfo knife;
        knife.SetItemId(1201);
        knife.identified = 1;
        const std::string name = knife.GetDisplayName();
        const std::string link = "<ITEML>" + BuildItemLink(knife) + "</ITEML>";
        // The second tag holds nothing that can be read as an item. It stays in the text as typed
        // and gets no button, which leaves one group with one button.
        body->SetText(("take " + link + " now\r\nand <ITEML>zz</ITEML>").c_str());
        EXPECT_EQ(body->text, "take <" + name + "> now\r\nand <ITEML>zz</ITEML>") << "a bad link stays as it came";
        ASSERT_EQ(body->linkButtonGroups.size(), 1u);
        ASSERT_EQ(body->linkButtonGroups[0].size(), 1u);
        UIItemTagButton* button = body->linkButtonGroups[0][0];
        Frame();
        EXPECT_EQ(button->parent, body);
        // The button starts one pixel left of its caption: the width of the text before it, plus
        // the left margin of 3, minus 1.
        EXPECT_EQ(button->x, body->GetTextWidth("take ", 0, 0, 12, false, false) + 3 - 1);
        EXPECT_EQ(button->y, 0);
        EXPECT_EQ(button->item.itemId, knife.itemId);
        body->SetLinkButtonColor(0x123456);
        EXPECT_EQ(button->normalColour, 0x123456u);

        // A new text replaces the buttons of the last one.
        const auto itemButtons = [&] {
            // Counts the buttons among the children themselves, since an old button dropped from
            // the groups but still attached would not show in linkButtonGroups.
            int n = 0;
            for (UIWindow* child : body->GetChildren()) n += dynamic_cast<UIItemTagButton*>(child) != nullptr;
            return n;
        };
        body->SetText(("next mail: " + link).c_str());
        ASSERT_EQ(body->linkButtonGroups.size(), 1u);
        EXPECT_EQ(itemButtons(), 1);
        body->SetText("no links at all");
        EXPECT_TRUE(body->linkButtonGroups.empty());
        EXPECT_EQ(itemButtons(), 0);
    });
}

TEST_F(UIEditCtrl3Test, ACaptionMovesOnlyWhenTheNextLineClosesIt) {
    Play([&] {
        EditForm* form = nullptr;
        UIEditCtrl3* body = MakeBody(form, 120, 70);
        UIWindowMgr::GetInstance().SetFocus(nullptr);
        // Fill a line so that what follows is wrapped onto the next one.
        std::string words;
        while (body->GetTextWidth((words + "ww ").c_str(), 0, 0, 12, false, false) < body->width - 30) words += "ww ";
        const struct {
            std::string text;
            bool moved;  // the "<" part starts the second line
        } cases[] = {
            {words + "a < b c d e f g h", false},      // a plain "<": no ">" follows on the next line
            {words + "<ab cdefg> end", true},          // a caption cut in two goes whole
            {words + "<ab cdefg end more", false},     // never closed
        };
        for (const auto& c : cases) {
            body->SetText(c.text.c_str());
            body->Invalidate();
            Frame();
            ASSERT_GE(body->lines.size(), 2u) << c.text;
            // These texts hold no hard breaks, so the wrapped lines put end to end must give the
            // input back, including the spaces at which it was cut.
            std::string joined;
            for (const std::string& line : body->lines) joined += line;
            EXPECT_EQ(joined, c.text) << "no byte lost or doubled";
            EXPECT_EQ(body->lines[1].front() == '<', c.moved) << body->lines[0] << " | " << body->lines[1];
            for (const std::string& line : body->lines)
                EXPECT_LE(body->GetTextWidth(line.c_str(), 0, 0, 12, false, false), body->width - 6) << line;
        }
    });
}

TEST_F(UIEditCtrl3Test, NavigationLinkButtonFollowsItsLine) {
    // The tag manager is created before the session and destroyed after it, so it is there for as
    // long as the edit works with navigation links.
    CTagMgr::CreateInstance();
    Play([&] {
        EditForm* form = nullptr;
        UIEditCtrl3* body = MakeBody(form, 240, 28);  // two lines
        UIWindowMgr::GetInstance().SetFocus(nullptr);
        body->SetText("notes\r\nmeet at ");
        body->SendMsg(nullptr, UIEditCtrl::kMsgNaviText, reinterpret_cast<intptr_t>("<NAVIL>ferrow9696</NAVIL>"));
        EXPECT_EQ(body->text, "notes\r\nmeet at <ferrow 564,564>");
        ASSERT_EQ(body->linkButtons.size(), 1u);
        UINaviLinkButton* button = body->linkButtons[0];
        Frame();
        EXPECT_EQ(button->y, 14);
        EXPECT_EQ(button->x, 3 + body->GetTextWidth("meet at ", 0, 0, 12, false, false) - 1);
        // text holds the readable caption, while shownLines keeps the link itself in its place.
        // Code that compares the two must expect them to differ.
        EXPECT_EQ(body->shownLines.at(1), "meet at <NAVIL>ferrow9696</NAVIL>");
        // Pushed out of the view: out of sight.
        body->SetText(("a\r\nb\r\nc\r\n" + body->text).c_str());
        // Three lines were put in front, so the caption is now on the fifth. Scrolled to the top,
        // the view shows just the first two, and the button is parked at -1000,-1000 instead of
        // being removed.
        body->SendMsg(nullptr, UIScrollBar::kMsgScrollV, -10);
        Frame();
        EXPECT_EQ(std::make_pair(button->x, button->y), std::make_pair(-1000, -1000));
    });
    CTagMgr::DestroyInstance();
}

TEST_F(UIEditCtrl3Test, HostileTextsStayBoundedAndNeverHang) {
    struct Case {
        const char* what;
        std::string pasted;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"more than the limit", std::string(50000, 'q'), std::string(120, 'q')},
        {"colour codes", "^FF0000red^000000 line", "red line"},
        {"breaks in pasted text are dropped", "one\r\ntwo\r\n", "onetwo"},
    };
    Play([&] {
        EditForm* form = nullptr;
        UIEditCtrl3* body = MakeBody(form);
        body->maxLength = 120;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The cases share one edit, so what the last one left is cleared before the next
            // paste.
            body->SetText("");
            Paste(c.pasted);
            Frame();
            EXPECT_EQ(body->GetText(), c.expected);
            EXPECT_LE(ActiveLanguage().GetInputLength(), 120);
        }
        // Hundreds of lines of captions cut by the wrap lay out in bounded time.
        UIWindowMgr::GetInstance().SetFocus(nullptr);
        body->maxLength = 4000;
        std::string many;
        // Each piece is 20 bytes, 6000 in all against a limit of 4000. No time is measured: a
        // layout that never ended would show as a test that does not return.
        for (int i = 0; i < 300; ++i) many += "xx<abcdefghijklmnop>";
        body->SetText(many.c_str());
        Frame();
        EXPECT_GT(body->lines.size(), 10u);
    });
}

}  // namespace
