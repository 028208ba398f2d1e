// The window manager's data model: the window list, its quick references,
// activation order, per-id flags, raising, hit search, focus and snapping.
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"

#include "3dlib/CDCBitmap.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "app/CLanguage.h"
#include "network/CReplayMgr.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIReplayRecords.h"
#include "ui/framework/UIWindow.h"

#include <algorithm>
#include <cstring>

namespace {

// Never destroyed at exit: windows owned by other long-lived objects may
// still go after every static object, and the shut-down removes the windows
// itself.
UIWindowMgr*& Instance() {
    static UIWindowMgr* instance = nullptr;
    return instance;
}

// Ids whose flag 3 the constructor turns back to 0 after giving every id a 1. GetWindowFlag
// answers 1 for flag 3 outside replay playback, so through it these zeros show only while a replay
// plays.
constexpr int kFlag3Cleared[] = {15,  16,  17,  22,  23,  24,  25,  27,  28,  31,  32,  35,  39,  41,  44,  45,
                                 56,  70,  73,  74,  79,  80,  88,  90,  94,  99,  100, 105, 107, 109, 110, 111,
                                 113, 119, 125, 157, 174, 176, 177, 178, 179, 203, 209, 210, 275, 315};
constexpr int kFlag5Set[] = {8, 22, 23, 24, 31, 33, 36, 40, 41, 42, 43, 44, 80, 159, 160, 161, 174, 175, 178};
constexpr int kFlag6Set[] = {1,   4,   15,  27,  28,  31,  41,  55,  56,  84,  88,  100, 101, 113,
                             116, 120, 121, 125, 128, 130, 145, 168, 169, 174, 181, 191, 203};
constexpr int kFlag7Set[] = {16,  17,  23,  24,  25,  28,  31,  32,  33,  35,  39,  41,  43,  44,
                             45,  70,  73,  74,  79,  80,  94,  105, 107, 109, 110, 111, 119, 157,
                             161, 174, 176, 177, 178, 179, 203, 209, 210, 247, 307, 316, 321, 322};

// Ids that ActivateId and RemoveActiveId ignore, so they never enter the activation order through
// them. Id 145 is missing here because IsUntrackedId decides it by whether its window is shown.
constexpr int kUntrackedIds[] = {
    0,   1,   2,   3,   4,   6,   7,   9,   14,  15,  16,  17,  18,  20,  21,  22,  23,  24,  26,  28,
    29,  31,  32,  33,  34,  35,  36,  39,  42,  45,  49,  50,  56,  60,  61,  62,  63,  64,  65,  66,
    67,  70,  73,  74,  78,  79,  80,  81,  90,  91,  94,  95,  99,  100, 101, 104, 105, 107, 109, 111,
    115, 116, 123, 124, 127, 128, 130, 131, 133, 136, 137, 138, 144, 154, 156, 158, 159, 160, 161, 164,
    174, 175, 176, 177, 178, 179, 180, 182, 183, 186, 187, 189, 190, 196, 198, 199, 200, 203, 204, 227,
    253, 257, 258, 262, 267, 268, 269, 271, 277, 278, 284, 285, 286, 289, 295, 307, 325, 332, 551};

bool SnappingOn() { return GetGameState().m_options.windowSnapping != 0; }

}  // namespace

UIWindowMgr& UIWindowMgr::GetInstance() {
    UIWindowMgr*& instance = Instance();
    if (!instance) instance = new UIWindowMgr;
    return *instance;
}

void UIWindowMgr::ResetInstance() {
    UIWindowMgr*& instance = Instance();
    // The old manager's windows tell it of their end while it goes, so it
    // stays reachable until they are gone.
    if (instance) instance->RemoveAllWindows();
    // The destructor runs while the pointer still names the old manager. On a first call there is
    // none, and deleting null does nothing.
    delete instance;
    instance = new UIWindowMgr;
    // Boxes that waited to open belonged to the interface that went.
    UIModalGate::Get().Clear();
}

