// The chat line's recall list, the whisper names and item tags in a chat
// line, driven by keys through the real window procedure.
#include "EditTestSupport.h"
#include "text/ControlsTextFixture.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIItemTagButton.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/text/ItemLink.h"

#include <gtest/gtest.h>

namespace {

using namespace tal::platform;
using tal::test::EditForm;
using tal::test::FrameInput;

// The harness supplies forms, key presses and frames. The text fixture is installed once for the
// whole suite and removed after its last test, so the tests share it.
class UIChatEditCtrlTest : public tal::test::EditHarnessTest {
protected:
    static void SetUpTestSuite() { tal::test::ControlsTextFixture::Install(); }
    static void TearDownTestSuite() { tal::test::ControlsTextFixture::Remove(); }

    // A chat window sends each line and lets its edit store it.
    UIChatEditCtrl* MakeChat(EditForm*& form) {
        // The form is handed back through the reference, and the returned edit is its child. The
        // edit also gets the focus, so typing can begin at once.
        form = MakeForm();
        auto* chat = AddEdit<UIChatEditCtrl>(form, 10, 150, 300);
        chat->maxLength = 70;
        chat->keepText = 1;  // the window shows what the recall list says next
        // The handler keeps the edit's plain pointer, so the form must not receive messages after
        // the edit is gone.
        form->onMsg = [this, chat](UIWindow* sender, int msg) {
            if (sender == chat && msg == 0) {
                // The text is recorded first because HistoryForward replaces it with what the
                // recall list shows next.
                sentLines.push_back(chat->GetText());
                chat->HistoryForward();
            }
        };
        UIWindowMgr::GetInstance().SetFocus(chat);
        return chat;
    }
    std::vector<std::string> sentLines;
};

TEST_F(UIChatEditCtrlTest, RecallListKeepsThirtyLinesAndThePendingLine) {
    Play([&] {
        EditForm* form = nullptr;
        UIChatEditCtrl* chat = MakeChat(form);
        for (int n = 0; n < 31; ++n) {
            Type("line " + std::to_string(n));
            Press({VK_RETURN});
        }
        ASSERT_EQ(sentLines.size(), 31u);
        EXPECT_EQ(chat->history.size(), 30u);
        EXPECT_EQ(chat->history.front(), "line 1");
        EXPECT_EQ(chat->GetText(), "");

        // An empty line is not stored.
        Press({VK_RETURN});
        EXPECT_EQ(chat->history.size(), 30u);

        // This unsent text must survive browsing: it comes back when the list is left at its newer
        // end.
        Type("half");
        Press({VK_UP});
        EXPECT_EQ(chat->GetText(), "line 30");
        // More presses than there are entries, so browsing has to stop at the oldest line rather
        // than wrap round.
        for (int n = 0; n < 40; ++n) Press({VK_UP});
        EXPECT_EQ(chat->GetText(), "line 1");  // the oldest shows again
        for (int n = 0; n < 29; ++n) Press({VK_DOWN});
        EXPECT_EQ(chat->GetText(), "line 30");
        Press({VK_DOWN});
        EXPECT_EQ(chat->GetText(), "half");
        Press({VK_DOWN});
        EXPECT_EQ(chat->GetText(), "half");

        // A recalled line, edited and sent, replaces its entry and shows the next newer one.
        Press({VK_UP, VK_UP});
        EXPECT_EQ(chat->GetText(), "line 29");
        Press({VK_END});
        Type("!");
        Press({VK_RETURN});
        EXPECT_EQ(sentLines.back(), "line 29!");
        EXPECT_EQ(chat->history[28], "line 29!");
        EXPECT_EQ(chat->history.size(), 30u);
        EXPECT_EQ(chat->GetText(), "line 30");
    });
}

TEST_F(UIChatEditCtrlTest, ClickFocusesAndReachesTheWindow) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* chat = AddEdit<UIChatEditCtrl>(form, 10, 150, 300);
        auto* other = AddEdit<UIEditCtrl>(form, 10, 20);
        // The focus starts on another edit, so that finding it on the chat line proves that the
        // click moved it.
        UIWindowMgr::GetInstance().SetFocus(other);
        // The form's corner is at (100, 100), so this screen point is (20, 155) in the form and
        // lies inside the edit placed at (10, 150). The form must hear of the press in its own
        // coordinates.
        const FrameInput at = FrameInput::At(100 + 20, 100 + 155);
        Script({at, FrameInput(at).Press(), FrameInput(at).Release()});
        RunScript();
        EXPECT_EQ(UIWindowMgr::GetInstance().GetFocus(), chat);
        ASSERT_EQ(form->presses.size(), 1u);
        EXPECT_EQ(form->presses[0], std::make_pair(20, 155));
    });
}

