// The party list with three members (the leader, one on line and in view,
// one away) and two of them pinned in the slot column, drawn on the real
// device with the sample data's pictures.
#include "SampleInterface.h"
#include "SamplePartyAssets.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"
#include "ui/windows/guild_party_mail/party/UIMessengerGroupWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace party_draw_test {

// The member Oruna stands in view with 640 of 900 HP.
class InViewHost : public tal::ui::PartyWindowHost {
public:
    // The test only draws, so the two actions stay empty and the player counts as alive;
    // GetMemberHp alone supplies something the picture shows.
    void TargetPartyMember(uint32_t) override {}
    void SetPendingSource(int, int) override {}
    bool IsPlayerDead() override { return false; }
    // Three outcomes: the player's own account answers from status parameters 5 and 6, which SetUp
    // fills with 380 and 520; account 3003 gets fixed figures; anyone else, here 3004, returns
    // false and leaves both output values untouched.
    bool GetMemberHp(uint32_t accountId, int& current, int& maximum) override {
        const IdentityState& who = GetGameState().m_identity;
        if (accountId == who.accountId) {
            current = who.statusParams[5], maximum = who.statusParams[6];
            return true;
        }
        if (accountId != 3003) return false;
        current = 640, maximum = 900;
        return true;
    }
};

// The character id follows from the account id, so account 2001 becomes character 3001. The colour
// is not set here; SetUp hands it out once the list is complete.
PartyMemberInfo Member(uint32_t aid, const char* name, uint16_t job, uint16_t level, int32_t role, int32_t state) {
    PartyMemberInfo m;
    m.valid = 1;
    m.accountId = aid;
    m.characterId = aid + 1000;
    m.name = name;
    m.mapName = "mossgate.gat";
    m.job = job;
    m.baseLevel = level;
    m.role = role;
    m.state = state;
    return m;
}

class PartyDrawTest : public tal::test::UIHarnessTest {
protected:
    PartyDrawTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function only, so it has to be
        // asked for here before anything builds on the base fixture.
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // The registry is reloaded after XDG_CONFIG_HOME points at the temporary directory, so
        // that settings come from there and not from the account running the tests.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        RegisterPartyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSamplePartyAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {{102, "Friends"}, {103, "Party"}, {3231, "Members"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        // Emptied once the files are written, so that resources and bitmaps an earlier test loaded
        // are not drawn in place of this test's own.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        CGameState& state = GetGameState();
        state.ClearParty();
        state.ClearKeyValues();
        state.m_identity.accountId = 2001;
        state.m_identity.statusParams[5] = 380;
        state.m_identity.statusParams[6] = 520;
        state.m_charName = {};
        std::snprintf(state.m_charName.data(), state.m_charName.size(), "%s", "Mirelda");
        // The order matters: the test pins the members at positions 0 and 1. Role 0 marks the
        // leader, and state 1 marks the member who is away.
        state.m_partyLists.party.push_back(Member(2001, "Mirelda", 1, 42, 0, 0));
        state.m_partyLists.party.push_back(Member(3003, "Oruna", 2, 38, 1, 0));
        state.m_partyLists.party.push_back(Member(3004, "Tessaly", 3, 51, 1, 1));
        uint32_t colours[] = {0xFF0A3278, 0xFF007878, 0xFF000000};
        int i = 0;
        // Colours go by position in the list, so a member added above needs an entry of its own in
        // the array.
        for (PartyMemberInfo& m : state.m_partyLists.party) m.colour = colours[i++];
        state.m_effectWindowWords.partyWord = 1;
        state.m_effectWindowWords.partyName = "Lantern Band";
        // The host is passed as a plain pointer to a member of this fixture; TearDown sets it back
        // to null before the fixture is destroyed.
        tal::ui::SetPartyWindowHost(&host);
    }
    // The host and the window manager go first, while the state they refer to still exists; then
    // the shared game state, the caches and the control kit are put back, and the base fixture
    // comes last.
    void TearDown() override {
        tal::ui::SetPartyWindowHost(nullptr);
        UIWindowMgr::ResetInstance();
        CGameState& state = GetGameState();
        state.m_partyLists.party.clear();
        state.ClearKeyValues();
        state.m_effectWindowWords = {};
        state.m_identity = IdentityState{};
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    InViewHost host;
};

TEST_F(PartyDrawTest, TheListAndTwoMiniWindowsMatchTheirGolden) {
    Play([&] {
        static int standIn = 0;  // the windows ask only whether a game mode runs
        // The address belongs to an int, not to a game mode, so it may be compared with null but
        // never read through. It is cleared again at the end of the body.
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(windows.MakeWindow(UIMessengerGroupWnd::kWindowId));
        ASSERT_NE(list, nullptr);
        list->Move(420, 120);
        // Message 23 makes the list take its rows from the party in the game state.
        list->SendMsg(nullptr, 23);
        const CGameState& state = GetGameState();
        UIMiniPartyWnd::CreateForMember(0, state.GetPartyMemberAt(0));
        UIMiniPartyWnd::CreateForMember(1, state.GetPartyMemberAt(1));
        // Sent a second time because the members were pinned after the first refresh, and the
        // picture should show the list as it stands with both pinned.
        list->SendMsg(nullptr, 23);
        Frames(2);
        Frame(true);
        SetGameMode(nullptr);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "party_windows", 8, 600));
}

}  // namespace party_draw_test
