// The frame windows' builders make this library's controls once the kit is in.
#include "ui/controls/ControlKit.h"
#include "app/BalloonHost.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIString.h"
#include "ui/controls/ChatTextConversion.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

// The kit and the window manager are both global, so each test starts with a fresh manager and an
// installed kit, and leaves neither behind for the next.
class ControlKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        tal::ui::InstallControlKit();
    }
    void TearDown() override {
        tal::ui::UninstallControlKit();
        UIWindowMgr::ResetInstance();
    }
};

TEST_F(ControlKitTest, BuildersMakeTheLibrarysControls) {
    UIFrameWnd frame;
    frame.Create(200, 100);
    // The cast checks the concrete class, since the builder hands back a more general pointer. The
    // values after it are traced into the control: 7 becomes the window id, "tip" the tool tip, 14
    // the label size.
    auto* box = dynamic_cast<UICheckBox*>(frame.MakeCheckBox(7, 12, 12, "Show", 10, 20, true, "tip", 14, nullptr,
                                                             nullptr, nullptr));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowId, 7);
    EXPECT_EQ(box->parent, &frame);
    EXPECT_EQ(box->label, "Show");
    EXPECT_EQ(box->toolTip, "tip");
    EXPECT_EQ(box->labelSize, 14);
    // A picture that is not there: the button is made, at no size, and numbered.
    auto* button = dynamic_cast<UIBitmapButton*>(frame.MakeBitmapButton(9, 5, 5, "no_such_button", nullptr, false));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->windowId, 9);
    EXPECT_EQ(button->width, 0);

    UIFrameWnd captioned;
    captioned.Create(10, 10);
    // The button is looked up among the children, so exactly one child is expected first. The
    // window starts 10 wide and must end at the button's 90.
    captioned.MakeCaptionButton(90, "Close", 3);
    ASSERT_EQ(captioned.children.size(), 1u);
    auto* caption = dynamic_cast<UIBasicButton*>(captioned.children.front());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->basicCaption, "Close");
    EXPECT_EQ(caption->windowId, 3);
    EXPECT_EQ(captioned.width, 90) << "the window takes the button's size";

    // Zero is the number for no balloon, so any other value shows that a host is in place.
    EXPECT_NE(tal::GetBalloonHost().MakeBalloon(), 0) << "the modes' balloon comes with the kit";
}

// A display text shows its links as the chat window shows them, and the
// first navigation link in its visible form.
TEST_F(ControlKitTest, DisplayTextsShowTheirLinks) {
    // Links are rewritten only while the tag manager exists; the last check destroys it first to
    // show the difference.
    ASSERT_TRUE(CTagMgr::CreateInstance());
    UIFrameWnd frame;
    frame.Create(200, 20);
    // The QUEST tags drop away and leave their text, while the navigation link turns into a name
    // with two coordinates: mossgate9696 shows as <mossgate 564,564>.
    EXPECT_EQ(frame.MakeDisplayText("<QUEST>Ask</QUEST> at <NAVIL>mossgate9696</NAVIL> now", 1000, 0, 12, 0),
              "Ask at <mossgate 564,564> now");
    // Only the address matters: it identifies who set the converter, and the same address is
    // needed to clear it.
    const int owner = 0;
    // The converter merely adds brackets, so their place in the result shows that it was given the
    // whole text and not one link.
    tal::ui::SetChatTextConverter(&owner, [](const std::string& text) { return "[" + text + "]"; });
    EXPECT_EQ(frame.MakeDisplayText("<URL>Hollow Gate</URL> <NAVIL>mossgate9696</NAVIL>", 1000, 0, 12, 0),
              "[Hollow Gate <mossgate 564,564>]")
        << "the chat window's form first, then the link";
    // Cleared before the local owner goes out of scope, so no converter stays installed for later
    // tests.
    tal::ui::ClearChatTextConverter(&owner);
    CTagMgr::DestroyInstance();
    EXPECT_EQ(frame.MakeDisplayText("<NAVIL>mossgate9696</NAVIL>", 1000, 0, 12, 0), "<NAVIL>mossgate9696</NAVIL>")
        << "without the tag manager the link stays as it came";
}

// The character screens lie on their picture window, not on a stand-in frame.
TEST_F(ControlKitTest, CharacterScreensLieOnTheirPictureWindow) {
    struct Case {
        int id;
        const char* texture;
        int layers;
    };
    // Each window id is paired with a part of its background's texture name and the expected
    // number of layers.
    const Case cases[] = {{277, "select_character_ver3\\bg_back1.tga", 5},
                          {278, "make_character_ver2\\bg_back2.tga", 1}};
    for (const Case& c : cases) {
        // A fresh manager for each id, so the search below cannot find the background of the case
        // before.
        UIWindowMgr::ResetInstance();
        ASSERT_NE(UIWindowMgr::GetInstance().MakeWindow(c.id), nullptr) << c.id;
        const UIRPImageWnd* background = nullptr;
        for (UIWindow* window : UIWindowMgr::GetInstance().Windows())
            if (auto* image = dynamic_cast<UIRPImageWnd*>(window)) background = image;
        ASSERT_NE(background, nullptr) << c.id;
        // A part of the name is enough, so a folder in front of it does not matter.
        EXPECT_NE(background->textureName.find(c.texture), std::string::npos) << background->textureName;
        EXPECT_EQ(background->layers, c.layers);
    }
}

TEST_F(ControlKitTest, WithoutTheKitBuildersMakeNothing) {
    // TearDown uninstalls once more, so in this test the uninstall runs twice and has to allow
    // that.
    tal::ui::UninstallControlKit();
    EXPECT_EQ(GetControlKit(), nullptr);
    UIFrameWnd frame;
    frame.Create(50, 50);
    EXPECT_EQ(frame.MakeBitmapButton(1, 0, 0, "x", nullptr, false), nullptr) << "no kit, no controls";
}

}  // namespace
