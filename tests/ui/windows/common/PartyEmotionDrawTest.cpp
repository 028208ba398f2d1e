// The party setting window of a leader, the emotion list on its first page
// with one emotion pointed at, and the chat macro window, drawn on the real
// device with the sample interface, radio buttons and emotion pictures.
#include "SampleEmotionAssets.h"
#include "SampleInterface.h"
#include "SampleItemWindowAssets.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEmotionListWnd.h"
#include "ui/windows/common/UIEmotionWnd.h"
#include "ui/windows/common/UIPartySettingWnd.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace party_emotion_draw_test {

// Draws the leader's party settings, the emotion list and the macro window side by side and
// compares the last frame with a stored picture. SetUp fills a temporary directory, loads the
// message table from it, runs the emotion scripts in a fresh Lua state and sets up the party, all
// before any window is made, because the windows take their content from that shared state.
// TearDown empties the same state again, so that the next test in the process starts without a
// party, macros or scripts.
class PartyEmotionDrawTest : public tal::test::UIHarnessTest {
protected:
    PartyEmotionDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // The reload has to follow the new XDG_CONFIG_HOME; otherwise values already read from
        // another directory would stay in use.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleItemWindowAssets(files);
        tal::tools::AddSampleEmotionAssets(files);
        // Scripts are kept out of the directory: the loop further down runs them straight in the
        // Lua state.
        for (const auto& [name, bytes] : files)
            if (name.find(".lub") == std::string::npos) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {
            {287, "Each takes own"}, {288, "Shared evenly"}, {289, "Each takes own"}, {290, "Party shares"},
            {291, "Party Setup"},    {292, "Experience"},    {293, "Item pickup"},    {738, "Item sharing"},
            {739, "Each keeps own"}, {740, "Spread evenly"}, {542, "Emotions"},       {574, "Chat Macros"},
            {1053, "< Prev"},        {1054, "Next >"}};
        std::string table;
        // A message is found by its line, so a number without a text still gets one: 287 becomes
        // "Each takes own#" and 286 a bare "#". Skipping a line would shift every later message.
        for (int n = 0; n < kMsgStringCount; ++n) table += (texts.count(n) ? texts.at(n) : std::string()) + "#\n";
        dir.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable(1);
        // Pictures cached by an earlier test would otherwise be drawn instead of the files just
        // written.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();

        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        std::map<std::string, std::vector<uint8_t>> scripts;
        tal::tools::AddSampleEmotionAssets(scripts);
        for (const auto& [name, bytes] : scripts)
            if (name.find(".lub") != std::string::npos)
                ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), std::string(bytes.begin(), bytes.end()).c_str()), 0);
        PartyMemberInfo member;
        member.valid = 1;
        member.name = "Mirelda";
        state.AddPartyMember(member);
        state.m_effectWindowWords.partyWord = 1;
        state.m_partyLists.settings = {1, 0, 1};
        state.m_pingAndEmotions.emotionKeys = {"/!", "/?", "/cheer", "/heart", "/sweat",
                                               "/idea", "/grr", "/sigh", "/coin", "good luck all"};
    }
    void TearDown() override {
        CGameState& state = GetGameState();
        state.ClearParty();
        state.m_effectWindowWords.partyWord = 0;
        state.m_partyLists.settings = {};
        state.m_pingAndEmotions.emotionKeys.clear();
        state.CloseLuaMgr();
        // Windows go first, then the bitmaps and resources they draw from, and last the control
        // kit they are built of.
        UIWindowMgr::ResetInstance();
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(PartyEmotionDrawTest, PartySettingsAndEmotionsMatchTheirGolden) {
    // A failed ASSERT leaves only this lambda, so the comparison after Play still runs.
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIWindow* party = windows.MakeWindow(UIPartySettingWnd::kWindowId);
        ASSERT_NE(party, nullptr);
        party->Move(40, 60);
        auto* list = dynamic_cast<UIEmotionListWnd*>(windows.MakeWindow(UIEmotionListWnd::kWindowId));
        ASSERT_NE(list, nullptr);
        list->Move(200, 60);
        // The point is relative to the list, not the screen. Cells lie 47 apart from (11, 28), so
        // (58, 75) is the corner of the second column in the second row, and 5 more pixels reach
        // into emotion 6.
        list->OnMouseMove(58 + 5, 75 + 5);
        UIWindow* macros = windows.MakeWindow(UIEmotionWnd::kWindowId);
        ASSERT_NE(macros, nullptr);
        macros->Move(470, 60);
        // The macro window gives its first box the focus when it is made; taking it away keeps a
        // focused box out of the picture.
        windows.SetFocus(nullptr);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_party_emotions", 8, 600));
}

}  // namespace party_emotion_draw_test
