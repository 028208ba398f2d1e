// The navigation windows' target figure (layers, their places and the icon),
// the player's place outside and inside the game mode, route points at a
// zoom, and the labels of a page.
#include "3dlib/CDCBitmap.h"
#include "ui/framework/UITestSupport.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UINavigationWnd.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include <map>
#include <memory>

namespace navi_figures_test {

using Layer = UINavigationV4Wnd::Layer;

// A sprite of one w x h image and an act whose first motion shows it from
// (0, 0), with a first attach point.
struct Part {
    CSprRes sprite;
    CActRes act;
    // The image gets a size but no pixels, which is enough because FigureWnd records layer draws
    // instead of painting them. The attach point is what the tests vary: one layer is shifted
    // against another by the difference of their points.
    Part(int w, int h, int attachX = 0, int attachY = 0) {
        auto image = std::make_unique<CSprImage>();
        image->width = static_cast<int16_t>(w);
        image->height = static_cast<int16_t>(h);
        sprite.images[CSprRes::kTrueColour].push_back(std::move(image));
        CActMotion motion;
        motion.SetClipCount(1);
        motion.clips[0].spriteIndex = 0;
        motion.clips[0].spriteType = CSprRes::kTrueColour;
        motion.attachPoints.push_back({attachX, attachY, 0});
        motion.attachCount = 1;
        act.actions.push_back({motion});
    }
};

// Answers the windows' questions from plain fields, so a test sets the target, route or labels
// directly and needs no map data.
class FakeNavi : public NavigationSource {
public:
    const NaviTargetLooks* CurrentTarget() override { return hasTarget ? &looks : nullptr; }
    bool PlayerCell(int& cx, int& cy) override {
        // The cell is filled in even when the result is false, so a window that ignored the result
        // would still draw the player and fail the test.
        cx = 7, cy = 9;
        return inGame;
    }
    void CellToMapPixel(int cx, int cy, int scale, int& px, int& py) override {
        // A plain product keeps expected pixels easy to work out: cell (7, 9) at scale 2 lands on
        // (14, 18).
        px = cx * scale, py = cy * scale;
    }
    std::vector<std::pair<int32_t, int32_t>> RoutePoints() override { return route; }
    std::vector<NaviLabel> Labels() override { return labels; }

    bool hasTarget = true;
    bool inGame = false;
    NaviTargetLooks looks;
    std::vector<std::pair<int32_t, int32_t>> route;
    std::vector<NaviLabel> labels;
};

// Replaces the loading and the painting of layers but leaves the window's own choice, order and
// placing of them in force. What the tests compare is the list of draw calls that the window
// makes.
class FigureWnd : public UINavigationV4Wnd {
public:
    struct Drawn {
        Layer layer;
        int x, y, ox, oy;
        bool paletted;
        bool operator==(const Drawn&) const = default;
    };
    // The parts belong to the fixture and are not owned here. A layer missing from this map acts
    // as one whose files could not be loaded.
    std::map<Layer, Part*> parts;
    std::vector<Drawn> drawn;

protected:
    FigurePart LoadFigurePart(Layer layer, const std::string&, const std::string&,
                              const std::string& palName) override {
        auto it = parts.find(layer);
        if (it == parts.end()) return {};
        // The palette depends on the name the window built, not on the part, so a null pointer
        // here means that the looks asked for no palette.
        return {&it->second->sprite, &it->second->act, palName.empty() ? nullptr : palette_};
    }
    void DrawFigureLayer(const FigurePart& part, int lx, int ly, int, int, int ox, int oy) override {
        // The draw call does not say which layer it is for, so the layer is found again by the
        // address of its sprite. A sprite that is not in parts leaves no record.
        for (const auto& [layer, p] : parts)
            if (&p->sprite == part.sprite) drawn.push_back({layer, lx, ly, ox, oy, part.palette != nullptr});
    }

private:
    uint32_t palette_[256] = {};
};

using tal::test::Rgb;

// Grey reads the same as a GDI colour and as a pixel; a canvas pixel of 0
// would stop a keyed copy.
constexpr uint32_t kFigureBackdrop = 0x404040;

class UINavigationFiguresTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Both caches are emptied before the test, so a picture kept from an earlier one cannot
        // stand in for a file this test writes or leaves out.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        figure.Create(200, 200);
        figure.ClearDC(kFigureBackdrop);
        figure.navi = &navi;
        map.Create(200, 200);
        map.ClearDC(kFigureBackdrop);
        map.navi = &navi;
        icon.width = icon.height = 4;
        // Sixteen opaque pixels fill the 4 x 4 icon with one colour, so a single pixel shows
        // whether the icon covers a place.
        icon.pixels.assign(16, 0xFF30C060);
    }
    void TearDown() override {
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    tal::test::TempDir dir{true};
    FakeNavi navi;
    FigureWnd figure;
    UINavigationWnd map;
    CBitmapRes icon;
    // Box 60 x 80 and a 20 x 20 body: the fit offset is (20, 30).
    Part body{20, 20, 5, -40};
    // With the body's attach point at (5, -40), the head's own point (2, 3) shifts it by (5 - 2,
    // -40 - 3) = (3, -43).
    Part head{10, 10, 2, 3};
    Part robe{20, 20};
    Part top{8, 8, 1, 1}, mid{8, 8, -2, 4}, bottom{8, 8, 0, 0};
};

