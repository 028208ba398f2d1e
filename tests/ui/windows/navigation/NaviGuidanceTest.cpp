// Requests and guidance: the chat commands' arguments, the request records of
// a replay, the airship request, map targets, result lines and resets.
#include "foundation/ByteWriter.h"
#include "support/ManualClock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace guide_test {

// One recorded drawing call. Markers use the same record with colour 0, because their call carries
// no colour.
struct Decal {
    int x, y;
    uint32_t colour;
    std::string texture;
};

// A world of open grids: every cell of a map is walkable, paths go straight
// along x, then along y. Decals and markers are recorded, not drawn.
class WalkHost : public NaviHost {
public:
    std::string CurrentMapName() override { return map; }
    bool PlayerCell(int& x, int& y) override {
        x = px;
        y = py;
        return true;
    }
    bool UseWorldGrid() override {
        grid = map;
        return true;
    }
    // Succeeds for whatever name it is given, so a missing grid is not what ends a search in these
    // tests.
    bool UseMapGrid(const std::string& name) override {
        grid = name;
        return true;
    }
    bool IsCellPassable(int x, int y) override { return x >= 0 && y >= 0; }
    // Walks the whole x distance first, then y, one cell at a time. From (10, 10) to (12, 10) it
    // gives x 10, 11 and 12, with direction 0 on the start cell and 6 on the others. Directions
    // are 6 and 2 for rising and falling x, 0 and 4 for rising and falling y. The path has one
    // cell more than it has steps.
    bool FindGridPath(int, int sx, int sy, int dx, int dy, int, std::vector<NaviPathCell>& cells) override {
        cells.clear();
        // Start and goal on one cell count as no path, and the list is left empty.
        if (sx == dx && sy == dy) return false;
        int x = sx, y = sy;
        cells.push_back({x, y, 0});
        while (x != dx) {
            x += dx > x ? 1 : -1;
            cells.push_back({x, y, dx > sx ? 6 : 2});
        }
        while (y != dy) {
            y += dy > y ? 1 : -1;
            cells.push_back({x, y, dy > sy ? 0 : 4});
        }
        return true;
    }
    bool DrawCellDecal(void*, int x, int y, uint32_t argb, const std::string& texture) override {
        // Calls are kept in the order they come, which lets a test compare the arrows as a
        // sequence along the path.
        decals.push_back({x, y, argb, texture});
        return true;
    }
    bool DrawCellMarker(void*, int x, int y, const std::string& texture) override {
        markers.push_back({x, y, 0, texture});
        return true;
    }
    std::string map;
    std::string grid;
    int px = 0, py = 0;
    std::vector<Decal> decals;
    std::vector<Decal> markers;
};

struct SeenLine {
    std::string text;
    uint32_t colour;
};

// The window manager builds the chat window through a factory, so the fixture has no pointer to
// it; this shared list is how the tests see its lines. It outlives each test, which is why SetUp
// empties it.
std::vector<SeenLine>& Lines() {
    static std::vector<SeenLine> lines;
    return lines;
}

class ChatLines : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // Message 37 carries the text as a pointer in a and the colour in b. The record copies the
        // text, so it stays valid after the call.
        if (msg == 37) Lines().push_back({reinterpret_cast<const char*>(a), static_cast<uint32_t>(b)});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
};

// Builds the expected chat line by putting text in place of the first "%s" of the message. The
// message must contain one, as replace throws when find returns npos.
std::string Line(int message, const std::string& text) {
    std::string format = MsgStr(message);
    return format.replace(format.find("%s"), 2, text);
}

class NaviGuidanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The class must be registered before MakeWindow(1), which then builds a recording window
        // for that id.
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatLines; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        Lines().clear();
        navi.AddMap(fen = new CNavi_Map(0, "glimmerfen", "Glimmerfen Marsh", 200, 120, 5001));
        navi.AddMap(new CNavi_Map(1, "oxbow_keep", "Oxbow Keep", 80, 80, 5002));
        fen->AddNpc(new CNavi_Object(kNaviKindObject, 0, "Warden Pellam", nullptr, 44, 61, fen));
        // The low 16 bits of the class value, 0x1F45, are what a request names; the high half is a
        // separate number. For a monster the last two numbers are not a cell.
        fen->AddMonster(new CNavi_Object(kNaviKindMonster, 0x00301F45, "Mire Crawler", nullptr, 17, 0x00170203, fen));
    }
    void TearDown() override {
        // The host is a member of the fixture and dies with it, while the manager lives on, so its
        // pointer is taken back first. Reset and OnRestart then drop the target, selection and
        // goal before the tables they refer to are cleared.
        navi.SetHost(nullptr);
        navi.Reset(true);
        navi.OnRestart();
        navi.ClearNaviTables();
        // Several requests in these tests start hidden, so the flag is put back for the next test.
        navi.SetHidden(false);
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        UIWindowMgr::ResetInstance();
    }
    // A portal from the marsh (60, 60) to the keep (20, 20), and one back.
    void AddPortals() {
        keep = navi.FindMap("oxbow_keep");
        // The exit cell (20, 20) is where the tests place the player after the map change.
        auto* gate = new CNavi_Link(kNaviKindWarp, 0, "Marsh Gate", nullptr, 60, 60, fen, keep, 20, 20);
        fen->AddLink(gate);
        keep->AddLink(new CNavi_Link(kNaviKindWarp, 0, "Keep Gate", nullptr, 10, 10, keep, fen, 58, 58));
        auto* steward = new CNavi_Object(kNaviKindObject, 0, "Steward Orla", nullptr, 50, 30, keep);
        // The edge ties the steward to the marsh gate with a distance of 41, so that the search
        // can rate the way to him.
        steward->AddEdge({gate, 41});
        keep->AddNpc(steward);
        keep->AddMonster(new CNavi_Object(kNaviKindBoss, 0x0001ABCD, "Bog Tyrant", nullptr, 40, 0x002B0207, keep));
        navi.SetHost(&host);
        host.map = "glimmerfen";
        host.px = 10;
        host.py = 10;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const SeenLine& line : Lines()) texts.push_back(line.text);
        return texts;
    }
    CNaviMgr& navi = CNaviMgr::GetInstance();
    CNavi_Map* fen = nullptr;
    CNavi_Map* keep = nullptr;
    WalkHost host;
};

