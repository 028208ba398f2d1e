// The world view's overlay as the screen quads it queues: marks only in the
// current world, the route's boxes, lines and end flag, the party's faces,
// the dungeons, the warp-service arrows, NPC and labels, the airship's
// flight and trail, and the draw pass that runs it under the canvas.
#include "3dlib/CDCBitmap.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "ActWriter.h"
#include "SprWriter.h"
#include "resource/CResMgr.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/NaviTables.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WarpServiceRoutes.h"
#include "ui/windows/worldmap/WorldMapWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace overlay_test {

using Rect = std::array<int, 4>;
using Point = UITaMapWnd::OverlayPoint;
using Corners = std::array<Point, 4>;

// "유저인터페이스/worldview_interface/" on disk.
const std::string kDiskFolder = "data/texture/\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0\xED\x8E\x98\xEC\x9D\xB4"
                                "\xEC\x8A\xA4/worldview_interface/";

// Appends a field built by hand, with rectangles in the order left, top, right, bottom. The
// field's rectangle is taken as given and not worked out from its maps, and an empty map list
// gives a field without maps.
void AddField(CWorldViewMgr::lcWorld& world, int id, const Rect& fieldRect,
              const std::vector<std::pair<std::string, Rect>>& maps) {
    auto field = std::make_unique<CWorldViewMgr::lcField>();
    field->Id = id;
    field->Name = "field " + std::to_string(id);
    field->Left = fieldRect[0];
    field->Top = fieldRect[1];
    field->Right = fieldRect[2];
    field->Bottom = fieldRect[3];
    for (const auto& [name, r] : maps) {
        auto map = std::make_unique<CWorldViewMgr::lcMap>();
        map->Name = name;
        map->Label = name;
        map->Left = r[0];
        map->Top = r[1];
        map->Right = r[2];
        map->Bottom = r[3];
        field->Maps.push_back(std::move(map));
    }
    world.Fields.push_back(std::move(field));
}

// Valdris has its centre at (150, 140) and Thornmere at (450, 140). Sharing a height makes the
// lines and arrows between them level, which keeps the expected corners whole numbers.
const Rect kValdris{100, 100, 200, 180};
const Rect kThornmere{400, 100, 500, 180};
const Rect kSample{100, 300, 200, 380};
const Rect kPortwen{300, 300, 360, 340};
const Rect kCellar{600, 100, 640, 130};
// The field encloses its map but has another centre, (640, 140) against (620, 115), so a test can
// tell which of the two rectangles a drawing used.
const Rect kCellarField{580, 80, 700, 200};
const Rect kCrypt{600, 400, 660, 440};
const Rect kLumenhall{100, 100, 200, 200};

// Two worlds on the 800 x 600 screen, already in window coordinates.
void BuildWorlds() {
    // Fields 5 and 6 are the ones expected to draw as dungeons, 5 with a map and 6 without; 120
    // and 130 draw no dungeon icons. The second world's rectangle overlaps Valdris, so a mark that
    // leaked across worlds would still land on the screen.
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    auto first = std::make_unique<CWorldViewMgr::lcWorld>();
    first->Name = "Orvandel";
    first->Bitmap = "worldview_interface\\orvandel.bmp";
    AddField(*first, 120, {100, 100, 500, 380},
             {{"valdris.rsw", kValdris},
              {"thornmere.rsw", kThornmere},
              {"sample.rsw", kSample},
              {"portwen.rsw", kPortwen}});
    AddField(*first, 5, kCellarField, {{"valdris_in.rsw", kCellar}});
    AddField(*first, 6, kCrypt, {});
    view.Worlds.push_back(std::move(first));
    auto second = std::make_unique<CWorldViewMgr::lcWorld>();
    second->Name = "Sundermoor";
    AddField(*second, 130, kLumenhall, {{"lumenhall.rsw", kLumenhall}});
    view.Worlds.push_back(std::move(second));
}

// Runs before and after a test, since the manager is a singleton. The colours are not reset, so a
// test has to set those it matches quads by.
void ResetWorldView() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    view.Worlds.clear();
    view.RouteMarks.clear();
    view.SearchMarks.clear();
    view.Selection = {};
    view.CurrentWorld = 0;
    view.ScreenClass = 0;
}

// The mark's Field keeps its default; Hover fills it in afterwards.
CWorldViewMgr::lcMark Mark(int world, const std::string& name, const Rect& r, int count = 0) {
    CWorldViewMgr::lcMark mark;
    mark.World = world;
    mark.Name = name;
    mark.MapRect = r;
    mark.Count = count;
    return mark;
}

// Derives centre and size from the corners: kPortwen, {300, 300, 360, 340}, gives centre (330,
// 320), width 60 and height 40. The half is taken in float, so an odd width keeps its half pixel.
RoutePoint Place(const std::string& name, const Rect& r) {
    RoutePoint p;
    p.Name = name;
    p.Left = r[0], p.Top = r[1], p.Right = r[2], p.Bottom = r[3];
    p.CenterX = static_cast<float>(r[0]) + static_cast<float>(r[2] - r[0]) * 0.5f;
    p.CenterY = static_cast<float>(r[1]) + static_cast<float>(r[3] - r[1]) * 0.5f;
    p.Width = static_cast<float>(r[2] - r[0]);
    p.Height = static_cast<float>(r[3] - r[1]);
    return p;
}

