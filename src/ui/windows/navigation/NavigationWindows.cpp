/*
 * Connects the navigation windows to the code that opens and feeds them. The window source is
 * installed first, then shared positions and text links are routed to CNaviMgr, and last
 * UIWindowMgr receives a factory for each window id. No window is built here: the lambdas run
 * later, and they capture nothing, so they stay valid after this function returns.
 */
#include "ui/windows/navigation/NavigationWindows.h"

#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviMgrWindowSource.h"
#include "ui/windows/navigation/UIEditctrlWnd.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"
#include "ui/windows/navigation/UINavigationHelpWnd.h"
#include "ui/windows/navigation/UINavigationRuideWnd.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"
#include "ui/windows/navigation/UINavigationroadiconWnd.h"

#include <string>
#include <utility>

void RegisterNavigationWindows() {
    InstallNaviMgrWindowSource();
    // A position shared into the chat selects that map cell; a text viewer's
    // navigation link starts a navigation or a search of the database.
    UINaviLinkButton::SetMapTargetHandler(
        [](const std::string& map, int x, int y) { CNaviMgr::GetInstance().SetMapTarget(map, x, y); });
    LinkHandlers links;
    // The link's fields are copied one by one into the manager's request. Options and the hidden
    // flag are narrowed to one byte each, so just their low eight bits travel on.
    links.startNavi = [](const NaviLinkRequest& link) {
        NaviRequest request;
        request.mapName = link.map;
        request.kind = link.targetKind;
        request.options = static_cast<uint8_t>(link.optionBits);
        request.hidden = static_cast<uint8_t>(link.suppressWindow);
        request.x = link.x;
        request.y = link.y;
        request.classId = link.targetId;
        CNaviMgr::GetInstance().StartNavi(request);
    };
    // flag comes in as an int and leaves as one byte: 256 would reach SetSearch as 0.
    links.setSearch = [](const std::string& text, int targetKind, int flag) {
        CNaviMgr::GetInstance().SetSearch(text, targetKind, static_cast<uint8_t>(flag));
    };
    // links is given up here, so a further handler has to be assigned above this line.
    SetLinkHandlers(std::move(links));
    UIWindowMgr::RegisterWindowClass(UINavigationV4Wnd::kWindowId, [] { return new UINavigationV4Wnd; });
    UIWindowMgr::SetNaviMinimizeCheck(&NaviWindowWantsAutoMinimize);
    UIWindowMgr::RegisterWindowClass(UINavigationRuideWnd::kWindowId, [] { return new UINavigationRuideWnd; });
    UIWindowMgr::RegisterWindowClass(UINavigationroadiconWnd::kWindowId, [] { return new UINavigationroadiconWnd; });
    UIWindowMgr::RegisterWindowClass(UINavigationHelpWnd::kWindowId, [] { return new UINavigationHelpWnd; });
    UIWindowMgr::RegisterWindowClass(UIMiniMapWnd::kWindowId, [] { return new UIMiniMapWnd; });
    UIWindowMgr::RegisterWindowClass(UIEditctrlWnd::kWindowId, [] { return new UIEditctrlWnd; });
}