UIWindowMgr::UIWindowMgr() {
    // The default has to come first, since the next loop clears the exceptions. The ids in these
    // tables index m_wndFlags unchecked, so a new entry must stay below kWindowIdCount (346).
    for (auto& flags : m_wndFlags) flags[3] = 1;
    for (int id : kFlag3Cleared) m_wndFlags[id][3] = 0;
    for (int id : kFlag5Set) m_wndFlags[id][5] = 1;
    for (int id : kFlag6Set) m_wndFlags[id][6] = 1;
    for (int id : kFlag7Set) m_wndFlags[id][7] = 1;
    InitLoginBackground();
    ResetWindowPointers();
    tal::ui::InstallWindowRecordPlayer();
}

UIWindowMgr::~UIWindowMgr() {
    // Has to run in the destructor's body, while the lists and maps still exist: a dying window
    // calls OnWindowDestroyed, which searches them.
    RemoveAllWindows();
    ClearDragImage();
    ClearLastGeometry();
}

// ---- The list and its references -------------------------------------------------------------

int UIWindowMgr::AddWindow(UIWindow* window) {
    // The back of the list is the top of the z-order, so a new window starts above the others.
    // Null or an already listed window changes nothing, and the answer is the list's length either
    // way, not a position.
    if (window && !IsListed(window)) m_windowList.push_back(window);
    return static_cast<int>(m_windowList.size());
}

int UIWindowMgr::AddWorldWindow(UIWindow* window) {
    if (window && !IsListed(window)) {
        window->drawLayer = kWorldLayer;
        // The list runs from the world layer at the front to lower layer numbers at the back. With
        // layers 6, 6, 0, 0 the search stops at the first 0 and the new window becomes the third
        // entry: above the older world windows, below the interface. If no lower layer is listed,
        // the search gives the end and the window is appended.
        const auto above = std::find_if(m_windowList.begin(), m_windowList.end(),
                                        [](const UIWindow* w) { return w->drawLayer < kWorldLayer; });
        m_windowList.insert(above, window);
    }
    return static_cast<int>(m_windowList.size());
}

bool UIWindowMgr::IsListed(const UIWindow* window) const {
    return std::find(m_windowList.begin(), m_windowList.end(), window) != m_windowList.end();
}

void UIWindowMgr::AddUniqueWindowRef(UIWindow* window) {
    if (std::find(m_uniqueWindowList.begin(), m_uniqueWindowList.end(), window) == m_uniqueWindowList.end())
        m_uniqueWindowList.push_back(window);
}

void UIWindowMgr::ForgetUniqueRef(UIWindow* window) { std::erase(m_uniqueWindowList, window); }

// Matches by address and drops the entries themselves, so later walks over these containers meet
// no freed pointer. A new member that stores a window pointer needs its own line here.
void UIWindowMgr::OnWindowDestroyed(UIWindow* window) {
    std::erase(m_windowList, window);
    std::erase_if(m_deleteList, [&](const Queued& q) { return q.window == window; });
    std::erase(m_uniqueWindowList, window);
    std::erase(m_modelessBoxes, window);
    std::erase(m_hiddenWindowList, window);
    std::erase(m_miniPartyWndList, window);
    std::erase_if(m_windowMap, [&](const auto& entry) { return entry.second == window; });
    std::erase_if(m_subChatWndMap, [&](const auto& entry) { return entry.second == window; });
    std::erase_if(m_snapRectMap, [&](const auto& entry) { return entry.second.first == window; });
    std::erase_if(m_whisperWndMap, [&](const auto& entry) { return entry.second == window; });
    for (UIWindow*& slot : m_idWnd)
        if (slot == window) slot = nullptr;
    // A password typed into a window that goes away leaves no copy behind.
    if (m_focusWnd == window) ActiveLanguage().OnInputFocusLost();
    if (m_macroAnswerEdit == window) m_macroAnswerEdit = nullptr;
    // This clears m_focusWnd, so the focus test above has to come before it; afterwards the dying
    // window could no longer be recognised as the focus.
    for (UIWindow** slot : {&m_captureWnd, &m_focusWnd, &m_modalWnd, &m_hoverWnd, &m_activeRootWnd,
                            &m_lastMessageBox, &m_savedCaptureRoot, &m_dragMiniPartyWnd})
        if (*slot == window) *slot = nullptr;
    CSnapMgr::GetInstance().RemoveWindow(window);
}