// Reports whatever map a test puts in the field, without extension. It starts empty, which means
// the player is on no map, and the cell is refused.
class StandingHost : public NaviHost {
public:
    std::string CurrentMapName() override { return map; }
    bool PlayerCell(int&, int&) override { return false; }
    std::string map;
};

// One queued screen quad: its texture's cache name ("" for the built-in
// default texture), corners and colour.
struct Seen {
    std::string texture;
    // Kept beside the name so that quads can be matched by identity, as for the canvas's textures
    // and the default texture.
    const CTexture* pointer;
    Corners at;
    // Read from the first vertex, so a quad shaded differently at its other corners would not show
    // here.
    uint32_t colour;
};

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test must come first: with a longer tail the unsigned subtraction would wrap and
    // compare would throw out_of_range.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Compares in strip order, so a quad with the right outline but swapped corners fails; the trace
// gives the index of the corner that is off.
void ExpectCorners(const Seen& seen, const Corners& expected, float tolerance = 1e-3f) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(seen.at[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(seen.at[i].y, expected[i].y, tolerance);
    }
}

// A rectangle as its four corners in strip order.
Corners Box(float x, float y, float w, float h) { return {{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}}; }

// Drives the window by setting its state directly and then reads back the quads left in the
// renderer. Tests follow one pattern: Open, set marks or hover, draw, then pick quads by texture
// name or colour. Worlds, navigation and resources are shared singletons, which is why set-up and
// tear-down both reset them.
class WorldViewOverlayTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        RegisterWorldMapWindows();
        ResetWorldView();
        // The one-time scaling runs on no worlds: the rectangles here are the screen's.
        CWorldViewMgr::GetInstance().InitForScreen();
        // Has to follow the scaling above: worlds added earlier would be resized and the expected
        // coordinates would no longer hold.
        BuildWorlds();
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        navi.SetHost(&host);
    }
    void TearDown() override {
        mgr().DeleteWindow(UITaMapWnd::kWindowId);
        // Deleting takes two calls: the window is first taken out and then destroyed. Both happen
        // before the worlds and textures it refers to are cleared.
        mgr().DeleteRemovedWindows();
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        navi.ClearNaviTables();
        // The host is a fixture member, so the singleton must not keep its address past this
        // point.
        navi.SetHost(nullptr);
        ResetWorldView();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UITest::TearDown();
    }

    // Returns null when no window was made or it has another type, so callers assert first. With
    // RestartTiming off, the next frame does not reset the frame clock; the clock test turns it on
    // again.
    UITaMapWnd* Open() {
        auto* map = dynamic_cast<UITaMapWnd*>(mgr().MakeWindow(UITaMapWnd::kWindowId));
        if (map) map->RestartTiming = false;
        return map;
    }
    // Puts the window in the state a mouse over the map would bring, always with a mark of world
    // 0. The preview box starts 10 pixels right of and below the map and measures 130 x 130: for
    // Thornmere it is {510, 190, 640, 320}. The hover box is drawn only while a preview box
    // exists.
    void Hover(UITaMapWnd& map, const std::string& name, const Rect& r, int fieldId = 120) {
        map.HoverMap = std::make_unique<CWorldViewMgr::lcMark>(Mark(0, name, r));
        map.HoverMap->Field = fieldId;
        map.PreviewBox = std::make_unique<std::array<int, 4>>(std::array<int, 4>{r[2] + 10, r[1] + 10, r[2] + 140,
                                                                                 r[1] + 140});
    }

    // Lists the quads in queue order, which is also their drawing order. The cast assumes that
    // list 5 holds nothing but RPQuad entries; another kind of primitive there would be misread.
    std::vector<Seen> Queued() const {
        std::vector<Seen> out;
        for (const KeyedRP& k : renderer->KeyedList(5)) {
            const auto* q = static_cast<const RPQuad*>(k.rp);
            Seen s{q->texture ? q->texture->name : "(none)", q->texture, {}, q->quadVertices[0].diffuse};
            for (int i = 0; i < 4; ++i) s.at[i] = {q->quadVertices[i].x, q->quadVertices[i].y};
            out.push_back(s);
        }
        return out;
    }
    // Draws the overlay alone, without the window manager or the canvas. Clearing first keeps
    // quads of an earlier frame out of the counts.
    std::vector<Seen> Frame(UITaMapWnd& map) {
        renderer->ClearRenderLists();
        map.DrawWorldView();
        return Queued();
    }
    // Matches the end of the name, so a folder in front does not matter. The extension belongs to
    // the tail: wv_face.bmp does not match wv_face1.bmp, nor wv_Select.bmp match wv_dunSelect.bmp.
    static std::vector<Seen> Textured(const std::vector<Seen>& quads, const std::string& tail) {
        std::vector<Seen> out;
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
                     [&](const Seen& s) { return !s.texture.empty() && EndsWith(s.texture, tail); });
        return out;
    }
    // Solid boxes and untextured lines: the built-in default texture.
    static std::vector<Seen> Plain(const std::vector<Seen>& quads, uint32_t colour) {
        std::vector<Seen> out;
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
                     [&](const Seen& s) { return s.pointer == &DefaultTexture && s.colour == colour; });
        return out;
    }

    StandingHost host;
    tal::test::TempDir dir{true};
};

