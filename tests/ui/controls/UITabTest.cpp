/*
 * Checks two tab controls: UITab, a standing column of three tabs drawn from pictures, and
 * UITabControl, a strip whose tabs are added, measured, dragged and renamed. Mouse calls go
 * straight to the control, and the recording parent window shows what it reports. In the strip
 * tests Setup comes first, then the tabs, then fixed lengths where positions matter.
 */
#include "ui/controls/UITab.h"

#include "3dlib/CDCBitmap.h"
#include "ControlTestSupport.h"
#include "support/CanvasPixels.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using tal::test::MsgRecorder;

using tal::test::GdiColor;

// Keeps the renamed captions, which live only during the message.
class TabOwner : public MsgRecorder {
public:
    // One message number serves two purposes: with a value it carries a new caption, without one
    // it merely tells of a draw. Draws are dropped so they do not disturb the counts of recorded
    // messages; the caption is copied at once.
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == UITabControl::kMsgDrawn && a) renamedTo = reinterpret_cast<const char*>(a);
        if (msg == UITabControl::kMsgDrawn && !a) return 0;  // every draw
        return MsgRecorder::SendMsg(sender, msg, a, b, c, d);
    }
    std::string renamedTo;
};

class UITabTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        window.Create(600, 300);
        tab = new UITab;
        tab->Create(40, 90);
        window.AddChild(tab);
    }
    void TearDown() override {
        window.DeleteAllChildren();
        UIWindowMgr::ResetInstance();
    }
    MsgRecorder window;
    UITab* tab = nullptr;
};

// The control is 90 high, so a tab takes 30 pixels: y 29 is still tab 0 and y 30 is tab 1. Points
// above or below the column count for the nearest tab, so -5 gives 0 and 140 gives 2.
TEST_F(UITabTest, PressPicksTheTabUnderThePointer) {
    const struct {
        int y, tab;
    } cases[] = {{0, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {89, 2}, {140, 2}, {-5, 0}};
    for (const auto& c : cases) {
        // Starts from a different tab than the one expected, because a press on the current tab
        // sends nothing.
        tab->state = c.tab == 0 ? 1 : 0;
        window.sent.clear();
        tab->OnLBtnDown(5, c.y);
        EXPECT_EQ(tab->state, c.tab) << c.y;
        ASSERT_EQ(window.sent.size(), 1u) << c.y;
        EXPECT_EQ(window.sent[0].msg, UITab::kMsgTab);
        EXPECT_EQ(window.sent[0].a, c.tab);
    }
    window.sent.clear();
    tab->OnLBtnDown(5, 5);
    EXPECT_TRUE(window.sent.empty()) << "the current tab again";
}

TEST_F(UITabTest, WindowSetsTheTabAndPictureFollows) {
    tab->SendMsg(nullptr, UITab::kMsgSetTab, 2);
    EXPECT_EQ(tab->state, 2);
    // Picture numbers start at 1, so state 2 asks for number 03.
    EXPECT_NE(tab->BitmapName().find("basic_interface\\tab_itm_03.bmp"), std::string::npos);
    tab->bitmapSet = 3;
    EXPECT_NE(tab->BitmapName().find("tab_item_03.bmp"), std::string::npos);
    // There is no set 4, so the name is empty and OnDraw has no picture to use.
    tab->bitmapSet = 4;
    EXPECT_TRUE(tab->BitmapName().empty());
    tab->OnDraw();  // draws nothing, no crash
}

TEST_F(UITabTest, TooLowForItsTabsStaysOnTheFirst) {
    // Three tabs in two pixels leave less than one whole pixel for each, so the press cannot be
    // divided among them and goes to tab 0.
    tab->Resize(40, 2);
    tab->state = 1;
    tab->OnLBtnDown(5, 1);
    EXPECT_EQ(tab->state, 0);
}

class UITabControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        owner.Create(600, 300);
        strip = new UITabControl;
        owner.AddChild(strip);
    }
    void TearDown() override {
        owner.DeleteAllChildren();
        UIWindowMgr::ResetInstance();
    }
    // Thickness 20 gives a strip 21 high, and 16 is added to the caption's width for a tab's
    // length.
    void SetUpRow(bool renamable = true, int orientation = UITabControl::kOpenDown) {
        UITabControl::Look look;
        look.orientation = orientation;
        look.thickness = 20;
        look.extraLength = 16;
        look.renamable = renamable;
        look.curFill = 0x00FFEEDD;
        look.curBorder = 0x00403020;
        strip->Setup(look);
    }
    void FixLengths(std::vector<int32_t> lengths) {
        // Replaces the lengths measured from the captions, so that positions do not depend on the
        // font. Call it after the last AddTab, with one length for each tab; the strip's size
        // follows only through ResizeToTabs.
        strip->lengths = lengths;
        strip->ResizeToTabs();
    }
    TabOwner owner;
    UITabControl* strip = nullptr;
};