void UIWindowMgr::RaiseCompanionWindow(UIWindow* window) {
    if (!window) return;
    // Two windows have a companion that rises with them: 82 brings 250 and 12 brings 234. Other
    // ids give -1 and nothing moves.
    int companion = window->windowId == 82 ? 250 : window->windowId == 12 ? 234 : -1;
    if (companion < 0) return;
    auto it = std::find_if(m_windowList.begin(), m_windowList.end(),
                           [&](UIWindow* w) { return w->windowId == companion; });
    // Splicing moves the list node itself, so nothing is allocated and iterators to other windows
    // stay valid.
    if (it != m_windowList.end()) m_windowList.splice(m_windowList.end(), m_windowList, it);
}

void UIWindowMgr::BringToTop(UIWindow* window) {
    // A window of the world never rises over the interface.
    if (!window || window->drawLayer == kWorldLayer) return;
    // While window 140 exists, 203 is the one interface window that may still rise.
    if (m_idWnd[140] && window->windowId != 203) return;
    // An existing window with one of these ids freezes the order: nothing is raised, not even a
    // companion.
    for (int blocking : {278, 4, 199, 200})
        if (GetWindow(blocking)) return;
    // The companion goes up first so that the window itself, moved to the end afterwards, lies
    // directly above it.
    RaiseCompanionWindow(window);
    // A window is listed once, and the one raised is mostly on top already:
    // a crowd's gauges and names lie below it.
    auto it = std::find(m_windowList.rbegin(), m_windowList.rend(), window);
    // A reverse iterator's base() points one element past the one it names, hence the extra step.
    // In the list A, B, C with B found, it.base() is C and std::next(it).base() is B.
    if (it != m_windowList.rend()) m_windowList.splice(m_windowList.end(), m_windowList, std::next(it).base());
}

void UIWindowMgr::KillFocusNotify() {
    if (m_focusWnd) m_focusWnd->OnKillFocus();
}

void UIWindowMgr::RestoreFocus() {
    // Walks from the bottom window up and takes the first fitting direct child of a shown window;
    // grandchildren are not searched. If none fits, the focus stays as it was.
    for (UIWindow* window : m_windowList) {
        if (!window->shown) continue;
        for (UIWindow* child : window->children) {
            // A child at x or y of 0 or less is passed over even if it can take the focus.
            if (!child->CanGetFocus() || child->x <= 0 || child->y <= 0) continue;
            // The old edit copies the buffer back before a password is wiped from it.
            if (m_focusWnd) m_focusWnd->OnKillFocus();
            if (m_focusWnd != child) ActiveLanguage().OnInputFocusLost();
            m_focusWnd = child;
            child->OnSetFocus();
            return;
        }
    }
}

void UIWindowMgr::FocusChatEdit() {
    // The chat window's edit control arrives with the chat window.
}

UIWindow* UIWindowMgr::FindWindowAt(int x, int y) {
    UIWindow* hit = nullptr;
    // Goes from the top window down. A hit on something hidden does not end the search, so a
    // window beneath it can still be found.
    for (auto it = m_windowList.rbegin(); it != m_windowList.rend(); ++it) {
        UIWindow* found = (*it)->HitTest(x, y);
        if (found && found->shown) {
            hit = found;
            break;
        }
    }
    // Hover is remembered by serial number, with 0 for no window, rather than by pointer. A window
    // destroyed since the last call is simply not found below and gets no OnMouseLeave.
    const int previous = m_hoverSerial;
    m_prevHoverSerial = previous;
    m_hoverSerial = hit ? hit->serial : 0;
    // Both serials are already updated when the handlers run, and the new window hears of the
    // pointer before the old one loses it. Going from serial 12 to empty ground calls no
    // OnMouseEnter and then OnMouseLeave on 12.
    if (m_hoverSerial != previous) {
        if (hit) hit->OnMouseEnter();
        if (previous)
            if (UIWindow* old = FindWindowBySerial(previous)) old->OnMouseLeave();
    }
    return hit;
}

UIWindow* UIWindowMgr::FindWindowBySerial(int serial) {
    for (UIWindow* window : m_windowList) {
        if (window->serial == serial) return window;
        if (UIWindow* child = window->FindChildBySerial(serial)) return child;
    }
    return nullptr;
}