TEST_F(WorldViewOverlayTest, TheOverlayLiesUnderTheWindowsCanvas) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CWorldViewMgr::GetInstance().SelectBoxColor = 0x40FFFF00;
    Hover(*map, "thornmere.rsw", kThornmere);
    renderer->ClearRenderLists();
    // Goes through the window manager, unlike Frame, because the order of overlay and canvas is
    // decided there.
    mgr().Draw();
    const std::vector<Seen> quads = Queued();
    const auto hover = std::find_if(quads.begin(), quads.end(), [](const Seen& s) { return s.colour == 0x40FFFF00; });
    ASSERT_NE(hover, quads.end()) << "the hovered map's box";
    ExpectCorners(*hover, Box(400, 100, 100, 80));
    ASSERT_NE(map->canvas, nullptr);
    // The canvas may be split over several textures, so a quad counts as canvas if it uses one of
    // them; the first such quad is enough for the order.
    const auto canvas = std::find_if(quads.begin(), quads.end(), [&](const Seen& s) {
        return std::find(map->canvas->textures.begin(), map->canvas->textures.end(), s.pointer) !=
               map->canvas->textures.end();
    });
    ASSERT_NE(canvas, quads.end()) << "the canvas quad";
    // Earlier in the queue means painted first, hence underneath.
    EXPECT_LT(hover - quads.begin(), canvas - quads.begin());

    // Other windows get no overlay.
    mgr().DeleteWindow(UITaMapWnd::kWindowId);
    mgr().DeleteRemovedWindows();
    // A window with another id goes through the same pass; the hover colour must then be absent
    // from the queue.
    Listed(0, 0, 200, 100)->windowId = 141;
    renderer->ClearRenderLists();
    mgr().Draw();
    EXPECT_TRUE(Plain(Queued(), 0x40FFFF00).empty());
}

TEST_F(WorldViewOverlayTest, MarksOutsideTheCurrentWorldAreLeftOut) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    view.RouteColor = 0x80FF0000;
    view.SelectBoxColor = 0x40FFFF00;
    view.DungeonIconColor = 0x90FFFFFF;
    view.DungeonLineColor = 0x80203040;
    view.SearchColor[0] = 0x70112233;
    // Two marks are the fewest that give a connecting line, so boxes and lines can both be
    // checked. Route, search and selection all lie in world 1, while the party's mark is in world
    // 0.
    view.RouteMarks = {Mark(1, "lumenhall.rsw", kLumenhall), Mark(1, "lumenhall.rsw", {300, 300, 340, 340})};
    view.SearchMarks = {Mark(1, "lumenhall.rsw", kLumenhall)};
    view.Selection = Mark(1, "lumenhall.rsw", kLumenhall);
    map->PartyMarks = {Mark(0, "valdris.rsw", kValdris)};
    Hover(*map, "thornmere.rsw", kThornmere);

    struct Case {
        int world;
        size_t route, lines, search, selection, faces, dungeonIcons, hover;
    };
    // World 0 shows the one face and three dungeon icons: the cellar's field, the cellar's map and
    // the crypt. World 1 shows two route boxes, their line, the search mark and the selection. The
    // hover box appears in both, although its mark says world 0: it follows the mouse and is not
    // filtered by world.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, 3, 1},
        {1, 2, 1, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        view.CurrentWorld = c.world;
        const std::vector<Seen> quads = Frame(*map);
        EXPECT_EQ(Plain(quads, view.RouteColor).size(), c.route);
        EXPECT_EQ(Textured(quads, "wv_Airf2.bmp").size(), c.lines);
        EXPECT_EQ(Plain(quads, view.SearchColor[0]).size(), c.search);
        EXPECT_EQ(Textured(quads, "wv_SreachMap.bmp").size(), c.search);
        EXPECT_EQ(Textured(quads, "wv_Select.bmp").size(), c.selection);
        EXPECT_EQ(Textured(quads, "wv_face.bmp").size(), c.faces);
        // Dungeon icons come in two pictures, so their counts are added.
        EXPECT_EQ(Textured(quads, "wv_dunPos.bmp").size() + Textured(quads, "wv_dunSelect.bmp").size(),
                  c.dungeonIcons);
        EXPECT_EQ(Plain(quads, view.SelectBoxColor).size(), c.hover);
    }
}

