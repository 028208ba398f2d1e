/*
 * Drives buttons with mouse calls and checks the messages their parent receives, the look they end
 * in and how they are sized from pictures. A press captures the mouse in the window manager, moves
 * switch the look while it is held, and a release inside sends the click. The manager is a shared
 * instance, so tests that depend on it reset it before and after. The later tests write small
 * bitmaps and compare button sizes and kept names under each size rule.
 */
#include "ui/controls/UIButton.h"

#include "app/CModeMgr.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

// A window that keeps every message its controls send.
class Recorder : public UIWindow {
public:
    // Returns 0 for every message, and keeps only the sender, the number and the first two
    // arguments.
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        sent.push_back({sender, msg, a, b});
        return 0;
    }
    struct Sent {
        // A plain pointer that is not cleared when its control is deleted, so entries must not be
        // followed after that.
        UIWindow* sender;
        int msg;
        intptr_t a, b;
    };
    std::vector<Sent> sent;
};

// The button covers 40 x 20 pixels at (10, 10) of its parent. The mouse handlers take points
// relative to the button, except OnMouseOut, which takes them relative to the parent. The parent
// deletes the button through DeleteAllChildren.
class UIButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        parent.Create(200, 100);
        button = new UIButton;
        button->Create(40, 20);
        // The qualified call runs the base class's Move even if the button has one of its own.
        button->UIWindow::Move(10, 10);
        button->windowId = 77;
        button->value = 5;
        parent.AddChild(button);
    }
    void TearDown() override { UIWindowMgr::ResetInstance(); }

    // Counts only clicks that carry both the id 77 and the value 5, so a click with wrong
    // arguments fails the test just as a missing one does.
    int Clicks() const {
        int n = 0;
        for (const auto& s : parent.sent) n += s.msg == UIButton::kMsgClick && s.a == 77 && s.b == 5;
        return n;
    }

    Recorder parent;
    UIButton* button = nullptr;
};

// Steps: d press, u release, m move (button-local), each at a point.
struct Step {
    // The letter b also occurs and stands for a double click, which acts as another press: with
    // its release it gives the second click.
    char kind;
    int x, y;
};

TEST_F(UIButtonTest, ClicksOnceOnReleaseInside) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        int clicks;
        // State 0 is the normal look, 1 the hover look and 2 the pressed one. A release inside
        // ends in 1 because the pointer is still over the button. Columns run from 0 to 39, so x =
        // 40 already counts as outside.
        int finalState;
    } cases[] = {
        {"press, release", {{'m', 5, 5}, {'d', 5, 5}, {'u', 5, 5}}, 1, 1},
        {"press, drag out, release", {{'d', 5, 5}, {'m', 60, 5}, {'u', 60, 5}}, 0, 0},
        {"press, out, in, release", {{'d', 5, 5}, {'m', 60, 5}, {'m', 5, 5}, {'u', 5, 5}}, 1, 1},
        {"double click", {{'d', 5, 5}, {'u', 5, 5}, {'b', 5, 5}, {'u', 5, 5}}, 2, 1},
        {"release without press", {{'m', 5, 5}, {'u', 5, 5}}, 0, 1},
        {"edge is outside", {{'d', 5, 5}, {'u', 40, 5}}, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case gets a new button. On the first pass the parent already holds the one from the
        // fixture's own setup; the steps drive the newer one, and DeleteAllChildren below removes
        // both.
        SetUp();
        std::vector<int> states;
        for (const Step& s : c.steps) {
            if (s.kind == 'd') button->OnLBtnDown(s.x, s.y);
            if (s.kind == 'b') button->OnLBtnDblClk(s.x, s.y);
            if (s.kind == 'u') button->OnLBtnUp(s.x, s.y);
            if (s.kind == 'm') button->OnMouseMove(s.x, s.y);
            states.push_back(button->state);
        }
        EXPECT_EQ(Clicks(), c.clicks) << c.name;
        EXPECT_EQ(button->state, c.finalState) << c.name;
        EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), nullptr) << c.name;
        parent.DeleteAllChildren();
        // The messages must be dropped with the buttons, or clicks of one case would count in the
        // next.
        parent.sent.clear();
    }
}

TEST_F(UIButtonTest, PressedStateFollowsThePointerWhileCaptured) {
    button->OnLBtnDown(5, 5);
    EXPECT_EQ(button->state, 2);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), button);
    // While captured, the button goes to the normal look outside, not to hover, and returns to
    // pressed at (39, 19), its last pixel. The capture stays on between the moves, and no click is
    // sent before the release.
    button->OnMouseMove(-1, 5);
    EXPECT_EQ(button->state, 0);
    button->OnMouseMove(39, 19);
    EXPECT_EQ(button->state, 2);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(UIButtonTest, DisabledButtonsIgnoreTheMouse) {
    button->disabled = true;
    button->toolTip = "Opens the map";
    button->OnMouseMove(5, 5);
    button->OnLBtnDown(5, 5);
    button->OnLBtnUp(5, 5);
    EXPECT_EQ(button->state, 0);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), nullptr);
}