// Neighbours share a pixel, so the second tab starts at 40 - 1 = 39 and the strip is 40 + 50 - 1 =
// 89 long. The shared pixel 39 belongs to the first tab; 89 still counts for the second and 90
// hits none, which gives -1.
TEST_F(UITabControlTest, TabsOverlapByOnePixel) {
    SetUpRow();
    strip->AddTab("Lore");
    strip->AddTab("Maps");
    FixLengths({40, 50});
    EXPECT_EQ(strip->TabStart(1), 39);
    EXPECT_EQ(strip->width, 89);
    EXPECT_EQ(strip->height, 21);
    const struct {
        int x, tab;
    } hits[] = {{0, 0}, {39, 0}, {40, 1}, {89, 1}, {90, -1}};
    for (const auto& h : hits) EXPECT_EQ(strip->HitTab(h.x, 5), h.tab) << h.x;

    // Standing, the same lengths run down the strip.
    strip->orientation = UITabControl::kOpenRight;
    strip->ResizeToTabs();
    EXPECT_EQ(strip->width, 21);
    EXPECT_EQ(strip->height, 89);
    // A standing strip looks at y alone: 45 falls in the second tab although x is far outside.
    EXPECT_EQ(strip->HitTab(200, 45), 1);
}

TEST_F(UITabControlTest, LengthsFollowCaptions) {
    SetUpRow();
    strip->AddTab("Ab");
    const int shortLength = strip->lengths[0];
    EXPECT_EQ(shortLength, strip->GetTextWidth("Ab", 0, 0, 12, false, false) + 16);
    // The switch is set after the first tab was measured, so adding the second must also correct
    // the first one's length.
    strip->equalLengths = true;
    strip->AddTab("A much longer caption");
    EXPECT_GT(strip->lengths[0], shortLength) << "the long caption lengthens every tab";
    EXPECT_EQ(strip->lengths[0], strip->lengths[1]);
    EXPECT_EQ(strip->GetTabCount(), 2);
    // An index past the end is ignored.
    strip->RemoveTab(7);
    EXPECT_EQ(strip->GetTabCount(), 2);
    strip->RemoveTab(0);
    EXPECT_EQ(strip->GetTabCount(), 1);
    EXPECT_EQ(strip->captions[0], "A much longer caption");
}

TEST_F(UITabControlTest, PressReportsEvenTheCurrentTab) {
    SetUpRow();
    strip->AddTab("Lore");
    strip->AddTab("Maps");
    FixLengths({40, 50});
    // Both presses at 45 hit tab 1 and are reported, unlike in UITab; the one at 200 hits no tab
    // and is not, so two messages remain.
    strip->OnLBtnDown(45, 5);
    strip->OnLBtnDown(45, 5);
    strip->OnLBtnDown(200, 5);  // past the last tab
    ASSERT_EQ(owner.sent.size(), 2u);
    EXPECT_EQ(owner.sent[1].msg, UITabControl::kMsgTab);
    EXPECT_EQ(owner.sent[1].a, 1);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), strip);

    owner.sent.clear();
    // Index 9 does not exist, so the current tab stays 1 and that is what the message carries.
    strip->SetCurTab(9);
    ASSERT_EQ(owner.sent.size(), 1u) << "a refused index still reports";
    EXPECT_EQ(owner.sent[0].a, 1);
}

// A drag is reported once the pointer is more than five pixels from the
// press, or from the last reported point, in any direction: the move that
// comes with a click (the chat window tears a tab off on it) is none.
TEST_F(UITabControlTest, DragsAreReportedPastFivePixels) {
    SetUpRow();
    strip->AddTab("Lore");
    FixLengths({40});
    strip->OnMouseMove(10, 5);
    EXPECT_TRUE(owner.sent.empty()) << "no capture, no drag";
    // The distance is taken along each axis: (15, 0) is 5 away from (10, 5) both ways and is not
    // reported. (16, 5) is 6 away, is reported and becomes the new reference, so (21, 10) is
    // within 5 again and (22, 5) is past it.
    const struct {
        int x, y;
        bool reported;
    } moves[] = {{10, 5, false}, {12, 7, false}, {15, 0, false}, {5, 10, false}, {16, 5, true},
                 {21, 10, false}, {22, 5, true}, {16, 5, true}, {16, 10, false}, {16, -1, true}};
    // The moves are written for a press at (10, 5); the second press shifts them all by (20, 3),
    // which shows that the distance counts from the press and not from a fixed point.
    for (const auto& [pressX, pressY] : {std::pair{10, 5}, std::pair{30, 8}}) {
        strip->OnLBtnDown(pressX, pressY);
        // The press itself reports the tab, so its message is removed before the moves are
        // counted.
        owner.sent.clear();
        for (const auto& m : moves) {
            const size_t before = owner.sent.size();
            strip->OnMouseMove(m.x + pressX - 10, m.y + pressY - 5);
            EXPECT_EQ(owner.sent.size() > before, m.reported) << "press " << pressX << " move " << m.x << "," << m.y;
        }
        EXPECT_EQ(owner.sent.back().msg, UITabControl::kMsgDrag);
        strip->OnLBtnUp(30, -1);
        EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), nullptr);
    }
}

