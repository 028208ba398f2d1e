/*
 * Checks UISpriteButton and UIHeadsprButton against small sprite, action and palette files written
 * for each test. One fixture hangs a button in a recording window and looks at its fields and at
 * what it passes up; the other draws on a canvas and reads the pixels back. Both write their files
 * in SetUp before the button gets its names, and both unload the resource manager and reset the
 * window manager in TearDown, because those two are shared between tests. The expected sizes and
 * positions follow from the figures that WriteFigure and WriteVane build, so a change there
 * changes the numbers in the tests.
 */
#include "ui/controls/UISpriteButton.h"

#include "3dlib/CDCBitmap.h"
#include "3dlib/FakeDisplay.h"
#include "ActWriter.h"
#include "ControlTestSupport.h"
#include "SprWriter.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using tal::test::RecordingParent;

// Action 0 has four motions showing images 0..3, image d being (6 + 2d) x (4 + d);
// action 1 has one.
void WriteFigure(const tal::test::TempDir& dir) {
    // The images all differ in size, so a width or height alone tells which motion was looked up:
    // motion 2 shows a 10 x 6 image, motion 3 a 12 x 7 one.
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
    // Action 1 reuses a copy of the first motion, so it also shows image 0.
    act.actions.push_back({walk[0]});
    // The two files must share their base name, since SetSprite derives both names from the one it
    // is given.
    dir.Write("data/sprite/lantern.spr", tal::tools::BuildSpr(spr));
    dir.Write("data/sprite/lantern.act", tal::tools::BuildAct(act));
}

// Holds a 40 x 40 button at (20, 30) in a recording window. The window takes the button as its
// child, so tests do not delete it: DeleteAllChildren in TearDown does.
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
        // A new button for each name, so that a result cannot be left over from the name before.
        UISpriteButton b;
        b.SetSprite(name);
        EXPECT_EQ(b.sprName, "lantern.spr") << name;
        EXPECT_EQ(b.actName, "lantern.act") << name;
    }
    UISpriteButton b;
    // This name is 304 characters long. The button is new, so a name that SetSprite leaves alone
    // is still empty.
    b.SetSprite(std::string(300, 'a') + ".spr");
    EXPECT_TRUE(b.sprName.empty()) << "too long a name changes nothing";
}

// Image 2 is 6 + 2 * 2 = 10 wide and image 3 is 4 + 3 = 7 high. A sprite whose files do not exist
// measures 0 instead of failing.
TEST_F(UISpriteButtonTest, FrameSizesComeFromTheFirstLayer) {
    EXPECT_EQ(button->GetFrameWidth(0, 2), 10);
    EXPECT_EQ(button->GetFrameHeight(0, 3), 7);
    UISpriteButton missing;
    missing.SetSprite("nowhere.spr");
    EXPECT_EQ(missing.GetFrameWidth(0, 0), 0);
}

// With animate set, OnDraw steps the frame on after drawing, so the loop notes the frame before
// each draw. Four motions give 0, 1, 2, 3 and then 0 again.
TEST_F(UISpriteButtonTest, AnimationWrapsAfterTheLastMotion) {
    button->animate = 1;
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        shown.push_back(button->frame);
        button->OnDraw();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));
    // After five draws the frame stands at 1. A draw that finds no such action falls back to
    // action 0 and frame 0, and leaves the frame there although animate is still set.
    button->action = 7;  // no such action
    button->OnDraw();
    EXPECT_EQ(button->action, 0);
    EXPECT_EQ(button->frame, 0);
    button->animate = 0;
    button->frame = 2;
    button->OnDraw();
    EXPECT_EQ(button->frame, 2) << "a still frame stays";
}

// The button lies at (20, 30), so a press at its own (5, 6) must arrive in the window as (25, 36).
// The press reaches the window and also works the button, which takes the capture and goes to
// state 2.
TEST_F(UISpriteButtonTest, MouseReachesTheWindowUnderneath) {
    button->OnLBtnDown(5, 6);
    ASSERT_EQ(window.presses.size(), 1u);
    EXPECT_EQ(window.presses[0], std::make_pair(25, 36));
    EXPECT_EQ(button->state, 2) << "the button itself is pressed too";
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), button);
    // The click message is sent by the release: after press and release together the window has
    // received one message.
    button->OnLBtnUp(5, 6);
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].msg, UIButton::kMsgClick);

    // The first press is still recorded, so a count of 2 means that exactly one more came through.
    button->disabled = true;
    button->OnLBtnDown(5, 6);
    EXPECT_EQ(window.presses.size(), 2u) << "a disabled button still passes the press on";

    // The calls at the end have no expectation; they pass if the button copes with having no
    // parent.
    UISpriteButton alone;  // no window above: nothing to pass to
    alone.Create(10, 10);
    alone.OnLBtnDown(1, 1);
    alone.OnMouseMove(1, 1);
}

