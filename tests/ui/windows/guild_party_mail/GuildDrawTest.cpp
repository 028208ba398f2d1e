// The guild window's members tab with members on and off line, drawn on the
// real device with the sample interface's pictures: the sort arrow, and the
// heads of the members on line, one in its hair palette.
#include "CharacterSprites.h"
#include "SampleGuildInfoAssets.h"
#include "SampleInterface.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "platform/Registry.h"
#include "resource/CActRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/guild/UIGuildMemberManageWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace guild_draw_test {

// Needs real pictures, sprites, a palette, job names and message texts, because the test compares
// drawn pixels. Everything is written to a temporary folder and loaded from there.
class GuildDrawTest : public tal::test::UIHarnessTest {
protected:
    GuildDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // Read again after the configuration folder has been pointed at the temporary one, so the
        // settings of the machine running the test do not shape the picture.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        RegisterGuildPartyMailWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleGuildPictures(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        dir.Write(kHairPaletteFile, tal::tools::BuildCharacterPalette(5));
        CGameState& game = GetGameState();
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
        // The script runs in the fresh Lua state before the two job name tables are built.
        ASSERT_EQ(luaL_dostring(game.m_luaMgr->GetState(), tal::tools::CharacterScript()), 0);
        game.BuildJobNameTableKR();
        game.BuildJobNameTable();
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {
            {340, "Info"}, {341, "Members"}, {342, "Positions"}, {343, "Skills"}, {344, "Expelled"}, {345, "Notice"},
            {407, "Name"}, {503, "Position"}, {504, "Job"}, {408, "Level"}, {506, "Share"}, {507, "Tribute"},
            {2864, "Members on line first"}, {3011, "%Y-%m-%d"}, {3012, "Last seen"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        // The table is loaded after its file is written, which gives the tab its column titles.
        LoadMsgStringTable(0);
        // Drops resources and interface bitmaps cached earlier in the process, so the files just
        // written are the ones that get read.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // Windows go first, while the roster, the Lua state and the bitmaps they draw from are
        // still there.
        UIWindowMgr::ResetInstance();
        GetGuildRoster().Reset();
        GetGameState().m_identity = IdentityState{};
        CPlayerNameDictionary::GetInstance().ClearAll();
        GetGameState().CloseLuaMgr();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    // The sample set's male head in hair palette 1.
    static constexpr const char* kHairPaletteFile =
        "data/palette/\xeb\xa8\xb8\xeb\xa6\xac/\xeb\xa8\xb8\xeb\xa6\xac" "2_\xeb\x82\xa8_1.pal";
    static constexpr int kMale = 1;
    static constexpr int kHair = 1;  // the male table names style 1 "2"

    tal::test::TempDir dir{true};
};

TEST_F(GuildDrawTest, TheMembersTabMatchesItsGolden) {
    GuildRoster& roster = GetGuildRoster();
    roster.Reset();
    roster.guildId = 7001;
    roster.guildName = "Emberwick";
    roster.masterName = "Oriel";
    roster.isMaster = 1;
    roster.positionNames = {{0, "Warden"}, {1, "Reeve"}, {2, "Lamplighter"}};
    const struct {
        const char* name;
        int position, level, online, tribute, hairColour;
    } rows[] = {{"Oriel", 0, 88, 1, 9100, 0}, {"Brannoc", 1, 61, 0, 4300, 0}, {"Tamsin", 2, 47, 1, 2100, 1},
                {"Alder", 2, 33, 0, 900, 0}, {"Mirelda", 1, 72, 1, 2147483647, 0}, {"Quill", 2, 12, 0, 0, 1}};
    CGameState& game = GetGameState();
    // Passed by address to GetHeadActName, and its value after that call goes into the palette
    // lookup, so the two checks have to stay in this order. They are fatal because a missing file
    // would otherwise show up merely as a wrong picture.
    int hair = kHair;
    ASSERT_NE(dynamic_cast<CActRes*>(CResMgr::GetInstance().GetByName(game.GetHeadActName(0, kMale, &hair))), nullptr);
    ASSERT_NE(dynamic_cast<CPaletteRes*>(CResMgr::GetInstance().GetByName(game.GetHeadPalName(hair, 0, kMale, 1))),
              nullptr)
        << "the hair palette is where the game state looks for it";
    int id = 1;
    for (const auto& row : rows) {
        GuildMemberInfo m;
        m.accountId = 2000000 + id;
        m.characterId = 150000 + id;
        m.name = row.name;
        m.positionId = row.position;
        m.positionName = roster.positionNames[row.position];
        m.level = row.level;
        m.online = row.online;
        m.tributeExp = row.tribute;
        m.sex = kMale;
        m.headStyle = kHair;
        m.headColour = row.hairColour;
        // One day (86400 seconds) apart, so each member has a different time.
        m.extra = 1700000000 + id * 86400;
        roster.members.push_back(m);
        // Names are entered under the character id, the same id the roster entry carries.
        CPlayerNameDictionary::GetInstance().AddName(static_cast<uint32_t>(m.characterId), m.name);
        ++id;
    }
    // Runs once all members are in, since a share depends on the total. Mirelda's tribute is the
    // largest 32-bit signed value, so adding the others to it exceeds that range.
    roster.ComputeShares();
    // The first member's id, 150000 + 1, which makes Oriel the player's own character.
    GetGameState().m_identity.characterId = 150001;
    // With the option set, members on line stay ahead of the others whatever column is sorted.
    GetGameState().m_options.guildMemberListSort = 1;
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIWndInfo& layout = windows.GetWndInfo("GUILDWNDINFO");
        // Cleared first so that nothing from an earlier layout remains in the fields not set
        // below.
        layout = {};
        layout.x = 40;
        layout.y = 60;
        layout.width = 400;
        layout.height = 317;
        layout.extra[0] = 1;
        auto* members = dynamic_cast<UIGuildMemberManageWnd*>(windows.MakeWindow(59));
        ASSERT_NE(members, nullptr);
        // Choosing the same column twice turns the order round. On line that gives Oriel 88,
        // Mirelda 72, Tamsin 47, and then Brannoc 61 leads those off line.
        members->SortByColumn(3);
        members->SortByColumn(3);  // level, descending; on-line members stay first
        // Marks row 1 as selected; the pixel checks below use rows 0, 2 and 3.
        members->selected = 1;
        Frames(2);
        Frame(true);
    });
    // Rows from y 60 + 67 (window and row top), 44 apart: Oriel, Mirelda,
    // Tamsin on line. The 18-pixel heads sit centred in the first 44 pixels
    // (x 19 in the window), three below the row's top; the hair is their top band.
    const auto headAt = [&](int row, int dy) { return lastFrame.At(40 + 19 + 9, 60 + 67 + 44 * row + 3 + dy); };
    const uint32_t onLineRow = 0xE2FFE4;
    // Any colour other than the plain row background proves that something was drawn there.
    EXPECT_NE(headAt(0, 9), onLineRow) << "Oriel's head is drawn";
    EXPECT_NE(headAt(2, 9), onLineRow) << "Tamsin's head is drawn";
    EXPECT_EQ(headAt(0, 9), headAt(2, 9)) << "the face keeps its colour";
    // At dy 3 the sample falls in the hair band, where Tamsin's hair colour 1 must differ from
    // Oriel's 0. Together with the equal faces this shows that the palette changes the hair alone.
    EXPECT_NE(headAt(0, 3), headAt(2, 3)) << "Tamsin's hair in her palette";
    // Compared with a point on the same line at x 50, left of where a head would begin, so the
    // check does not depend on the background colour of an off-line row.
    EXPECT_EQ(headAt(3, 9), lastFrame.At(40 + 10, 60 + 67 + 44 * 3 + 3 + 9)) << "no head for Brannoc, off line";
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "guild", 8, 600));
}

}  // namespace guild_draw_test