TEST_F(UIChatEditCtrlTest, WhisperNamesAreRememberedOnceAndBrowsed) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* whisper = AddEdit<UIWhisperEditCtrl>(form, 10, 20, 100);
        auto* line = AddEdit<UIEditCtrl>(form, 10, 60);
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        // A name is stored when the focus leaves the edit, so each turn moves to the other line.
        // The second Orla neither adds an entry nor changes the order.
        for (const char* name : {"Orla", "Vesk", "Orla", "Tamsin"}) {
            mgr.SetFocus(whisper);
            Type(name);
            mgr.SetFocus(line);
        }
        EXPECT_EQ(whisper->names, (std::vector<std::string>{"Orla", "Vesk", "Tamsin"}));
        mgr.SetFocus(whisper);
        // The edit still shows Tamsin, the last name, so one step up gives Vesk.
        Press({VK_UP});
        EXPECT_EQ(whisper->GetText(), "Vesk");
        // Three more steps stop at the first name. From there two steps down reach the last one,
        // and a further step gives an empty line.
        Press({VK_UP, VK_UP, VK_UP});
        EXPECT_EQ(whisper->GetText(), "Orla");
        Press({VK_DOWN, VK_DOWN});
        EXPECT_EQ(whisper->GetText(), "Tamsin");
        Press({VK_DOWN});
        EXPECT_EQ(whisper->GetText(), "");
        // Thirty names at most while typing new ones.
        for (int n = 0; n < 40; ++n) {
            mgr.SetFocus(whisper);
            Type("n" + std::to_string(n));
            mgr.SetFocus(line);
        }
        EXPECT_EQ(whisper->names.size(), 30u);
        // With 43 names entered, the list drops older ones to stay at thirty, and the newest
        // remains at the end.
        EXPECT_EQ(whisper->names.back(), "n39");
    });
}

TEST_F(UIChatEditCtrlTest, ItemTagShowsCaptionAndComposesTheLink) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* chat = AddEdit<UIChatEditCtrl>(form, 10, 150, 300);
        chat->windowId = 479;
        chat->maxLength = 200;
        UIWindowMgr::GetInstance().SetFocus(chat);
        ItemInfo knife;
        knife.SetItemId(1201);
        knife.identified = 1;
        knife.refine = 7;
        const std::string name = knife.GetDisplayName();
        ASSERT_FALSE(name.empty());

        Type("see ");
        chat->AddItemTag(knife);
        Type(" here");
        Frame();
        EXPECT_EQ(chat->GetText(), "see <" + name + "> here");
        ASSERT_TRUE(chat->itemTags);
        // The player sees a caption in angle brackets, while the composed text carries the link
        // between its tags in the same place. The words around it are the same in both.
        EXPECT_EQ(chat->itemTags->composed, "see <ITEML>" + BuildItemLink(knife) + "</ITEML> here");
        UIItemTagButton* button = chat->itemTags->tags[0].Button();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parent, chat);
        // The button's parent is the edit itself, so the position is the width of the text before
        // the caption plus 2, without the edit's own place.
        EXPECT_EQ(button->x, chat->GetTextWidth("see ", 4, 0, 12, false, false) + 2);

        // Three tags at most.
        chat->AddItemTag(knife);
        chat->AddItemTag(knife);
        chat->AddItemTag(knife);
        Frame();
        EXPECT_EQ(chat->itemTags->tags.size(), 3u);

        // Deleting a caption's ">" next to the caret takes the whole caption and its tag.
        const std::string text = chat->GetText();
        const size_t close = text.rfind('>');
        chat->SetCaretPos(static_cast<int>(close + 1));
        Type("\b");
        Frame();
        const std::string after = chat->GetText();
        // Counting back from the closing bracket over the name and one more character gives the
        // index of the opening one. With a five-letter name closing at 16, the text is cut at 16 -
        // 5 - 1 = 10.
        EXPECT_EQ(after, text.substr(0, close - name.size() - 1));
        EXPECT_EQ(chat->itemTags->tags.size(), 2u);

        // Without the focus on a line that may carry tags, none is added.
        UIWindowMgr::GetInstance().SetFocus(nullptr);
        UIChatEditCtrl idle;
        idle.Create(300, 18);
        idle.AddItemTag(knife);
        EXPECT_EQ(idle.itemTags->tags.size(), 0u);
    });
}

}  // namespace

