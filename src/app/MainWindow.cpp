/*
 * Opens the program's window and routes its messages. CreateMainWindow works out size and place
 * from the options, and PumpWindowMessages then feeds each pending message to WndProc. There the
 * active language sees a message first and can keep it; otherwise it goes to the mouse, the shell
 * host or the activation state. The activation flag and the lost-surfaces flag are shared through
 * small accessors, and DestroyMainWindow sends the last message itself before it frees the window.
 */
#include "app/MainWindow.h"

#include "3dlib/DeviceList.h"
#include "app/CLanguage.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "app/ClientInfo.h"
#include "app/ShellHost.h"
#include "foundation/FrameTimer.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "foundation/ByteWriter.h"
#include "platform/Fs.h"
#include "platform/InputMethod.h"
#include "platform/Displays.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"

#include <algorithm>
#include <memory>

using namespace tal::platform;

namespace {

std::unique_ptr<Window> g_window;
int g_appActive = 1;
bool g_surfacesLost = false;
std::string g_startDirectory;
std::string g_homePage;

void OnActivate(uint32_t state) {
    CMouse& mouse = GetMouse();
    if (state == WA_INACTIVE) {
        if (mouse.IsEnabled()) {
            // Buttons are cleared both on leaving and on coming back, so that one held down during
            // the switch does not stay pressed when its release goes elsewhere.
            mouse.ClearButtons();
            mouse.SetEnabled(false);
        }
    } else if (!mouse.IsEnabled()) {
        mouse.ClearButtons();
        mouse.SetEnabled(true);
    }
    // The window is never minimised by a lost focus here: the frames are
    // drawn off-screen and shown by the desktop.
    if (g_appActive == 1) g_surfacesLost = true;
}

void OnKeyDown(int key, intptr_t lParam) {
    // Bit 30 of lParam is the key's previous state: it is set on auto-repeat, so 0x40000001 is a
    // repeat and 0x00000001 a first press.
    const bool firstPress = (lParam & (1 << 30)) == 0;
    tal::ShellHost& host = tal::GetShellHost();
    // The order decides who gets the key: the host's own keys come first, then the input method's
    // shortcut, then the focused window, and the active language last. A host that takes the key
    // ends the chain.
    if (host.OnKeyDown(key, lParam, firstPress)) return;
    if (!host.PassKeyToText()) {
        host.ClearChatInput();
        return;
    }
    if (GetClientInfo().serviceType != 15) host.OfferImeShortcutKey(key, lParam);
    if (!host.FocusTakesKey(key)) ActiveLanguage().OnKeyDown(key, lParam);
    // In key-shortcut mode the letters pick shortcut slots: none stays in the chat line.
    const ShortcutKeyMode& shortcuts = GetGameState().m_shortcutKeyMode;
    if (shortcuts.on && !shortcuts.suspended) host.ClearChatInput();
}

}  // namespace

// On a 1920 by 1080 desktop a 1024 by 768 window is centred at (448, 156). A stored x of 1000 is
// beyond 1920 - 1024 = 896 and becomes 448; a stored x of -50 becomes 0.
void MainWindowPosition(bool fullScreen, bool sizeUnchanged, int storedX, int storedY, int screenWidth,
                        int screenHeight, int width, int height, int& x, int& y) {
    if (fullScreen) {
        x = y = 0;
        return;
    }
    const int centredX = (screenWidth - width) / 2, centredY = (screenHeight - height) / 2;
    x = sizeUnchanged ? storedX : centredX;
    y = sizeUnchanged ? storedY : centredY;
    if (x > screenWidth - width) x = centredX;
    // Must follow the right-edge test: for a window wider than the desktop the centred value is
    // itself negative, as (800 - 1024) / 2 = -112, and is brought to 0 here.
    if (x < 0) x = 0;
    if (y > screenHeight - height) y = centredY;
    if (y < 0) y = 0;
}

bool CreateMainWindow() {
    CGameState& state = GetGameState();
    const DisplaySettings& display = state.m_options.display;
    const int width = display.width > 0 ? display.width : 1024;
    const int height = display.height > 0 ? display.height : 768;
    std::string error;
    int screenWidth = width, screenHeight = height;
    if (!InitVideo(error) || !DesktopSize(screenWidth, screenHeight)) {
        // With no desktop size known, the window's own size stands in for it, so the centred place
        // comes out as (0, 0).
        screenWidth = width;
        screenHeight = height;
    }
    const bool sizeUnchanged = display.oldWidth == display.width && display.oldHeight == display.height;
    int storedX = 0, storedY = 0;
    // A stored place is read only for an unchanged size; the centred place is the fallback when no
    // value is stored.
    if (sizeUnchanged) {
        storedX = state.GetOptionValue("Window_XPos", (screenWidth - width) / 2);
        storedY = state.GetOptionValue("Window_YPos", (screenHeight - height) / 2);
    }
    int x = 0, y = 0;
    MainWindowPosition(display.fullScreen != 0, sizeUnchanged, storedX, storedY, screenWidth, screenHeight, width,
                       height, x, y);
    // The device list is made here, once; a device on another display than
    // the main one opens the window centred on that display.
    if (error.empty()) {
        if (GetDevicesSeen() == 0) EnumerateDevices(nullptr);
        int left = 0, top = 0, displayWidth = 0, displayHeight = 0;
        const int chosen = DisplayOfDevice(display.deviceCnt);
        if (chosen != 0 && DisplayBounds(chosen, left, top, displayWidth, displayHeight)) {
            // The display's own left and top are added because its bounds lie in desktop
            // coordinates. The lower limit of 0 keeps the corner of an oversized window on that
            // display.
            x = left + std::max(0, (displayWidth - width) / 2);
            y = top + std::max(0, (displayHeight - height) / 2);
        }
    }
    // Held locally until Create succeeds, so GetMainWindow stays null after a failure.
    auto window = std::make_unique<Window>();
    if (error.empty() && window->Create(kProductName, x, y, width, height, display.fullScreen != 0, error)) {
        window->SetTextCodePage(GetClientInfo().textCodePage);
        g_window = std::move(window);
        g_startDirectory = CurrentDirectory();
        return true;
    }
    ShowMessageBox("ERROR", "Window Creation Failed", MB_OK);
    return false;
}

