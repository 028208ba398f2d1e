// Sign boards from the data's Lua list: loading with its defaults row,
// placing on the current map, the windows carried over the cells, the text
// colour rules and the animated icon.
#include "ActorFixture.h"
#include "actor/C3DCooRendering.h"
#include "actor/CIcon.h"
#include "actor/CPlayer.h"
#include "actor/CSignBoardMgr.h"
#include "actor/SignBoardWindows.h"
#include "script/CLuaMgr.h"
#include "support/ImageWriters.h"

extern "C" {
#include <lauxlib.h>
}

#include <memory>
#include <vector>

namespace {

using tal::test::ActorTest;

// The tests join this folder to an image name with a backslash to form the name a window is
// expected to hold. Files are written under the spelling below, with forward slashes.
const std::string kUI = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA";
// The same folder as the file system names it.
const std::string kUIOnDisk = "data/texture/\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0\xED\x8E\x98\xEC\x9D\xB4\xEC\x8A\xA4";

// Row 1 gives the defaults; the rest are boards of two maps.
constexpr const char* kList = R"(
SignBoardList = {
  { "", 0, 0, 0, 1, "default_pic.bmp", "Welcome", "#FF8000" },
  { "town01", 4, 6, 3, 1, "", "", "" },
  { "town01", 8, 8, 13, 2, "sprite\\lamp.spr", "", "" },
  { "town01", 10, 2, 3, 3, "sign_icon.bmp", "", "" },
  { "town01", 12, 12, 3, 7, "board.bmp", "", "" },
  { "field02", 1, 1, 3, 1, "", "", "" },
}
function GetTableSizeForC(name) return #_G[name] end
function GetSignBoardListTable(i)
  local r = SignBoardList[i]
  return r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]
end
)";

// Each test starts with a fresh Lua state holding kList, the current map set to Town01.rsw, and
// just two bitmaps on disk. The list also names sign_icon.bmp and board.bmp, which have no file
// here, so boards using them show what happens with a missing picture.
class SignBoardTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        GetGameState().m_luaMgr = std::make_unique<CLuaMgr>();
        GetGameState().m_luaMgr->Init();
        Script(kList);
        host.mapName = "Town01.rsw";
        // The sizes 40 x 30 and 150 x 40 differ from the 170 x 170 fallback, so a window's size
        // tells where it came from.
        const std::vector<uint32_t> pixels(40 * 30, 0xFF336699u);
        dir.Write(kUIOnDisk + "/default_pic.bmp", tal::test::WriteBmp24(40, 30, pixels));
        dir.Write(kUIOnDisk + "/signboard/bg_signboard.bmp",
                  tal::test::WriteBmp24(150, 40, std::vector<uint32_t>(150 * 40, 0xFF202020u)));
    }
    // The board manager goes first, while the world and the Lua state still exist, and the Lua
    // state is closed last. This also runs after tests that never created the manager's instance.
    void TearDown() override {
        CSignBoardMgr::DestroyInstance();
        ActorTest::TearDown();
        GetGameState().CloseLuaMgr();
    }
    // ASSERT_EQ needs a function returning void, and on failure it leaves only this helper: the
    // calling test goes on.
    void Script(const std::string& code) {
        ASSERT_EQ(luaL_dostring(GetGameState().m_luaMgr->GetState(), code.c_str()), 0) << code;
    }
    // Keeps the order of world.objects, so an index into the result follows the order in which
    // boards were added. The pointers are borrowed from the world.
    template <typename T>
    std::vector<T*> Placed() {
        std::vector<T*> out;
        for (CGameObject* object : world.objects)
            if (auto* typed = dynamic_cast<T*>(object)) out.push_back(typed);
        return out;
    }
};