namespace {

// What a mail compose window does with its body and its tags on each draw.
void RebuildMailTags(UIItemTagOnMail& tags, UIEditCtrl3* body) {
    // The lines and the source text go in first because BuildText works from them; calling it
    // earlier would build from the state of the previous draw.
    tags.SetLines(body->lines);
    tags.SetSourceText(body->GetText(), body->width);
    tags.BuildText();
}

TEST_F(UIChatEditCtrlTest, MailTagsFollowTheirLinesAndLeaveWithThem) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* body = AddEdit<UIEditCtrl3>(form, 10, 20, 240, 42);  // three lines
        body->maxLength = 600;
        UIWindowMgr::GetInstance().SetFocus(body);
        UIItemTagOnMail tags(form, body);
        ItemInfo flask;
        flask.SetItemId(501);
        flask.identified = 1;
        const std::string name = flask.GetDisplayName();

        Type("hello");
        Press({VK_RETURN});
        Type("gift ");
        ASSERT_TRUE(tags.CanAddTag(name, body->width));
        // MakeTagCaption returns the whole new body and not just the caption, so the current text
        // must be handed over first or the typed words would be lost. The tag itself is added once
        // its caption is in the body.
        tags.SetSourceText(body->GetText(), body->width);
        body->SetText(tags.MakeTagCaption(name).c_str());
        body->MoveCaretToEnd();
        tags.AddItemTag(flask, 0xD630A9);
        Frame();
        RebuildMailTags(tags, body);
        EXPECT_EQ(tags.composed, "hello\r\ngift <ITEML>" + BuildItemLink(flask) + "</ITEML>");
        UIItemTagButton* button = tags.tags.at(0).Button();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parent, form);
        // The caption is on the second line, so the button sits one line height below the top of
        // the body. Its parent is the form, hence the body's own position is added.
        EXPECT_EQ(button->y, body->y + body->lineHeight);
        EXPECT_EQ(button->x, body->x + body->GetTextWidth("gift ", 0, 0, 12, false, false) + 2);

        // Lines pushed below the view take the button out of sight.
        Press({VK_HOME});
        for (int i = 0; i < 4; ++i) Press({VK_RETURN});
        Press({VK_HOME});
        Press({VK_UP, VK_UP, VK_UP, VK_UP, VK_UP});
        Frame();
        RebuildMailTags(tags, body);
        // A button out of view is not removed but parked at a position far outside the form, so
        // the same pointer is still read here.
        EXPECT_EQ(std::make_pair(button->x, button->y), std::make_pair(1000, 1000));

        // Its caption deleted, the tag goes on the next rebuild.
        body->SetText("no items");
        Frame();
        RebuildMailTags(tags, body);
        EXPECT_TRUE(tags.tags.empty());
        // The tags are gone after the first rebuild, but the count is checked only after a second
        // one.
        RebuildMailTags(tags, body);
        EXPECT_EQ(tags.syncedTagCount, 0) << "the window may now drop its tag control";
    });
}