void DestroyMainWindow() {
    if (!g_window) return;
    // Sent by hand while the window still exists, so that the WM_DESTROY case can open the home
    // page. A second call finds no window and does nothing.
    WndProc({WM_DESTROY, 0, 0});
    g_window.reset();
}

Window* GetMainWindow() { return g_window.get(); }

void WndProc(const WindowMessage& m) {
    bool handled = false;
    ActiveLanguage().OnImeMessage(m.message, m.wParam, m.lParam, handled);
    if (handled) {
        tal::GetShellHost().RefreshImeWindows();
        return;
    }
    switch (m.message) {
    case WM_DESTROY:
        if (!g_homePage.empty() && !OpenWebPage(g_homePage)) tal::LogLine("the home page was not opened");
        break;
    case WM_CLOSE:
        // Only raises the quit flag and saves; the window itself stays until DestroyMainWindow.
        SetQuitFlag();
        tal::GetShellHost().SaveLinkedDataOnQuit(GetGameMode() != nullptr);
        break;
    case WM_ACTIVATE:
        OnActivate(static_cast<uint32_t>(m.wParam & 0xFFFF));
        break;
    case WM_NCACTIVATE:
        SetAppActive(static_cast<int>(m.wParam & 0xFFFF));
        if (m.wParam) ResetFrameTimer();
        break;
    case WM_SETCURSOR:
        if (g_window && !g_window->FullScreen()) {
            // The low word of lParam is the hit-test code. Over the frame the system cursor is
            // shown and the mouse object is moved to (-100, -100), outside the client area; a
            // locked mouse keeps the system cursor hidden everywhere.
            if (GetGameState().m_options.m_bLockMouse || (m.lParam & 0xFFFF) == HTCLIENT) {
                ShowSystemCursor(false);
            } else {
                ShowSystemCursor(true);
                GetMouse().SetX(-100);
                GetMouse().SetY(-100);
            }
        }
        break;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<int>(m.wParam), m.lParam);
        break;
    case WM_KEYUP:
        GetGameState().FlushInstantVar1();
        // Print Screen arrives only as a key release.
        if (m.wParam == VK_SNAPSHOT) tal::GetShellHost().OnKeyDown(VK_SNAPSHOT, m.lParam, true);
        break;
    case WM_SYSKEYDOWN:
        // System keys go to the host alone; its answer is not used and no text handling follows.
        tal::GetShellHost().OnKeyDown(static_cast<int>(m.wParam), m.lParam, (m.lParam & (1 << 30)) == 0);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        GetMouse().OnMessage(g_window.get(), m.message, m.wParam, m.lParam);
        break;
    case WM_ENTERSIZEMOVE:
        SetAppActive(0);
        break;
    case WM_EXITSIZEMOVE:
        // A size or move loop marked the program inactive; it becomes active again unless the
        // window ended up minimised.
        SetAppActive(g_window && g_window->IsMinimized() ? 0 : 1);
        break;
    case WM_CHAR:
        if (tal::GetShellHost().PassKeyToText()) ActiveLanguage().OnChar(static_cast<int>(m.wParam), m.lParam);
        break;
    default:
        break;
    }
}

void PumpWindowMessages() {
    if (!g_window) return;
    g_window->PumpMessages([](const WindowMessage& m) {
        // A key the input method takes while it composes is the phonetic
        // input's key stroke too.
        if (m.message == WM_KEYDOWN && tal::platform::InputMethod::Get().Composing())
            ActiveLanguage().OnProcessKey(static_cast<int>(m.wParam));
        WndProc(m);
    });
}

// Pass 0 or 1, since IsAppActive tests for exactly 1. Each call with 0 frees the cursor and
// flushes keyed value 2, which includes the start of a size or move loop.
void SetAppActive(int active) {
    g_appActive = active;
    if (active) {
        if (g_window && GetGameState().m_options.m_bLockMouse == 1) g_window->ConfineCursor(true);
        return;
    }
    if (g_window) g_window->ConfineCursor(false);
    // Keyed value 2 is flushed to the server when the player leaves the window.
    CGameState& state = GetGameState();
    if (state.GetKeyedOption(2) != 0) {
        tal::ByteWriter packet;
        packet.U16(0x0B11);
        packet.U16(2036);
        CTalConnection::GetInstance().Send(static_cast<int>(packet.Size()), packet.Bytes().data());
        // Zeroing the value keeps the next deactivation from sending it again, while the second
        // half of the stored pair is kept. The count test avoids operator[] adding an entry for a
        // missing key.
        state.SetKeyedOption(2, 0, state.m_instantVar.m_vars.count(2) ? state.m_instantVar.m_vars[2].second : 0);
    }
}

bool IsAppActive() { return g_appActive == 1; }
bool SurfacesLost() { return g_surfacesLost; }
void ClearSurfacesLost() { g_surfacesLost = false; }
const std::string& GetStartDirectory() { return g_startDirectory; }
// Must be set before DestroyMainWindow to count; an empty address opens nothing.
void SetHomePage(const std::string& address) { g_homePage = address; }