TEST_F(WorldViewOverlayTest, RouteMarksDrawBoxesLinesAndTheEndFlagOnTheTargetMap) {
    // The flag needs a real picture because its size decides its place: 24 x 32 with the lower
    // right corner at (450, 140) starts at (426, 108). It is written before the window first asks
    // for the texture.
    dir.Write(kDiskFolder + "wv_End.bmp", tal::test::WriteBmp24(24, 32, std::vector<uint32_t>(24 * 32, 0xFFC04040)));
    CNaviMgr& navi = CNaviMgr::GetInstance();
    navi.AddMap(new CNavi_Map(0, "valdris", "Valdris", 200, 200, 5001));
    navi.AddMap(new CNavi_Map(1, "thornmere", "Thornmere", 200, 200, 5001));
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    view.RouteColor = 0x80FF0000;
    struct Case {
        const char* what;
        std::vector<CWorldViewMgr::lcMark> marks;
        const char* goal;
        size_t boxes, lines;
        bool flag;
    };
    // The flag depends on the last mark alone: with the same two marks it shows for the goal
    // Thornmere, where the route ends, but not for Valdris, where it starts. Goals are named
    // without the extension that the marks carry.
    const Case cases[] = {
        {"one mark on the target", {Mark(0, "thornmere.rsw", kThornmere)}, "thornmere", 1, 0, true},
        {"one mark elsewhere", {Mark(0, "thornmere.rsw", kThornmere)}, "valdris", 1, 0, false},
        {"two marks ending on the target",
         {Mark(0, "valdris.rsw", kValdris), Mark(0, "thornmere.rsw", kThornmere)}, "thornmere", 2, 1, true},
        {"two marks starting on the target",
         {Mark(0, "valdris.rsw", kValdris), Mark(0, "thornmere.rsw", kThornmere)}, "valdris", 2, 1, false},
        {"no target", {Mark(0, "thornmere.rsw", kThornmere)}, nullptr, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.RouteMarks = c.marks;
        // Drops the goal of the case before, without which the case with no target would inherit
        // one. The registered maps survive this, so FindMap still works right after.
        navi.Reset(true);
        if (c.goal) navi.SetGoal(navi.FindMap(c.goal), 10, 10);
        const std::vector<Seen> quads = Frame(*map);
        const std::vector<Seen> boxes = Plain(quads, view.RouteColor);
        // The last mark is Thornmere in every case, so the last box is too: {400, 100, 500, 180}
        // less a pixel each side gives x 401, y 101, 98 x 78.
        ASSERT_EQ(boxes.size(), c.boxes);
        // Inset by a pixel on every side.
        ExpectCorners(boxes.back(), Box(401, 101, 98, 78));
        const std::vector<Seen> lines = Textured(quads, "wv_Airf2.bmp");
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines) {
            // The line joins the centres (150, 140) and (450, 140) and is 10 pixels wide, so its
            // edges are at y 135 and 145. 0x99 is 60 percent opacity.
            EXPECT_EQ(lines[0].colour, 0x99FFFFFFu);
            ExpectCorners(lines[0], {{{150, 135}, {150, 145}, {450, 135}, {450, 145}}});
        }
        const std::vector<Seen> flags = Textured(quads, "wv_End.bmp");
        ASSERT_EQ(flags.size(), c.flag ? 1u : 0u);
        if (c.flag) {
            // Its lower right corner on the mark's centre (450, 140).
            EXPECT_EQ(flags[0].colour, 0xCCFFFFFFu);
            ExpectCorners(flags[0], Box(426, 108, 24, 32));
        }
    }
}

// The picture depends on the player's map and not on who the mark stands for: the mark there gets
// wv_face1, the others in this world wv_face.
TEST_F(WorldViewOverlayTest, ThePartyIconOnThePlayersMapIsTheOwnFace) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    map->PartyMarks = {Mark(0, "valdris.rsw", kValdris), Mark(0, "thornmere.rsw", kThornmere),
                       Mark(1, "lumenhall.rsw", kLumenhall)};
    host.map = "valdris";
    for (int screenClass = 0; screenClass < 4; ++screenClass) {
        SCOPED_TRACE(screenClass);
        view.ScreenClass = screenClass;
        // Icons are 16, 20, 24 and 28 pixels for classes 0 to 3, centred on the map: in class 3
        // the own face starts at (136, 126).
        const float side = static_cast<float>(16 + 4 * screenClass);
        const std::vector<Seen> quads = Frame(*map);
        const std::vector<Seen> own = Textured(quads, "wv_face1.bmp"), others = Textured(quads, "wv_face.bmp");
        ASSERT_EQ(own.size(), 1u);
        ASSERT_EQ(others.size(), 1u) << "the mark in the other world is left out";
        ExpectCorners(own[0], Box(150 - side / 2, 140 - side / 2, side, side));
        ExpectCorners(others[0], Box(450 - side / 2, 140 - side / 2, side, side));
        EXPECT_EQ(own[0].colour, 0xEEFFFFFFu);
    }
    // With no map reported, no mark can be the player's, so both marks of world 0 fall back to the
    // plain face.
    host.map.clear();
    const std::vector<Seen> outside = Frame(*map);
    EXPECT_TRUE(Textured(outside, "wv_face1.bmp").empty()) << "no map of the player's";
    EXPECT_EQ(Textured(outside, "wv_face.bmp").size(), 2u);
}

