// The NPC picture window: its size from the sprite's first drawn image,
// its blank default, and the navigation a click starts.
#include "ActWriter.h"
#include "CharacterSprites.h"
#include "EquipmentWindowsTestSupport.h"
#include "NpcPictureTestSupport.h"
#include "SprWriter.h"
#include "3dlib/CDCBitmap.h"
#include "resource/CResMgr.h"
#include "support/CanvasPixels.h"
#include "ui/windows/items/equipment/UINpcSprWnd.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviTables.h"

#include <gtest/gtest.h>

namespace npc_spr_test {

// A sprite of two images and an action whose first frame draws the second.
void WriteNpcSprite(tal::test::TempDir& dir, const std::string& name, bool withSprite) {
    tal::tools::SprFile sprite;
    // The sizes differ on purpose. The action below draws only image 1, so a window that ends up
    // 22 by 31 took its size from the drawn image and not from image 0, which is 10 by 12.
    for (const auto& [w, h] : {std::pair{10, 12}, std::pair{22, 31}}) {
        tal::tools::SprIndexedImage image;
        image.width = static_cast<uint16_t>(w);
        image.height = static_cast<uint16_t>(h);
        // The index buffer needs exactly width times height entries, 120 for the first image and
        // 682 for the second. One index fills them all, because only the sizes matter to these
        // tests.
        image.indices.assign(static_cast<size_t>(w * h), 3);
        sprite.indexed.push_back(image);
    }
    sprite.palette = tal::tools::SamplePalette();
    tal::tools::ActFile act;
    tal::tools::ActMotionSpec motion;
    tal::tools::ActClipSpec blank, drawn;
    // A clip with sprite index -1 draws nothing. It stands first in the motion, so whoever looks
    // for the window's size has to skip it and go on to the clip that names image 1.
    blank.spriteIndex = -1;
    drawn.spriteIndex = 1;
    motion.clips = {blank, drawn};
    act.actions = {{motion}};
    dir.Write("data/sprite/npc/" + name + ".act", tal::tools::BuildAct(act));
    // Leaving the .spr out gives an action whose images cannot be loaded, a different failure from
    // a name that has no files at all.
    if (withSprite) dir.Write("data/sprite/npc/" + name + ".spr", tal::tools::BuildSpr(sprite));
}

class UINpcSprWndTest : public equipment_window_test::EquipmentWindowFixture {
protected:
    // The navigation and resource managers are singletons that outlive the test. Guidance, map
    // tables and loaded sprites are dropped here, before the base fixture is torn down, so the
    // next test does not start with them.
    void TearDown() override {
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        navi.OnRestart();
        navi.ClearNaviTables();
        CResMgr::GetInstance().UnloadAll();
        EquipmentWindowFixture::TearDown();
    }
};

TEST_F(UINpcSprWndTest, TheWindowTakesTheFirstDrawnImagesSizeOrStaysBlank) {
    WriteNpcSprite(work, "reed_warden", true);
    WriteNpcSprite(work, "reed_warden_cut", false);
    // The second and third rows reach the same blank default by different ways: an action without
    // its images, and a name with no files. Both keep 75 by 145 and hold no sprite.
    const struct {
        const char* name;
        int width, height;
        bool loaded;
    } cases[] = {{"reed_warden", 22, 31, true}, {"reed_warden_cut", 75, 145, false}, {"nobody_here", 75, 145, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UINpcSprWnd window;
        window.SetSprite(UINpcSprWnd::kDefaultWidth, UINpcSprWnd::kDefaultHeight, c.name);
        EXPECT_EQ(window.width, c.width);
        EXPECT_EQ(window.height, c.height);
        EXPECT_EQ(window.spr != nullptr, c.loaded);
        window.OnDraw();  // blank or drawn, never past its resources
        EXPECT_EQ(window.width, c.width);
    }
}

TEST_F(UINpcSprWndTest, AClickStartsTheNavigationOnlyWithATarget) {
    CNaviMgr& navi = CNaviMgr::GetInstance();
    navi.AddMap(new CNavi_Map(0, "reedmere", "Reedmere Shore", 120, 120, 5001));
    UINpcSprWnd window;
    // A name without files keeps the window at its default size, so the point (5, 5) used below
    // lies inside it and the click does not depend on any sprite.
    window.SetSprite(UINpcSprWnd::kDefaultWidth, UINpcSprWnd::kDefaultHeight, "nobody_here");
    int cursor = -1;
    tal::test::RunInGameMode(
        [&] {
            window.OnMouseShape(5, 5);
            // The cursor belongs to the current game mode, so it is read inside the callback,
            // after the hover and before the click.
            cursor = GetModeMgr().GetCurMode()->GetCursorType();
            window.OnLBtnUp(5, 5);
        },
        [](int, intptr_t, intptr_t) { return 0; });
    EXPECT_EQ(cursor, 2) << "the hand shows without a target too";
    EXPECT_EQ(navi.GetGuidedTarget().kind, -1) << "no target, no navigation";

    window.SetNaviTarget("reedmere", 40, 30);
    // The same click as before, now with a target set, so the target alone makes the difference
    // between kind -1 and kind 0.
    window.OnLBtnUp(5, 5);
    EXPECT_EQ(navi.GetGuidedTarget().kind, 0) << "a map position";
    EXPECT_EQ(navi.GetSearchText(), "reedmere") << "the map the target lies on";
    EXPECT_EQ(window.SendMsg(nullptr, 6, 1), 0);
}

TEST_F(UINpcSprWndTest, TheSampleNpcStandsInAQuestWindowsCorner) {
    const tal::tools::CharacterPart body = tal::tools::BuildCharacterPart(tal::tools::CharacterPartKind::Body, 7);
    // The path is built from the sample NPC's own sprite name, so the files are in place before
    // the helper below creates the picture.
    const std::string base = std::string("data/sprite/npc/") + tal::tools::kSampleNpc.sprite;
    work.Write(base + ".spr", body.spr);
    work.Write(base + ".act", body.act);
    UIFrameWnd quest;
    quest.Create(280, 200);
    UINpcSprWnd* picture = equipment_window_test::AddSampleNpcPicture(quest, 10, 30, "reedmere", 12, 14);
    EXPECT_EQ(picture->parent, &quest);
    EXPECT_EQ(picture->width, tal::tools::kBodyWidth) << "sized from the body's first image";
    EXPECT_EQ(picture->height, tal::tools::kBodyHeight);
    EXPECT_EQ(picture->naviMap, "reedmere");
    EXPECT_EQ(picture->naviX, 12);
    picture->OnDraw();
    // The size is checked again after drawing, since the draw must not resize the window away from
    // the body's first image.
    EXPECT_EQ(picture->width, tal::tools::kBodyWidth);
    int drawn = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
            if (tal::test::Rgb(*picture, x, y) != (UIWindow::kColourKey & 0xFFFFFF)) ++drawn;
    // A quarter of the area is enough, because a figure leaves part of its rectangle transparent.
    EXPECT_GT(drawn, tal::tools::kBodyWidth * tal::tools::kBodyHeight / 4) << "the body's picture is in the canvas";
}

}  // namespace npc_spr_test
