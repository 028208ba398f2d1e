/*
 * Checks tick boxes and two kinds of radio button by calling their mouse handlers directly and
 * looking at the messages their parent window receives. A tick box flips its own state and then
 * reports it, while a radio button just reports the press and waits for the window to send the
 * state back. The remaining tests cover how labels and bitmaps set a control's size, and when a
 * label that is cut off appears in a balloon. Replay flag, text language and window manager are
 * shared between tests, so whatever a test changes there has to be put back.
 */
#include "ui/controls/UICheckBox.h"

#include "3dlib/CTextDC.h"
#include "ControlTestSupport.h"
#include "network/CReplayMgr.h"
#include "resource/CResMgr.h"
#include "support/FakeBalloonHost.h"
#include "support/ImageWriters.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tal::test::MsgRecorder;

class UICheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        window.Create(200, 100);
        box = new UICheckBox;
        box->Create(16, 16);
        window.AddChild(box);
    }
    void TearDown() override {
        // The replay case leaves this global flag at 1, which would block presses in the tests
        // that follow.
        g_replayPlaying = 0;
        UIWindowMgr::ResetInstance();
    }
    MsgRecorder window;
    UICheckBox* box = nullptr;
};

TEST_F(UICheckBoxTest, PressTogglesAndReportsEachNewState) {
    box->OnLBtnDown(3, 3);
    box->OnLBtnUp(3, 3);
    box->OnLBtnDblClk(3, 3);
    box->OnLBtnDown(3, 3);
    // Four mouse events give two messages: the release and the double click report nothing, so the
    // two presses take the box to 1 and back to 0.
    ASSERT_EQ(window.sent.size(), 2u);
    EXPECT_EQ(window.sent[0].msg, UICheckBox::kMsgChanged);
    EXPECT_EQ(window.sent[0].a, UICheckBox::kDefaultId);
    EXPECT_EQ(window.sent[0].b, 1);
    EXPECT_EQ(window.sent[1].b, 0);
    EXPECT_EQ(box->state, 0);
}

TEST_F(UICheckBoxTest, ExtraMessageFollowsTheToggle) {
    box->sendExtra = 1;
    box->extraArg = 41;
    box->OnLBtnDown(3, 3);
    // One press sends both messages, the new state first and then the extra one with extraArg as
    // its argument.
    ASSERT_EQ(window.sent.size(), 2u);
    EXPECT_EQ(window.sent[1].msg, UICheckBox::kMsgExtra);
    EXPECT_EQ(window.sent[1].a, 41);
}

TEST_F(UICheckBoxTest, DisabledAndReplayPressesDoNothing) {
    const struct {
        const char* name;
        int disabled;
        int replaying;
        // Number of messages expected once SetCheck has run. A disabled box sends none, but a
        // replay blocks just the mouse, so there SetCheck still sends one.
        int setCheckMessages;
    } cases[] = {
        {"disabled", 1, 0, 0},
        {"replay playing", 0, 1, 1},
    };
    for (const auto& c : cases) {
        window.sent.clear();
        // The state is written straight to the field because resetting it through SetCheck could
        // send a message and spoil the count.
        box->state = 0;
        box->disabled = c.disabled;
        g_replayPlaying = c.replaying;
        box->OnLBtnDown(3, 3);
        EXPECT_EQ(box->state, 0) << c.name;
        EXPECT_TRUE(window.sent.empty()) << c.name;
        box->SetCheck(1);
        EXPECT_EQ(static_cast<int>(window.sent.size()), c.setCheckMessages) << c.name;
        box->SetCheckQuiet(0);
        // The total must not move, since SetCheckQuiet changes the state without telling the
        // window.
        EXPECT_EQ(static_cast<int>(window.sent.size()), c.setCheckMessages) << c.name;
    }
}

TEST_F(UICheckBoxTest, SetHiddenHidesAndShows) {
    box->SetHidden(true);
    EXPECT_EQ(box->shown, 0);
    box->SetHidden(false);
    EXPECT_EQ(box->shown, 1);
}

TEST_F(UICheckBoxTest, LabelWithoutBitmapsSizesToTheTextAndGap) {
    box->SetBitmapsAndLabel("none_on.bmp", "none_off.bmp", "Show names");
    const int textWidth = box->GetTextWidth("Show names", 0, 0, 12, false, false);
    // With no bitmap of either name to load, the width is the text plus a gap of 3, and the height
    // stays at the 16 given to Create.
    EXPECT_EQ(box->width, textWidth + 3);
    EXPECT_EQ(box->height, 16);
    // A null label is accepted and clears the earlier one.
    box->SetBitmapsAndLabel("none_on.bmp", "none_off.bmp", nullptr);
    EXPECT_TRUE(box->label.empty());
}