// Enabling covers two fields at once: a disabled button is also hidden, and enabling shows it
// again.
TEST_F(UIButtonTest, SetEnabledShowsAndHides) {
    button->SetEnabled(false);
    EXPECT_TRUE(button->disabled);
    EXPECT_EQ(button->shown, 0);
    button->SetEnabled(true);
    EXPECT_FALSE(button->disabled);
    EXPECT_EQ(button->shown, 1);
}

TEST_F(UIButtonTest, ReportsHoverToTheBasicInformationWindow) {
    // A parent with window id 0 gets a report on each move rather than on each change: two moves
    // inside send 1 twice, and the move to x = 90 sends 0.
    parent.windowId = 0;
    button->OnMouseMove(5, 5);
    button->OnMouseMove(5, 5);
    button->OnMouseMove(90, 5);
    ASSERT_EQ(parent.sent.size(), 3u);
    EXPECT_EQ(parent.sent[0].a, UIButton::kHoverReport);
    EXPECT_EQ(parent.sent[0].b, 1);
    EXPECT_EQ(parent.sent[1].b, 1);
    EXPECT_EQ(parent.sent[2].b, 0);
}

TEST_F(UIButtonTest, MouseOutLeavesHover) {
    button->OnMouseMove(5, 5);
    ASSERT_EQ(button->state, 1);
    // In parent terms the button covers (10, 10) to (49, 29), so this point is still over it and
    // the hover look stays.
    button->OnMouseOut(30, 20);  // in the button's rectangle in parent terms
    EXPECT_EQ(button->state, 1);
    button->OnMouseOut(100, 100);
    EXPECT_EQ(button->state, 0);
}

TEST_F(UIButtonTest, SecondBitmapButtonSendsItsOwnMessages) {
    auto* second = new UIBitmapButton2;
    second->Create(20, 20);
    second->windowId = 88;
    parent.AddChild(second);
    second->OnRBtnDown(5, 5);
    second->OnLBtnDown(5, 5);
    second->OnLBtnUp(5, 5);
    // Three calls leave two messages: the right press reports by itself, while the left press and
    // release make one between them.
    ASSERT_EQ(parent.sent.size(), 2u);
    EXPECT_EQ(parent.sent[0].msg, UIBitmapButton2::kMsgRightClick);
    EXPECT_EQ(parent.sent[1].msg, UIBitmapButton2::kMsgLeftClick);
    EXPECT_EQ(parent.sent[1].a, 88);
}

TEST_F(UIButtonTest, TextureButtonsToggle) {
    auto* toggle = new UITextureButton;
    toggle->Create(20, 20);
    parent.AddChild(toggle);
    toggle->SetToggleMode(0);
    EXPECT_FALSE(toggle->toggleMode);
    toggle->SetToggleMode(1);
    // Each full click flips the state, so the second one switches it off again.
    toggle->OnLBtnDown(1, 1);
    toggle->OnLBtnUp(1, 1);
    EXPECT_TRUE(toggle->toggled);
    toggle->OnLBtnDown(1, 1);
    toggle->OnLBtnUp(1, 1);
    EXPECT_FALSE(toggle->toggled);
}

// In the expected lists the last offset is the width less 12: 0 for 12, 6 for 18 and 18 for 30.
// Before it come steps of 6, starting at 6 and running up to that same offset, which is why it
// stands twice for 18 and 30.
TEST(BasicButtonTest, MiddlePiecesCoverTheFace) {
    EXPECT_EQ(BasicButtonMiddlePieces(12), (std::vector<int>{0}));
    EXPECT_EQ(BasicButtonMiddlePieces(18), (std::vector<int>{6, 6}));
    EXPECT_EQ(BasicButtonMiddlePieces(30), (std::vector<int>{6, 12, 18, 18}));
}

