// The modeless question box: its button sets, who hears the answer, and an
// owner that closed before the press.
#include "SampleInterface.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UITextViewer.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UINormalMB.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace normal_mb_test {

// Keeps one button message as the owner got it, so a test can see which answer arrived and from
// which box. For an answer, a is the box's kAnswerId and b the button's id. The tests open a box
// for an owner, press a key or a button, and then check this record, the box's place in the
// removal queue and its text. The sender is only compared while the box still exists.
struct Heard {
    int msg;
    intptr_t a, b;
    UIWindow* sender;
};

// Stands for the window that opened the box.
class OwnerWindow : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        // Only button messages are noted, but everything is passed on, so the owner otherwise acts
        // like a plain frame window.
        if (msg == 6) heard.push_back({msg, a, b, sender});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<Heard> heard;
};

// The callback is a plain function without context, so the count has to be global; SetUp sets it
// back to zero.
int g_okCalls = 0;
void CountOk() { ++g_okCalls; }

class NormalMBTest : public tal::test::UIHarnessTest {
protected:
    NormalMBTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleMiscWindows(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText({{3700, "Notice"}}));
        LoadMsgStringTable(1);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        g_okCalls = 0;
        // The manager deletes the windows given to it, so the fixture only borrows this pointer
        // and does not delete it in TearDown.
        owner = new OwnerWindow;
        owner->Create(100, 100);
        mgr().AddWindow(owner);
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    static UIWindowMgr& mgr() { return UIWindowMgr::GetInstance(); }
    // The box belongs to the manager after AddWindow. The returned pointer is good until
    // DeleteRemovedWindows runs on a closed box.
    UINormalMB* Open(int buttonSet, int okIsDefault = 1, const char* picture = nullptr) {
        auto* box = new UINormalMB;
        UINormalMB::SetupRecord setup;
        setup.owner = owner;
        setup.text = "The lantern is lit. Shall the gate of Varnholt stay open until dawn?";
        setup.buttonSet = buttonSet;
        setup.okIsDefault = okIsDefault;
        setup.picture = picture;
        box->Setup(setup);
        mgr().AddWindow(box);
        return box;
    }
    static UIWindow* Child(UIWindow* box, int id) {
        // Looks at direct children only and gives null when the button set has no such button.
        for (UIWindow* c : box->children)
            if (c->windowId == id) return c;
        return nullptr;
    }

    static std::vector<std::string> Wrapped(const std::string& text, int width) {
        std::vector<std::string> lines;
        // Uses the splitter directly, so the expected rows depend only on the width in characters
        // that a test names.
        tal::SplitTextToLinesEx(text.c_str(), lines, width, false);
        return lines;
    }

    tal::test::TempDir dir{true};
    OwnerWindow* owner = nullptr;
};

TEST_F(NormalMBTest, EachButtonSetAnswersEnterAndEscapeWithItsControls) {
    const struct {
        const char* name;
        // Sets 0, 2 and 4 have buttons; 1 and 3 have none and answer 551 to both keys. A single
        // button answers Enter, while Escape gives 551. For 0x100 the low byte is 0, so OK is not
        // the default and Enter answers 173, the same as Escape.
        int set, okIsDefault;
        std::vector<std::pair<int, int>> buttons;  // id, x
        int enter, escape;
    } cases[] = {
        {"OK alone", 0, 1, {{169, 280 - 46}}, 169, 551},
        {"OK and Cancel, OK first", 2, 1, {{172, 280 - 91}, {173, 280 - 46}}, 172, 173},
        {"OK and Cancel, only the low byte counts", 2, 0x100, {{172, 280 - 91}, {173, 280 - 46}}, 173, 173},
        {"Cancel alone", 4, 1, {{170, 280 - 46}}, 170, 551},
        {"no buttons", 1, 1, {}, 551, 551},
        {"no buttons either", 3, 1, {}, 551, 551},
    };
    for (const auto& c : cases) {
        for (const int key : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (key == 0 ? ", Enter" : ", Escape"));
            owner->heard.clear();
            UINormalMB* box = Open(c.set, c.okIsDefault);
            EXPECT_EQ(box->x, (640 - 280) / 2);
            EXPECT_EQ(box->y, (480 - 120) / 2);
            EXPECT_EQ(box->GetTitle(), "Notice");
            // Counting the whole id range also catches a button that the set should not have,
            // which looking up the expected ones would miss.
            size_t buttons = 0;
            for (UIWindow* child : box->children)
                if (child->windowId >= 169 && child->windowId <= 173) ++buttons;
            EXPECT_EQ(buttons, c.buttons.size());
            for (const auto& [id, bx] : c.buttons) {
                UIWindow* button = Child(box, id);
                ASSERT_NE(button, nullptr) << id;
                EXPECT_EQ(button->x, bx);
                EXPECT_EQ(button->y, 120 - 24);
            }
            box->SendMsg(nullptr, key);
            ASSERT_EQ(owner->heard.size(), 1u);
            EXPECT_EQ(owner->heard[0].a, UINormalMB::kAnswerId);
            EXPECT_EQ(owner->heard[0].b, key == 0 ? c.enter : c.escape);
            EXPECT_EQ(owner->heard[0].sender, box);
            EXPECT_TRUE(mgr().IsRemovalQueued(box));
            // The box is queued for removal but not yet deleted, so a second press can still reach
            // it. It must not add a second answer.
            box->SendMsg(nullptr, 6, UINormalMB::kYes);
            EXPECT_EQ(owner->heard.size(), 1u) << "only the first answer counts";
            mgr().DeleteRemovedWindows();
        }
    }
}

