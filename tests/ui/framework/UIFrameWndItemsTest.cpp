// Item icons: the icon by the item's resource name with its key, the count's
// two places, the tints, and the card colour's conversion.
#include "3dlib/CDCBitmap.h"
#include "UITestSupport.h"
#include "resource/CResMgr.h"
#include "script/ItemTablesState.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "script/ItemInfo.h"

namespace {

using tal::test::Rgb;

// Sets up one item, 7100, whose identified name has a picture on disk and whose unidentified name
// has none. The tests then switch item.identified and the draw flags to choose between the two.
class UIFrameWndItemsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        CResMgr::GetInstance().UnloadAll();
        // A 24 x 24 icon: magenta corners, a red-brown body.
        std::vector<uint32_t> px(24 * 24, 0xFF904020);
        // The two ends of the icon's first row hold the key colour.
        px[0] = px[23] = 0xFFFF00FF;
        dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "item/frost_petal.bmp",
                  tal::test::WriteBmp24(24, 24, px));
        // This creates the entry in tables shared by all tests, so TearDown has to erase it.
        ITEM_DESC& desc = ItemTables().items[7100];
        desc.identifiedResName = "frost_petal";
        desc.unidentifiedResName = "missing_one";
        item.itemId = "7100";
        item.identified = 1;
    }
    void TearDown() override {
        ItemTables().items.erase(7100);
        CResMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    tal::test::TempDir dir{true};
    ItemInfo item;
};

TEST_F(UIFrameWndItemsTest, IconWithItsKeyAndTheUnidentifiedPicture) {
    UIFrameWnd frame;
    frame.Create(60, 60);
    // ClearDC takes a GDI colour, so the background reads back as 0x302010.
    frame.ClearDC(0x00102030);
    frame.DrawItemIconByName(5, 5, item, false);
    EXPECT_EQ(Rgb(frame, 10, 10), 0x904020u);
    EXPECT_EQ(Rgb(frame, 5, 5), 0x302010u) << "the magenta corner is keyed out";
    // Clears away the first icon, which would otherwise still be there when the test looks for
    // nothing drawn.
    frame.ClearDC(0x00102030);
    item.identified = 0;
    frame.DrawItemIconByName(5, 5, item, false);
    EXPECT_EQ(Rgb(frame, 10, 10), 0x302010u) << "no unidentified picture: nothing";
    frame.DrawItemIconByName(5, 5, item, true);
    EXPECT_EQ(Rgb(frame, 10, 10), 0x904020u) << "forced identified";
}

TEST_F(UIFrameWndItemsTest, CountPlaces) {
    // Black count pixels appear right of x + 14 for 5, from x for 1500.
    struct Case {
        int count;
        bool below;
        int fromX, fromY;
    };
    // A short count sits at the icon's right, a long one such as 1500 starts at its left edge, and
    // the below form moves to (16, 20).
    for (const Case c : {Case{5, false, 14, 15}, Case{1500, false, 0, 15}, Case{5, true, 16, 20}}) {
        UIFrameWnd frame;
        frame.Create(80, 60);
        frame.ClearDC(0x00808080);
        frame.DrawItemCount(0, 0, c.count, c.below);
        // Starting at the canvas size makes a count that drew no black fail the upper limit on
        // minX. The 3 pixels allowed there leave room for the blank edge of a glyph.
        int minX = 80, minY = 60;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                if (Rgb(frame, x, y) == 0) {
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                }
        EXPECT_GE(minX, c.fromX) << c.count;
        EXPECT_LE(minX, c.fromX + 3) << c.count;
        EXPECT_GE(minY, c.fromY) << c.count;
    }
}

TEST_F(UIFrameWndItemsTest, CountShownByEachForm) {
    UIFrameWnd a, b;
    a.Create(60, 60);
    b.Create(60, 60);
    item.count = -1;
    a.ClearDC(0x00808080);
    a.DrawItemIconWithCount(30, 30, item, false, true);
    b.ClearDC(0x00808080);
    b.DrawItemIconScaled(0, 30, 30, item, true, true);
    size_t blackA = 0, blackB = 0;
    // The region starts at (46, 50), which is the icon's place (30, 30) plus the (16, 20) of the
    // below form.
    for (int y = 50; y < 60; ++y)
        for (int x = 46; x < 60; ++x) {
            blackA += Rgb(a, x, y) == 0;
            blackB += Rgb(b, x, y) == 0;
        }
    EXPECT_EQ(blackA, 0u) << "no count for -1";
    EXPECT_GT(blackB, 0u) << "the tinted form shows -1";
    // The icon's body is 0x904020, so its mean is (144 + 64 + 32) / 3 = 80, and 120 is 0x78 in
    // each channel.
    EXPECT_EQ(Rgb(b, 40, 40), 0x787878u) << "grey: the channels' mean (80) raised to 120";
}

TEST_F(UIFrameWndItemsTest, CardColourConversion) {
    // A plain swap of red and blue would give 0x2FFFAD, so this one colour is replaced by a fixed
    // value. The next line shows the ordinary swap.
    EXPECT_EQ(UIFrameWnd::CardColourGdi(0xADFF2F), 0x009966u);
    EXPECT_EQ(UIFrameWnd::CardColourGdi(0x123456), 0x563412u);
}

}  // namespace
