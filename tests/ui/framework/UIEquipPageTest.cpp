// Item names in coloured pieces (one line, wrapped with "..."), and the
// character figure of a window with looks.
#include "3dlib/CDCBitmap.h"
#include "UITestSupport.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/ItemTablesState.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "script/ItemInfo.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/CharacterPreview.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstring>

namespace {

constexpr uint32_t kBackdrop = 0x808080;  // grey reads the same either way round
// GDI keeps red in the low byte, while Rgb returns red in the high byte, so the tests look for
// this colour as 0xC00000.
constexpr uint32_t kMainColour = 0x0000C0;  // GDI: dark red
constexpr uint32_t kIconPixel = 0x904020;

using tal::test::Rgb;

// Inclusive pixel bounds. The starting values lie outside any test window, so the first matching
// pixel sets all four edges, and right stays -1 when nothing matched.
struct Bounds {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
// Where the window holds pixels of the colour.
Bounds Extent(const UIWindow& w, uint32_t rgb) {
    Bounds box;
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x)
            if (Rgb(w, x, y) == rgb) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// A frame window with looks of its own, as the equipment window has.
class LooksFrame : public UIFrameWnd {
public:
    // Handed out by pointer, so a test can change the fields after the window is created and the
    // next draw sees them.
    PreviewLooks looks;
    const PreviewLooks* GetPreviewLooks() const override { return &looks; }
};

// Gives each test a 300 by 300 window on a plain backdrop, one item with an icon on disk, and a
// builder that splits names into two pieces. The builder, item table and caches are shared by the
// whole process, so TearDown has to put them back.
class UIEquipPageTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Both caches are emptied so that nothing loaded by an earlier test stands in for the
        // bitmap written below.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        std::vector<uint32_t> px(24 * 24, 0xFF000000 | kIconPixel);
        dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "item/lantern_charm.bmp",
                  tal::test::WriteBmp24(24, 24, px));
        // The key matches the itemId set in Item(), and the name matches the bitmap file without
        // its extension.
        ItemTables().items[7300].identifiedResName = "lantern_charm";
        // Two pieces: a prefix in the card colour and the item's own name.
        tal::ui::SetItemNamePartsBuilder([](UIFrameWnd*, const ItemInfo& item, bool, int, ItemNameParts& out) {
            // For "Cap" the text is "+7 Cap" and the ends are 3 and 6, each one past the last byte
            // of its piece. The main colour belongs to the piece that starts at 3.
            out.text = "+7 " + item.extraText;
            out.ends = {3, static_cast<int>(out.text.size())};
            out.mainStart = 3;
            out.mainColour = kMainColour;
        });
        window.Create(300, 300);
        // Text is found by its exact colour, so the background must differ from every colour
        // searched for.
        window.ClearDC(kBackdrop);
    }
    void TearDown() override {
        tal::ui::SetItemNamePartsBuilder(nullptr);
        ItemTables().items.erase(7300);
        GetGameState().m_tenSlotSets = {};
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    // The builder above takes the visible name from extraText, so that is where the test puts it.
    static ItemInfo Item(const std::string& name, int count = 1) {
        ItemInfo item;
        item.index = 5, item.count = count, item.identified = 1, item.itemId = "7300";
        item.extraText = name;
        return item;
    }
    tal::test::TempDir dir{true};
    LooksFrame window;
};

TEST_F(UIEquipPageTest, ShortNameOnOneLine) {
    const ItemInfo item = Item("Cap");
    const int width = window.DrawItemNameParts(10, 40, item, 0xFF0000, 0);
    EXPECT_EQ(width, window.GetTextWidth("+7 Cap", 0, 0, 12, false, false));
    // The first call has already drawn the name, and its pixels would otherwise be measured
    // together with those of the second.
    window.ClearDC(kBackdrop);
    // The result is the x passed in, since the name fits in 200 pixels, whereas DrawItemNameParts
    // returns the width drawn.
    EXPECT_EQ(window.DrawItemName(10, 40, 200, item, 12), 10);
    const Bounds main = Extent(window, 0xC00000);
    ASSERT_FALSE(main.empty());
    EXPECT_GE(main.top, 40);
    EXPECT_LT(main.bottom, 40 + 14);
    // Measured without the blank after "+7", so the name must start to the right of the prefix's
    // last glyph.
    EXPECT_GT(main.left, 10 + window.GetTextWidth("+7", 0, 0, 12, false, false));
    // The prefix is in the (absent) card colour: black.
    const Bounds prefix = Extent(window, 0x000000);
    ASSERT_FALSE(prefix.empty());
    EXPECT_LT(prefix.left, main.left);
}