TEST_F(NaviGuidanceTest, AScriptedWalkIsGuidedAcrossTheMapChangeToArrival) {
    AddPortals();
    tal::test::ManualMillisecondClock clock(10450);  // phase 4: every arrow dim
    // The fields are map name, kind, options, hidden, x, y and class id. Kind 0 asks for a cell,
    // here (40, 30) on the keep, while the player stands at (10, 10) on the marsh.
    ASSERT_TRUE(navi.StartNavi({"oxbow_keep", 0, 0, 0, 40, 30, 0}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{Line(2315, MsgStr(2308)), MsgStr(2320)}));
    EXPECT_EQ(navi.GetGuidanceState(), 2);
    // The route holds the changes of map, not the cells walked: one portal makes one step, and the
    // step text names the portal's cell.
    EXPECT_EQ(navi.GetRouteLength(), 1);
    EXPECT_EQ(navi.GetRouteStepIndex(), 0);
    EXPECT_EQ(navi.GetSelectedKind(), 6);
    EXPECT_TRUE(navi.IsArrowOn());
    EXPECT_FALSE(navi.IsFinalApproach());
    EXPECT_EQ(navi.GetWindowView(), 1);
    EXPECT_EQ(navi.GetStepText(), "glimmerfen 60 60");
    EXPECT_EQ(navi.GetShortDestinationText(), ">.oxbow_keep 40 30");

    // Arrows along the path to the portal, near the player only.
    navi.DrawGroundMarkers(nullptr);
    // Without this check the loop below would pass on an empty list. The path runs along row 10
    // first, so the limit of ten cells cuts it at x 20, far from the portal.
    ASSERT_FALSE(host.decals.empty());
    for (const Decal& d : host.decals) {
        EXPECT_LE(std::abs(d.x - 10), 10);
        EXPECT_LE(std::abs(d.y - 10), 10);
        EXPECT_EQ(d.colour, 0x99FFFFFFu);
    }
    EXPECT_TRUE(host.markers.empty());  // the goal is on the other map

    // Walking on the marsh changes nothing; the portal moves the player.
    Lines().clear();
    navi.OnPlayerMoveTo(59, 60);
    EXPECT_EQ(navi.GetGuidanceState(), 2);
    // The test plays the portal itself. Map and cell must be changed before ResumeAfterMapChange,
    // because the manager asks the host where the player is.
    host.map = "oxbow_keep";
    host.px = 20;
    host.py = 20;
    navi.ResumeAfterMapChange();
    EXPECT_EQ(Texts(), (std::vector<std::string>{Line(2315, MsgStr(2313))}));
    // No portal is left, so the route is empty and has no current step; what remains is the walk
    // on this map.
    EXPECT_EQ(navi.GetRouteLength(), 0);
    EXPECT_EQ(navi.GetRouteStepIndex(), -1);
    // From (20, 20) to (40, 30) there are 20 steps in x and 10 in y.
    EXPECT_EQ(navi.GetRouteCost(), 30);
    EXPECT_TRUE(navi.IsFinalApproach());
    EXPECT_TRUE(navi.IsLocationMarkerOn());
    host.decals.clear();
    navi.DrawGroundMarkers(nullptr);
    ASSERT_EQ(host.markers.size(), 1u);
    EXPECT_EQ(host.markers[0].x, 40);
    EXPECT_EQ(host.markers[0].y, 30);

    // Within five cells of the goal on both axes: arrived before reaching it.
    Lines().clear();
    // The goal is 6 cells away in x and 5 in y, so one axis is still too far. At (35, 26) the
    // distances are 5 and 4, and the guidance ends.
    navi.OnPlayerMoveTo(34, 25);
    EXPECT_EQ(navi.GetGuidanceState(), 2);
    navi.OnPlayerMoveTo(35, 26);
    EXPECT_EQ(Texts(), (std::vector<std::string>{MsgStr(2309)}));
    EXPECT_EQ(Lines()[0].colour, 0x62B0FFu);
    EXPECT_EQ(navi.GetGuidanceState(), 1);
    EXPECT_EQ(navi.GetWindowView(), 0);
    EXPECT_FALSE(navi.IsArrowOn());
    // Arrival also forgets the target; kind -1 means there is none.
    EXPECT_EQ(navi.GetGuidedTarget().kind, -1);
}

TEST_F(NaviGuidanceTest, OnTheTargetsMapAnNpcIsApproachedAndAMonsterEndsTheGuidance) {
    AddPortals();
    struct Case {
        NaviRequest request;
        std::vector<std::string> onArrival;
        int state;
    };
    // All three start with the same portal and differ once the keep is reached. The NPC has a cell
    // to walk to, so guidance goes on in state 2. The monster has none, so being on its map is the
    // arrival and the state falls to 0. For the whole map the arrival leaves state 1. Class 0xABCD
    // finds the entry made with 0x0001ABCD.
    const Case cases[] = {
        {{"oxbow_keep", 2, 0, 1, 50, 30, 0}, {Line(2315, MsgStr(2310))}, 2},
        {{"oxbow_keep", 3, 0, 1, 0, 0, 0xABCD}, {MsgStr(2309), Line(2315, MsgStr(2311))}, 0},
        {{"oxbow_keep", 1, 0, 0, 0, 0, 0}, {MsgStr(2309), Line(2315, MsgStr(2309))}, 1},
    };
    for (const Case& c : cases) {
        // The case before left the player on the keep, so each one begins on the marsh again.
        host.map = "glimmerfen";
        host.px = host.py = 10;
        ASSERT_TRUE(navi.StartNavi(c.request)) << c.request.kind;
        EXPECT_EQ(navi.GetRouteLength(), 1);
        // Drops the lines of the start, so that those of the arrival are compared alone.
        Lines().clear();
        host.map = "oxbow_keep";
        host.px = host.py = 20;
        navi.ResumeAfterMapChange();
        EXPECT_EQ(Texts(), c.onArrival) << c.request.kind;
        EXPECT_EQ(navi.GetGuidanceState(), c.state) << c.request.kind;
        navi.Reset(true);
    }
}

