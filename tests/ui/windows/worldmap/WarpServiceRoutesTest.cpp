// The warp service's destinations and the airship routes over the sample
// world: the points they build for the hovered map, the arrows' growing
// progress, and the reading of the service tables from the data scripts.
#include "SampleWorldViewScripts.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/VardaServiceTables.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WarpServiceRoutes.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace warp_routes_test {

using Mgr = CWorldViewMgr;

// The world view, both service tables and the main Lua manager pointer are shared by the whole
// process. A test here changes them directly, so SetUp builds a known state and TearDown undoes
// it; anything left behind would reach later tests.
class WarpServiceRoutesTest : public ::testing::Test {
protected:
    // The sample world as the world view holds it (unscaled), with a second
    // world holding a map the first lacks.
    void SetUp() override {
        Mgr& view = Mgr::GetInstance();
        auto world = std::make_unique<Mgr::lcWorld>();
        for (const tal::tools::SampleWorldViewMap& m : tal::tools::kSampleWorldViewMaps) {
            auto map = std::make_unique<Mgr::lcMap>();
            map->Name = m.name;
            map->Left = m.left;
            map->Top = m.top;
            map->Right = m.right;
            map->Bottom = m.bottom;
            world->AddMap(m.field, std::move(map));
        }
        // Must be pushed first: Hover and the route points look maps up in Worlds[0].
        view.Worlds.push_back(std::move(world));
        // A map that exists, but only in Worlds[1]. It tells a lookup limited to the first world
        // from one that searches every world.
        auto second = std::make_unique<Mgr::lcWorld>();
        auto far = std::make_unique<Mgr::lcMap>();
        far->Name = "farshore.rsw";
        second->AddMap(150, std::move(far));
        view.Worlds.push_back(std::move(second));
        ServiceMapList.clear();
        ExceptionMiniMapPosList.clear();
    }
    void TearDown() override {
        Mgr::GetInstance().Worlds.clear();
        ServiceMapList.clear();
        ExceptionMiniMapPosList.clear();
        // Also serves WarpTablesReadTest, which registers its own member here. TearDown runs
        // before the fixture's members are destroyed, so the pointer is dropped while its object
        // is still alive.
        SetMainLuaMgr(nullptr);
    }

    // The window's hover on that map (null: none).
    void Hover(const char* name) {
        // A null name removes the mark altogether, as when the mouse is over no map. Otherwise the
        // mark gets the name even if the first world lacks the map; only its rectangle then stays
        // at its starting value.
        if (!name) {
            window.HoverMap.reset();
            return;
        }
        window.HoverMap = std::make_unique<Mgr::lcMark>();
        window.HoverMap->Name = name;
        const Mgr::lcMap* map = Mgr::GetInstance().Worlds[0]->HasMap(name);
        if (map) window.HoverMap->MapRect = {map->Left, map->Top, map->Right, map->Bottom};
    }
    // Joins the points in order, each cut at its first dot, so that a whole route compares as one
    // string: valdris.rsw and hollin.rsw give "valdris hollin".
    static std::string Names(const std::vector<RoutePoint>& points) {
        std::string out;
        for (const RoutePoint& p : points) out += (out.empty() ? "" : " ") + p.Name.substr(0, p.Name.find('.'));
        return out;
    }

    UITaMapWnd window;
};

TEST_F(WarpServiceRoutesTest, ARoutePointCentresOnItsRectangle) {
    RoutePoint point;
    // The rectangle is given as left, top, right, bottom.
    MakeRoutePoint("moor.rsw", {10, 20, 15, 27}, point);
    EXPECT_EQ(point.Name, "moor.rsw");
    EXPECT_EQ(point.Left, 10);
    EXPECT_EQ(point.Bottom, 27);
    // (10 + 15) / 2 = 12.5 and (20 + 27) / 2 = 23.5. The odd sums are chosen so that integer
    // division would fail. Width and height are plain differences, 15 - 10 and 27 - 20, without
    // counting the last pixel.
    EXPECT_FLOAT_EQ(point.CenterX, 12.5f);
    EXPECT_FLOAT_EQ(point.CenterY, 23.5f);
    EXPECT_FLOAT_EQ(point.Width, 5.0f);
    EXPECT_FLOAT_EQ(point.Height, 7.0f);
}