TEST_F(SignBoardTest, TheListTakesItsDefaultsAndFoldsUnknownKinds) {
    CSignBoardMgr mgr;
    mgr.LoadList();
    // Six rows give five records: row 1 is used up as defaults, so records[0] is row 2. Loading
    // does not filter by map, and the field02 row is counted too.
    ASSERT_EQ(mgr.records.size(), 5u);
    const CSignBoardMgr::Record& picture = mgr.records[0];
    EXPECT_EQ(picture.image, "default_pic.bmp");
    // The stored height is the row's less 3: 3 becomes 0 here, and 13 becomes 10 in the next
    // record.
    EXPECT_EQ(picture.height, 0);
    EXPECT_EQ(mgr.records[1].kind, 2);
    EXPECT_EQ(mgr.records[1].height, 10);
    const CSignBoardMgr::Record& sign = mgr.records[2];
    EXPECT_EQ(sign.kind, 3);
    // Row 4 leaves its text and colour empty, so both come from row 1.
    EXPECT_EQ(sign.text, "Welcome");
    EXPECT_EQ(sign.colour, "#FF8000");
    EXPECT_EQ(mgr.records[3].kind, 1) << "kind 7 is placed as a picture";

    // Loading again on the same manager replaces the records; the five from before must not
    // remain.
    Script("SignBoardList = { SignBoardList[1] }");
    mgr.LoadList();
    EXPECT_TRUE(mgr.records.empty()) << "only the defaults row";
}

TEST(SignBoardMapName, ComparesTheNameBeforeItsWorldSuffix) {
    const struct {
        const char* current;
        const char* record;
        bool match;
    } cases[] = {
        {"Town01.rsw", "town01", true},
        {"Town01.rsw", "town01.rsw", false},
        {"town01", "TOWN01", true},
        {"town01.rsw", "town02", false},
        // A double-byte character keeps its second byte as it is.
        {"\xB0\x41.rsw", "\xB0\x61", false},
        {"\xB0\x41x.rsw", "\xB0\x41X", true},
    };
    // Only the current map's name is cut at its suffix, so a record spelled with ".rsw" does not
    // match. The bytes 0x41 and 0x61 are "A" and "a" in ASCII: folding case byte by byte would
    // wrongly match the double-byte pair, while the plain x after it is still folded.
    for (const auto& c : cases) EXPECT_EQ(SignBoardMapMatches(c.current, c.record), c.match) << c.current;
}

TEST(SignBoardColour, SpecificationRules) {
    const struct {
        const char* spec;
        uint32_t colour;
    } cases[] = {
        {"255,128,0", 0xFFFF8000u}, {"#FF8000", 0xFFFF8000u}, {"10,#0000FF", 0xFF0000FFu},
        {"200", 0xFF000000u},       {"", 0xFF000000u},        {"1,2,3,4", 0xFF010203u},
    };
    // The result is opaque, with red in the higher byte. A "#" part wins even after a decimal one,
    // fewer than three decimals give black, and a fourth is ignored.
    for (const auto& c : cases) EXPECT_EQ(ParseSignColour(c.spec), c.colour) << c.spec;
}

TEST_F(SignBoardTest, PlacingPutsTheCurrentMapsBoardsOverTheirCells) {
    // Made at start-up, before any game mode: nothing is placed then.
    tal::SetWorldHost(nullptr);
    // The list is read here without a host; placing needs the host back, as it depends on the
    // current map and its cells.
    ASSERT_TRUE(CSignBoardMgr::CreateInstance());
    tal::SetWorldHost(&host);
    EXPECT_TRUE(world.objects.empty());
    EXPECT_TRUE(CSignBoardMgr::GetInstance()->valid);
    CSignBoardMgr::GetInstance()->PlaceOnMap();

    const auto signs = Placed<C3DCooRendering>();
    const auto icons = Placed<CIcon>();
    // Of the four town01 rows, kind 2 becomes the icon and the others become signs, so signs[0],
    // [1] and [2] are rows 2, 4 and 5.
    ASSERT_EQ(signs.size(), 3u);
    ASSERT_EQ(icons.size(), 1u);

    float x = 0, z = 0;
    host.CellToWorld(4, 6, x, z);
    EXPECT_FLOAT_EQ(signs[0]->pos[0], x);
    EXPECT_FLOAT_EQ(signs[0]->pos[1], world.GetHeight(x, z)) << "height 3 stands on the ground";
    EXPECT_FLOAT_EQ(signs[0]->pos[2], z);
    // The stored height 10 is subtracted from the ground's y, so a higher board has a smaller y.
    EXPECT_FLOAT_EQ(icons[0]->pos[1], world.GetHeight(icons[0]->pos[0], icons[0]->pos[2]) - 10.0f);

    // The picture window takes its picture's size; a missing picture keeps 170 x 170.
    auto* picture = dynamic_cast<CBmpObjWnd*>(signs[0]->window);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->imageName, kUI + "\\default_pic.bmp");
    EXPECT_EQ(picture->width, 40);
    EXPECT_EQ(picture->height, 30);
    EXPECT_EQ(signs[2]->kind, 1);
    EXPECT_EQ(signs[2]->window->width, 170);

    auto* sign = dynamic_cast<CSignBoardWnd*>(signs[1]->window);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->width, 150) << "the background's size";
    // Half of the background's height less 7: 20 - 7 = 13.
    EXPECT_EQ(sign->textY, 40 / 2 - 7);
    EXPECT_EQ(sign->iconName, kUI + "\\sign_icon.bmp");
    EXPECT_EQ(sign->text, "Welcome");
    EXPECT_EQ(sign->textColour, 0xFFFF8000u);

    EXPECT_EQ(icons[0]->SendMsg(nullptr, 4, 1, 2), 0);
}