TEST_F(WorldViewOverlayTest, DungeonsJoinTheirFirstMapAndLightUpWhenHovered) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    view.DungeonLineColor = 0x80203040;
    view.DungeonIconColor = 0x90FFFFFF;
    // The opacity here is zero on purpose for the check: a lit line is expected as 0xFFFF8040 and
    // lit icons as opaque white.
    view.DungeonSelectColor = 0x00FF8040;
    struct Case {
        const char* what;
        Rect hover;
        uint32_t line, cellarIcons, cryptIcon;
    };
    // A dungeon lights up when the hovered rectangle equals that of its first map, or its own if
    // it has no maps; hovering the cellar's whole field is not enough. The name and field id
    // passed to Hover are the same throughout, so the rectangle alone makes the difference, even
    // for the crypt, whose id is 6.
    const Case cases[] = {
        {"nothing hovered", {0, 0, 0, 0}, 0x80203040, 0x90FFFFFF, 0x90FFFFFF},
        {"the cellar's first map", kCellar, 0xFFFF8040, 0xFFFFFFFF, 0x90FFFFFF},
        {"the crypt without maps", kCrypt, 0x80203040, 0x90FFFFFF, 0xFFFFFFFF},
        {"the cellar's field, not its map", kCellarField, 0x80203040, 0x90FFFFFF, 0x90FFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->HoverMap.reset();
        if (c.hover != Rect{0, 0, 0, 0}) Hover(*map, "x.rsw", c.hover, 5);
        map->PreviewBox.reset();  // no hover box: only the dungeons' own colours
        const std::vector<Seen> quads = Frame(*map);
        // A dungeon with a map draws two icons, wv_dunPos over the field and wv_dunSelect over the
        // map. The crypt has no map, so it draws one wv_dunSelect over the field itself and no
        // line; hence one field icon, two map icons and one line.
        const std::vector<Seen> fields = Textured(quads, "wv_dunPos.bmp"), maps = Textured(quads, "wv_dunSelect.bmp");
        ASSERT_EQ(fields.size(), 1u) << "the field icon of the cellar only";
        ASSERT_EQ(maps.size(), 2u);
        ExpectCorners(fields[0], Box(580, 80, 120, 120));
        EXPECT_EQ(fields[0].colour, c.cellarIcons);
        ExpectCorners(maps[0], Box(600, 100, 40, 30));
        EXPECT_EQ(maps[0].colour, c.cellarIcons);
        ExpectCorners(maps[1], Box(600, 400, 60, 40));
        EXPECT_EQ(maps[1].colour, c.cryptIcon);
        const std::vector<Seen> lines = Plain(quads, c.line);
        ASSERT_EQ(lines.size(), 1u);
        // From the map's centre (620, 115) to a pixel below the field's (640, 140), a pixel to each side.
        const float n = 1.0f / std::sqrt(20.0f * 20.0f + 26.0f * 26.0f);
        ExpectCorners(lines[0], {{{620 + 26 * n, 115 - 20 * n},
                                  {620 - 26 * n, 115 + 20 * n},
                                  {640 + 26 * n, 141 - 20 * n},
                                  {640 - 26 * n, 141 + 20 * n}}},
                      1e-2f);
    }
}

