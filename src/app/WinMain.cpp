/*
 * Takes the program from its command line to its exit code. WinMain brings the parts up in
 * dependency order, hands control to the mode manager's loop and, when that returns, calls
 * ShutDown; local guards then undo the sound manager, the shell hosts, the signal handlers and the
 * crash handler, in that order. The restart flag may be set while the loop runs and is read only
 * after the shut-down. Refusals before the window exists mostly answer 0, while failures of the
 * window, display, managers or network answer 1.
 */
#include "app/WinMain.h"

#include "3dlib/C3dModelRes.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/CModeMgr.h"
#include "app/CMode.h"
#include "app/CMouse.h"
#include "app/ClientInfo.h"
#include "app/CommandLine.h"
#include "app/CSoundMgr.h"
#include "app/ShellHosts.h"
#include "app/CreateInstances.h"
#include "app/MainWindow.h"
#include "app/SetupSettings.h"
#include "app/ShellHost.h"
#include "foundation/CUnhandledExceptionHandler.h"
#include "foundation/FolderUtils.h"
#include "foundation/FrameTimer.h"
#include "foundation/Log.h"
#include "foundation/SecureZero.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "platform/Fs.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "platform/Signals.h"
#include "resource/CFileMgr.h"
#include "resource/CResMgr.h"
#include "script/CMapInfoMgr.h"
#include "script/MsgStr.h"

#include <cstdio>

using namespace tal::platform;

namespace {

int g_loginStartState = 0;
bool g_restart = false;

void Box(const char* caption, const std::string& text) { ShowMessageBox(caption, text, MB_OK); }

void MakeFolder(const char* name) {
    if (!IsDirectory(name)) MakeDirectory(name);
}

// The setup values: there is no setup program on this system, so missing
// values are written with their defaults and start-up goes on.
void LoadSetupSettings() {
    if (ReadSetupRegistry()) return;
    if (!WriteSetupDefaults()) tal::LogLine("the setup settings cannot be stored; their defaults are used");
    // Reads back the defaults just written. If that fails too, a fresh SetupSettings replaces
    // whatever the failed reads left, so start-up goes on with definite values.
    if (!ReadSetupRegistry()) GetSetupSettings() = SetupSettings{};
}

void RestartThroughLauncher() {
    const ClientInfo& info = GetClientInfo();
    // The launcher pages of the development server kind are deployment values.
    if (info.serverKindWord.find("Dev") != std::string::npos) return;
    const std::string target = MsgStr(3445);
    if (!OpenWebPage(target)) tal::LogLine("the launcher page is no web address; nothing was opened");
}

// The order matters: the connection is closed before the network layer, the layout and options are
// saved while their owners still exist, and resources and textures are unloaded before the
// renderer and display they were used with. It is also the way out when InitWinSock fails, so it
// can run without the mode loop having started.
void ShutDown(CDisplayDevice& display) {
    tal::ShellHost& host = tal::GetShellHost();
    host.ClearDragImage();
    CTalConnection::GetInstance().Disconnect();
    ShutdownWinSock();
    host.RemoveAllWindows();
    host.SaveLayout();
    GetGameState().SaveOptions();
    CMapInfoMgr::DestroyInstance();
    CResMgr::GetInstance().UnloadAll();
    CTexMgr::GetInstance().UnloadAll();
    // Null when CheckPixelFormat gave no renderer. Clearing the global keeps later steps from
    // using the destroyed one.
    if (g_renderer) {
        display.DestroyRenderer(g_renderer);
        g_renderer = nullptr;
    }
    display.Release();
    PumpWindowMessages();
    DestroyMainWindow();
    // Finished work is completed (for about 3 s at most while saves are
    // pending) and the workers stopped before any manager goes: completions
    // reach the tag, emblem, guild and name managers.
    for (const CreationStep& step : GetCreationSteps())
        if (step.key == "CAsyncWorkMgr::Start" && step.destroy) step.destroy();
    DestroyEarlyInstances();
    DestroyLateInstances();
}

}  // namespace

// A replay wins over everything, and service type 0 answers before the server type is looked at,
// so (0, 0) gives 0 and not 2. Service type 6 depends on the server type: 0 gives 1, 5 leaves the
// switch and gives 2, and 1 matches nothing and gives 0.
int LoginStartState(int serviceType, int serverType, bool replay) {
    if (replay) return 29;
    switch (serviceType) {
    case 0: return 0;
    case 4: case 8: case 9: case 12: return 1;
    case 6: if (serverType == 0) return 1; break;
    default: break;
    }
    if (serverType == 0 || serverType == 5 || serviceType == 2 || serviceType == 3 || serviceType == 19) return 2;
    return 0;
}

int GetLoginStartState() { return g_loginStartState; }

void SetRestartFlag(bool on) { g_restart = on; }
bool IsRestartRequested() { return g_restart; }

void RotateAIFolders() {
    if (!IsDirectory("AI_patch") || !IsDirectory("AI")) return;
    // The old backup has to go first, because a rename does not replace a folder that still has
    // files in it.
    if (IsDirectory("AI_backup")) DeleteFolderTree("AI_backup");
    // The second rename is tried only when the first succeeded, so "AI_patch" is never moved while
    // "AI" is still in place.
    if (!RenamePath("AI", "AI_backup") || !RenamePath("AI_patch", "AI"))
        tal::LogLine("the new AI folder could not be put in place");
}

