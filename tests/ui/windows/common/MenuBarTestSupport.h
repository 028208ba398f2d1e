#pragma once
// What the menu bar, shortcut guide and skill window tests share: the sample
// pictures and numbered messages on disk, a host that keeps the packets the
// windows send, and a game mode that keeps what it is asked (texts copied).
#include "SampleMenuBarAssets.h"
#include "TradeTestSupport.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/CReplayMgr.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/ChromeFixtures.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMenuIconWnd.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGameMode;

namespace menubar_test {

// Keeps the packets sent through the game state's host.
class PacketHost : public tal::GameStateHost {
public:
    void SendPacket(const std::vector<uint8_t>& packet) override { packets.push_back(packet); }
    std::vector<std::vector<uint8_t>> packets;
};

struct AskedMsg {
    int msg;
    intptr_t a;
    std::string text;  // b as a text, for the messages that carry one
};

// The game mode: present while the body runs, running the harness's frames.
class AskedMode : public CMode {
public:
    AskedMode(std::function<void()> body, std::function<void()> frame, std::vector<AskedMsg>& asked)
        : body_(std::move(body)), frame_(std::move(frame)), asked_(asked) {}
    int Run() override {
        static int standIn = 0;  // only its presence is asked
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        body_();
        SetGameMode(nullptr);
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override { frame_(); }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        asked_.push_back({msg, a, msg == 98 && b ? std::string(reinterpret_cast<const char*>(b)) : std::string()});
        return 0;
    }

private:
    std::function<void()> body_;
    std::function<void()> frame_;
    std::vector<AskedMsg>& asked_;
};

class MenuBarTest : public tal::test::UIHarnessTest {
protected:
    MenuBarTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleMenuBarAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        trade_test::LoadNumberedMessages(dir);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        tal::SetGameStateHost(&host);
        UIMenuIconWnd::expanded = 0;
    }
    void TearDown() override {
        g_replayPlaying = 0;
        const std::array<uint8_t, 10> all{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        CReplayMgr::GetInstance().SetExtraData(all.data(), all.size());
        CReplayMgr::GetInstance().SetState(CReplayMgr::kIdle);
        UIWindowMgr::ResetInstance();
        tal::SetGameStateHost(nullptr);
        GetGameState().CloseLuaMgr();
        GetGameState().m_identity = {};
        UIMenuIconWnd::expanded = 0;
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // Runs body as the game mode; a modal box met on the way answers OK and its text is kept.
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            return new AskedMode(std::move(body),
                                 [this] {
                                     Frame();
                                     if (UIWindow* box = Mgr().GetModal()) {
                                         boxText = dynamic_cast<UIMessageBox*>(box)->Text();
                                         Mgr().SetModalResult(UIMessageBox::kOkId);
                                     }
                                 },
                                 asked);
        });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    // Loads script source into the game state's Lua.
    void Scripts(const std::string& source) {
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), source.c_str()), 0) << source;
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }

    tal::test::TempDir dir{true};
    PacketHost host;
    std::vector<AskedMsg> asked;
    std::string boxText;
};

}  // namespace menubar_test