// The phase runs from 0 to 1 over the gap between the facing edges, not between the centres: the
// body's end is at 200 + 200 * phase, so 300 at one half. The 20-pixel head straddles that end,
// from x 290 to 310, and disappears once the phase reaches 1.
TEST_F(WorldViewOverlayTest, AWarpArrowGrowsFromTheSourceEdgeAndReachesTheDestinationEdge) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    const RoutePoint from = Place("valdris.rsw", kValdris), to = Place("thornmere.rsw", kThornmere);
    // The textures serve as identities here: the quads are checked by pointer, so body and head
    // have to be two different entries.
    CTexture* body = CTexMgr::GetInstance().GetTexture("mapArrow_body.bmp", 1, 1);
    CTexture* head = CTexMgr::GetInstance().GetTexture("mapArrow_head.bmp", 0, 1);
    struct Case {
        float phase;
        Corners body;
        bool hasHead;
        Corners head;
    };
    // The band runs from the source's right edge (x 200) along y 140..150;
    // the destination's left edge is at x 400.
    const Case cases[] = {
        {0.0f, {{{200, 140}, {200, 150}, {200, 140}, {200, 150}}}, true, {{{190, 145}, {190, 135}, {190, 155}, {210, 145}}}},
        {0.5f, {{{200, 140}, {200, 150}, {300, 140}, {300, 150}}}, true, {{{290, 145}, {290, 135}, {290, 155}, {310, 145}}}},
        {1.0f, {{{200, 140}, {200, 150}, {400, 140}, {400, 150}}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        renderer->ClearRenderLists();
        // A width of 10 puts the body's edges at y 140 and 150, starting on the centre line and
        // not straddling it; the head is centred on y 145, the middle of the body. Its corners are
        // the middle of the base, the two ends of the base and the tip.
        map->DrawWarpArrow({from.CenterX, from.CenterY}, {to.CenterX, to.CenterY}, from, to, 10, body, 20, head,
                           c.phase, 0xAAFFFFFF);
        const std::vector<Seen> quads = Queued();
        ASSERT_EQ(quads.size(), c.hasHead ? 2u : 1u);
        EXPECT_EQ(quads[0].pointer, body);
        EXPECT_EQ(quads[0].colour, 0xAAFFFFFFu);
        ExpectCorners(quads[0], c.body);
        if (!c.hasHead) continue;
        EXPECT_EQ(quads[1].pointer, head);
        ExpectCorners(quads[1], c.head);
    }
}

TEST_F(WorldViewOverlayTest, AWarpArrowWithoutADirectionIsSkipped) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    const RoutePoint from = Place("valdris.rsw", kValdris);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Point start, end;
    };
    // In these cases the vector from start to end has no length or no finite one, so it cannot be
    // turned into a direction. Nothing may be queued, since NaN corners would otherwise reach the
    // renderer.
    const Case cases[] = {
        {"onto its own centre", {150, 140}, {150, 140}},
        {"from no place", {nan, nan}, {150, 140}},
        {"to no place", {150, 140}, {nan, 0}},
        {"to infinity", {150, 140}, {std::numeric_limits<float>::infinity(), 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->ClearRenderLists();
        map->DrawWarpArrow(c.start, c.end, from, from, 10, nullptr, 20, nullptr, 0.5f, 0xAAFFFFFF);
        EXPECT_TRUE(Queued().empty());
    }
    // A destination inside a source that covers the screen: the walks end.
    renderer->ClearRenderLists();
    // The edges are found by walking out of a rectangle, and from this source that way is 100000
    // pixels long. The draw must still return, with one quad: at phase 1 there is a body but no
    // head.
    const RoutePoint everything = Place("vast.rsw", {-100000, -100000, 100000, 100000});
    map->DrawWarpArrow({0, 0}, {150, 140}, everything, from, 10, nullptr, 20, nullptr, 1.0f, 0xAAFFFFFF);
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(WorldViewOverlayTest, WarpDestinationsGetOneArrowEachAndOneLabelPerMapButNeverTheHoveredOne) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    Hover(*map, "valdris.rsw", kValdris);
    CVardaMoveMapServiceInfo& warp = map->WarpService;
    warp.Source = Place("valdris.rsw", kValdris);
    const RoutePoint thornmere = Place("thornmere.rsw", kThornmere), sample = Place("sample.rsw", kSample),
                     portwen = Place("portwen.rsw", kPortwen), self = Place("valdris.rsw", kValdris);
    // Five entries with Thornmere twice and the source once: the repeat still gets an arrow, the
    // source none, so there are four arrows. Labels go by map name, which makes three.
    warp.Destinations = {thornmere, sample, thornmere, self, portwen};
    // A leftover value, put there to show that Draw clears the rectangle when no NPC appears.
    map->OverlayRect = {1, 2, 3, 4};
    for (float progress : {0.5f, 1.0f}) {
        SCOPED_TRACE(progress);
        warp.Progress = progress;
        renderer->ClearRenderLists();
        warp.Draw(map);
        const std::vector<Seen> quads = Queued();
        const std::vector<Seen> bodies = Textured(quads, "mapArrow_body.bmp");
        ASSERT_EQ(bodies.size(), 4u) << "the destination on the source itself has no arrow";
        EXPECT_EQ(Textured(quads, "mapArrow_head.bmp").size(), progress < 1 ? 4u : 0u);
        // The harbour's arrow leaves the source's right edge for 80% across the harbour's top.
        const Seen& harbour = bodies[3];
        EXPECT_NEAR(harbour.at[0].x, 200, 1e-3);
        EXPECT_NEAR(harbour.at[0].y, 140, 1e-3);
        if (progress == 1.0f) {
            // The harbour spans x 300 to 360, and 300 + 0.8 * 60 = 348; its top edge is at y 300.
            // Entries 0 and 2 of the corners are the same side of the body at its start and its
            // end.
            EXPECT_NEAR(harbour.at[2].x, 348, 0.5);
            EXPECT_NEAR(harbour.at[2].y, 300, 0.5);
        }
        // Labels: thornmere, sample and portwen once each, in name order; not valdris.
        const std::vector<Seen> labels = Plain(quads, 0x66000000);
        // The order is by name, portwen, sample, thornmere, and not that of the list. A label's
        // dark box covers the whole map rectangle.
        ASSERT_EQ(labels.size(), 3u);
        ExpectCorners(labels[0], Box(300, 300, 60, 40));
        ExpectCorners(labels[1], Box(100, 300, 100, 80));
        ExpectCorners(labels[2], Box(400, 100, 100, 80));
        EXPECT_EQ(map->OverlayRect, (Rect{0, 0, 0, 0})) << "no NPC picture to stand there";
    }
    // Without destinations nothing is queued, yet the NPC's rectangle must still be cleared or it
    // would outlive the picture.
    warp.Destinations.clear();
    map->OverlayRect = {1, 2, 3, 4};
    renderer->ClearRenderLists();
    warp.Draw(map);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(map->OverlayRect, (Rect{0, 0, 0, 0}));

    // Twenty destinations: twenty arrows, a label per map.
    for (int i = 0; i < 20; ++i) warp.Destinations.push_back(i % 2 ? thornmere : sample);
    warp.Progress = 0.25f;
    renderer->ClearRenderLists();
    warp.Draw(map);
    EXPECT_EQ(Textured(Queued(), "mapArrow_body.bmp").size(), 20u);
    EXPECT_EQ(Textured(Queued(), "mapArrow_head.bmp").size(), 20u);
    EXPECT_EQ(Plain(Queued(), 0x66000000).size(), 2u);
}

// Action 0: frame 0 shows a 20 x 40 picture, frame 1 a 30 x 60 one; or
// frames frames of the small one.
void WriteWarpNpc(const tal::test::TempDir& dir, int frames) {
    tal::tools::SprFile spr;
    spr.palette = tal::tools::SamplePalette();
    for (auto [w, h] : {std::pair{20, 40}, std::pair{30, 60}}) {
        tal::tools::SprIndexedImage image;
        image.width = static_cast<uint16_t>(w);
        image.height = static_cast<uint16_t>(h);
        // Fills the picture with palette index 3, since index 0 is the transparent one in this
        // sprite format.
        image.indices.assign(static_cast<size_t>(w * h), 3);
        spr.indexed.push_back(image);
    }
    tal::tools::ActFile act;
    std::vector<tal::tools::ActMotionSpec> motions;
    for (int f = 0; f < frames; ++f) {
        tal::tools::ActClipSpec clip;
        // Only a two-frame sprite alternates between the pictures. With another count each frame
        // shows the small one, so the drawn size does not depend on which frame is picked.
        clip.spriteIndex = frames == 2 ? f : 0;
        clip.width = spr.indexed[static_cast<size_t>(clip.spriteIndex)].width;
        clip.height = spr.indexed[static_cast<size_t>(clip.spriteIndex)].height;
        tal::tools::ActMotionSpec motion;
        motion.clips.push_back(clip);
        motions.push_back(motion);
    }
    act.actions.push_back(motions);
    // The sprite is a pair under one base name, the pictures in .spr and the frames in .act; both
    // are written to the path from which the window loads the NPC.
    dir.Write("data/sprite/npc/4_f_varda6.spr", tal::tools::BuildSpr(spr));
    dir.Write("data/sprite/npc/4_f_varda6.act", tal::tools::BuildAct(act));
}

TEST_F(WorldViewOverlayTest, TheWarpNpcStandsOnTheSourceCornerAndStaysOnScreen) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    // Drawing before the sprite exists must queue nothing and leave the rectangle zero. The files
    // are written afterwards, so a failed lookup must not be remembered for the draws below.
    renderer->ClearRenderLists();
    map->DrawWarpNpc(300, 200);
    EXPECT_TRUE(Queued().empty()) << "no sprite yet";
    EXPECT_EQ(map->OverlayRect, (Rect{0, 0, 0, 0}));

    WriteWarpNpc(dir, 2);
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    struct Case {
        const char* what;
        uint32_t time;
        int screenClass, y;
        Rect rect;
    };
    // Scale 0.5 + 0.2 per class; lowered when the figure would pass the top.
    const Case cases[] = {
        {"frame 0 at the cycle's start", 100000, 0, 200, {295, 180, 305, 200}},
        {"frame 1 half way", 102500, 0, 200, {293, 170, 307, 200}},
        {"frame 1 larger", 102500, 3, 200, {284, 134, 316, 200}},
        {"near the top", 100000, 0, 10, {295, 23, 305, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.Set(c.time);
        view.ScreenClass = c.screenClass;
        renderer->ClearRenderLists();
        map->DrawWarpNpc(300, c.y);
        const std::vector<Seen> quads = Queued();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].colour, 0xFFFFFFFFu);
        ExpectCorners(quads[0], Box(static_cast<float>(c.rect[0]), static_cast<float>(c.rect[1]),
                                    static_cast<float>(c.rect[2] - c.rect[0]), static_cast<float>(c.rect[3] - c.rect[1])));
        // The stored rectangle must equal the drawn box, as it is the record of where the NPC
        // stands.
        EXPECT_EQ(map->OverlayRect, c.rect);
    }
}

