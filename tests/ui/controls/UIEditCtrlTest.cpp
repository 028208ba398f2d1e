// Typing into edit controls through the real window procedure and passes:
// the input buffer hand-off on focus, Shift selection, Enter reaching the
// window, the password mask on the clipboard, the length limit.
#include "3dlib/CTextDC.h"
#include "EditTestSupport.h"
#include "app/CLanguage.h"
#include "app/CMode.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "support/GlTestDevice.h"
#include "support/KeyScript.h"
#include "support/UIHarness.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace tal::platform;
using tal::test::FrameInput;

// A window that reads its edit's text when Enter arrives.
class Form : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 0 && sender) entered.push_back(static_cast<UIEditCtrl*>(sender)->GetText());
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::string> entered;
};

class UIEditCtrlTest : public tal::test::EditHarnessTest {
protected:
    static FrameInput Keys(std::initializer_list<int> keys) { return tal::test::KeyPresses(keys); }
    static FrameInput Chars(const std::string& text) { return tal::test::TypedChars(text); }
};

TEST_F(UIEditCtrlTest, ScriptedTypingSession) {
    Play([&] {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        auto* form = new Form;
        form->Create(300, 120);
        form->Move(100, 100);
        mgr.AddWindow(form);
        auto* name = new UIEditCtrl;
        name->Create(200, 18);
        name->Move(20, 20);
        form->AddChild(name);
        auto* password = new UIEditCtrl;
        password->Create(200, 18);
        password->Move(20, 50);
        password->maskChar = '*';
        form->AddChild(password);

        mgr.SetFocus(name);
        Script({Chars("orla")});
        Frame();
        EXPECT_EQ(name->GetText(), "orla");

        SetKeyHeld(VK_SHIFT, true);
        Script({Keys({VK_LEFT, VK_LEFT})});
        Frame();
        SetKeyHeld(VK_SHIFT, false);
        name->SyncFromInput();
        EXPECT_EQ(name->anchor, 4);
        EXPECT_EQ(name->caret, 2);

        // Enter reaches the window, which still reads the text; then the input empties.
        Script({Keys({VK_RETURN})});
        Frame();
        ASSERT_EQ(form->entered.size(), 1u);
        EXPECT_EQ(form->entered[0], "orla");
        EXPECT_EQ(name->GetText(), "");

        Script({Chars("vesk")});
        Frame();
        mgr.SetFocus(password);
        EXPECT_EQ(name->text, "vesk");  // read back before the buffer changed hands
        Script({Chars("pass")});
        Frame();
        SetKeyHeld(VK_SHIFT, true);
        Script({Keys({VK_HOME})});
        Frame();
        SetKeyHeld(VK_SHIFT, false);
        SetKeyHeld(VK_CONTROL, true);
        Script({Keys({'C'})});
        Frame();
        SetKeyHeld(VK_CONTROL, false);
        EXPECT_EQ(tal::test::MemoryClipboard::Text(), "****");
        EXPECT_TRUE(password->IsMaskedEdit());
        mgr.SetFocus(name);
        EXPECT_EQ(password->text, "pass");
        EXPECT_EQ(ActiveLanguage().GetInputText(), "vesk");
    });
}

TEST_F(UIEditCtrlTest, LengthLimitCutsWholeCharacters) {
    UIEditCtrl edit;
    edit.Create(100, 18);
    edit.maxLength = 5;
    edit.SetText("abcdefg");
    EXPECT_EQ(edit.text, "abcde");
    edit.SetText("abcde");
    EXPECT_EQ(edit.text, "abcde");
    edit.maxLength = 4;
    edit.SetText("a\xB0\xA1\xB0\xA2");
    EXPECT_EQ(edit.text, "a\xB0\xA1 ");
    EXPECT_EQ(edit.GetWindowKind(), 2);
}