// A box lower than its label's text grows to it; the English service draws
// labels in a 15-pixel cell beside 12-pixel ticks.
TEST_F(UICheckBoxTest, TheBoxIsAsHighAsItsLabel) {
    const struct {
        // The expected height is the larger of the created height and the label's cell: 10 grows
        // to 15 with font kind 1, while 20 stays 20.
        int fontKind, created, height;
    } cases[] = {{0, 12, 12}, {1, 12, 15}, {1, 10, 15}, {1, 20, 20}};
    for (const auto& c : cases) {
        // The trace number combines both inputs: font kind 1 with a created height of 12 shows as
        // 112.
        SCOPED_TRACE(c.fontKind * 100 + c.created);
        TextLanguage language;
        language.fontKind = c.fontKind;
        // The language has to be set before the label, because the label is measured when it is
        // given to the box.
        SetTextLanguage(language);
        auto* labelled = new UICheckBox;
        labelled->Create(16, c.created);
        window.AddChild(labelled);
        labelled->SetBitmapsAndLabel("none_on.bmp", "none_off.bmp", "Open at the gate");
        EXPECT_EQ(labelled->height, c.height);
        EXPECT_EQ(labelled->width, labelled->GetTextWidth("Open at the gate", 0, 0, 12, false, false) + 3);
        // A window that gives the box a width of its own keeps the height.
        labelled->Resize(60, c.created);
        EXPECT_EQ(labelled->width, 60);
        EXPECT_EQ(labelled->height, c.height);
        window.RemoveChild(labelled, 1);
    }
    // The fixture's TearDown does not restore the language, so it is done here.
    SetTextLanguage(TextLanguage{});
}

// A label cut off, by the window's edge or by a width the window gives the
// box, shows whole in a balloon; a box's own tool tip comes first, and a
// label that fits shows none.
TEST_F(UICheckBoxTest, ALabelCutOffShowsWholeWhenPointedAt) {
    // The table below keeps pointers into this string, so it must outlive the loop.
    const std::string longLabel = "Open a window for every whisper from the far harbour";
    // The long label is cut by the window's edge, and "Big splashes" by its given width of 48.
    // "Chime" fits both at its own width and at 90, so no balloon is expected for it.
    const struct {
        const char* label;
        int givenWidth;  // 0: the label's own
        const char* toolTip;
        bool cut;
        std::string balloon;
    } cases[] = {{longLabel.c_str(), 0, "", true, longLabel},
                 {longLabel.c_str(), 0, "Whispers", true, "Whispers"},
                 {"Big splashes", 48, "", true, "Big splashes"},
                 {"Chime", 0, "", false, ""},
                 {"Chime", 90, "", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new host for each case keeps a balloon of the previous case from being counted.
        tal::test::FakeBalloonHost balloons;
        auto* labelled = new UICheckBox;
        labelled->Create(12, 12);
        window.AddChild(labelled);
        // At x = 6 in a window 200 wide, 194 pixels are left for the label.
        labelled->Move(6, 20);
        labelled->SetBitmapsAndLabel("none_on.bmp", "none_off.bmp", c.label);
        // This must follow SetBitmapsAndLabel, which sizes the box to its label and would
        // overwrite the given width.
        if (c.givenWidth) labelled->Resize(c.givenWidth, 12);
        labelled->SetToolTip(c.toolTip);
        EXPECT_EQ(labelled->LabelCut(), c.cut);
        std::string shown;
        tal::test::RunInGameMode(
            [&] {
                labelled->OnMouseHover(4, 4);
                // The text is copied out while the game mode is still running. With no balloon the
                // string stays empty, which is what the uncut cases expect.
                if (const auto* balloon = balloons.Only()) shown = balloon->look.text;
            },
            [](int, intptr_t, intptr_t) { return 0; });
        EXPECT_EQ(shown, c.balloon);
        window.RemoveChild(labelled, 1);
    }
}

// A window that keeps its radio group exclusive, as the game windows do.
class RadioGroupWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        if (msg != UIRadioBtn::kMsgPressed) return 0;
        presses.push_back(static_cast<int>(b));
        // Each member is told its state, not just the pressed one, and that is what clears the
        // former choice. A press from id 301 sends 0, 1, 0 to ids 300, 301 and 302.
        for (UIRadioBtn* member : group) member->SendMsg(this, UIRadioBtn::kMsgSetState, member->windowId == a);
        return 0;
    }
    std::vector<UIRadioBtn*> group;
    std::vector<int> presses;
};