TEST_F(UIEquipPageTest, LongNameWrapsToTwoLinesWithDots) {
    const ItemInfo item = Item("Lantern of the Mossgate Wardens and their Long Vigil");
    // The limit of 70 pixels is far too narrow for this name, which forces the wrapped form.
    window.DrawItemName(10, 100, 70, item, 12);
    const Bounds main = Extent(window, 0xC00000);
    ASSERT_FALSE(main.empty());
    EXPECT_LT(main.top, 100) << "the two lines start half a spacing higher";
    EXPECT_GE(main.top, 94);
    EXPECT_GT(main.bottom, 100 + 12) << "a second line";
    EXPECT_LT(main.bottom, 94 + 13 + 14) << "no third line";
    EXPECT_LE(main.right, 10 + 70 + 14);
}

TEST_F(UIEquipPageTest, CountPieceInTheOtherColour) {
    const ItemInfo item = Item("Cap", 7);
    // Green sits in the middle byte, so 0x00C000 reads the same in GDI order and in Rgb order.
    EXPECT_EQ(window.DrawItemNameWithCount(10, 40, 280, item, 0x00C000, 12), 10);
    const Bounds main = Extent(window, 0xC00000), other = Extent(window, 0x00C000);
    ASSERT_FALSE(main.empty());
    ASSERT_FALSE(other.empty());
    EXPECT_GT(other.right, main.right + 10) << "the count is one more piece after the name";
    // The prefix is the leftmost piece, so finding the caller's colour left of the name shows that
    // the prefix has it too, and not just the count.
    EXPECT_LT(other.left, main.left) << "the prefix takes the caller's colour, not the card colour";
    EXPECT_GE(other.top, 40) << "still one line";
}

TEST_F(UIEquipPageTest, FittedNameCutsTheRestWithDots) {
    const ItemInfo item = Item("Cap");
    struct Case {
        const char* prefix;  // the builder's first piece, in the card colour
        int maxWidth;
        bool cut;
    };
    // The second prefix alone is wider than 60 pixels, so the cut falls inside it and the main
    // piece is never reached.
    const Case cases[] = {{"+7 ", 300, false}, {"Mossgate Wardens' long-watch ", 60, true}};
    for (const Case& c : cases) {
        // Captures the row by reference, which holds because the next pass installs a new builder
        // and TearDown removes the last one.
        tal::ui::SetItemNamePartsBuilder([&c](UIFrameWnd*, const ItemInfo& it, bool, int, ItemNameParts& out) {
            out.text = c.prefix + it.extraText;
            out.ends = {static_cast<int>(strlen(c.prefix)), static_cast<int>(out.text.size())};
            out.mainStart = static_cast<int>(strlen(c.prefix));
            out.mainColour = kMainColour;
        });
        window.ClearDC(kBackdrop);
        const int drawn = window.DrawItemNameFitted(10, 40, item, c.maxWidth, 0, 0, 12, 0);
        const std::string whole = c.prefix + item.extraText;
        if (c.cut) {
            // The cut form may stop short of the limit by up to 12 pixels, but may not go over it.
            EXPECT_GE(drawn, c.maxWidth - 12) << c.prefix;
            EXPECT_LE(drawn, c.maxWidth) << c.prefix;
            EXPECT_TRUE(Extent(window, 0xC00000).empty()) << "drawing stops after the cut form";
        } else {
            EXPECT_EQ(drawn, window.GetTextWidth(whole.c_str(), 0, 0, 12, false, false));
            EXPECT_FALSE(Extent(window, 0xC00000).empty());
        }
    }
}

TEST_F(UIEquipPageTest, CharacterPreviewWithTheWindowsLooks) {
    struct Call {
        UIWindow* target;
        int x, y, asQuads;
        PreviewLooks looks;
    };
    std::vector<Call> calls;
    // Records each request in place of drawing a figure. The looks are copied, so later changes to
    // the window don't alter what was recorded.
    tal::ui::SetCharacterPreviewDrawer([&calls](UIWindow* target, int x, int y, const PreviewLooks& l, int q) {
        calls.push_back({target, x, y, q, l});
    });
    window.looks.job = 4, window.looks.head = 17, window.looks.robe = 3, window.looks.sex = 1;
    window.DrawCharacterPreview();
    UIFrameWnd plain;
    plain.Create(100, 100);
    plain.DrawCharacterPreview();  // no looks: nothing
    // The drawer refers to the local list of calls, so it must be removed before the test ends.
    // Doing it here also sets up the case without a drawer.
    tal::ui::SetCharacterPreviewDrawer(nullptr);
    window.DrawCharacterPreview();  // no drawer: nothing
    // Three draws were asked for, but only the first had both looks and a drawer.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, &window);
    // One pixel right of the middle: 151 for this 300 pixel wide window.
    EXPECT_EQ(calls[0].x, 300 / 2 + 1);
    EXPECT_EQ(calls[0].y, 149);
    EXPECT_EQ(calls[0].asQuads, 0);
    EXPECT_EQ(calls[0].looks.job, 4);
    EXPECT_EQ(calls[0].looks.head, 17);
    EXPECT_EQ(calls[0].looks.robe, 3);
    EXPECT_EQ(calls[0].looks.sex, 1);
}

}  // namespace