int WinMain(std::string commandLine) {
    if (!tal::CUnhandledExceptionHandler::Install(nullptr)) {
        Box("Error", "minidump install fail");
        return 0;
    }
    // Guards are destroyed in reverse order of declaration on every return below. This one comes
    // first so that the crash handler outlasts the other guards.
    struct CrashHandlerGuard {
        ~CrashHandlerGuard() { tal::CUnhandledExceptionHandler::Uninstall(); }
    } crashGuard;
    InstallQuitSignals(SetQuitFlag);
    struct SignalGuard {
        ~SignalGuard() { RemoveQuitSignals(); }
    } signalGuard;

    LaunchArguments& args = GetLaunchArguments();
    args = ParseCommandLine(commandLine);
    // Must follow the parsing, which needs the text. The token lives on in args until ClearToken
    // at the end.
    tal::SecureZero(commandLine.data(), commandLine.size());
    if (args.replay) CReplayMgr::GetInstance().SetState(1);
    ClientInfo& info = GetClientInfo();
    info.serverKindWord = args.serverKindWord;
    info.accountFile = args.accountFile;
    // This check comes before the client info file is read, so SetLauncherNames is called before
    // pleaseRunText is shown.
    if (!args.launchWordFound) {
        SetLauncherNames(info);
        CMode::ErrorMsg(info.pleaseRunText, MB_OK);
        return 0;
    }

    if (PathExists("data.dvx") && !CFileMgr::GetInstance().AddArchive("data.dvx"))
        tal::LogLine("data.dvx is damaged and not used");
    // Has to precede InstallShellHosts, which copies the service type and reads the multi-language
    // mode from the client info.
    LoadClientInfo(args.clientInfoFile);
    SetHomePage(info.homePage);
    tal::InstallShellHosts();
    struct HostGuard {
        ~HostGuard() { tal::UninstallShellHosts(); }
    } hostGuard;
    RotateAIFolders();
    // The launcher updates itself: nothing here replaces or starts programs.
    GetGameState().InitSession();
    LoadSetupSettings();
    MakeFolder("savedata");
    ResetFrameTimer();
    if (!InitSoundMgr(GetSetupSettings())) {
        Box("Error", "Audio System Init Failed");
        return 0;
    }
    struct SoundGuard {
        ~SoundGuard() { CSoundMgr::DestroyInstance(); }
    } soundGuard;

    tal::Register3dResourceTypes();
    GetGameState().Init();
    CResMgr::GetInstance().LoadNameTable();

    if (!CreateMainWindow()) return 1;
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    const DisplaySettings& screen = GetGameState().m_options.display;
    DisplayMode mode{screen.width, screen.height, screen.bitPerPixel, 0};
    // A null mode asks for a window instead of full screen, and a negative answer means failure.
    // No guard covers the main window, so from here on each failing path destroys it itself.
    if (display.Init(GetMainWindow(), screen.fullScreen ? &mode : nullptr, CDisplayDevice::kBackBuffer) < 0) {
        Box("Error", "Cannot init d3d OR dvx file has problem.");
        DestroyMainWindow();
        return 1;
    }
    const CreateInstancesResult created = CreateInstances();
    if (!created.ok) {
        Box("ERROR", created.text);
        // What was made goes again, in the shut-down's order.
        DestroyEarlyInstances();
        DestroyLateInstances();
        display.Release();
        DestroyMainWindow();
        return 1;
    }
    // The quality the options window stored: filtering and the texture size.
    g_renderer = display.CheckPixelFormat(screen.trilinear != 0);
    TextureReductionDivisor = screen.textureDivisor;
    // A replay needs no network layer. By now the managers exist and a renderer may too, so a
    // failure takes the full ShutDown and not the short clean-up above.
    if (!args.replay && !InitWinSock()) {
        ShutDown(display);
        return 1;
    }
    InitFrameTimer(60);
    if (GetMainWindow()->FullScreen()) ShowSystemCursor(false);
    GetMouse().Init(display.width, display.height);
    // The size comes from the renderer, so the window manager is told nothing when there is none.
    if (g_renderer) tal::GetShellHost().SetScreenSize(g_renderer->width, g_renderer->height);
    tal::GetShellHost().LoadLayout();
    tal::GetShellHost().LoadSkinList();
    InitTrigTables();
    // Set before Run, because the login mode it starts takes its first sub-state from here.
    g_loginStartState = LoginStartState(info.serviceType, info.serverType, args.replay);
    MakeFolder("memo");
    MakeFolder("Replay");
    MakeFolder("Navigationdata");

    // Blocks until the mode loop ends; everything after it is shut-down.
    GetModeMgr().Run(0, "login.rsw");

    ShutDown(display);
    args.ClearToken();
    // Comes after ShutDown, so the launcher page opens once the options are saved and the window
    // is gone.
    if (g_restart) RestartThroughLauncher();
    return 0;
}