TEST_F(NaviGuidanceTest, StandingAtTheTargetOrWithoutDataGivesItsCode) {
    AddPortals();
    struct Case {
        const char* map;
        int px, py;
        NaviRequest request;
        int message;
        bool ok;
    };
    // From (30, 30), the cell (31, 29) is one away on each axis and counts as reached, while (40,
    // 30) is ten away and starts a walk on the same map. A current map without a record fails, as
    // there is nothing to start the search from. The last row goes back to the marsh through the
    // keep's own gate.
    const Case cases[] = {
        {"glimmerfen", 30, 30, {"glimmerfen", 0, 0, 0, 31, 29, 0}, 2314, true},
        {"glimmerfen", 30, 30, {"glimmerfen", 0, 0, 0, 40, 30, 0}, 2313, true},
        {"unmapped_cave", 5, 5, {"glimmerfen", 0, 0, 0, 40, 30, 0}, 2301, false},
        {"oxbow_keep", 15, 15, {"glimmerfen", 1, 0, 0, 0, 0, 0}, 2308, true},
    };
    for (const Case& c : cases) {
        host.map = c.map;
        host.px = c.px;
        host.py = c.py;
        Lines().clear();
        EXPECT_EQ(navi.StartNavi(c.request), c.ok) << c.map;
        ASSERT_FALSE(Lines().empty());
        EXPECT_EQ(Lines()[0].text, Line(2315, MsgStr(c.message))) << c.map;
        navi.Reset(true);
    }
}

TEST_F(NaviGuidanceTest, ArrowsStandOnOddCellsAndNeedThreeCells) {
    AddPortals();
    tal::test::ManualMillisecondClock clock(3300);  // phase 3
    struct Case {
        int px;  // on the marsh's row 60 or 10
        NaviRequest request;
        std::vector<int> arrowXs;
        std::vector<uint32_t> colours;
    };
    // Arrows stand on the odd places of the path, counted from 0 at the player. With the goal at x
    // 16 the path is 10 to 16 and the arrows are at 11, 13 and 15; in phase 3 the one at place 3,
    // x 13, is the bright one. A goal at x 12 gives three cells and one arrow at 11.
    const Case cases[] = {
        // Two cells to the portal: nothing at all is drawn.
        {59, {"oxbow_keep", 0, 0, 1, 40, 30, 0}, {}, {}},
        {10, {"glimmerfen", 0, 0, 1, 12, 10, 0}, {11}, {0x99FFFFFFu}},
        {10, {"glimmerfen", 0, 0, 1, 16, 10, 0}, {11, 13, 15}, {0x99FFFFFFu, 0xEEFFFFFFu, 0x99FFFFFFu}},
    };
    for (const Case& c : cases) {
        host.px = c.px;
        // Row 60 puts the player at (59, 60), right beside the portal at (60, 60).
        host.py = c.px == 59 ? 60 : 10;
        ASSERT_TRUE(navi.StartNavi(c.request));
        EXPECT_TRUE(navi.IsArrowOn());
        host.decals.clear();
        host.markers.clear();
        navi.DrawGroundMarkers(nullptr);
        std::vector<int> xs;
        std::vector<uint32_t> colours;
        for (const Decal& d : host.decals) {
            xs.push_back(d.x);
            colours.push_back(d.colour);
            // The paths here run towards rising x, for which the host reports direction 6, and the
            // texture is chosen by that direction.
            EXPECT_EQ(d.texture, navi.GetGridName(6));
        }
        EXPECT_EQ(xs, c.arrowXs) << c.request.x;
        EXPECT_EQ(colours, c.colours) << c.request.x;
        // The goals on the marsh get one marker. The first case gets none, since its goal is on
        // the keep.
        EXPECT_EQ(host.markers.size(), c.arrowXs.empty() ? 0u : 1u) << c.request.x;
        navi.Reset(true);
    }
}