TEST_F(SignBoardTest, AnImageAlreadyInTheUIFolderIsNotPrefixedAgain) {
    // Lua counts from 1, so this is the image of the first board after the defaults. The four
    // backslashes reach Lua as two, which its string literal reduces to one. The edit must come
    // before the manager reads the list.
    Script("SignBoardList[2][6] = '" + kUI + "\\\\default_pic.bmp'");
    ASSERT_TRUE(CSignBoardMgr::CreateInstance());
    CSignBoardMgr::GetInstance()->PlaceOnMap();
    auto* picture = dynamic_cast<CBmpObjWnd*>(Placed<C3DCooRendering>()[0]->window);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->imageName, kUI + "\\default_pic.bmp");
}

// Each tick the window hangs centred over the projected point, lifted by 81
// lines of 480 scaled by the player's screen scale; without a player it stays.
TEST_F(SignBoardTest, TheWindowFollowsTheProjectedPoint) {
    C3DCooRendering sign(1);
    sign.CreateSignWindow();
    ASSERT_NE(sign.window, nullptr);
    sign.SetScreenPos(300, 200);
    // An arbitrary place, to show that a tick without a player leaves the window alone.
    sign.window->Move(1, 2);
    EXPECT_TRUE(sign.OnProcess());
    EXPECT_EQ(sign.window->x, 1);

    auto* player = new CPlayer;
    world.AddObject(player);
    world.player = player;
    player->screenScale = 0.5f;
    EXPECT_TRUE(sign.OnProcess());
    EXPECT_EQ(sign.window->x, 300 - 85);
    // The window is 170 x 170, so half is 85: 200 - 85 - 40.5 = 74.5, cut to 74.
    EXPECT_EQ(sign.window->y, static_cast<int>(200 - 85 - 81 * 0.5f));

    // Kind 2 gets no window, and its tick must cope with the null pointer.
    C3DCooRendering none(2);
    none.CreateSignWindow();
    EXPECT_EQ(none.window, nullptr);
    EXPECT_TRUE(none.OnProcess());
}

// The window of a board that goes with its map is handed back.
TEST_F(SignBoardTest, ABoardThatGoesGivesItsWindowBack) {
    auto sign = std::make_unique<C3DCooRendering>(3);
    sign->CreateSignWindow();
    UIWindow* window = sign->window;
    ASSERT_NE(window, nullptr);
    // The serial is taken while the window is alive, because the pointer must not be used once the
    // removed windows are deleted.
    const int serial = window->serial;
    sign.reset();
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    EXPECT_EQ(FindLiveWindow(serial), nullptr);
}

TEST_F(SignBoardTest, TheIconLoopsItsBaseActionByTheClock) {
    dir.Write("data/sprite/lamp.act", tal::test::MakeAct({4}, {2.0f}));
    CIcon icon;
    // The trailing ".bak" does not prevent the lookup: lamp.act is still found.
    icon.SetSprActByName("sprite\\lamp.spr.bak");
    ASSERT_NE(icon.GetActRes(), nullptr);
    icon.motionStartTime = clock.Now();
    icon.motionSpeed = 2.0f;
    const struct {
        uint32_t elapsed;
        int motion;
    } cases[] = {{0, 0}, {47, 0}, {48, 1}, {150, 3}, {192, 0}, {250, 1}};
    for (const auto& c : cases) {
        clock.Set(icon.motionStartTime + c.elapsed);
        EXPECT_TRUE(icon.OnProcess());
        EXPECT_EQ(icon.curMotion, c.motion) << c.elapsed;
    }
    icon.SetYellowOverride();
    EXPECT_EQ(icon.overrideColor, 0xFFFFFF00u);
}

}  // namespace