TEST_F(NormalMBTest, ACallbackTakesItsButtonOnlyAndTheOtherStillTellsTheOwner) {
    UINormalMB* box = Open(UINormalMB::kSetOkCancel);
    box->SetButtonCallback(UINormalMB::kYes, &CountOk);
    box->SendMsg(nullptr, 6, UINormalMB::kYes);
    // The callback replaces the message to the owner for this button, yet the box closes as usual.
    EXPECT_EQ(g_okCalls, 1);
    EXPECT_TRUE(owner->heard.empty());
    EXPECT_TRUE(mgr().IsRemovalQueued(box));
    mgr().DeleteRemovedWindows();

    box = Open(UINormalMB::kSetOkCancel);
    box->SetButtonCallback(UINormalMB::kYes, &CountOk);
    // The callback is tied to OK alone, so the count stays at 1 and the owner hears about Cancel.
    box->SendMsg(nullptr, 1);  // Escape presses Cancel
    EXPECT_EQ(g_okCalls, 1);
    ASSERT_EQ(owner->heard.size(), 1u);
    EXPECT_EQ(owner->heard[0].b, UINormalMB::kNo);
    mgr().DeleteRemovedWindows();
}

TEST_F(NormalMBTest, AnOwnerClosedBeforeThePressHearsNothing) {
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closing");
        UINormalMB* box = Open(UINormalMB::kSetOkCancel);
        // Two states are tried: an owner that still exists but is closing, and one already
        // deleted. In the first the box still holds its pointer and must keep quiet; in the second
        // GetOwner must be null.
        mgr().RemoveWindow(owner);  // closing: queued, not yet deleted
        if (deleted) mgr().DeleteRemovedWindows();
        box->SendMsg(nullptr, 6, UINormalMB::kYes);
        // The list is part of the owner, so it can be read only while the owner exists.
        if (!deleted) EXPECT_TRUE(owner->heard.empty());
        EXPECT_EQ(box->GetOwner() == nullptr, deleted);
        EXPECT_TRUE(mgr().IsRemovalQueued(box)) << "the box still closes";
        mgr().DeleteRemovedWindows();
        // The old owner is gone by now in both passes, and the next Open needs a valid one.
        owner = new OwnerWindow;
        owner->Create(100, 100);
        mgr().AddWindow(owner);
    }
}

TEST_F(NormalMBTest, ThePictureNarrowsTheTextAndNewTextWrapsAtThirtyEightCharacters) {
    const std::string picture = std::string(TAL_UI_FOLDER) + "btn_ok.bmp";  // 42 wide
    UINormalMB* box = Open(UINormalMB::kSetOk, 1, picture.c_str());
    UITextViewer* viewer = box->GetViewer();
    ASSERT_NE(viewer, nullptr);
    // Margin, picture and gap give 10 + 42 + 10 = 62, and the width left for the text is 280 - 52
    // - 20 = 208.
    EXPECT_EQ(viewer->x, 10 + 42 + 10);
    EXPECT_EQ(viewer->y, 22);
    EXPECT_EQ(viewer->width, 280 - 52 - 20);
    EXPECT_EQ(viewer->height, 120 - 55);
    // The picture narrows the viewer but not the wrapping: 280 / 7.5 is 37.3, so lines still break
    // at 37 characters.
    EXPECT_EQ(viewer->rows, Wrapped(box->GetText(), 37)) << "wrapped at 280 / 7.5";

    const std::string longer(120, 'a');
    // Makes sure the two widths split this text differently; otherwise the next check could not
    // tell 38 from 37.
    ASSERT_NE(Wrapped(longer, 38), Wrapped(longer, 37));
    // The text travels as a bare pointer inside the message, so the string has to live until the
    // call returns.
    box->SendMsg(nullptr, UINormalMB::kMsgReplaceText, reinterpret_cast<intptr_t>(longer.c_str()));
    EXPECT_EQ(viewer->rows, Wrapped(longer, 38));
    EXPECT_EQ(box->GetText().substr(0, 11), "The lantern") << "the stored text stays";
    box->SendMsg(nullptr, UINormalMB::kMsgReplaceText, 0);  // no text: emptied, no crash
}

}  // namespace normal_mb_test