TEST_F(WarpServiceRoutesTest, DestinationsFollowTheHoverAndTheArrowsGrowOverOneSecond) {
    ServiceMapList["sample.rsw"] = {"valdris.rsw", "farshore.rsw", "thornmere.rsw", "valdris.rsw"};
    ServiceMapList["skyhold.rsw"] = {"hollin.rsw"};
    // A listed map with an empty list is not the same as an unlisted one: the last step expects it
    // to become the current map, while the unlisted valdris.rsw does not.
    ServiceMapList["hollin.rsw"] = {};
    CVardaMoveMapServiceInfo warp;
    struct Step {
        const char* hover;
        float dt;
        const char* current;
        const char* destinations;
        float progress;
    };
    // One object goes through all the rows, so each row starts from the state the row before left.
    // On sample.rsw the progress is 0.3, then 0.3 + 0.5 = 0.8, then 1.3 held at 1.0. The steps
    // without services empty CurrentMap, so the return to skyhold.rsw counts as a new map and
    // gives 0.1, not 0.25 + 0.1.
    const Step steps[] = {
        // Outside the first world: no point; given twice: two equal points.
        {"sample.rsw", 0.3f, "sample.rsw", "valdris thornmere valdris", 0.3f},
        {"sample.rsw", 0.5f, "sample.rsw", "valdris thornmere valdris", 0.8f},
        {"sample.rsw", 0.5f, "sample.rsw", "valdris thornmere valdris", 1.0f},
        // A new map with services starts again from this frame's time.
        {"skyhold.rsw", 0.25f, "skyhold.rsw", "hollin", 0.25f},
        // No services, or no hover: nothing shown, the progress kept.
        {"valdris.rsw", 0.4f, "", "", 0.25f},
        {nullptr, 0.4f, "", "", 0.25f},
        {"skyhold.rsw", 0.1f, "skyhold.rsw", "hollin", 0.1f},
        {"hollin.rsw", 0.2f, "hollin.rsw", "", 0.2f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hover ? s.hover : "no hover");
        Hover(s.hover);
        warp.Update(&window, s.dt);
        EXPECT_EQ(warp.CurrentMap, s.current);
        EXPECT_EQ(Names(warp.Destinations), s.destinations);
        EXPECT_FLOAT_EQ(warp.Progress, s.progress);
    }
    // The source point is set for the hovered map even when its list has no destinations.
    EXPECT_EQ(warp.Source.Name, "hollin.rsw");
    EXPECT_FLOAT_EQ(warp.Source.CenterX, 530.0f);

    Hover("sample.rsw");
    // No time passes, but the map has changed, so the destinations are still rebuilt.
    warp.Update(&window, 0.0f);
    ASSERT_EQ(warp.Destinations.size(), 3u);
    EXPECT_EQ(warp.Destinations[0].Name, warp.Destinations[2].Name);
    EXPECT_FLOAT_EQ(warp.Destinations[0].CenterY, warp.Destinations[2].CenterY);
    // Index 1 is thornmere.rsw, the third name in the list, because farshore.rsw before it made no
    // point.
    EXPECT_EQ(warp.Destinations[1].Right, 270);
    // A missing window counts as no hover and empties the destinations.
    warp.Update(nullptr, 0.1f);
    EXPECT_TRUE(warp.Destinations.empty());
}