bool UIWindowMgr::DropOnWindow(int x, int y, UIDragRecord* drag) {
    // This search also updates the hover state, so a drop can send enter and leave calls.
    UIWindow* target = FindWindowAt(x, y);
    if (!target) return false;
    int ax = 0, ay = 0;
    GetAbsoluteWindowPos(target, ax, ay);
    if (drag) {
        // A drop on a control is kept under the window it sits in, at that
        // window's point, where playback finds the control again.
        UIWindow* root = target->GetRoot();
        int rx = 0, ry = 0;
        GetAbsoluteWindowPos(root, rx, ry);
        // The recorded point is relative to the root, the delivered one to the target. For a drop
        // at (120, 90) with the root at (60, 50) and the control at (100, 80), the record gets
        // (60, 40) and the control gets (20, 10).
        root->RecordItemEvent(x - rx, y - ry, *drag, -1);
        drag->dropTarget = target;
    }
    target->DragAndDrop(x - ax, y - ay, drag);
    // True means that a window was there, not that it accepted the item; DragAndDrop's outcome is
    // not passed on.
    return true;
}

std::vector<int> UIWindowMgr::GetWindowIds() const {
    std::vector<int> ids;
    // Ids come out bottom to top and may repeat, as several listed windows can share one id.
    for (const UIWindow* window : m_windowList) ids.push_back(window->windowId);
    return ids;
}

bool UIWindowMgr::IsUntrackedId(int id) {
    if (id == 145) {
        UIWindow* window = GetWindow(145);
        return !(window && window->shown);
    }
    return std::find(std::begin(kUntrackedIds), std::end(kUntrackedIds), id) != std::end(kUntrackedIds);
}

void UIWindowMgr::ActivateId(int id) {
    if (IsUntrackedId(id)) return;
    // Removing before pushing keeps an id in the list once, with the latest in front. Activating
    // 10 in 5, 8, 10 gives 10, 5, 8, and GetLastActiveId then answers 10.
    m_activeIdList.remove(id);
    m_activeIdList.push_front(id);
}

void UIWindowMgr::RemoveActiveId(int id) {
    if (IsUntrackedId(id)) return;
    auto it = std::find(m_activeIdList.begin(), m_activeIdList.end(), id);
    if (it != m_activeIdList.end()) m_activeIdList.erase(it);
}

int UIWindowMgr::GetWindowFlag(int flag, int id) const {
    // Outside replay playback every window, with an id or without, may report.
    if (flag == 3 && g_replayPlaying == 0) return 1;
    // Ids beyond the table, such as the message box's 551, end here with 0. The flag 3 answer
    // above comes first, so outside playback even those get 1 for it.
    if (flag < 0 || flag >= kFlagCount || id < 0 || id >= kWindowIdCount) return 0;
    return m_wndFlags[id][flag];
}

void UIWindowMgr::RefreshStateWindows() {
    for (UIWindow* window : m_windowList)
        if (window->WantsRefresh()) window->InvalidateTree();
    // Set even when no window wanted a refresh.
    m_refreshDone = 1;
}

void UIWindowMgr::InvalidateAll() {
    for (UIWindow* window : m_windowList) window->InvalidateTree();
}

void UIWindowMgr::RefreshGuildWindows() {
    // The loop covers window ids 60 to 66, while the 60 passed to SendMsg is a message number that
    // merely has the same value.
    for (int id = 60; id <= 66; ++id)
        if (UIWindow* window = m_idWnd[id]) window->SendMsg(nullptr, 60);
}

void UIWindowMgr::RefreshWindow237() {
    if (UIWindow* window = m_idWnd[237]) window->SendMsg(nullptr, 60);
}

void UIWindowMgr::RefreshWindow269() {
    if (UIWindow* window = m_idWnd[269]) window->SendMsg(nullptr, 60);
}

UIWindow* UIWindowMgr::GetOpenGuildWindow() {
    // With several of these windows open, the one with the lowest id is returned.
    for (int id = 60; id <= 66; ++id)
        if (m_idWnd[id]) return m_idWnd[id];
    return nullptr;
}

void UIWindowMgr::HideChatWindow() {
    if (m_idWnd[1]) m_idWnd[1]->SetShow(0);
}

