// Services by window id: lookup, remembered visibility, modeless boxes, the
// bulk removals and the screen size.
#include "network/CReplayMgr.h"
#include "platform/MessageBox.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/WebBrowserHooks.h"

#include <algorithm>

namespace {

// GetWindow reads these ids from their slot in m_idWnd. Ids outside this list, apart from its
// special cases, are searched in m_windowMap.
constexpr int kDedicatedLookupIds[] = {1,   3,   27,  28,  30,  33,  34,  37,  60,  61,  63,  88,
                                       103, 113, 114, 125, 126, 180, 196, 203, 204, 237, 253, 273,
                                       274, 275, 277, 284, 285, 286, 287, 288, 315, 318, 325};

}  // namespace

// Returns a reference into the layout table, so a caller's changes are kept. A prefix asked for
// the first time gets a new record.
UIWndInfo& UIWindowMgr::GetWndInfo(const std::string& prefix) { return m_layout[prefix]; }

UIWindow* UIWindowMgr::GetWindow(int id) {
    // During playback this id means the last message box, so this test has to come before the
    // ordinary lookups.
    if (id == kMessageBoxId && g_replayPlaying) return m_lastMessageBox;
    if (std::find(std::begin(kDedicatedLookupIds), std::end(kDedicatedLookupIds), id) !=
        std::end(kDedicatedLookupIds))
        return m_idWnd[id];
    // Several windows can stand in this list; the first one answers for the id, and an empty list
    // gives null.
    if (id == 301) return m_miniPartyWndList.empty() ? nullptr : m_miniPartyWndList.front();
    auto it = m_windowMap.find(id);
    return it == m_windowMap.end() ? nullptr : it->second;
}

// The result doesn't tell whether a window changed: id 15 is shown or hidden and still returns
// false, as does an id that is not handled here.
bool UIWindowMgr::ShowWindowById(int id, int flag) {
    auto showOrHide = [&](UIWindow* window, bool storeWhenHidden) {
        if (!window) return;
        window->SetShow(flag);
        if (flag)
            BringToTop(window);
        else if (storeWhenHidden)
            window->StoreInfo();
    };
    switch (id) {
    case 1:
        // Tested before the remembered flag is written, so a chat window hidden by playback leaves
        // m_chatWndShow as it was.
        if (CReplayMgr::GetInstance().PlaybackHides(CReplayMgr::kOptionChat)) return false;
        m_chatWndShow = flag;
        showOrHide(GetWindow(1) ? GetWindow(1) : MakeWindow(1), true);
        return true;
    case 15: {
        UIWindow* window = MakeWindow(15);
        // Acts only on a change, so asking again for a window that is already shown doesn't raise
        // it above the others.
        if (window && window->shown != flag) {
            window->SetShow(flag);
            if (flag) BringToTop(window);
        }
        return false;
    }
    case 36:
        if (CReplayMgr::GetInstance().PlaybackHides(CReplayMgr::kOptionShortcut)) return false;
        m_shortcutShow = flag;
        // Windows 36 and 159 follow the same flag, and neither stores its layout when hidden.
        showOrHide(MakeWindow(36), false);
        showOrHide(MakeWindow(159), false);
        return true;
    case 46:
        m_show46 = flag;
        // Without this, hiding a window that isn't open would first make it. The flag above is
        // remembered either way.
        if (!GetWindow(46) && flag == 0) return true;
        showOrHide(GetWindow(46) ? GetWindow(46) : MakeWindow(46), true);
        return true;
    case 273:
        if (UIWindow* window = GetWindow(273)) window->SetShow(flag);
        return true;
    case 276:
        m_show276 = flag;
        if (!GetWindow(276) && flag == 0) return true;
        if (UIWindow* window = GetWindow(276) ? GetWindow(276) : MakeWindow(276)) window->SetShow(flag);
        return true;
    default:
        return false;
    }
}

void UIWindowMgr::SetScreenSize(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
    // The chat window's place is reset to the bottom left: with a height of 768 and a chat height
    // of 120 it is (0, 648).
    m_chatWndX = 0;
    m_chatWndY = height - m_chatWndHeight;
}

void UIWindowMgr::RefreshItemWindows() {
    for (int id : {8, 36, 159, 334})
        if (UIWindow* window = GetWindow(id)) window->SendMsg(nullptr, 23);
}

void UIWindowMgr::InvalidateAndClearList() {
    std::vector<UIWindow*> list;
    // The list is emptied before the walk, so a window added to it during Invalidate lands in the
    // fresh list and can't disturb the loop.
    list.swap(m_uniqueWindowList);
    for (UIWindow* window : list) window->Invalidate();
}

void UIWindowMgr::SetShow189(int flag) {
    m_show189 = static_cast<uint8_t>(flag);
    ShowWindowsOfId(189, flag);
}

// Walks the whole list because several windows may share an id, while GetWindow returns just one
// of them.
void UIWindowMgr::ShowWindowsOfId(int id, int flag) {
    for (UIWindow* window : m_windowList)
        if (window->windowId == id) window->SetShow(flag);
}

bool UIWindowMgr::DeleteWindowUnless251(int id) { return id == 251 ? true : DeleteWindow(id); }

// Clears only the show field of these layout records; the rest of each record stays. The first
// argument is returned unchanged.
int UIWindowMgr::ResetSessionFlags(uint8_t kind, int value) {
    for (const char* prefix : {"ITEMWNDINFO", "EQUIPWNDINFO", "STATUSWNDINFO", "OPTIONWNDINFO", "SKILLLISTWNDINFO",
                               "QUESTWNDINFO", "MESSENGERGROUPWNDINFO", "MERCHANTITEMWNDINFO"})
        GetWndInfo(prefix).show = 0;
    m_shortcutShow = value;
    m_chatWndShow = kind;
    return kind;
}