TEST(UIRadioBtn, GroupFollowsMessage13FromTheWindow) {
    UIWindowMgr::ResetInstance();
    RadioGroupWindow window;
    window.Create(200, 60);
    for (int i = 0; i < 3; ++i) {
        auto* radio = new UIRadioBtn;
        radio->Create(60, 16);
        // Ids and values use different ranges, so a mix-up of the two message arguments would show
        // in the results.
        radio->windowId = 300 + i;
        radio->value = 10 + i;
        window.AddChild(radio);
        window.group.push_back(radio);
    }
    const auto states = [&] {
        std::vector<int> out;
        for (UIRadioBtn* r : window.group) out.push_back(r->state);
        return out;
    };
    window.group[1]->OnLBtnDown(2, 2);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 0}));
    window.group[1]->OnLBtnDown(2, 2);  // already chosen: reported again
    window.group[2]->OnLBtnDown(2, 2);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    // A disabled button of this kind stays silent: presses ends with three entries, 11, 11 and 12,
    // and the third button remains chosen.
    window.group[0]->enabled = 0;
    window.group[0]->OnLBtnDown(2, 2);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(window.presses, (std::vector<int>{11, 11, 12}));
    EXPECT_EQ(window.group[0]->SendMsg(nullptr, 99, 1), 0);
    UIWindowMgr::ResetInstance();
}

TEST(UIBmpRadioBtnTest, ReportsEveryPressAndLooksFollowState) {
    UIWindowMgr::ResetInstance();
    MsgRecorder window;
    window.Create(200, 100);
    auto* radio = new UIBmpRadioBtn;
    radio->Create(40, 20);
    radio->value = 3;
    window.AddChild(radio);

    radio->disabled = true;
    radio->OnLBtnDown(1, 1);
    ASSERT_EQ(window.sent.size(), 1u) << "disabled presses are reported too";
    EXPECT_EQ(window.sent[0].msg, UIBmpRadioBtn::kMsgPressed);
    EXPECT_EQ(window.sent[0].a, UIBmpRadioBtn::kDefaultId);
    EXPECT_EQ(window.sent[0].b, 3);
    EXPECT_EQ(radio->state, 0) << "only the window's message 13 checks it";

    // The rows run in order of precedence: disabled gives look 3 even when checked and hovered,
    // checked gives 2 even when hovered, then hovered gives 1 and otherwise 0.
    const struct {
        bool disabled, hovered;
        int state, look;
    } looks[] = {{true, true, 1, 3}, {false, true, 1, 2}, {false, true, 0, 1}, {false, false, 0, 0}};
    for (const auto& l : looks) {
        radio->disabled = l.disabled;
        radio->SendMsg(nullptr, UIBmpRadioBtn::kMsgSetState, l.state);
        if (l.hovered)
            radio->OnMouseEnter();
        else
            radio->OnMouseLeave();
        EXPECT_EQ(radio->Look(), l.look);
        // Nothing is expected of the drawing itself; it only has to run in each look without
        // bitmaps or captions.
        radio->OnDraw();
    }
    window.DeleteAllChildren();
    UIWindowMgr::ResetInstance();
}

TEST(UIBmpRadioBtnTest, BitmapsGrowTheButtonAndCaptionsReplaceTheirLook) {
    UIWindowMgr::ResetInstance();
    tal::test::TempDir dir(true);
    dir.Write("data/texture/tab_on.bmp",
              tal::test::WriteBmp24(50, 14, std::vector<uint32_t>(50 * 14, 0xFF3060A0)));
    UIBmpRadioBtn radio;
    radio.Create(30, 20);
    EXPECT_FALSE(radio.SetBitmapName("nowhere.bmp", 0));
    EXPECT_EQ(radio.width, 30);
    // Each side grows on its own and never shrinks: 30 by 20 with a bitmap of 50 by 14 becomes 50
    // by 20.
    EXPECT_TRUE(radio.SetBitmapName("tab_on.bmp", 2));
    EXPECT_EQ(radio.width, 50);
    EXPECT_EQ(radio.height, 20);
    EXPECT_EQ(radio.bitmapNames[2], "tab_on.bmp");

    // The caption is set before the styles because centring measures it.
    radio.caption = "Inbox";
    radio.SetStateCaption(1, 12, 0x9C3E1F, 1, false, UIBmpRadioBtn::kCentred, 4);
    // A second style for the same state replaces the first, so there is still one entry, now with
    // x = 7.
    radio.SetStateCaption(1, 12, 0x9C3E1F, 1, false, 7, 5);
    ASSERT_EQ(radio.styles.size(), 1u);
    EXPECT_EQ(radio.styles[0].x, 7);
    radio.SetStateCaption(2, 12, 0, 1, true, UIBmpRadioBtn::kCentred, 4);
    ASSERT_EQ(radio.styles.size(), 2u);
    // Half of the free width, cut to a whole number: a text 29 wide would give (50 - 29) * 0.5 =
    // 10.5, so 10.
    EXPECT_EQ(radio.styles[1].x,
              static_cast<int>((50 - radio.GetTextWidth("Inbox", 0, 0, 12, true, false)) * 0.5));
    radio.state = 1;
    radio.OnDraw();
    // The bitmap came from this test's own directory, so it is dropped from the shared resource
    // manager before later tests run.
    CResMgr::GetInstance().UnloadAll();
    UIWindowMgr::ResetInstance();
}

}  // namespace