void UIWindowMgr::ShowWindows189(int flag) {
    // Goes through the whole list because more than one window may carry id 189. They are shown
    // for a flag of exactly 1 while m_show189 is set; any other flag hides them.
    for (UIWindow* window : m_windowList)
        if (window->windowId == 189) window->SetShow(flag == 1 && m_show189 ? 1 : 0);
}

bool UIWindowMgr::IsBarterWindowOpen() {
    return m_idWnd[334] || m_idWnd[335] || m_idWnd[341] || m_idWnd[342];
}

bool UIWindowMgr::IsNameListed(const std::string& name) const { return GetGameState().IsFriendName(name); }

void UIWindowMgr::UnsnapWindow(UIWindow* window) {
    if (!window || !SnappingOn()) return;
    m_snapRectMap.erase(window->serial);
}

void UIWindowMgr::UpdateSnapRect(UIWindow* window) {
    if (!window || !SnappingOn()) return;
    // Pinned party windows get no rectangle here, so other windows do not snap to them through
    // this call.
    if (std::find(m_miniPartyWndList.begin(), m_miniPartyWndList.end(), window) != m_miniPartyWndList.end()) return;
    EdgeRect rect;
    rect.Init(window->x, window->y, window->width, window->height);
    m_snapRectMap[window->serial] = {window, rect};
}

void UIWindowMgr::ComputeSnapOffset(UIWindow* window, int& dx, int& dy, bool excludeGroup) {
    dx = dy = 0;
    if (!window) return;
    // The axes are settled separately: a window can take its x from the screen and its y from
    // another window. Once an axis is closed, later candidates cannot change it.
    bool xOpen = true, yOpen = true;
    int wx = 0, wy = 0;
    GetAbsoluteWindowPos(window, wx, wy);
    EdgeRect moving;
    moving.Init(wx, wy, window->width, window->height);
    EdgeRect screen;
    screen.Init(0, 0, m_screenWidth, m_screenHeight);
    // The moving window lies inside the screen rather than beside it, so the screen's edges are
    // swapped before the same ComputeSnap is used for both cases.
    screen.SwapEdges();
    int ox = 0, oy = 0;
    screen.ComputeSnap(moving, ox, oy);
    if (ox != 0) {
        dx = ox;
        xOpen = false;
    }
    if (oy != 0) {
        dy = oy;
        yOpen = false;
    }
    if (!xOpen && !yOpen) return;
    CSnapMgr& snap = CSnapMgr::GetInstance();
    // The map is walked in order of serial number and the first non-zero offset wins, not the
    // smallest. If serial 3 offers 7 on x and serial 9 offers 2, dx is 7.
    for (const auto& [serial, entry] : m_snapRectMap) {
        UIWindow* other = entry.first;
        if (other == window) continue;
        if (excludeGroup) {
            // For a move that leaves the group out, the anchor window, windows linked to it and
            // windows linked to the moving one are no snap targets.
            if (snap.IsAnchorWindow(other) || snap.AreLinked(window, other) || snap.IsLinkedToAnchor(other)) continue;
        } else if (snap.IsAnchorWindow(window)) {
            // When the anchor itself moves, a window linked to the anchor is skipped by the first
            // test. Past that test IsLinkedToAnchor is false, so the second is true exactly when
            // the two windows are linked.
            if (snap.IsLinkedToAnchor(other) || snap.AreLinked(window, other) != snap.IsLinkedToAnchor(other))
                continue;
        }
        entry.second.ComputeSnap(moving, ox, oy);
        if (ox != 0 && xOpen) {
            dx = ox;
            xOpen = false;
        }
        if (oy != 0 && yOpen) {
            dy = oy;
            yOpen = false;
        }
        if (!xOpen && !yOpen) return;
    }
}

void UIWindowMgr::DrawBitmapAt(int x, int y, CBitmapRes* image) {
    if (!image || image->pixels.empty()) return;
    std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(image->width, image->height));
    if (!canvas) return;
    canvas->PutPixels(0, 0, image->width, image->height, image->pixels.data(), false);
    canvas->Draw(x, y, image->width, image->height, 0xFFFFFFFF);
    // The queued quads use its textures until the frame is drawn.
    m_frameCanvases.push_back(std::move(canvas));
}