// With more frames than milliseconds in a cycle, a whole number of milliseconds per frame rounds
// down to 0 and could not be divided by. A frame must still be chosen at both times, and as all
// frames share one picture the rectangle is the same.
TEST_F(WorldViewOverlayTest, AWarpNpcOfMoreFramesThanTheCycleHasMillisecondsStillDraws) {
    WriteWarpNpc(dir, 4500);
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CWorldViewMgr::GetInstance().ScreenClass = 0;
    for (uint32_t t : {100000u, 103999u}) {
        clock.Set(t);
        renderer->ClearRenderLists();
        map->DrawWarpNpc(300, 200);
        EXPECT_EQ(Queued().size(), 1u) << t;
        EXPECT_EQ(map->OverlayRect, (Rect{295, 180, 305, 200})) << t;
    }
}

class AirshipTest : public WorldViewOverlayTest {
protected:
    // Three stops: a 400-pixel leg east, then a 200-pixel leg south.
    void ThreeStops(CFlyingShipRouteInfo& route) {
        route.Points = {Place("portwen.rsw", {110, 300, 150, 340}), Place("skyhold.rsw", {510, 300, 550, 340}),
                        Place("sample.rsw", {510, 500, 550, 540})};
        route.Built = true;
        // The legs' lines are drawn with this bitmap, which is how the tests count them.
        route.LineBitmap = TAL_UI_FOLDER "worldview_interface\\wv_Airf3.bmp";
    }
};

TEST_F(AirshipTest, ThreeStopsFlyLegZeroThenLegOneThenStartAgain) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    Hover(*map, "portwen.rsw", kPortwen);
    CFlyingShipRouteInfo& route = map->AirshipRoute0;
    ThreeStops(route);
    struct Step {
        float seconds;
        int leg;
        float travelled, progress;
        bool invalidated, plane;
    };
    // Speed is 200 pixels a second. A leg is left on the step after its progress has passed 1:
    // exactly 1.0 stays, 1.05 stays for that step, and the next one changes leg. The overshoot is
    // dropped: after 420 of 400 pixels, 0.1 seconds on leg 1 gives 20 and not 40. Only the return
    // to leg 0 marks the window dirty.
    const Step steps[] = {
        {0.0f, 0, 0, 0, false, true},       {1.0f, 0, 200, 0.5f, false, true},
        {1.0f, 0, 400, 1.0f, false, false},  // 400 pixels in two seconds: the plane has landed
        {0.1f, 0, 420, 1.05f, false, false}, {0.1f, 1, 20, 0.1f, false, true},
        {1.0f, 1, 220, 1.1f, false, false},  {0.5f, 0, 100, 0.25f, true, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        // Cleared before each step so that the flag shows what this step did, not an earlier one.
        map->dirty = 0;
        renderer->ClearRenderLists();
        map->StepAirshipRoute(route, s.seconds);
        EXPECT_TRUE(route.Active);
        EXPECT_EQ(route.Leg, s.leg);
        EXPECT_NEAR(route.Travelled, s.travelled, 1e-3);
        EXPECT_NEAR(route.LegProgress, s.progress, 1e-5);
        EXPECT_EQ(map->dirty != 0, s.invalidated);
        const std::vector<Seen> quads = Queued();
        EXPECT_EQ(Textured(quads, "wv_Airf3.bmp").size(), 2u) << "a line per leg";
        EXPECT_EQ(Textured(quads, "wv_airplen32.bmp").size(), s.plane ? 1u : 0u);
    }
    // Labels over the stops after the first: skyhold and sample.
    EXPECT_EQ(Plain(Queued(), 0x66000000).size(), 2u);
}