TEST(NaviCommandArgs, CellArgumentsAreTwoNumbersWithinFiveHundred) {
    struct Case {
        const char* text;
        int x, y;
    };
    // Each side is read as far as its digits go, so "12abc/7z" is (12, 7), but a side must start
    // with a number. One bad side spoils both: "30/600" gives (-1, -1), not (30, -1). The limit of
    // 500 is itself allowed, and a number too large for an int is refused, not wrapped.
    const Case cases[] = {
        {"0/0", 0, 0},       {"500/500", 500, 500}, {"120/88", 120, 88},  {"12abc/7z", 12, 7},
        {"30/600", -1, -1},  {"501/20", -1, -1},    {"-1/20", -1, -1},    {"/20", -1, -1},
        {"20/", -1, -1},     {"2020", -1, -1},      {"", -1, -1},         {"x/5", -1, -1},
        {"99999999999/1", -1, -1},
    };
    for (const Case& c : cases) {
        const auto [x, y] = ParseNaviCellArg(c.text);
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
    }
}

TEST(NaviCommandArgs, OptionArgumentsAreThreeFlagsOfZeroOrOne) {
    struct Case {
        const char* text;
        bool ok, a, b, c;
    };
    // All three parts must be present and be 0 or 1; an empty part, as in "1//1", is not taken as
    // 0.
    const Case cases[] = {
        {"1/0/1", true, true, false, true}, {"0/0/0", true, false, false, false}, {"0/1/0", true, false, true, false},
        {"1/1", false, false, false, false}, {"1//1", false, false, false, false}, {"2/0/0", false, false, false, false},
        {"1/0/", false, false, false, false}, {"a/b/c", false, false, false, false},
    };
    for (const Case& c : cases) {
        bool a = false, b = false, d = false;
        EXPECT_EQ(ParseNaviOptionArg(c.text, a, b, d), c.ok) << c.text;
        // The flags are compared on success only; what a refused text leaves in them is not fixed
        // here.
        if (!c.ok) continue;
        EXPECT_EQ(a, c.a) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
        EXPECT_EQ(d, c.c) << c.text;
    }
}

TEST(NaviRecords, TheStartRecordIsFiftyFourBytesFieldByField) {
    NaviRequest request{"glimmerfen", 2, 5, 1, 44, 61, 1002};
    const std::vector<uint8_t> bytes = EncodeNaviStartRecord(request);
    // The expected bytes are written by hand, so a change of layout shows even if encoder and
    // decoder change together. The name fills bytes 6 to 29, six zeros follow, kind is at 36,
    // options at 40, hidden at 41, x at 42, y at 46 and the class id at 50, which ends at 54.
    tal::ByteWriter w;
    w.U16(0x08AE);
    w.U16(910);
    w.U16(54);
    w.FixedString("glimmerfen", 24);
    w.Zeros(6);
    w.I32(2);
    w.U8(5);
    w.U8(1);
    w.I32(44);
    w.I32(61);
    w.I32(1002);
    EXPECT_EQ(bytes, w.Bytes());
    NaviRequest back;
    ASSERT_TRUE(DecodeNaviStartRecord(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.mapName, "glimmerfen");
    EXPECT_EQ(back.kind, 2);
    EXPECT_EQ(back.options, 5);
    EXPECT_EQ(back.hidden, 1);
    EXPECT_EQ(back.x, 44);
    EXPECT_EQ(back.y, 61);
    EXPECT_EQ(back.classId, 1002);
}

TEST(NaviRecords, TheMapTargetRecordIsFortyFourBytes) {
    // 1000 and -7 show that the coordinates are signed and pass through unchecked; 1000 must
    // survive, as it has a meaning of its own for SetMapTarget.
    const std::vector<uint8_t> bytes = EncodeNaviMapTargetRecord("oxbow_keep", 1000, -7);
    tal::ByteWriter w;
    w.U16(0x08AE);
    w.U16(912);
    w.U16(44);
    w.FixedString("oxbow_keep", 24);
    w.Zeros(6);
    w.I32(1000);
    w.I32(-7);
    EXPECT_EQ(bytes, w.Bytes());
    std::string map;
    int x = 0, y = 0;
    ASSERT_TRUE(DecodeNaviMapTargetRecord(bytes.data(), bytes.size(), map, x, y));
    EXPECT_EQ(map, "oxbow_keep");
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, -7);
}

