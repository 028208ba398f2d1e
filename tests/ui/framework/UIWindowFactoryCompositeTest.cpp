// Factory cases that depend on pictures and on the game's state: the guild
// window's record, the memorial dungeon window, the mileage window and the
// character selection screen's background.
#include "UITestSupport.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "ui/framework/UIBitmapCache.h"

namespace {

// Builds windows by id through the shared manager and checks the place, the size and the number of
// windows that result. The inputs are set first: a record, a field of the game state or a picture
// written under the fixture's temporary data folder. Resources, bitmaps and the dungeon state
// outlive a case, so the fixture clears them on both sides of it. A case that builds the same id
// twice empties the manager in between, since an open window would be returned as it is.
auto Geometry(const UIWindow* w) { return std::make_tuple(w->x, w->y, w->width, w->height); }

class UIWindowFactoryCompositeTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        GetGameState().m_memorialDungeon = {};
    }
    void TearDown() override {
        GetGameState().m_memorialDungeon = {};
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    // Writes a w x h bitmap of one flat colour where the resource manager looks for interface
    // pictures. The cases compare nothing but its size.
    void Picture(const std::string& file, int w, int h) {
        dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + file,
                  tal::test::WriteBmp24(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), 0xFF204060)));
    }
    tal::test::TempDir dir{true};
};

TEST_F(UIWindowFactoryCompositeTest, GuildWindowRepairsItsRecordFirst) {
    mgr().GetWndInfo("GUILDWNDINFO") = {0, 34, 400, 317, 0, {9}};  // tab 9: not valid
    // Tab 9 lies outside 0..6, so the record falls back to tab 0 and id 59 yields the window of id
    // 60 + 0.
    UIWindow* guild = mgr().MakeWindow(59);
    ASSERT_NE(guild, nullptr) << "the record's default opens tab 0";
    EXPECT_EQ(mgr().GetWindow(60), guild);
    EXPECT_EQ(guild->windowId, 59);
}

TEST_F(UIWindowFactoryCompositeTest, MemorialWindowOnlyWithADungeon) {
    EXPECT_EQ(mgr().MakeWindow(137), nullptr);
    GetGameState().m_memorialDungeon.name = "frost_fild01";
    UIWindow* memorial = mgr().MakeWindow(137);
    ASSERT_NE(memorial, nullptr);
    EXPECT_EQ(Geometry(memorial), std::make_tuple(0, 310, 200, 150));
    EXPECT_EQ(GetGameState().m_memorialDungeon.state, 1);
    mgr().RemoveAllWindows();
    // With the windows removed and the pointers reset, the next call builds afresh and reads the
    // position set below.
    mgr().ResetWindowPointers();
    mgr().m_memorialWndX = 40;
    mgr().m_memorialWndY = 60;
    EXPECT_EQ(Geometry(mgr().MakeWindow(137)), std::make_tuple(40, 60, 200, 150)) << "where it was left";
}

TEST_F(UIWindowFactoryCompositeTest, MileageWindowTakesItsBackgroundsSize) {
    EXPECT_EQ(Geometry(mgr().MakeWindow(267)), std::make_tuple(800 - 480, 12, 150, 70)) << "no picture";
    mgr().RemoveAllWindows();
    mgr().ResetWindowPointers();
    Picture("basic_interface/mileage_bg1.bmp", 120, 40);
    // The first call looked for the picture before it existed; clearing both caches makes the
    // second look at the disk again.
    tal::ui::PurgeUiBitmaps();
    CResMgr::GetInstance().UnloadAll();
    // The left edge follows the picture's width, 800 - 120 - 340 = 340, while without a picture it
    // is 320.
    EXPECT_EQ(Geometry(mgr().MakeWindow(267)), std::make_tuple(800 - 120 - 340, 12, 120, 40));
}

TEST_F(UIWindowFactoryCompositeTest, SelectionScreenTakesItsBackgroundsSize) {
    dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "select_character_ver3/bg_back1.tga",
              tal::test::WriteTga(700, 500, std::vector<uint32_t>(700 * 500, 0xFF204060), 32, false));
    UIWindow* select = mgr().MakeWindow(277);
    ASSERT_NE(select, nullptr);
    // (800 - 700) / 2 = 50 and (600 - 500) / 2 = 50.
    EXPECT_EQ(Geometry(select), std::make_tuple(50, 50, 700, 500)) << "centred on the 800 x 600 screen";
    const auto ids = mgr().Windows();
    EXPECT_EQ(ids.size(), 2u) << "the background beneath it";
}

// Leaving a character screen takes its background along: the next screen
// (or the map) is not covered by a leftover picture.
TEST_F(UIWindowFactoryCompositeTest, CharacterScreenBackgroundGoesWithTheScreen) {
    for (const int id : {277, 278}) {
        ASSERT_NE(mgr().MakeWindow(id), nullptr) << id;
        EXPECT_EQ(mgr().Windows().size(), 2u) << id;
        EXPECT_TRUE(mgr().DeleteWindow(id)) << id;
        // DeleteWindow leaves the window listed; this call takes it off the list, and the count
        // can then reach zero.
        mgr().DeleteRemovedWindows();
        EXPECT_TRUE(mgr().Windows().empty()) << id;
    }
    ASSERT_NE(mgr().MakeWindow(277), nullptr);
    ASSERT_NE(mgr().MakeWindow(278), nullptr);
    mgr().DeleteRemovedWindows();
    EXPECT_EQ(mgr().Windows().size(), 3u) << "one background for the two screens";
}

}  // namespace
