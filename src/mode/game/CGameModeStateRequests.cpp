// The requests of the state windows, the load window around a map load and
// the lost server.
#include "app/CModeMgr.h"
#include "foundation/Log.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// Opens and closes the load window, and handles the two ways back from a game: the player's own
// request and a lost connection. Both disconnect, but the request also switches mode and clears
// m_isRunning, while a loss leaves the mode running under a notice window.
constexpr int kStateLoadingWnd = 7;
constexpr int kStateDisconnectedWnd = 332;
constexpr int kStateBackToLoginMsg = 141;

}  // namespace

bool CGameMode::HandleStateWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer) {
    (void)a, (void)b, (void)c, (void)d;
    if (message != kStateBackToLoginMsg) return false;
    answer = 0;
    // A request repeated after the mode has stopped counts as handled, so the disconnect and the
    // switch happen once.
    if (!m_isRunning) return true;
    connection_.Disconnect();
    GetModeMgr().Switch(0, "login.rsw");
    m_isRunning = 0;
    return true;
}

void CGameMode::ShowLoadingWindow() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!UIWindowMgr::HasWindowClass(kStateLoadingWnd)) return;
    windows.MakeWindow(kStateLoadingWnd);
    // Message 4 carries the load percentage third, so the window starts at 0.
    windows.SendMsg(4, std::string(), 0, 0, 0);
}

void CGameMode::HideLoadingWindow() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kStateLoadingWnd);
    windows.ClearDragImage();
}

void CGameMode::LoseServer(const std::string& notice) {
    // serverLost_ keeps a second loss from logging and opening the window again.
    if (serverLost_ || !m_isRunning) return;
    if (!UIWindowMgr::HasWindowClass(kStateDisconnectedWnd)) return ReturnToLogin(notice);
    tal::Logf("game: %s", notice.c_str());
    connection_.Disconnect();
    serverLost_ = true;
    UIWindowMgr::GetInstance().MakeWindow(kStateDisconnectedWnd);
}
