#include "ui/controls/UISpriteButton.h"

#include "ActWriter.h"
#include "ControlTestSupport.h"
#include "SprWriter.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::test::RecordingParent;

// Action 0 has four motions showing images 0..3, image d being (6 + 2d) x (4 + d);
// action 1 has one.
void WriteFigure(const tal::test::TempDir& dir) {
    tal::tools::SprFile spr;
    spr.palette = tal::tools::SamplePalette();
    tal::tools::ActFile act;
    std::vector<tal::tools::ActMotionSpec> walk;
    for (int d = 0; d < 4; ++d) {
        tal::tools::SprIndexedImage image;
        image.width = static_cast<uint16_t>(6 + 2 * d);
        image.height = static_cast<uint16_t>(4 + d);
        image.indices.assign(static_cast<size_t>(image.width) * image.height, 1);
        spr.indexed.push_back(image);
        tal::tools::ActClipSpec clip;
        clip.spriteIndex = d;
        clip.width = image.width;
        clip.height = image.height;
        tal::tools::ActMotionSpec motion;
        motion.clips.push_back(clip);
        walk.push_back(motion);
    }
    act.actions.push_back(walk);
    act.actions.push_back({walk[0]});
    dir.Write("data/sprite/lantern.spr", tal::tools::BuildSpr(spr));
    dir.Write("data/sprite/lantern.act", tal::tools::BuildAct(act));
}

class UISpriteButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        WriteFigure(dir);
        window.Create(300, 200);
        button = new UISpriteButton;
        button->SetSprite("lantern.spr");
        button->Create(40, 40);
        button->Move(20, 30);
        window.AddChild(button);
    }
    void TearDown() override {
        window.DeleteAllChildren();
        CResMgr::GetInstance().UnloadAll();
        UIWindowMgr::ResetInstance();
    }
    tal::test::TempDir dir{true};
    RecordingParent window;
    UISpriteButton* button = nullptr;
};

TEST_F(UISpriteButtonTest, AnyExtensionGivesBothFiles) {
    for (const char* name : {"lantern.act", "lantern.spr", "lantern.xyz"}) {
        UISpriteButton b;
        b.SetSprite(name);
        EXPECT_EQ(b.sprName, "lantern.spr") << name;
        EXPECT_EQ(b.actName, "lantern.act") << name;
    }
    UISpriteButton b;
    b.SetSprite(std::string(300, 'a') + ".spr");
    EXPECT_TRUE(b.sprName.empty()) << "too long a name changes nothing";
}

TEST_F(UISpriteButtonTest, FrameSizesComeFromTheFirstLayer) {
    EXPECT_EQ(button->GetFrameWidth(0, 2), 10);
    EXPECT_EQ(button->GetFrameHeight(0, 3), 7);
    UISpriteButton missing;
    missing.SetSprite("nowhere.spr");
    EXPECT_EQ(missing.GetFrameWidth(0, 0), 0);
}

TEST_F(UISpriteButtonTest, AnimationWrapsAfterTheLastMotion) {
    button->animate = 1;
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        shown.push_back(button->frame);
        button->OnDraw();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));
    button->action = 7;  // no such action
    button->OnDraw();
    EXPECT_EQ(button->action, 0);
    EXPECT_EQ(button->frame, 0);
    button->animate = 0;
    button->frame = 2;
    button->OnDraw();
    EXPECT_EQ(button->frame, 2) << "a still frame stays";
}

TEST_F(UISpriteButtonTest, MouseReachesTheWindowUnderneath) {
    button->OnLBtnDown(5, 6);
    ASSERT_EQ(window.presses.size(), 1u);
    EXPECT_EQ(window.presses[0], std::make_pair(25, 36));
    EXPECT_EQ(button->state, 2) << "the button itself is pressed too";
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), button);
    button->OnLBtnUp(5, 6);
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].msg, UIButton::kMsgClick);

    button->disabled = true;
    button->OnLBtnDown(5, 6);
    EXPECT_EQ(window.presses.size(), 2u) << "a disabled button still passes the press on";

    UISpriteButton alone;  // no window above: nothing to pass to
    alone.Create(10, 10);
    alone.OnLBtnDown(1, 1);
    alone.OnMouseMove(1, 1);
}

TEST_F(UISpriteButtonTest, HeadButtonWithoutSecondLayerDrawsNothing) {
    auto* head = new UIHeadsprButton;
    head->SetSprite("lantern.act");
    head->Create(20, 20);
    window.AddChild(head);
    head->OnDraw();  // one layer only: no crash, nothing drawn
    SUCCEED();
}

}  // namespace
