// The standard control builders over a test kit: pictures by the naming
// rules, sizes from the largest picture, places, ids and the order of steps.
#include "UITestSupport.h"
#include "ui/framework/UIControlKit.h"

#include <map>

namespace {

// Ends in a backslash, so the expected file names can be added to it directly.
const std::string kUi = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";

// Stands in for each kind of control the kit makes and only records what was done to it, so the
// tests can cast any made window back to this type and read the record.
class FakeControl : public UIWindow {
public:
    std::string pictures[3];
    std::string toolTip;
    // Holds the kit calls in the order they came, which lets a test check that the size is asked
    // for only after the pictures are set.
    std::vector<std::string> steps;
    bool checked = false;
    int notices = 0;
    std::string text;
    // -1 means that no text colour was ever set, which is how a label left at its default is told
    // apart.
    int rgb[3] = {-1, -1, -1};
};

// Pictures are 14 x 14 unless named in the size table; "big" ones 20 x 18.
class TestKit : public UIControlKit {
public:
    UIWindow* NewBitmapButton() override { return new FakeControl; }
    // Remembers the largest width and height over a control's pictures. The three plain pictures
    // are 14 x 14, 14 x 15 and 14 x 16, so the control reports 14 x 16 whichever is set last.
    void SetBitmap(UIWindow* b, int state, const std::string& name) override {
        auto* c = static_cast<FakeControl*>(b);
        c->pictures[state] = name;
        c->steps.push_back("picture");
        // Names with "big_" or "btn_" in them get 60 x 18 in every state; the expected places of
        // the big close button and the OK and cancel pair rest on this.
        const bool big = name.find("big_") != std::string::npos || name.find("btn_") != std::string::npos;
        const int w = big ? 60 : 14, h = big ? 18 : 14 + state;  // the pressed picture is the tallest
        // The map makes a 0 x 0 entry on first use, so the first picture always wins the
        // comparison.
        sizes[b] = {std::max(sizes[b].first, w), std::max(sizes[b].second, h)};
    }
    void GetBitmapSize(UIWindow* b, int& w, int& h) override {
        w = sizes[b].first;
        h = sizes[b].second;
        static_cast<FakeControl*>(b)->steps.push_back("size");
    }
    void SetToolTip(UIWindow* c, const char* text) override { static_cast<FakeControl*>(c)->toolTip = text; }
    UIWindow* NewCheckBox() override { return new FakeControl; }
    void SetBitmapsAndLabel(UIWindow* box, const std::string& on, const std::string& off, const char*) override {
        auto* c = static_cast<FakeControl*>(box);
        c->pictures[0] = on;
        c->pictures[1] = off;
    }
    // Counts a notice only when the box already has a parent, so a builder that checks the box
    // before adding it leaves the count at 0.
    void SetCheck(UIWindow* box, bool checked) override {
        auto* c = static_cast<FakeControl*>(box);
        c->checked = checked;
        if (c->parent) ++c->notices;
    }
    void SetLabelFont(UIWindow*, int, const char*) override {}
    UIWindow* NewCaptionButton(int w, const char*) override {
        auto* c = new FakeControl;
        c->Create(w, 20);
        return c;
    }
    UIWindow* NewStaticText(int w, int h, const std::string& text) override {
        auto* c = new FakeControl;
        c->Create(w, h);
        c->text = text;
        return c;
    }
    void SetTextColour(UIWindow* label, int r, int g, int b) override {
        auto* c = static_cast<FakeControl*>(label);
        c->rgb[0] = r, c->rgb[1] = g, c->rgb[2] = b;
    }
    std::map<UIWindow*, std::pair<int, int>> sizes;
};

class UIFrameWndControlsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        SetControlKit(&kit);
    }
    // The kit is a member of the fixture, so it is taken out of use before the fixture and its kit
    // are destroyed.
    void TearDown() override {
        SetControlKit(nullptr);
        UITest::TearDown();
    }
    TestKit kit;
};

// Bundles place, size and id so that one comparison covers all five and a failure prints them
// together.
auto Where(const UIWindow* w) { return std::make_tuple(w->x, w->y, w->width, w->height, w->windowId); }

TEST_F(UIFrameWndControlsTest, SystemButtonsAlongTheTitleBar) {
    UIFrameWnd frame;
    frame.Create(280, 200);
    auto* close = static_cast<FakeControl*>(frame.MakeCloseButton("Close"));
    auto* mini = static_cast<FakeControl*>(frame.MakeMiniButton(nullptr));
    auto* base = static_cast<FakeControl*>(frame.MakeBaseButton());
    auto* big = static_cast<FakeControl*>(frame.MakeBigCloseButton(nullptr, 250));
    // The frame is 280 wide and the button 14, so it starts at 266; the mini button stands
    // directly to its left at 252.
    EXPECT_EQ(Where(close), std::make_tuple(266, 3, 14, 16, 186)) << "sized to the tallest picture";
    EXPECT_EQ(Where(mini), std::make_tuple(252, 3, 14, 16, 187));
    EXPECT_EQ(Where(base), std::make_tuple(3, 3, 14, 16, UIWindow::kNoId));
    // 250 - 60 = 190. It shares id 186 with the small close button.
    EXPECT_EQ(Where(big), std::make_tuple(190, 0, 60, 18, 186)) << "its right edge on the edge given";
    EXPECT_EQ(close->pictures[0], kUi + "basic_interface\\sys_close_off.bmp");
    EXPECT_EQ(close->pictures[2], kUi + "basic_interface\\sys_close_on.bmp");
    EXPECT_EQ(close->toolTip, "Close");
    EXPECT_EQ(close->steps, (std::vector<std::string>{"picture", "picture", "picture", "size"}));
    EXPECT_EQ(close->parent, &frame);
    EXPECT_EQ(frame.children.size(), 4u);
}