TEST(NaviRecords, HostileRecordsAreRefusedAndLongNamesKeepTheirZero) {
    const std::vector<uint8_t> start = EncodeNaviStartRecord({"glimmerfen", 0, 0, 0, 1, 2, 0});
    const std::vector<uint8_t> target = EncodeNaviMapTargetRecord("glimmerfen", 1, 2);
    NaviRequest request;
    std::string map;
    int x = 0, y = 0;
    // One byte short is refused, and so is each kind of record given to the other's decoder.
    EXPECT_FALSE(DecodeNaviStartRecord(start.data(), start.size() - 1, request));
    EXPECT_FALSE(DecodeNaviStartRecord(target.data(), target.size(), request));
    EXPECT_FALSE(DecodeNaviMapTargetRecord(start.data(), start.size(), map, x, y));
    // The length is right here, so the null pointer has to be noticed by itself.
    EXPECT_FALSE(DecodeNaviStartRecord(nullptr, 54, request));
    std::vector<uint8_t> wrongId = start;
    // Byte 0 is the low byte of the id 0x08AE, since numbers are stored low byte first.
    wrongId[0] = 0xAF;
    EXPECT_FALSE(DecodeNaviStartRecord(wrongId.data(), wrongId.size(), request));
    std::vector<uint8_t> wrongLength = target;
    // Byte 4 is the low byte of the stored length. It now says 45 while the buffer still has 44,
    // and the two must agree.
    wrongLength[4] = 45;
    EXPECT_FALSE(DecodeNaviMapTargetRecord(wrongLength.data(), wrongLength.size(), map, x, y));
    // A name of 24 bytes or more is written cut to 23 with its zero.
    const std::string longName(30, 'q');
    const std::vector<uint8_t> cut = EncodeNaviStartRecord({longName, 1, 0, 0, 0, 0, 0});
    ASSERT_EQ(cut.size(), 54u);
    // Byte 29 is the last of the name field, which the cut keeps for the closing zero.
    EXPECT_EQ(cut[29], 0);
    ASSERT_TRUE(DecodeNaviStartRecord(cut.data(), cut.size(), request));
    EXPECT_EQ(request.mapName, std::string(23, 'q'));
    // A record whose name field has no zero at all still ends at 24 bytes.
    std::vector<uint8_t> full = target;
    // Fills the whole name field, bytes 6 to 29, leaving no room for a zero in it.
    for (int i = 6; i < 30; ++i) full[static_cast<size_t>(i)] = 'z';
    ASSERT_TRUE(DecodeNaviMapTargetRecord(full.data(), full.size(), map, x, y));
    EXPECT_EQ(map, std::string(24, 'z'));
}