TEST(AddBitmapButtonTest, TakesTheLargestPictureOrTheFallbackAndIsPlacedAsAsked) {
    UIWindowMgr::ResetInstance();
    tal::test::TempDir dir(true);
    auto bmp = [&](const std::string& name, int w, int h) {
        dir.Write("data/texture/" + name, tal::test::WriteBmp24(w, h, std::vector<uint32_t>(w * h, 0xFF406080)));
    };
    // No knob picture is largest in both directions, so the expected 24 x 12 takes its width from
    // one and its height from another.
    bmp("knob.bmp", 20, 10);
    bmp("knob_a.bmp", 24, 8);
    bmp("knob_b.bmp", 22, 12);
    bmp("lever_over.bmp", 9, 7);
    bmp("knob_off.bmp", 30, 5);
    const struct {
        const char* name;
        ButtonPictures pictures;
        // Without a rule the pictures decide, and the size given is used only when none exists. A
        // fixed size ignores the pictures. A minimum works on each side separately: 30 x 4 against
        // 24 x 12 gives 30 x 12.
        ButtonSize size;
        int width, height;
        // KeepMissingNames also retains names without a file, but such names add nothing to the
        // size: 20 x 10 and 22 x 12 give 22 x 12.
        std::string normal, hover, pressed, disabled;  // the names kept: only pictures that exist
    } cases[] = {
        {"three sizes", StemPictures("knob"), {}, 24, 12, "knob.bmp", "knob_a.bmp", "knob_b.bmp", ""},
        {"and a disabled look", {"knob.bmp", "knob.bmp", "knob.bmp", "knob_off.bmp"}, {}, 30, 10, "knob.bmp",
         "knob.bmp", "knob.bmp", "knob_off.bmp"},
        {"one picture", OutOverPressPictures("lever"), kPressableSize, 9, 7, "", "lever_over.bmp", "", ""},
        {"none, nothing to press", StemPictures("gone"), {}, 0, 0, "", "", "", ""},
        {"none, pressable", LetteredPictures("gone"), kPressableSize, 1, 1, "", "", "", ""},
        {"none, a set size", SamePictures("gone.bmp"), {16, 14}, 16, 14, "", "", "", ""},
        {"fixed, smaller than the pictures", StemPictures("knob"), FixedButtonSize(14, 12), 14, 12, "knob.bmp",
         "knob_a.bmp", "knob_b.bmp", ""},
        {"fixed, larger", SamePictures("gone.bmp"), FixedButtonSize(40, 30), 40, 30, "", "", "", ""},
        {"at least, one side grows", StemPictures("knob"), MinButtonSize(30, 4), 30, 12, "knob.bmp", "knob_a.bmp",
         "knob_b.bmp", ""},
        {"at least, no pictures", StemPictures("gone"), MinButtonSize(5, 6), 5, 6, "", "", "", ""},
        {"missing names kept", KeepMissingNames({"knob.bmp", "gone_a.bmp", "knob_b.bmp", "gone_off.bmp"}), {}, 22, 12,
         "knob.bmp", "gone_a.bmp", "knob_b.bmp", "gone_off.bmp"},
        {"kept, none there", KeepMissingNames(StemPictures("gone")), kPressableSize, 1, 1, "gone.bmp", "gone_a.bmp",
         "gone_b.bmp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder parent;
        parent.Create(100, 100);
        UIBitmapButton* button = AddBitmapButton(parent, 41, 7, -3, c.pictures, c.size);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parent, &parent);
        EXPECT_EQ(parent.GetChildren(), std::list<UIWindow*>{button});
        // The negative y is kept as given and not moved into the parent.
        EXPECT_EQ(std::make_pair(button->x, button->y), std::make_pair(7, -3));
        EXPECT_EQ(button->windowId, 41);
        EXPECT_EQ(std::make_pair(button->width, button->height), std::make_pair(c.width, c.height));
        EXPECT_EQ(button->bitmapNames[0], c.normal);
        EXPECT_EQ(button->bitmapNames[1], c.hover);
        EXPECT_EQ(button->bitmapNames[2], c.pressed);
        EXPECT_EQ(button->bitmapNames[3], c.disabled);
        parent.DeleteAllChildren();

        // Made without a parent: the same size and names, placed by its opener.
        UIBitmapButton* loose = NewBitmapButton(42, c.pictures, c.size);
        EXPECT_EQ(loose->parent, nullptr);
        EXPECT_EQ(loose->windowId, 42);
        EXPECT_EQ(std::make_pair(loose->width, loose->height), std::make_pair(c.width, c.height));
        EXPECT_EQ(loose->bitmapNames[0], c.normal);
        EXPECT_EQ(loose->bitmapNames[3], c.disabled);
        // A button without a parent belongs to its caller, which has to delete it.
        delete loose;
    }
    UIWindowMgr::ResetInstance();
}

// A button that names its own pictures is sized by them and the rule.
TEST(AddBitmapButtonTest, PlacesAButtonThatNamedItsOwnPictures) {
    UIWindowMgr::ResetInstance();
    tal::test::TempDir dir(true);
    dir.Write("data/texture/slab.bmp", tal::test::WriteBmp24(50, 20, std::vector<uint32_t>(50 * 20, 0xFF203040)));
    Recorder parent;
    parent.Create(100, 100);
    auto* button = new UIBitmapButton;
    // The picture must be named before the button is placed, since placing works out the size: 50
    // x 20 with a minimum of 40 x 48 gives 50 x 48.
    button->SetBitmapName("slab.bmp", 0);
    PlaceBitmapButton(*button, parent, 9, 3, 4, MinButtonSize(40, 48));
    EXPECT_EQ(button->parent, &parent);
    EXPECT_EQ(std::make_pair(button->x, button->y), std::make_pair(3, 4));
    EXPECT_EQ(button->windowId, 9);
    EXPECT_EQ(std::make_pair(button->width, button->height), std::make_pair(50, 48));
    parent.DeleteAllChildren();
    UIWindowMgr::ResetInstance();
}

}  // namespace
