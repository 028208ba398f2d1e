// The cash window's lists: the goods page's two columns, the visible rows of
// the selection, and entries whose picture is missing.
#include "3dlib/CDCBitmap.h"
#include "ui/framework/UITestSupport.h"
#include "resource/CResMgr.h"
#include "script/ItemTablesState.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/common/UInCashWnd.h"

namespace cash_lists_test {

// Neither this colour nor the picture's is black, so black pixels found by BlackIn were drawn as
// text by the window and do not come from the ground or the picture.
constexpr uint32_t kListBackdrop = 0x808080;
constexpr uint32_t kPicture = 0x20A040;

using tal::test::Rgb;

// The right and bottom edges are exclusive, so neighbouring areas can share an edge without
// counting a pixel twice.
int BlackIn(const UIWindow& w, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += Rgb(w, x, y) == 0;
    return n;
}

class UInCashListsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Resources and bitmaps cached by earlier tests are dropped first. Otherwise a lookup made
        // before dew_lamp.bmp was written could still answer for it.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        std::vector<uint32_t> px(10 * 10, 0xFF000000 | kPicture);
        dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "collection/dew_lamp.bmp",
                  tal::test::WriteBmp24(10, 10, px));
        ItemTables().items[7400].identifiedResName = "dew_lamp";
        // No file of this name is written, so entry 7401 takes the path for a missing picture.
        ItemTables().items[7401].identifiedResName = "no_such_picture";
        cash.Create(640, 460);
        cash.ClearDC(kListBackdrop);
        // Rows of 100 starting at 20 put row k at y = 20 + k * 100, that is 20, 120, 220 and 320,
        // which the pixel checks below rely on.
        cash.rowHeight = 100;
        cash.rowTop = 20;
    }
    void TearDown() override {
        // The item tables are shared by the process, so the two invented entries are taken out
        // again.
        ItemTables().items.erase(7400);
        ItemTables().items.erase(7401);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    static ItemInfo Entry(const char* id, int price, int count = 1) {
        ItemInfo item;
        item.itemId = id, item.identified = 1, item.price = price, item.count = count, item.index = 1;
        return item;
    }
    tal::test::TempDir dir{true};
    UInCashWnd cash;
};

TEST_F(UInCashListsTest, SecondPageShowsTheRestInTheLeftColumn) {
    // A page holds eight goods, four in each column. Eleven goods leave three for page 2, so rows
    // 0 to 2 of the left column have pictures and row 3 keeps the backdrop.
    cash.goods.assign(11, Entry("7400", 1500));
    cash.page = 2;
    cash.DrawLists();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Rgb(cash, 71 + 5, 20 + k * 100 + 5), k < 3 ? kPicture : kListBackdrop) << k;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Rgb(cash, 257 + 5, 20 + k * 100 + 5), kListBackdrop) << k;
    // The price right-aligned to x + 152, the label at x + 112.
    EXPECT_GT(BlackIn(cash, 71 + 100, 20 + 84, 71 + 153, 20 + 100), 0);
    // The strip from x 224 up to the second column at 257 must stay empty. Together with the check
    // above it pins the right edge of the price.
    EXPECT_EQ(BlackIn(cash, 71 + 153, 20 + 84, 71 + 186, 20 + 100), 0);
    EXPECT_GT(BlackIn(cash, 71 + 112, 20 + 64, 71 + 150, 20 + 78), 0);
    EXPECT_EQ(BlackIn(cash, 257, 0, 440, 460), 0);
}

TEST_F(UInCashListsTest, FirstPageFillsBothColumns) {
    cash.goods.assign(8, Entry("7400", 20));
    cash.DrawLists();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Rgb(cash, 71 + 5, 20 + k * 100 + 5), kPicture) << k;
        EXPECT_EQ(Rgb(cash, 257 + 5, 20 + k * 100 + 5), kPicture) << k;
    }
}

TEST_F(UInCashListsTest, SelectionRowsThatExist) {
    cash.selection = {Entry("7400", 10), Entry("7401", 25000, 3), Entry("7400", 7)};
    // Starting at entry 1 moves the list up by one: entry 1, which has no picture, lands in the
    // row at y 20 and entry 2 in the row at 120. Entry 0 is not drawn.
    cash.firstSelection = 1;
    cash.DrawLists();
    EXPECT_EQ(Rgb(cash, 453 + 5, 20 + 5), kListBackdrop) << "no picture for the second entry";
    EXPECT_EQ(Rgb(cash, 453 + 5, 120 + 5), kPicture);
    // The missing picture's row still has its price and count.
    EXPECT_GT(BlackIn(cash, 550, 20 + 42, 640, 20 + 56), 0);
    EXPECT_GT(BlackIn(cash, 540, 20 + 84, 591, 20 + 100), 0);
    // Nothing black from x 591 on means that the text found just left of it ends there.
    EXPECT_EQ(BlackIn(cash, 591, 20 + 84, 640, 20 + 100), 0);
    // Three entries less the one scrolled away leave two rows, so the area from y 220, where a
    // third row would begin, stays empty.
    EXPECT_EQ(BlackIn(cash, 440, 220, 640, 460), 0) << "only two rows from the first visible one";
}

}  // namespace cash_lists_test