void UIWindowMgr::ClearDragImage() {
    // The manager owns the drag image. Clearing the pointer afterwards makes a repeated call
    // harmless, as with the destructor following an earlier clear.
    delete m_dragImage;
    m_dragImage = nullptr;
}

void UIWindowMgr::SendCancel() {
    // Message 1 goes to one receiver if possible: the focus window, else the modal box. Without
    // either, it goes to the listed windows that answer RaiseOnClick.
    if (m_focusWnd) {
        m_focusWnd->SendMsg(nullptr, 1);
        return;
    }
    if (m_modalWnd) {
        m_modalWnd->SendMsg(nullptr, 1);
        return;
    }
    // The receivers are collected first, because a handler may close windows and so change
    // m_windowList during the walk.
    std::vector<UIWindow*> frames;
    for (UIWindow* window : m_windowList)
        if (window->RaiseOnClick()) frames.push_back(window);
    for (UIWindow* window : frames) window->SendMsg(nullptr, 1);
}

namespace {

template <class Send>
void ToFrameWindows(const std::list<UIWindow*>& list, Send send) {
    // Handles are collected before anything is sent, and each is resolved just before its turn, so
    // a window destroyed by an earlier handler is skipped. Windows opened by a handler do not get
    // the message.
    std::vector<UIWindowHandle> frames;
    for (UIWindow* window : list)
        if (window->RaiseOnClick()) frames.emplace_back(window);
    for (const UIWindowHandle& handle : frames)
        if (UIWindow* window = handle.Get()) send(window);
}

}  // namespace

void UIWindowMgr::BroadcastMessage2(intptr_t a) {
    ToFrameWindows(m_windowList, [&](UIWindow* w) { w->SendMsg(nullptr, 2, a); });
}

void UIWindowMgr::BroadcastPageUp() {
    ToFrameWindows(m_windowList, [](UIWindow* w) { w->SendMsg(nullptr, 3); });
}

void UIWindowMgr::BroadcastPageDown() {
    ToFrameWindows(m_windowList, [](UIWindow* w) { w->SendMsg(nullptr, 4); });
}

void UIWindowMgr::BroadcastMessage33() {
    ToFrameWindows(m_windowList, [](UIWindow* w) { w->SendMsg(nullptr, 33); });
}

void UIWindowMgr::ResetAllWindowStates() {
    for (UIWindow* window : m_windowList) window->ResetStateTree();
}

void UIWindowMgr::GetAbsoluteWindowPos(const UIWindow* window, int& x, int& y) {
    // Zeroed first, so ToScreen starts from the window's own origin and a null window gives (0,
    // 0).
    x = y = 0;
    if (window) window->ToScreen(x, y);
}

bool UIWindowMgr::SendNameRequest(const char* name24) {
    tal::ByteWriter out;
    out.U16(0x0202);
    // The name may fill all 24 bytes without a terminator, so strnlen stops the read there; null
    // becomes an empty name. With the two id bytes the packet has 26 bytes.
    out.FixedString(name24 ? std::string(name24, strnlen(name24, 24)) : std::string(), 24);
    const std::vector<uint8_t>& bytes = out.Bytes();
    return CTalConnection::GetInstance().Send(static_cast<int>(bytes.size()), bytes.data());
}

// ---- Focus and capture ---------------------------------------------------------------------------

UIWindow* UIWindowMgr::SetCapture(UIWindow* window) {
    // The previous holder is replaced without being told.
    m_captureWnd = window;
    return window;
}

void UIWindowMgr::SetActiveRoot(UIWindow* window) { m_activeRootWnd = window ? window->GetRoot() : nullptr; }

int UIWindowMgr::SetFocus(UIWindow* window) {
    int answer = 0;
    // The old edit copies the buffer back before a password is wiped from it.
    if (m_focusWnd) answer = m_focusWnd->OnKillFocus();
    if (m_focusWnd != window) ActiveLanguage().OnInputFocusLost();
    // Set before OnSetFocus, so that the handler already finds its window as the focus. Refocusing
    // the same window still runs both handlers but skips OnInputFocusLost.
    m_focusWnd = window;
    if (window) answer = window->OnSetFocus();
    return answer;
}