TEST_F(UINavigationFiguresTest, BodyAndHeadOnlyWithoutRobeOrAccessories) {
    navi.looks = {.job = 12, .sex = 1, .head = 3};
    // The robe and the top accessory could be loaded here, but the looks leave them at zero, so
    // the test shows that the looks decide which layers are drawn.
    figure.parts = {{Layer::Body, &body}, {Layer::Head, &head}, {Layer::Robe, &robe}, {Layer::TopAccessory, &top}};
    figure.DrawTargetFigure(100, 50, 60, 80, &icon);
    using D = FigureWnd::Drawn;
    // The offset is half the room left in the box, (60 - 20) / 2 = 20 and (80 - 20) / 2 = 30, with
    // 10 more downwards, which gives (20, 40).
    EXPECT_EQ(figure.drawn, (std::vector<D>{{Layer::Body, 100, 50, 20, 40, false},
                                            {Layer::Head, 100 + 5 - 2, 50 - 40 - 3, 20, 40, false}}));
    // The icon is centred on the fitted origin, 10 lower.
    EXPECT_EQ(Rgb(figure, 118, 88), 0x30C060u);
    // The icon's centre is (100 + 20, 50 + 30 + 10) = (120, 90), so its 4 pixels run from 118 to
    // 121 across and from 88 to 91 down. The next two checks lie just outside those corners.
    EXPECT_EQ(Rgb(figure, 121, 91), 0x30C060u);
    EXPECT_EQ(Rgb(figure, 122, 92), kFigureBackdrop);
    EXPECT_EQ(Rgb(figure, 117, 87), kFigureBackdrop);
}

TEST_F(UINavigationFiguresTest, EveryLayerInOrderWithPalettes) {
    navi.looks = {.job = 12, .sex = 0, .bodyPalette = 2, .head = 3, .headPalette = 4, .topAccessory = 5,
                  .midAccessory = 6, .bottomAccessory = 7, .robe = 8};
    figure.parts = {{Layer::Body, &body},         {Layer::Head, &head},         {Layer::Robe, &robe},
                    {Layer::TopAccessory, &top}, {Layer::MidAccessory, &mid}, {Layer::BottomAccessory, &bottom}};
    figure.DrawTargetFigure(0, 0, 60, 80, nullptr);
    using D = FigureWnd::Drawn;
    // The robe comes first, behind the body. The accessories hang on the body's attach point, not
    // the head's: the middle one sits at (5 + 2, -40 - 4) = (7, -44). Palettes reach the body and
    // head alone, since only those have one in the looks.
    EXPECT_EQ(figure.drawn, (std::vector<D>{{Layer::Robe, 0, 0, 20, 40, false},
                                            {Layer::Body, 0, 0, 20, 40, true},
                                            {Layer::Head, 3, -43, 20, 40, true},
                                            {Layer::TopAccessory, 4, -41, 20, 40, false},
                                            {Layer::MidAccessory, 7, -44, 20, 40, false},
                                            {Layer::BottomAccessory, 5, -40, 20, 40, false}}));
}

TEST_F(UINavigationFiguresTest, NothingWithoutBodyOrTarget) {
    navi.looks = {.job = 12, .head = 3};
    // The head can be loaded but the body cannot, and the body is what places everything else, so
    // the whole figure is dropped.
    figure.parts = {{Layer::Head, &head}};
    figure.DrawTargetFigure(100, 50, 60, 80, &icon);
    EXPECT_TRUE(figure.drawn.empty());
    EXPECT_EQ(Rgb(figure, 120, 90), kFigureBackdrop);  // not even the icon
    navi.hasTarget = false;
    // The body is available again, so the missing target is the one reason left for drawing
    // nothing.
    figure.parts = {{Layer::Body, &body}, {Layer::Head, &head}};
    figure.DrawTargetFigure(100, 50, 60, 80, &icon);
    EXPECT_TRUE(figure.drawn.empty());
}