TEST(NaviAirship, ThePacketCarriesTheNameInSixteenBytesAndRefusesLongerNames) {
    const std::vector<uint8_t> bytes = BuildAirshipMovePacket("oxbow_keep", 0x01020304);
    tal::ByteWriter w;
    w.U16(0x0A49);
    w.FixedString("oxbow_keep", 16);
    w.I32(0x01020304);
    EXPECT_EQ(bytes, w.Bytes());
    EXPECT_EQ(bytes.size(), 22u);
    // Fifteen characters and the closing zero just fit the field. Sixteen do not, and here the
    // name is refused with an empty packet, where the start record would cut it.
    EXPECT_EQ(BuildAirshipMovePacket(std::string(15, 'a'), 1).size(), 22u);
    EXPECT_TRUE(BuildAirshipMovePacket(std::string(16, 'a'), 1).empty());
    EXPECT_TRUE(BuildAirshipMovePacket("", 1).empty());
}

TEST_F(NaviGuidanceTest, AnAirshipNameTooLongIsRefusedWithALine) {
    // The name has 21 characters, so no packet can be built, and the player is told with the line
    // of code -100.
    EXPECT_FALSE(navi.RequestAirshipMove("the_far_cloud_harbour", 7));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].text, Line(2315, MsgStr(2294)));
    EXPECT_FALSE(navi.RequestAirshipMove("", 7));
    // An empty name is refused as well, but without a line, so the count stays at 1.
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(NaviGuidanceTest, AMapTargetSelectsTheWholeMapOnlyAtXOneThousand) {
    struct Case {
        int x, y;
        int kind;
        int tx, ty;
        const char* text;
    };
    // An x of 1000 stands for the whole map: y is dropped and both coordinates become -1. 999 is
    // still an ordinary cell, although the map is 200 wide, so the cell is not checked against the
    // map's size.
    const Case cases[] = {
        {1000, 55, 1, -1, -1, "glimmerfen"},
        {999, 55, 0, 999, 55, "glimmerfen 999,55"},
        {0, 0, 0, 0, 0, "glimmerfen 0,0"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(navi.SetMapTarget("glimmerfen", c.x, c.y));
        const NaviTarget target = navi.GetSelectedTarget();
        EXPECT_EQ(target.kind, c.kind) << c.x;
        EXPECT_EQ(target.entry, fen);
        EXPECT_EQ(target.x, c.tx);
        EXPECT_EQ(target.y, c.ty);
        EXPECT_EQ(target.text, c.text);
        // A new target opens the plain view in state 1 and shows the window.
        EXPECT_EQ(navi.GetGuidanceState(), 1);
        EXPECT_EQ(navi.GetWindowView(), 0);
        EXPECT_FALSE(navi.IsHidden());
    }
    // Exact names only; guiding stays guiding.
    EXPECT_FALSE(navi.SetMapTarget("Glimmerfen", 1, 1));
    ASSERT_TRUE(navi.SetGuidanceState(2));
    ASSERT_TRUE(navi.SetMapTarget("oxbow_keep", 1000, 0));
    EXPECT_EQ(navi.GetGuidanceState(), 2);
    EXPECT_EQ(navi.GetSelectedMapName(), "oxbow_keep");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(NaviGuidanceTest, KindsOutsideTheTableAndUnknownEntriesFailAsTheyShould) {
    struct Case {
        NaviRequest request;
        size_t lines;  // -94 is the only one reported
    };
    // Unsupported kinds, an empty name and an unknown map are refused without a word. The last two
    // rows name a known map but miss its entry by one: x 45 for the warden at 44, and class 0x1F44
    // for 0x1F45. No host is set in this test, so these refusals need none.
    const Case cases[] = {
        {{"glimmerfen", 4, 0, 0, 44, 61, 0}, 0},  {{"glimmerfen", 5, 0, 0, 44, 61, 0}, 0},
        {{"glimmerfen", -1, 0, 0, 44, 61, 0}, 0}, {{"", 1, 0, 0, 0, 0, 0}, 0},
        {{"no_such_map", 1, 0, 0, 0, 0, 0}, 0},   {{"glimmerfen", 2, 0, 0, 45, 61, 0}, 1},
        {{"glimmerfen", 3, 0, 0, 0, 0, 0x1F44}, 1},
    };
    for (const Case& c : cases) {
        Lines().clear();
        EXPECT_FALSE(navi.StartNavi(c.request)) << c.request.kind;
        ASSERT_EQ(Lines().size(), c.lines) << c.request.kind;
        if (c.lines) EXPECT_EQ(Lines()[0].text, Line(2315, MsgStr(2300)));
        if (c.lines) EXPECT_EQ(Lines()[0].colour, 0x62B0FFu);
    }
}

TEST_F(NaviGuidanceTest, EveryCodeHasItsLineAndUnknownCodesSayNoMsg) {
    struct Case {
        int code;
        int message;
    };
    const Case cases[] = {{0, 2303},  {6, 2309},    {9, 2313},    {10, 2312},   {11, 2314},   {-100, 2294},
                          {-96, 2298}, {-93, 2301}, {-92, 2302}, {3, 2306}};
    for (const Case& c : cases) {
        Lines().clear();
        navi.ShowResult(c.code, 1);
        ASSERT_EQ(Lines().size(), 1u) << c.code;
        EXPECT_EQ(Lines()[0].text, Line(2315, MsgStr(c.message))) << c.code;
    }
    Lines().clear();
    // 12 and -101 lie one step beyond the highest and lowest codes listed above; they still give a
    // line, with a fixed text in place of a message.
    navi.ShowResult(12, 1);
    navi.ShowResult(-101, 1);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].text, Line(2315, "NoMsg."));
    EXPECT_EQ(Lines()[1].text, Line(2315, "NoMsg."));
}