TEST_F(AirshipTest, ARouteOfFewerThanTwoStopsIsNotFlown) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    Hover(*map, "portwen.rsw", kPortwen);
    CFlyingShipRouteInfo& route = map->AirshipRoute0;
    for (size_t stops : {0u, 1u}) {
        SCOPED_TRACE(stops);
        // Refilled on each pass because the resize below cuts the points; Active is reset so that
        // a true value could only come from the step itself.
        ThreeStops(route);
        route.Points.resize(stops);
        route.Active = false;
        renderer->ClearRenderLists();
        map->StepAirshipRoute(route, 1.0f);
        EXPECT_FALSE(route.Active);
        EXPECT_EQ(route.Travelled, 0.0f);
        EXPECT_TRUE(Queued().empty());
    }
}

TEST_F(AirshipTest, TheTrailFadesInBehindThePlane) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    CTexture* trail = CTexMgr::GetInstance().GetTexture("trail.bmp", 0, 1);
    CTexture* plane = CTexMgr::GetInstance().GetTexture("plane.bmp", 0, 1);
    // Half way along 400 pixels east: the plane at (300, 300); segments of
    // 16 every 24 pixels from (100, 294), those within 100 pixels drawn.
    map->DrawAirship({100, 300}, {500, 300}, 16, 16, trail, 20, plane, 0.5f, 0xFFFFFFFF, 6);
    // The plane has gone 200 of 400 pixels. Segments starting at 220, 244 and 268 lie within 100
    // pixels behind it; the one at 196 is too far back and the one at 292 would end at 308, ahead
    // of it. They start 6 pixels above the path, at y 294.
    std::vector<Seen> quads = Queued();
    const std::vector<Seen> segments = Textured(quads, "trail.bmp");
    ASSERT_EQ(segments.size(), 3u);
    // Opacity rises by a fifth per segment towards the plane: 20, 40 and 60 percent of the full
    // colour passed in.
    const uint32_t fade[] = {0x33FFFFFF, 0x66FFFFFF, 0x99FFFFFF};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float x = 100 + 24 * static_cast<float>(5 + i);
        ExpectCorners(segments[i], {{{x, 294}, {x, 310}, {x + 16, 294}, {x + 16, 310}}});
        EXPECT_EQ(segments[i].colour, fade[i]);
    }
    const std::vector<Seen> planes = Textured(quads, "plane.bmp");
    ASSERT_EQ(planes.size(), 1u);
    // Its base 16 behind the end of the next segment (308), on the trail's middle; nose forwards.
    ExpectCorners(planes[0], {{{332, 322}, {332, 282}, {292, 322}, {292, 282}}});

    struct Case {
        const char* what;
        Point p0, p1;
        float fraction;
        size_t segments, planes;
    };
    // A landed ship keeps its trail but loses the plane, and a huge fraction must give the same
    // result, held at the leg's end without a longer walk. Equal ends give no direction, so
    // nothing is drawn. At 0 there is no room for a segment, but the plane is already there.
    const Case cases[] = {
        {"landed", {100, 300}, {500, 300}, 1.0f, 3, 0},
        {"long overdue", {100, 300}, {500, 300}, 1.0e7f, 3, 0},
        {"no way to go", {100, 300}, {100, 300}, 0.5f, 0, 0},
        {"just off", {100, 300}, {500, 300}, 0.0f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->ClearRenderLists();
        map->DrawAirship(c.p0, c.p1, 16, 16, trail, 20, plane, c.fraction, 0xFFFFFFFF, 6);
        quads = Queued();
        EXPECT_EQ(Textured(quads, "trail.bmp").size(), c.segments);
        EXPECT_EQ(Textured(quads, "plane.bmp").size(), c.planes);
    }
}

TEST_F(AirshipTest, TheFrameClockDrivesTheFlight) {
    UITaMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    Hover(*map, "portwen.rsw", kPortwen);
    ThreeStops(map->AirshipRoute0);
    // With this set the next frame only notes the time; otherwise the flight would jump by
    // whatever had passed since the stale LastFrameTime.
    map->RestartTiming = true;
    Frame(*map);
    EXPECT_EQ(map->AirshipRoute0.Travelled, 0.0f) << "the first frame starts the clock";
    EXPECT_EQ(map->LastFrameTime, clock.Now());
    clock.Advance(500);
    Frame(*map);
    // 0.5 seconds at 200 pixels a second are 100 pixels.
    EXPECT_NEAR(map->AirshipRoute0.Travelled, 100.0f, 1e-3);
    // Across the millisecond counter's wrap.
    map->LastFrameTime = 0xFFFFFF00u;
    clock.Set(0x100);
    Frame(*map);
    EXPECT_NEAR(map->AirshipRoute0.Travelled, 100.0f + 0.512f * 200.0f, 1e-2);
}

}  // namespace overlay_test