TEST_F(UISpriteButtonTest, HeadButtonWithoutSecondLayerDrawsNothing) {
    // The motions of lantern.act have one layer each, while this button draws the second. The
    // window owns the button once it is added.
    auto* head = new UIHeadsprButton;
    head->SetSprite("lantern.act");
    head->Create(20, 20);
    window.AddChild(head);
    head->OnDraw();  // one layer only: no crash, nothing drawn
    SUCCEED();
}

// --- Drawing, read back from the canvas -------------------------------------

void SetEntry(tal::tools::Palette& palette, int index, uint32_t rgb) {
    // An entry takes four bytes, red first, and the fourth is left as it was. Entry 10 starts at
    // byte 40, and 0xF08010 is stored there as F0, 80, 10.
    palette[index * 4] = static_cast<uint8_t>(rgb >> 16);
    palette[index * 4 + 1] = static_cast<uint8_t>(rgb >> 8);
    palette[index * 4 + 2] = static_cast<uint8_t>(rgb);
}

// Channels are multiples of 8, so the 16-bit sheets keep them exactly.
constexpr uint32_t kBack = 0x303030, kRed = 0xF80000, kWhite = 0xF8F8F8, kBlue = 0x0000F8, kGreen = 0x00F800;
// The low four bits of each channel are 0, so dropping them loses nothing.
constexpr uint32_t kTrue = 0xF08010;  // survives the true-colour texture's 4 bits a channel
// The shift binds tighter than the or, so column 3 gives 0x300000 | 0x8040 = 0x308040. Columns
// differ in red alone, which lets a pixel tell which column of the image it came from.
uint32_t Stripe(int column) { return static_cast<uint32_t>(column * 16) << 16 | 0x8040; }

// Holds one palette index per pixel, w * h in all, so callers can change single pixels afterwards
// by position.
tal::tools::SprIndexedImage FilledImage(int w, int h, uint8_t index) {
    tal::tools::SprIndexedImage image;
    image.width = static_cast<uint16_t>(w);
    image.height = static_cast<uint16_t>(h);
    image.indices.assign(static_cast<size_t>(w) * h, index);
    return image;
}

// The offset is the layer's own place in the motion. The default type 0 takes the index from the
// palette images; kTrueColour makes it count through the true-colour ones instead.
tal::tools::ActClipSpec Clip(int index, int dx, int dy, int type = 0) {
    tal::tools::ActClipSpec clip;
    clip.spriteIndex = index;
    clip.x = dx;
    clip.y = dy;
    clip.spriteType = type;
    return clip;
}

// Images: 0 a 10 x 6 red block with a see-through top-left pixel, 1 an 8 x 4
// block whose column c has colour Stripe(c), 2 a white 4 x 4, 3 a blue 6 x 4;
// true-colour image 0 a 2 x 2 of kTrue.
// vane.act, action 0: motion 0 = image 0 at (3, -2), an empty layer, image 1
// at (-15, 5) hanging off the left edge, image 2 at (26, -16) tinted red off
// the top right corner; motion 1 = image 3 with the true-colour image at (1, 1).
// crest.act: motion 0 = image 0, then image 1 far off at (50, 50).
void WriteVane(const tal::test::TempDir& dir) {
    tal::tools::SprFile spr;
    spr.palette = tal::tools::SamplePalette();
    SetEntry(spr.palette, 1, kRed);
    SetEntry(spr.palette, 2, kWhite);
    SetEntry(spr.palette, 3, kBlue);
    // Entries 10 to 17 hold the stripes, clear of entries 1 to 3 used by the plain blocks.
    for (int c = 0; c < 8; ++c) SetEntry(spr.palette, 10 + c, Stripe(c));
    spr.indexed.push_back(FilledImage(10, 6, 1));
    // Index 0 is the see-through one, so the background must show at this pixel.
    spr.indexed[0].indices[0] = 0;
    tal::tools::SprIndexedImage striped = FilledImage(8, 4, 0);
    // The image is 8 wide, so i % 8 is the column: pixel 11 lies in row 1, column 3, and gets
    // entry 13.
    for (size_t i = 0; i < striped.indices.size(); ++i) striped.indices[i] = static_cast<uint8_t>(10 + i % 8);
    spr.indexed.push_back(striped);
    spr.indexed.push_back(FilledImage(4, 4, 2));
    spr.indexed.push_back(FilledImage(6, 4, 3));
    // The top byte is set to 0xFF here; the tests mask it off again when they read a pixel.
    spr.trueColour.push_back({2, 2, std::vector<uint32_t>(4, 0xFF000000 | kTrue)});
    dir.Write("data/sprite/vane.spr", tal::tools::BuildSpr(spr));

    tal::tools::ActMotionSpec first;
    tal::tools::ActClipSpec tinted = Clip(2, 26, -16);
    // White times this tint leaves red: 0xF8F8F8 becomes 0xF80000, which is kRed. That is why the
    // corner layer is expected in kRed.
    tinted.colour[1] = tinted.colour[2] = 0;  // red only
    // The clip with image -1 draws nothing but keeps its place, so the striped image is layer 2
    // and the tinted one layer 3. It also gives the head button an empty second layer to meet.
    first.clips = {Clip(0, 3, -2), Clip(-1, 0, 0), Clip(1, -15, 5), tinted};
    tal::tools::ActMotionSpec second;
    second.clips = {Clip(3, 0, 0), Clip(0, 1, 1, CSprRes::kTrueColour)};
    tal::tools::ActFile act;
    act.actions.push_back({first, second});
    dir.Write("data/sprite/vane.act", tal::tools::BuildAct(act));

    tal::tools::ActMotionSpec head;
    // The offset (50, 50) lies outside the small canvas used for the head button, so the stripes
    // can appear there only if the offset is ignored.
    head.clips = {Clip(0, 0, 0), Clip(1, 50, 50)};
    tal::tools::ActFile crest;
    crest.actions.push_back({head});
    dir.Write("data/sprite/crest.act", tal::tools::BuildAct(crest));

    // A copy of the sprite's palette with entry 1 changed, so a block drawn with index 1 turns
    // from red to green while the other colours stay.
    tal::tools::Palette other = spr.palette;
    SetEntry(other, 1, kGreen);
    dir.Write("data/palette/vane_green.pal", tal::tools::BuildPal(other));
}