TEST_F(NaviGuidanceTest, TheSelectionBecomesTheTargetOnlyForRealEntries) {
    EXPECT_EQ(navi.UseSelectedAsTarget(), -97);  // nothing selected
    ASSERT_TRUE(navi.SetMapTarget("oxbow_keep", 12, 13));
    EXPECT_EQ(navi.UseSelectedAsTarget(), 0);
    // Both must be the same map entry, so the selection is handed on by its pointer and not looked
    // up again.
    EXPECT_EQ(navi.GetGuidedTarget().entry, navi.GetSelectedTarget().entry);
    navi.ClearSelection();
    EXPECT_EQ(navi.GetSelectedKind(), -1);
    EXPECT_EQ(navi.GetSelectedMapName(), "");
    EXPECT_TRUE(navi.InfoLines().empty());
    // States run from 0 to 2, and a value on either side is refused.
    EXPECT_FALSE(navi.SetGuidanceState(3));
    EXPECT_FALSE(navi.SetGuidanceState(-1));
    EXPECT_TRUE(navi.SetGuidanceState(0));
}

TEST_F(NaviGuidanceTest, AReturnToTheCharacterSelectionForgetsAllButTheOptions) {
    // The request reaches the search with its options before any outcome.
    navi.StartNavi({"glimmerfen", 1, 6, 1, 0, 0, 0});
    ASSERT_TRUE(navi.SetMapTarget("glimmerfen", 30, 40));
    // With a selection and a goal in place, the checks after the reset have something to find
    // gone.
    ASSERT_TRUE(navi.SetGoal(fen, 30, 40));
    navi.Reset(true);
    navi.OnRestart();
    EXPECT_EQ(navi.GetGuidedTarget().kind, -1);
    EXPECT_EQ(navi.GetSelectedTarget().entry, nullptr);
    EXPECT_EQ(navi.GetRouteLength(), 0);
    EXPECT_EQ(navi.GetRouteStepIndex(), -1);
    EXPECT_EQ(navi.GetGuidanceState(), 0);
    EXPECT_FALSE(navi.IsLocationMarkerOn());
    EXPECT_FALSE(navi.IsArrowOn());
    EXPECT_EQ(navi.GetGoalMap(), nullptr);
    EXPECT_EQ(navi.GetPreviewMode(), 0);
    EXPECT_TRUE(navi.InfoLines().empty());
    // The 6 came with the request at the top and is the one value expected to outlast both Reset
    // and OnRestart.
    EXPECT_EQ(navi.GetRouteOptions(), 6);
}

}  // namespace guide_test
