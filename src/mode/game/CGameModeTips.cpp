// The game mode's side of the tip box: the "/tip" command and the tip box
// once per run at the first map entry.
#include "app/SetupSettings.h"
#include "mode/game/CGameMode.h"
#include "network/CReplayMgr.h"
#include "script/CTipBoxMgr.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kTipCommand = 42;
constexpr int kTipboxWindow = 315;

bool g_startupTipsShown = false;

}  // namespace

bool CGameMode::ProcessTipCommand(int command) {
    if (command != kTipCommand) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kTipboxWindow)) windows.DeleteWindow(kTipboxWindow);
    else windows.MakeWindow(kTipboxWindow);
    return true;
}

void CGameMode::OpenStartupTips() {
    if (g_startupTipsShown) return;
    g_startupTipsShown = true;
    // Without the tip manager start-up made there is nothing to show.
    if (g_replayPlaying || !GetSetupSettings().showTipsAtStartup || !CTipBoxMgr::GetInstance()) return;
    UIWindowMgr::GetInstance().MakeWindow(kTipboxWindow);
}

void CGameMode::ResetStartupTips() { g_startupTipsShown = false; }
