#pragma once
// The basic information, status and notice windows on the headless device:
// the sample pictures, the panel windows registered, a character with
// levels, gauges, experience and money, and a stand-in for the button strip
// (window 182) placed by a small script.
#include "BoxesTestSupport.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/UIBasicInfoWnd.h"
#include "ui/windows/common/UIStatusWnd.h"

#include <memory>

namespace panel_test {

// The button strip as the panel sees it: a plain 220 x 24 bar.
class PanelStripStandIn : public UIFrameWnd {
public:
    void OnDraw() override {
        ClearToColorKey();
        FillBox(0, 0, width, height, 0x806040);
        DrawRect(0, 0, width, height, 0x302010);
    }
};

class PanelTest : public boxes_test::BoxesTest {
protected:
    explicit PanelTest(int w = 640, int h = 480) : BoxesTest(w, h) {}
    void SetUp() override {
        BoxesTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterPanelWindows();
        UIWindowMgr::RegisterWindowClass(182, [] { return new PanelStripStandIn; });
        dir.Write("panelwnd.lua", "function GetWindowInfo(id)\n"
                                  "  if id == 182 then return 220, 24, 0, 0 end\n"
                                  "  return 0, 0, 0, 0\nend\n");
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_TRUE(state.m_luaMgr->LoadFile("panelwnd", false, true));
        SetCharacter();
        WriteMessages();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(182, nullptr);
        CGameState& state = GetGameState();
        state.CloseLuaMgr();
        state.m_identity = IdentityState{};
        state.m_cartLimits = CartLimits{};
        state.m_clientTables.external = ExternalSettings{};
        GetGuildRoster().guildName.clear();
        UIBasicInfoWnd::ResetWeightWarnPercent();
        LoadMsgStringTable(0);
        BoxesTest::TearDown();
    }
    // A novice-looking character of job 0 in the middle of its levels.
    static void SetCharacter() {
        CGameState& state = GetGameState();
        state.SetCharName("Orlen Vashti");
        IdentityState& id = state.m_identity;
        id.job = 0;
        auto& p = id.statusParams;
        p[5] = 180, p[6] = 240, p[7] = 12, p[8] = 60;  // HP, SP
        p[11] = 24, p[55] = 7;                           // base and job level
        p[24] = 90, p[25] = 240;                         // weight
        p[9] = 5;                                        // points to spend
        id.baseExp = 1234, id.baseExpNext = 4000;
        id.jobExp = 50, id.jobExpNext = 200;
        id.money = 8250;
        id.statusBase = {9, 30, 12, 99, 100, 5};
        id.statusBonus = {2, 0, 1, 4, 6, 0};
        id.statusSent = {2, 4, 3, 11, 12, 2};
        for (int n = 41; n <= 53; ++n) p[static_cast<size_t>(n)] = n - 30;
        p[53] = 1500;
        ExternalSettings& limits = state.m_clientTables.external;
        limits.baseLevel = 99;
        limits.jobLevelNovice = 10;
        limits.jobLevelBase = 50;
    }
    // The two titles; every other message shows its number.
    void WriteMessages() {
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText({{238, "Basic Info"}, {105, "Status"}}));
        LoadMsgStringTable(0);
    }
    // The basic information window in the given layout.
    UIBasicInfoWnd* OpenBasic() { return dynamic_cast<UIBasicInfoWnd*>(Mgr().MakeWindow(0)); }
    UIStatusWnd* OpenStatus() { return dynamic_cast<UIStatusWnd*>(Mgr().MakeWindow(11)); }
    static std::pair<int, int> At(const UIWindow* w) { return w ? std::pair(w->x, w->y) : std::pair(-999, -999); }
};

}  // namespace panel_test