// Draws a 40 x 30 button, centre (20, 15), and compares single pixels of its canvas. The base
// fixture is set up first and torn down last, so resources and windows are dealt with while it is
// in place.
class SpriteButtonDrawTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        UIWindowMgr::ResetInstance();
        WriteVane(dir);
        button.SetSprite("vane.spr");
        button.Create(40, 30);
    }
    void TearDown() override {
        CResMgr::GetInstance().UnloadAll();
        UIWindowMgr::ResetInstance();
        FakeRendererTest::TearDown();
    }
    // Clears to the background, then draws: the button itself clears nothing.
    void Draw(UISpriteButton& b) {
        // ClearDC takes its colour with red and blue the other way round from the pixels; kBack
        // has three equal channels, so it reads back unchanged.
        b.ClearDC(kBack);
        b.OnDraw();
    }
    static uint32_t At(const UIWindow& w, int px, int py) {
        // Pixels lie row by row, so (px, py) is at py * width + px. The mask drops the top byte,
        // which the colour constants do not carry. The point must lie inside the canvas, as
        // nothing checks it here.
        return w.canvas->pixels[py * w.canvas->width + px] & 0xFFFFFF;
    }
    struct Probe {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    static void Expect(const UIWindow& w, std::initializer_list<Probe> probes) {
        // The probe's text and position go into the failure message, since one loop checks them
        // all and the line number would not tell them apart.
        for (const Probe& p : probes) EXPECT_EQ(At(w, p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y;
    }

    tal::test::TempDir dir{true};
    UISpriteButton button;
};

// The first layer is centred and its own offset cancels out. A later layer's top-left corner is
// the first layer's corner plus the difference of the two offsets: 5 and 3 below are half of the
// first layer's 10 x 6, whatever the size of the later layer. A part outside the canvas is cut off
// without moving the rest, so the stripes entering at the left edge begin with Stripe(3).
TEST_F(SpriteButtonDrawTest, LayersKeepTheirOffsetsFromTheCentredFirstAndAreCutToTheCanvas) {
    Draw(button);
    // Layer 0 centred: (20 - 5, 15 - 3) = (15, 12) to (24, 17).
    // Layer 2: (20 - 15 - 3 - 5, 15 + 5 + 2 - 3) = (-3, 19): columns 3..7 at x 0..4.
    // Layer 3: (20 + 26 - 3 - 5, 15 - 16 + 2 - 3) = (38, -2): rows 2..3 at y 0..1, columns 0..1.
    Expect(button, {
                       {15, 12, kBack, "the see-through pixel of the first layer"},
                       {16, 12, kRed, "first layer, top row"},
                       {15, 13, kRed, "first layer, left column"},
                       {24, 17, kRed, "first layer, far corner"},
                       {14, 14, kBack, "left of the first layer"},
                       {25, 14, kBack, "right of the first layer"},
                       {20, 11, kBack, "above the first layer"},
                       {20, 18, kBack, "below the first layer"},
                       {0, 19, Stripe(3), "left-cut layer starts at its fourth column, not shifted"},
                       {4, 22, Stripe(7), "left-cut layer's last column"},
                       {5, 19, kBack, "right of the left-cut layer"},
                       {0, 18, kBack, "above the left-cut layer"},
                       {0, 23, kBack, "below the left-cut layer"},
                       {38, 0, kRed, "tinted white, cut at the top"},
                       {39, 1, kRed, "tinted white, cut at the right"},
                       {37, 0, kBack, "left of the corner layer"},
                       {38, 2, kBack, "only two rows of the corner layer show"},
                   });
}

// The draw shows the frame as it was and then steps on, so the first draw shows motion 0 and
// leaves the frame at 1. The pixel (16, 12) is red in motion 0 and outside the layers of motion 1,
// which makes it tell the two apart.
TEST_F(SpriteButtonDrawTest, AnimationShowsTheNextMotionOnEachDraw) {
    button.animate = 1;
    Draw(button);
    EXPECT_EQ(At(button, 16, 12), kRed) << "motion 0 first";
    EXPECT_EQ(button.frame, 1);
    Draw(button);
    // Motion 1: the blue 6 x 4 centred at (17, 13), its 32-bit layer 2 x 2 at
    // (20 + 1 - 0 - 3, 15 + 1 - 0 - 2) = (18, 14).
    Expect(button, {
                       {16, 12, kBack, "motion 0 is gone"},
                       {17, 13, kBlue, "motion 1's first layer"},
                       {22, 16, kBlue, "its far corner"},
                       {18, 14, kTrue, "the 32-bit layer, straight from its own texture"},
                       {19, 15, kTrue, "the 32-bit layer's far corner"},
                       {20, 15, kBlue, "beside the 32-bit layer"},
                   });
    EXPECT_EQ(button.frame, 0) << "two motions: back to the first";
    Draw(button);
    EXPECT_EQ(At(button, 16, 12), kRed);

    // The frame is set by hand to 1 here. Two draws are needed: the second shows that the first
    // did not step the frame on.
    button.animate = 0;
    button.frame = 1;
    Draw(button);
    Draw(button);
    EXPECT_EQ(At(button, 17, 13), kBlue) << "a still frame is drawn again and again";
}

// The same pixel is drawn three times with index 1, so its colour shows which palette was used.
// The name can be changed between draws and takes effect at the next one.
TEST_F(SpriteButtonDrawTest, PaletteNameReplacesTheSpritesOwnColours) {
    button.SetPaletteName("vane_green.pal");
    Draw(button);
    EXPECT_EQ(At(button, 16, 12), kGreen);
    button.SetPaletteName("");
    Draw(button);
    EXPECT_EQ(At(button, 16, 12), kRed) << "the sprite's own palette again";
    button.SetPaletteName("nowhere.pal");
    Draw(button);
    EXPECT_EQ(At(button, 16, 12), kRed) << "a missing palette falls back to the sprite's";
}

TEST_F(SpriteButtonDrawTest, MissingFilesDrawNothing) {
    // In each pair one file exists and the other does not, so each is tested as the missing one on
    // its own.
    const std::pair<const char*, const char*> cases[] = {{"nowhere.spr", "vane.act"}, {"vane.spr", "nowhere.act"}};
    for (const auto& [spr, act] : cases) {
        UISpriteButton b;
        b.SetSprite(spr);
        // SetSprite has just set both names from one base name, so the action name must be
        // replaced after it; the other way round it would be overwritten.
        b.SetActName(act);
        b.Create(40, 30);
        Draw(b);
        for (int py = 0; py < 30; ++py)
            for (int px = 0; px < 40; ++px) ASSERT_EQ(At(b, px, py), kBack) << spr << " " << act;
    }
}

// This button ignores the first layer, the centring and the offset, and copies the second layer's
// image to (0, 0). The canvas is 12 x 10 and the image 8 x 4, so background remains to the right
// of column 7 and below row 3.
TEST_F(SpriteButtonDrawTest, HeadButtonCopiesTheSecondLayerWholeToTheCorner) {
    UIHeadsprButton head;
    // There is no crest.spr: the images come from vane.spr and the layers from crest.act, so the
    // two names are set separately.
    head.SetSprite("vane.spr");
    head.SetActName("crest.act");
    head.Create(12, 10);
    Draw(head);
    Expect(head, {
                     {0, 0, Stripe(0), "the second layer at (0, 0), its offset ignored"},
                     {7, 3, Stripe(7), "its far corner"},
                     {8, 0, kBack, "right of it"},
                     {0, 4, kBack, "below it"},
                 });
    head.SetActName("vane.act");  // its second layer is empty
    Draw(head);
    EXPECT_EQ(At(head, 0, 0), kBack);
}

}  // namespace