TEST_F(UIFrameWndControlsTest, BitmapButtonNamingRules) {
    UIFrameWnd frame;
    frame.Create(200, 100);
    // The last argument decides whether the interface folder is put before the name. Either way
    // states 0 to 2 become the endings _1 to _3, while MakeStateButton uses words such as _over.
    auto* plain = static_cast<FakeControl*>(frame.MakeBitmapButton(9, 5, 6, "skin\\frost", nullptr, false));
    auto* prefixed = static_cast<FakeControl*>(frame.MakeBitmapButton(9, 5, 6, "frost", nullptr, true));
    auto* state = static_cast<FakeControl*>(frame.MakeStateButton(10, 0, 0, "tab", nullptr));
    EXPECT_EQ(plain->pictures[0], "skin\\frost_1.bmp");
    EXPECT_EQ(prefixed->pictures[2], kUi + "frost_3.bmp");
    EXPECT_EQ(state->pictures[1], kUi + "tab_over.bmp");
    EXPECT_EQ(frame.MakeBitmapButton(9, 0, 0, nullptr, nullptr, true), nullptr);
    EXPECT_EQ(frame.MakeStateButton(9, 0, 0, nullptr, nullptr), nullptr);
    // The two calls with a null name added no child, so only the first three buttons are here.
    EXPECT_EQ(frame.children.size(), 3u);
}

TEST_F(UIFrameWndControlsTest, OkCancelPairAtTheBottomRight) {
    UIFrameWnd frame;
    frame.Create(300, 150);
    frame.MakeOkCancelPair(150);
    ASSERT_EQ(frame.children.size(), 2u);
    // Cancel ends at 235 + 60 = 295, 5 short of the frame's right edge, and OK ends at 230, 5
    // short of cancel. Both stand at 150 - 18 - 6 = 126.
    EXPECT_EQ(Where(frame.children.front()), std::make_tuple(170, 126, 60, 18, 172));
    EXPECT_EQ(Where(frame.children.back()), std::make_tuple(235, 126, 60, 18, 173));
}

TEST_F(UIFrameWndControlsTest, CheckedBoxIsMadeWithoutANotice) {
    UIFrameWnd frame;
    frame.Create(200, 100);
    auto* box = static_cast<FakeControl*>(frame.MakeDefaultCheckBox(7, 12, 12, "Show", 10, 20, true, nullptr));
    EXPECT_TRUE(box->checked);
    // Read before SetIndexedCheck below, since by then the box has a parent and a change would
    // count.
    EXPECT_EQ(box->notices, 0);
    EXPECT_EQ(box->pictures[0], kUi + "checkbox_1.bmp");
    EXPECT_EQ(std::make_tuple(box->x, box->y, box->windowId), std::make_tuple(10, 20, 7));
    frame.checkBoxes.emplace_back(box);
    frame.SetIndexedCheck(0, false);
    // The list holds one box, so index 5 is past its end and the call must do nothing.
    frame.SetIndexedCheck(5, true);
    EXPECT_FALSE(box->checked);
}

TEST_F(UIFrameWndControlsTest, TexturedTitleBarTexts) {
    UIFrameWnd frame;
    frame.Create(300, 40);
    frame.MakeTextureTitleBar(false, "Lantern Ledger", true);
    ASSERT_EQ(frame.children.size(), 2u);
    // The white shade is the first child and the title the second, one pixel up and to the left of
    // it, so the two copies of the text are offset from each other.
    auto* shade = static_cast<FakeControl*>(frame.children.front());
    auto* title = static_cast<FakeControl*>(frame.children.back());
    EXPECT_EQ(std::make_tuple(shade->x, shade->y, shade->width, shade->height), std::make_tuple(17, 4, 150, 20));
    EXPECT_EQ(std::make_tuple(shade->rgb[0], shade->rgb[1], shade->rgb[2]), std::make_tuple(255, 255, 255));
    EXPECT_EQ(std::make_tuple(title->x, title->y, title->rgb[0]), std::make_tuple(16, 3, -1)) << "default colour";
    EXPECT_EQ(shade->text, "Lantern Ledger");
    EXPECT_EQ(title->text, "Lantern Ledger");

    UIFrameWnd untitled;
    untitled.Create(300, 40);
    // Either reason alone is enough to make no labels: the final flag being false, or a null text
    // with the flag true.
    untitled.MakeTextureTitleBar(true, "Lantern Ledger", false);
    untitled.MakeTextureTitleBar(true, nullptr, true);
    EXPECT_TRUE(untitled.children.empty());
}

TEST_F(UIFrameWndControlsTest, WithoutAKitNothingIsMade) {
    // Takes away the kit SetUp installed. The builders then return null and add no child instead
    // of calling through a missing kit.
    SetControlKit(nullptr);
    UIFrameWnd frame;
    frame.Create(200, 100);
    EXPECT_EQ(frame.MakeCloseButton(nullptr), nullptr);
    EXPECT_EQ(frame.MakeDefaultCheckBox(1, 10, 10, "x", 0, 0, false, nullptr), nullptr);
    frame.MakeCaptionButton(80, "Go", 3);
    EXPECT_TRUE(frame.children.empty());
}

}  // namespace
