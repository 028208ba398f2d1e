// The guild window's members tab with members on and off line, drawn on the
// real device with the sample interface's pictures.
#include "SampleInterface.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/ConfigHome.h"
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

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace guild_draw_test {

class GuildDrawTest : public tal::test::UIHarnessTest {
protected:
    GuildDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        RegisterGuildPartyMailWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {
            {340, "Info"}, {341, "Members"}, {342, "Positions"}, {343, "Skills"}, {344, "Expelled"}, {345, "Notice"},
            {407, "Name"}, {503, "Position"}, {504, "Job"}, {408, "Level"}, {506, "Share"}, {507, "Tribute"},
            {2864, "Members on line first"}, {3011, "%Y-%m-%d"}, {3012, "Last seen"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetGuildRoster().Reset();
        GetGameState().m_identity = IdentityState{};
        CPlayerNameDictionary::GetInstance().ClearAll();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        tal::test::RestoreConfigHome();
        tal::platform::ReloadRegistry();
        UIHarnessTest::TearDown();
    }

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
        int position, level, online, tribute;
    } rows[] = {{"Oriel", 0, 88, 1, 9100}, {"Brannoc", 1, 61, 0, 4300}, {"Tamsin", 2, 47, 1, 2100},
                {"Alder", 2, 33, 0, 900}, {"Mirelda", 1, 72, 1, 2147483647}, {"Quill", 2, 12, 0, 0}};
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
        m.extra = 1700000000 + id * 86400;
        roster.members.push_back(m);
        CPlayerNameDictionary::GetInstance().AddName(static_cast<uint32_t>(m.characterId), m.name);
        ++id;
    }
    roster.ComputeShares();
    GetGameState().m_identity.characterId = 150001;
    GetGameState().m_options.guildMemberListSort = 1;
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIWndInfo& layout = windows.GetWndInfo("GUILDWNDINFO");
        layout = {};
        layout.x = 40;
        layout.y = 60;
        layout.width = 400;
        layout.height = 317;
        layout.extra[0] = 1;
        auto* members = dynamic_cast<UIGuildMemberManageWnd*>(windows.MakeWindow(59));
        ASSERT_NE(members, nullptr);
        members->SortByColumn(3);
        members->SortByColumn(3);  // level, descending; on-line members stay first
        members->selected = 1;
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "guild", 8, 600));
}

}  // namespace guild_draw_test