TEST_F(WarpServiceRoutesTest, AirshipRoutesAreBuiltForTheirStopAndKeptUntilTheHoverLeavesThem) {
    // The numbers pick the routes. Route 1 is a line flown there and back, lumenhall to hollin;
    // route 0 is a ring of three stops. Both call at skyhold, the one stop that shows them
    // together.
    CFlyingShipRouteInfo inner(1), outer(0);
    EXPECT_EQ(inner.LineColor, 0xAAFFFFFFu);
    EXPECT_FALSE(inner.LineBitmap.empty());
    struct Step {
        const char* hover;
        bool innerShown;
        const char* innerStops;
        bool outerShown;
        const char* outerStops;
    };
    // Points start at the stop that was hovered when the route was built and end there again.
    // Route 1 has 4 stops, so 7 points; route 0 has 3, so 4 points. At a middle stop of route 1
    // the flight first heads for lumenhall. Order matters: hollin.rsw gives different points after
    // lumenhall.rsw than after sample.rsw, which dropped the route.
    const Step steps[] = {
        {"lumenhall.rsw", true, "lumenhall ironmere skyhold hollin skyhold ironmere lumenhall", false, ""},
        // On to another stop of the same route: the points stay.
        {"hollin.rsw", true, "lumenhall ironmere skyhold hollin skyhold ironmere lumenhall", false, ""},
        {"sample.rsw", false, "", false, ""},
        {"hollin.rsw", true, "hollin skyhold ironmere lumenhall ironmere skyhold hollin", false, ""},
        {nullptr, false, "", false, ""},
        {"skyhold.rsw", true, "skyhold ironmere lumenhall ironmere skyhold hollin skyhold", true,
         "skyhold sky_fild12 portwen skyhold"},
        {"portwen.rsw", false, "", true, "skyhold sky_fild12 portwen skyhold"},
        {"valdris.rsw", false, "", false, ""},
        {"sky_fild12.rsw", false, "", true, "sky_fild12 portwen skyhold sky_fild12"},
        {"ironmere.rsw", true, "ironmere lumenhall ironmere skyhold hollin skyhold ironmere", false, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hover ? s.hover : "no hover");
        Hover(s.hover);
        const Mgr::lcMark* hover = window.HoverMap.get();
        EXPECT_EQ(inner.SetHoverMap(hover), s.innerShown);
        EXPECT_EQ(outer.SetHoverMap(hover), s.outerShown);
        EXPECT_EQ(inner.Built, s.innerShown);
        EXPECT_EQ(outer.Built, s.outerShown);
        // Names are compared for a shown route only; a hidden one is judged by Built and its
        // flight state.
        if (s.innerShown) EXPECT_EQ(Names(inner.Points), s.innerStops);
        if (s.outerShown) EXPECT_EQ(Names(outer.Points), s.outerStops);
        // The overlay flies a shown route.
        for (CFlyingShipRouteInfo* route : {&inner, &outer}) {
            // The values set below in an earlier step must be gone once the route is hidden, or
            // the next flight would begin in the middle of a leg.
            if (!route->Built) {
                EXPECT_TRUE(route->Restart);
                EXPECT_EQ(route->Leg, 0);
                EXPECT_FLOAT_EQ(route->Travelled, 0.0f);
                continue;
            }
            route->Active = true;
            route->Restart = false;
            route->Leg = 2;
            route->Travelled = 12.0f;
        }
    }
    // The last step hovered ironmere.rsw after a step that hid the route, so the route was rebuilt
    // with that map in front.
    const RoutePoint& start = inner.Points.front();
    EXPECT_EQ(start.Left, 380);
    EXPECT_FLOAT_EQ(start.CenterY, 145.0f);

    // There is no route 2. The hover is on the stop both real routes share, so the refusal comes
    // from the number and not from the map.
    CFlyingShipRouteInfo odd(2);
    Hover("skyhold.rsw");
    EXPECT_FALSE(odd.SetHoverMap(window.HoverMap.get()));
    EXPECT_FALSE(odd.Built);
}

TEST_F(WarpServiceRoutesTest, StopsMissingFromTheFirstWorldAreLeftOutOfTheRoute) {
    CFlyingShipRouteInfo route(0);
    // BuildPoints takes the stops as given. farshore.rsw lies in the second world only and
    // nowhere.rsw in none; both are skipped without breaking the order of the rest.
    route.BuildPoints({"portwen.rsw", "farshore.rsw", "nowhere.rsw", "skyhold.rsw"});
    EXPECT_EQ(Names(route.Points), "portwen skyhold");
    route.BuildPoints({});
    EXPECT_TRUE(route.Points.empty());
    // Built says that a route was built, not that it has points.
    EXPECT_TRUE(route.Built);
    // A map that is not a stop of the route gives no stops, whereas the same map on route 1 gives
    // the 7 of the full trip there and back.
    EXPECT_TRUE(AirshipRouteStops(0, "lumenhall.rsw").empty());
    EXPECT_EQ(AirshipRouteStops(1, "lumenhall.rsw").size(), 7u);
}