TEST_F(UIChatEditCtrlTest, MegaphoneTagButtonsSitOnItsEdit) {
    Play([&] {
        EditForm* form = MakeForm();
        auto* edit = AddEdit<UIEditCtrl>(form, 10, 40, 380);
        edit->windowId = UIItemTagOnMegaPhone::kMegaPhoneEditId;
        UIWindowMgr::GetInstance().SetFocus(edit);
        UIItemTagOnMegaPhone tags(form, edit);
        ItemInfo card;
        card.SetItemId(4001);
        card.identified = 1;
        const std::string name = card.GetDisplayName();
        Type("selling ");
        // The source text is handed over again on each turn because the last caption made it
        // longer. The fourth turn ends the loop at CanAddTag, before the edit is touched, so its
        // text holds three captions.
        for (int i = 0; i < 4; ++i) {
            if (!tags.CanAddTag(name, edit->width)) break;
            tags.SetSourceText(edit->GetText(), edit->width);
            edit->SetText(tags.MakeTagCaption(name).c_str());
            edit->MoveCaretToEnd();
            tags.AddItemTag(card, 0x12B8A4);
        }
        EXPECT_EQ(tags.tags.size(), 3u) << "a fourth tag is refused";
        Frame();
        tags.SetSourceText(edit->GetText(), edit->width);
        tags.BuildText();
        UIItemTagButton* first = tags.tags.at(0).Button();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->parent, form);
        // The button belongs to the form, so the edit's own position is part of the sum, unlike
        // for a chat line, whose buttons are its children.
        EXPECT_EQ(first->x, edit->GetTextWidth("selling ", 0, 0, 12, false, false) + edit->x + 2);
        EXPECT_EQ(first->y, edit->y + 1);
        EXPECT_EQ(edit->GetText(), "selling <" + name + "><" + name + "><" + name + ">");
    });
}

}  // namespace

namespace {

// The chat window's own line shows no caret while chat typing is off.
TEST_F(UIChatEditCtrlTest, ChatLineCaretOnlyWhileChatTypingIsOn) {
    // Window class 1 is made to produce a plain form, so MakeWindow(1) gives the test its chat
    // window. The class is taken back at the end for the tests that follow.
    UIWindowMgr::RegisterWindowClass(1, [] { return new EditForm; });
    Play([&] {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        UIWindow* chatWnd = mgr.MakeWindow(1);
        ASSERT_NE(chatWnd, nullptr);
        chatWnd->Resize(300, 60);
        chatWnd->Move(20, 300);
        auto* line = AddEdit<UIChatEditCtrl>(chatWnd, 10, 20, 200);
        mgr.SetFocus(line);
        // Draws a frame and counts the dark pixels in the first 20 columns of the line. Nothing is
        // typed, so a dark pixel there marks the caret.
        auto darkPixels = [&] {
            Frame(true);
            int dark = 0;
            for (int py = line->y + chatWnd->y; py < line->y + chatWnd->y + line->height; ++py)
                for (int px = line->x + chatWnd->x; px < line->x + chatWnd->x + 20; ++px)
                    dark += (lastFrame.At(px, py) & 0xFFFFFF) < 0x404040 ? 1 : 0;
            return dark;
        };
        mgr.m_chatMode = 0;
        // The line holds the focus even with chat typing off, so the missing caret comes from the
        // mode and not from a lost focus.
        EXPECT_TRUE(mgr.IsChatInputFocused());
        EXPECT_EQ(darkPixels(), 0);
        mgr.m_chatMode = 1;
        EXPECT_GT(darkPixels(), 0);
        // The manager is shared between tests, so the mode is set back to off.
        mgr.m_chatMode = 0;
    });
    UIWindowMgr::RegisterWindowClass(1, nullptr);
}

}  // namespace