TEST_F(UINavigationFiguresTest, JobZeroShowsTheDefaultFigure) {
    Part standard(20, 20);
    figure.defaultSprite = &standard.sprite;
    figure.defaultAct = &standard.act;
    // A body is offered although job 0 must not use it. The recorder knows just the sprites in
    // parts, so an empty list proves that the body was passed over, not that nothing was painted.
    figure.parts = {{Layer::Body, &body}};
    navi.looks = {};
    figure.DrawTargetFigure(100, 50, 60, 80, &icon);
    EXPECT_TRUE(figure.drawn.empty());
    // The window's own figure puts the icon on its origin, without the drop.
    EXPECT_EQ(Rgb(figure, 118, 78), 0x30C060u);
    // This is the corner the icon would have with the drop of 10. Without it the icon covers rows
    // 78 to 81 and leaves row 88 bare.
    EXPECT_EQ(Rgb(figure, 118, 88), kFigureBackdrop);
}

TEST_F(UINavigationFiguresTest, PlayerPlaceOnlyInTheGameMode) {
    std::vector<uint32_t> px(20 * 20, 0xFF2040E0);
    dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "navigation_interface3/ico_location.bmp",
              tal::test::WriteBmp24(20, 20, px));
    EXPECT_FALSE(figure.DrawLocationIcon(10, 20, 2));
    EXPECT_FALSE(map.DrawPlayerMarker(10, 20, 2));
    // The player's pixel is (10 + 14, 20 + 18), and the picture's corner lies 9 left of it and 17
    // above, at (15, 21). Outside the game mode that corner must stay bare.
    EXPECT_EQ(Rgb(figure, 10 + 14 - 9, 20 + 18 - 17), kFigureBackdrop);
    navi.inGame = true;
    EXPECT_TRUE(figure.DrawLocationIcon(10, 20, 2));
    EXPECT_EQ(Rgb(figure, 15, 21), 0x2040E0u);
    EXPECT_EQ(Rgb(figure, 14, 21), kFigureBackdrop);
    EXPECT_TRUE(map.DrawPlayerMarker(10, 20, 2));
    // The same player pixel as for the icon: 10 + 7 * 2 = 24 and 20 + 9 * 2 = 38. The map's marker
    // is centred on it instead of standing above it.
    const int x = 24, y = 38;
    EXPECT_EQ(Rgb(map, x, y), 0xFFFF00u);  // yellow in the middle
    EXPECT_EQ(Rgb(map, x - 1, y - 1), 0xFF0000u);
    EXPECT_EQ(Rgb(map, x + 1, y + 1), 0xFF0000u);
    EXPECT_EQ(Rgb(map, x + 2, y), kFigureBackdrop);
}

TEST_F(UINavigationFiguresTest, RoutePointsAtTheZoom) {
    navi.route = {{128, 256}, {100, 10}};
    map.DrawRoutePoints(5, 6, 64);
    // 128 * 64 / 128 = 64; 100 * 64 / 128 = 50; 10 * 64 / 128 = 5
    for (auto [x, y] : {std::pair{69, 134}, {70, 135}, {55, 11}, {56, 12}})
        EXPECT_EQ(Rgb(map, x, y), 0x0AF0F0u) << x << "," << y;
    // Each point is a 2 x 2 dot with its corner at the scaled place plus the origin: 64 + 5 = 69
    // and 128 + 6 = 134. Column 71 is the first one past the first dot.
    EXPECT_EQ(Rgb(map, 71, 134), kFigureBackdrop);
    EXPECT_EQ(Rgb(map, 57, 11), kFigureBackdrop);
}

TEST_F(UINavigationFiguresTest, LabelsOfThePage) {
    // The first number is the page a label belongs to. The two labels lie 60 rows apart, so each
    // can be looked for in a band of rows the other does not touch.
    navi.labels = {{1, 20, 30, "Mossgate", 0x000080, 0x00FF00}, {2, 20, 90, "Dunmere", 0x000080, 0x00FF00}};
    figure.DrawLabels(1);
    map.DrawLabels(2);
    auto count = [](const UIWindow& w, uint32_t rgb, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < w.width; ++x) n += Rgb(w, x, y) == rgb;
        return n;
    };
    EXPECT_GT(count(figure, 0x00FF00, 25, 50), 0);
    // The label's colour 0x000080 is a GDI colour with red in the low byte, so it reads as
    // 0x800000 on the canvas. Pure green is the same in both orders.
    EXPECT_GT(count(figure, 0x800000, 25, 50), 0);
    EXPECT_EQ(count(figure, 0x00FF00, 80, 110), 0);
    // The map window paints its labels in two greys that do not occur in the label data, so they
    // come from the window itself.
    EXPECT_GT(count(map, 0xE6E6E6, 85, 110), 0);
    EXPECT_GT(count(map, 0x1E1E1E, 85, 110), 0);
    EXPECT_EQ(count(map, 0xE6E6E6, 25, 50), 0);
}

}  // namespace navi_figures_test