// The text sits 2 pixels below the top (and the offset), raised as far as
// the top when its cell would run past the box: the English service's
// 15-pixel cell in a 15-pixel field keeps its descenders.
TEST_F(UIEditCtrlTest, TheTextIsRaisedToKeepItsCellInTheBox) {
    const struct {
        int fontKind, height, offset, textY;
    } cases[] = {{0, 15, 0, 2}, {1, 15, 0, 0}, {1, 14, 0, 0}, {1, 18, 0, 2}, {1, 18, 2, 3}, {1, 24, 3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fontKind) + " " + std::to_string(c.height) + " " + std::to_string(c.offset));
        TextLanguage language;
        language.fontKind = c.fontKind;
        SetTextLanguage(language);
        UIEditCtrl edit;
        edit.Create(100, c.height);
        edit.verticalOffset = c.offset;
        edit.SetText("gypsum");
        edit.OnDraw();
        EXPECT_EQ(edit.textY, c.textY);
    }
    SetTextLanguage(TextLanguage{});
}

// A click selects the whole text; the box behind it must leave the text
// readable even when no colour chip gives the highlight colour.
TEST_F(UIEditCtrlTest, ClickedTextIsSelectedOverALightBox) {
    Play([&] {
        auto* form = MakeForm();
        auto* name = AddEdit<UIEditCtrl>(form, 20, 20);
        name->SetText("WWWW");
        Script({FrameInput::At(130, 128).Press(), FrameInput::At(130, 128).Release()});
        RunScript();
        ASSERT_TRUE(name->HasFocus());
        Frame(true);
        name->SyncFromInput();
        EXPECT_EQ(std::abs(name->caret - name->anchor), 4);
        // The box: at the top row of the control, left of the text's end.
        // The canvas keeps fewer bits per channel than the colour has.
        EXPECT_TRUE(tal::test::ColorNear(lastFrame.At(125, 120), 0xC4D5F8, 8));
        int dark = 0;
        for (int y = 120; y < 138; ++y)
            for (int x = 123; x < 140; ++x) {
                const uint32_t p = lastFrame.At(x, y);
                dark += (p >> 16 & 0xFF) < 96 && (p >> 8 & 0xFF) < 96 && (p & 0xFF) < 96;
            }
        EXPECT_GT(dark, 10) << "the text is not seen over the box";
    });
}

// Message 153 shows a navigation link as its caption with one button over it;
// a second link takes the first one's place, a text without a link removes it,
// and Backspace behind the ">" takes the whole caption.
TEST_F(UIEditCtrlTest, NavigationLinksShowAsOneCaption) {
    ASSERT_TRUE(CTagMgr::CreateInstance());
    Play([&] {
        auto* form = MakeForm();
        auto* edit = AddEdit<UIEditCtrl>(form, 20, 20, 240);
        const auto send = [&](const char* text) {
            edit->SendMsg(nullptr, UIEditCtrl::kMsgNaviText, reinterpret_cast<intptr_t>(text));
        };
        edit->SetText("go ");
        send("<NAVIL>ferrow9696</NAVIL>");
        EXPECT_EQ(edit->GetText(), "go <ferrow 564,564>");
        ASSERT_EQ(edit->linkButtons.size(), 1u);
        EXPECT_EQ(edit->linkButtons[0]->windowId, 423);
        EXPECT_EQ(edit->linkButtons[0]->GetLinkText(), "<NAVIL>ferrow9696</NAVIL>");

        send("<NAVIL>brell0505</NAVIL>");
        EXPECT_EQ(edit->GetText(), "go <brell 5,5>") << "the second link replaces the first";
        ASSERT_EQ(edit->linkButtons.size(), 1u);
        EXPECT_EQ(edit->linkButtons[0]->GetLinkText(), "<NAVIL>brell0505</NAVIL>");

        // One Backspace behind the ">" removes the whole caption and its button.
        UIWindowMgr::GetInstance().SetFocus(edit);
        Frame();
        Press({VK_END});
        Frame();
        Type("\b");
        Frame();
        EXPECT_EQ(edit->GetText(), "go ");
        EXPECT_TRUE(edit->linkButtons.empty());

        send("<NAVIL>ferrow9696</NAVIL>");
        send("plain words");
        EXPECT_EQ(edit->GetText(), "plain words");
        EXPECT_TRUE(edit->linkButtons.empty());
    });
    CTagMgr::DestroyInstance();
}

}  // namespace