TEST_F(UITabControlTest, RenameInPlace) {
    SetUpRow();
    strip->AddTab("Lore");
    strip->AddTab("Maps");
    FixLengths({40, 50});
    strip->OnLBtnDown(45, 5);
    strip->OnLBtnDblClk(45, 5);
    UIEditCtrl* edit = strip->renameEdit;
    ASSERT_TRUE(strip->Renaming());
    // The edit sits inside the tab: it starts 2 right of the tab's 39, is 4 narrower than its
    // length of 50, and 2 lower and shorter than the strip's 21.
    EXPECT_EQ(edit->x, 41);
    EXPECT_EQ(edit->y, 2);
    EXPECT_EQ(edit->width, 46);
    EXPECT_EQ(edit->height, 19);
    EXPECT_EQ(edit->GetText(), "Maps");
    EXPECT_EQ(UIWindowMgr::GetInstance().GetFocus(), edit);

    owner.sent.clear();
    edit->SetText("Ruins");
    // Enter in the edit goes up to the strip, which takes the text as caption, tells its owner,
    // empties the edit and gives up the focus.
    edit->SendMsg(nullptr, UIEditCtrl::kMsgEnter);
    EXPECT_EQ(strip->captions[1], "Ruins");
    EXPECT_EQ(owner.renamedTo, "Ruins");
    EXPECT_FALSE(strip->Renaming());
    EXPECT_EQ(UIWindowMgr::GetInstance().GetFocus(), nullptr);
    EXPECT_EQ(edit->GetText(), "");
}

TEST_F(UITabControlTest, RenamesThatChangeNothing) {
    SetUpRow();
    strip->AddTab("Lore");
    strip->AddTab("Maps");
    // The value a tells how the edit was left: 1 gives the rename up, whatever was typed, and 0
    // tries to accept the text. The other two rows are refused for the text itself. In all three
    // the edit closes.
    const struct {
        const char* name;
        const char* typed;
        intptr_t a;
    } cases[] = {
        {"escape", "Ruins", 1},
        {"empty", "", 0},
        {"too wide for the window", "An exceedingly long name for one small tab strip indeed", 0},
    };
    for (const auto& c : cases) {
        strip->OnLBtnDown(1, 5);
        strip->OnLBtnDblClk(1, 5);
        ASSERT_TRUE(strip->Renaming()) << c.name;
        strip->renameEdit->SetText(c.typed);
        owner.renamedTo.clear();
        strip->SendMsg(strip->renameEdit, 0, c.a);
        EXPECT_EQ(strip->captions[0], "Lore") << c.name;
        EXPECT_TRUE(owner.renamedTo.empty()) << c.name;
        EXPECT_FALSE(strip->Renaming()) << c.name;
    }
}

TEST_F(UITabControlTest, RenameNeedsARenamableRow) {
    for (int orientation : {UITabControl::kOpenRight, UITabControl::kOpenLeft}) {
        SetUpRow(true, orientation);
        strip->AddTab("Lore");
        strip->OnLBtnDblClk(5, 5);
        EXPECT_FALSE(strip->Renaming()) << orientation;
    }
    SetUpRow(false);
    strip->AddTab("Lore");
    strip->OnLBtnDblClk(5, 5);
    EXPECT_FALSE(strip->Renaming());
    // Enter from anywhere else goes up as message 0.
    owner.sent.clear();
    // The sender is not the rename edit, so the strip does not take this as the end of a rename.
    strip->SendMsg(nullptr, 0);
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].msg, 0);
}

// The captions are empty so that no letters cover the pixels read. The tabs are 30 long: x 5 lies
// in the current tab 0, and x 40 in tab 1, which starts at 29. The bottom row shows the
// difference, being fill under the current tab and border under the other.
TEST_F(UITabControlTest, DrawsCurrentTabOpenAndOthersClosed) {
    SetUpRow();
    strip->AddTab("");
    strip->AddTab("");
    FixLengths({30, 30});
    strip->SetTabFill(1, 0x00112233);
    strip->OnDraw();
    const int h = strip->height;
    EXPECT_EQ(GdiColor(*strip, 5, 0), 0x00403020u) << "current top edge";
    EXPECT_EQ(GdiColor(*strip, 5, h - 1), 0x00FFEEDDu) << "current tab open below";
    EXPECT_EQ(GdiColor(*strip, 40, h - 1), 0x00403020u) << "other tab closed by the current border";
    EXPECT_EQ(GdiColor(*strip, 40, 1), 0x00C3C3C3u) << "other tab one pixel lower";
    EXPECT_EQ(GdiColor(*strip, 40, 10), 0x00112233u) << "own fill colour";
    EXPECT_EQ(strip->canvas->pixels[0], CDCBitmap::kColourKey) << "cut corner";
}

}  // namespace