class WarpTablesReadTest : public WarpServiceRoutesTest {
protected:
    // The base set-up empties the tables first, so what the tests find in them was read through
    // this Lua state.
    void SetUp() override {
        WarpServiceRoutesTest::SetUp();
        lua.Init();
        SetMainLuaMgr(&lua);
    }
    void Run(const std::string& source) {
        lua_State* L = lua.GetState();
        // On failure Lua leaves its message on top of the stack, which is what gets printed.
        // ASSERT returns from Run only, so the calling test goes on.
        ASSERT_EQ(luaL_dostring(L, source.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // Looks up with find, since operator[] would add an empty entry and upset the size checks. An
    // unlisted map and an empty list both come back empty.
    static std::vector<std::string> Destinations(const std::string& source) {
        auto it = ServiceMapList.find(source);
        return it == ServiceMapList.end() ? std::vector<std::string>{} : it->second;
    }

    CLuaMgr lua;
};

TEST_F(WarpTablesReadTest, EveryWorldMapReadsTheTablesAfreshWithoutDoubling) {
    Run(tal::tools::BuildSampleWorldViewScripts().at("DataInfo/VardaMoveMapServiceList.lub"));
    const std::vector<std::string> fromSample = {"valdris.rsw", "thornmere.rsw", "skyhold.rsw"};
    // Reading must replace the lists: if it appended, the second round would find six destinations
    // for sample.rsw instead of three.
    for (int window = 0; window < 3; ++window) {
        SCOPED_TRACE(window);
        ReadWarpServiceTables();
        EXPECT_EQ(Destinations("sample.rsw"), fromSample);
        EXPECT_EQ(Destinations("valdris.rsw"), std::vector<std::string>{"portwen.rsw"});
        EXPECT_EQ(ServiceMapList.size(), 3u);
        // Checked before the next line, whose operator[] would insert a missing entry.
        ASSERT_EQ(ExceptionMiniMapPosList.count("valdris.rsw"), 1u);
        EXPECT_FLOAT_EQ(ExceptionMiniMapPosList["valdris.rsw"].second, -6.0f);
    }

    // A reader that fails leaves its table as it was; the other is read.
    Run("function ReadVardaMoveMapServiceInfo()\n"
        "  AddItmeTovardaServiceMapList('sample.rsw', 'hollin.rsw')\n"
        "  error('torn')\nend\n"
        "function ReadVardaMiniMapPosInfo() AddItmeToExceptionMiniMapPosList('moor.rsw', 1, 2) end\n");
    ReadWarpServiceTables();
    // The reader had already added hollin.rsw when it raised its error, so an unchanged list shows
    // that a partial reading is thrown away. The other table was replaced, which is why only
    // moor.rsw is left in it.
    EXPECT_EQ(Destinations("sample.rsw"), fromSample);
    EXPECT_EQ(ExceptionMiniMapPosList.size(), 1u);
    EXPECT_EQ(ExceptionMiniMapPosList.count("moor.rsw"), 1u);

    // A destination the data names twice is kept twice.
    Run("function ReadVardaMoveMapServiceInfo()\n"
        "  AddItmeTovardaServiceMapList('sample.rsw', 'hollin.rsw')\n"
        "  AddItmeTovardaServiceMapList('sample.rsw', 'hollin.rsw')\nend\n"
        "ReadVardaMiniMapPosInfo = nil\n");
    ReadWarpServiceTables();
    // Read twice to tell the two kinds of double apart: the data's own pair stays at two and does
    // not become four. The missing reader function leaves the mini-map table alone.
    ReadWarpServiceTables();
    EXPECT_EQ(Destinations("sample.rsw"), (std::vector<std::string>{"hollin.rsw", "hollin.rsw"}));
    EXPECT_EQ(ExceptionMiniMapPosList.count("moor.rsw"), 1u);

    SetMainLuaMgr(nullptr);
    // Without a Lua manager there is nothing to read from, and the tables keep what they had.
    ReadWarpServiceTables();
    EXPECT_EQ(Destinations("sample.rsw").size(), 2u);
}

}  // namespace warp_routes_test