void UIWindowMgr::ClearChatInput() {
    if (tal::ui::ChatWindowAccess* chat = ChatAccess()) chat->ClearInput();
}

// Null when the slot is empty or its window doesn't implement the chat interface, so callers must
// test the result.
tal::ui::ChatWindowAccess* UIWindowMgr::ChatAccess() const {
    return dynamic_cast<tal::ui::ChatWindowAccess*>(m_idWnd[1]);
}

void UIWindowMgr::CancelNavigationGuide() {
    // The navigation window's guide state arrives with the navigation window.
}

namespace {

UIWindowMgr::NaviMinimizeCheck g_naviMinimizeCheck = nullptr;

}  // namespace

void UIWindowMgr::SetNaviMinimizeCheck(NaviMinimizeCheck check) { g_naviMinimizeCheck = check; }

void UIWindowMgr::AutoMinimizeNavigation() {
    UIWindow* navigation = GetWindow(203);
    // Nothing is sent until a check has been registered, and then only if it accepts the open
    // window.
    if (navigation && g_naviMinimizeCheck && g_naviMinimizeCheck(navigation)) navigation->SendMsg(nullptr, 6, 187);
}

void UIWindowMgr::StoreAndDelete(UIWindow* window) {
    window->StoreInfo();
    delete window;
}

void UIWindowMgr::RemoveAllWindows() {
    if (m_modalWnd) m_modalResult = kModalShutDown;
    std::list<UIWindow*> windows;
    // The member list is already empty while the windows are destroyed, so no destructor finds its
    // window or an earlier deleted one in it.
    windows.swap(m_windowList);
    for (UIWindow* window : windows) {
        if (m_modalWnd && window == m_savedCaptureRoot) {
            // The mode queues it for deletion once the modal box is over; it
            // stays listed (and owned) until then.
            m_deleteSavedCaptureRoot = 1;
            m_windowList.push_back(window);
            continue;
        }
        StoreAndDelete(window);
    }
    // These containers and pointers may still refer to the windows just deleted, so they are
    // emptied too.
    m_deleteList.clear();
    m_snapRectMap.clear();
    m_modelessBoxes.clear();
    ResetWindowPointers();
    m_miniPartyWndList.clear();
    if (tal::ui::WebBrowserHooks* browsers = tal::ui::GetWebBrowserHooks()) browsers->RemoveAll();
}

// Keeps the chat window, the sub-chat windows, the window of alsoKeep, and ids 285 and 67. A
// negative alsoKeep names no extra window.
void UIWindowMgr::RemoveWindowsKeepChat(int alsoKeep) {
    if (m_modalWnd) m_modalResult = kModalShutDown;
    UIWindow* chat = m_idWnd[1];
    // The chat window comes back from its stored layout on the next map: the
    // size and place the player gave it go there first.
    if (chat) chat->StoreInfo();
    UIWindow* extra = alsoKeep >= 0 ? GetWindow(alsoKeep) : nullptr;
    // With neither a chat window nor an extra one this becomes a full removal, which takes ids 285
    // and 67 as well.
    if (!chat && !extra) {
        RemoveAllWindows();
        return;
    }
    auto isChat = [&](UIWindow* window) {
        return window == chat || std::any_of(m_subChatWndMap.begin(), m_subChatWndMap.end(),
                                             [&](const auto& entry) { return entry.second == window; });
    };
    auto kept = [&](UIWindow* window) {
        return isChat(window) || window == extra || window->windowId == 285 || window->windowId == 67;
    };
    std::list<UIWindow*> windows;
    windows.swap(m_windowList);
    std::list<UIWindow*> stay;
    for (UIWindow* window : windows) {
        if (kept(window) || (m_modalWnd && window == m_savedCaptureRoot)) {
            // The modal box's saved root stays for now but is marked for deletion, unless it is
            // one of the kept windows.
            if (!kept(window)) m_deleteSavedCaptureRoot = 1;
            stay.push_back(window);
            continue;
        }
        // Its destructor must not find it listed: the kept ones go back after.
        StoreAndDelete(window);
    }
    m_windowList.splice(m_windowList.end(), stay);
    // A queued deletion survives only if its serial still leads to the same window and that is a
    // chat or sub-chat window. The serial is compared first because the stored pointer may belong
    // to a deleted window.
    std::erase_if(m_deleteList, [&](const Queued& q) {
        return FindLiveWindow(q.serial) != q.window || !isChat(q.window);
    });
    std::erase_if(m_snapRectMap, [&](const auto& entry) { return entry.second.first != chat; });
    // ResetWindowPointers drops the lookup pointers, so those of the kept chat windows are copied
    // out first and put back after it.
    UIWindow* subChats[3] = {m_idWnd[130], m_idWnd[131], m_idWnd[133]};
    const std::map<int, UIWindow*> subChatMap = m_subChatWndMap;
    ResetWindowPointers();
    m_idWnd[1] = chat;
    m_idWnd[130] = subChats[0];
    m_idWnd[131] = subChats[1];
    m_idWnd[133] = subChats[2];
    m_subChatWndMap = subChatMap;
    if (extra) m_windowMap[alsoKeep] = extra;
    m_miniPartyWndList.clear();
}
