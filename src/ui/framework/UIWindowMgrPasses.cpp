// The three passes the running mode calls once per frame: input (deferred
// deletion and mouse dispatch), process, and draw; and the wallpaper.
#include "3dlib/CDCBitmap.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "foundation/CrashFacts.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/WebBrowserHooks.h"
#include "ui/framework/WhisperWindowAccess.h"

#include <algorithm>
#include <deque>

namespace {

// Handlers may open modal boxes, which run whole frames (and may remove
// every window) before they return: the passes walk a copy of the list and
// reach each window only while it still lives. The copies nest as the boxes
// do; each depth keeps its storage, so a frame's passes take no memory once
// the list has been as long before (a deque: a deeper copy added moves none).
class Snapshot {
public:
    explicit Snapshot(const std::list<UIWindow*>& list) : depth_(Depth()++) {
        std::deque<std::vector<UIWindowHandle>>& copies = Copies();
        if (copies.size() <= depth_) copies.resize(depth_ + 1);
        std::vector<UIWindowHandle>& out = copies[depth_];
        out.clear();
        out.reserve(list.size());
        for (UIWindow* window : list) out.emplace_back(window);
    }
    ~Snapshot() { --Depth(); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    const std::vector<UIWindowHandle>& Windows() const { return Copies()[depth_]; }
    auto begin() const { return Windows().begin(); }
    auto end() const { return Windows().end(); }
    auto rbegin() const { return Windows().rbegin(); }
    auto rend() const { return Windows().rend(); }

private:
    static size_t& Depth() {
        thread_local size_t depth = 0;
        return depth;
    }
    static std::deque<std::vector<UIWindowHandle>>& Copies() {
        thread_local std::deque<std::vector<UIWindowHandle>> copies;
        return copies;
    }
    size_t depth_;
};

bool ReplayInGameMode() { return g_replayPlaying != 0 && GetGameMode() != nullptr; }

// The basic-interface buttons, drawn from their buttons' canvases.
constexpr int kBasicButtonsWnd = 182;
constexpr uint32_t kBasicButtonsColour = 0x90FFFFFF;

bool IsSelfOrDescendant(const UIWindow* candidate, const UIWindow* root) {
    return candidate && (candidate == root || candidate->IsDescendantOf(root));
}

void Trail(int step) { tal::SetLastPosition("uiwindowmgr", step); }

constexpr int kWorldMapWnd = 140;
UIWindowMgr::WorldViewOverlay g_worldViewOverlay = nullptr;

constexpr int kChatWindow = 1;
constexpr int kChatFocusEdit = 54;  // the chat window's message: its input takes the keys

}  // namespace

// ---- Deletion ---------------------------------------------------------------------------------

void UIWindowMgr::RemoveWindow(UIWindow* window) {
    if (!window) return;
    for (int id : {277, 127, 128})
        if (m_idWnd[id] == window) m_idWnd[id] = nullptr;
    if (m_hoverWnd == window) m_hoverWnd = nullptr;
    m_deleteList.push_back({window, window->serial});
}

bool UIWindowMgr::IsRemovalQueued(const UIWindow* window) const {
    return std::any_of(m_deleteList.begin(), m_deleteList.end(),
                       [&](const Queued& q) { return q.window == window; });
}

void UIWindowMgr::FreeWindow(UIWindow* window) {
    if (!window || !IsListed(window)) return;
    if (GetGameState().m_options.windowSnapping) m_snapRectMap.erase(window->serial);
    CSnapMgr::GetInstance().RemoveWindow(window);
    window->StoreInfo();
    delete window;  // its destructor unlinks it from the list
}

void UIWindowMgr::DeleteRemovedWindows() {
    // Asked after every packet; nearly always nothing was closed.
    if (m_deleteList.empty()) return;
    // While a modal box runs, an older window may be the one whose handler
    // waits on the box: only windows made since it opened go then (a stream
    // of windows closed and made again does not pile up until it is answered).
    const int modalStart = UIModalGate::Get().ModalStartSerial();
    std::vector<Queued> queued;
    queued.swap(m_deleteList);
    // The list's storage goes back to it at the end: a frame that closes a
    // window then takes no memory for it.
    std::vector<Queued> kept;
    for (const Queued& q : queued) {
        UIWindow* window = q.window;
        // Freed already (a parent went first, or it was deleted at once):
        // a later window at the same address is not this one.
        if (FindLiveWindow(q.serial) != window) continue;
        if (q.serial <= modalStart) {
            kept.push_back(q);
            continue;
        }
        if (m_lastMessageBox == window) m_lastMessageBox = nullptr;
        for (UIWindow** slot : {&m_captureWnd, &m_focusWnd, &m_modalWnd, &m_hoverWnd, &m_savedCaptureRoot,
                                &m_activeRootWnd, &m_dragMiniPartyWnd})
            if (IsSelfOrDescendant(*slot, window)) *slot = nullptr;
        if (IsListed(window))
            FreeWindow(window);
        else if (!window->parent)
            delete window;  // handed over without ever being listed: nobody else owns it
    }
    queued.clear();
    if (m_deleteList.empty()) m_deleteList.swap(queued);
    m_deleteList.insert(m_deleteList.begin(), kept.begin(), kept.end());
}

// ---- Input ---------------------------------------------------------------------------------------

namespace {

// The window a pass delivers to, reached anew before every call (a handler
// may have ended it), with the pointer relative to it.
class Target {
public:
    Target(UIWindow* window, int mx, int my) : handle_(window), mx_(mx), my_(my) {}
    UIWindow* Get() const { return handle_.Get(); }
    // The live window with (x, y) set relative to it, or null.
    UIWindow* At(int& x, int& y) const {
        UIWindow* w = handle_.Get();
        if (!w) return nullptr;
        UIWindowMgr::GetAbsoluteWindowPos(w, x, y);
        x = mx_ - x;
        y = my_ - y;
        return w;
    }
    // A press raises the window's root when it is a frame window's.
    void Raise(UIWindowMgr& mgr) const {
        if (UIWindow* w = handle_.Get(); w && w->GetRoot()->RaiseOnClick()) mgr.BringToTop(w->GetRoot());
    }
    void MoveOrHover(bool moved) const {
        int x, y;
        if (UIWindow* w = At(x, y)) moved ? w->OnMouseMove(x, y) : w->OnMouseHover(x, y);
    }

private:
    UIWindowHandle handle_;
    int mx_, my_;
};

}  // namespace

void UIWindowMgr::DispatchMouse(int mx, int my, int& result) {
    CMouse& mouse = GetMouse();
    const int left = mouse.GetLBtn(), right = mouse.GetRBtn(), wheel = mouse.GetWheel();
    const bool moved = mx != m_lastMouseX || my != m_lastMouseY;
    const bool doubleClicks = !ReplayInGameMode();
    int x = 0, y = 0;

    if (m_captureWnd) {
        result = 1;
        const Target c(m_captureWnd, mx, my);
        if (left == CMouse::kPressed) {
            c.Raise(*this);
            if (UIWindow* w = c.At(x, y)) w->OnLBtnDown(x, y);
        }
        if (left == CMouse::kDoubleClick && doubleClicks) {
            if (UIWindow* w = c.At(x, y)) w->OnLBtnDown(x, y);
            if (UIWindow* w = c.At(x, y)) w->OnLBtnDblClk(x, y);
        }
        if (UIWindow* w = c.At(x, y)) w->OnMouseShape(x, y);
        c.MoveOrHover(moved);
        if (wheel != 0)
            if (UIWindow* w = c.At(x, y)) w->OnWheel(wheel);
        if (left == CMouse::kReleased)
            if (UIWindow* w = c.At(x, y)) w->OnLBtnUp(x, y);
        return;
    }

    UIWindow* hit = FindWindowAt(mx, my);
    if (hit && m_modalWnd && !IsSelfOrDescendant(hit, m_modalWnd)) hit = nullptr;
    if (left == CMouse::kPressed) m_activeRootWnd = hit ? hit->GetRoot() : nullptr;
    const Target t(hit, mx, my);
    if (hit) {
        result = hit->IsInputTransparent() ? 2 : 1;
        if (left == CMouse::kDoubleClick && doubleClicks)
            if (UIWindow* w = t.At(x, y)) w->OnLBtnDblClk(x, y);
        if (right == CMouse::kDoubleClick)
            if (UIWindow* w = t.At(x, y)) w->OnRBtnDblClk(x, y);
        if (left == CMouse::kPressed) {
            t.Raise(*this);
            if (UIWindow* w = t.At(x, y)) w->OnLBtnDown(x, y);
        }
        if (right == CMouse::kPressed) {
            t.Raise(*this);
            if (UIWindow* w = t.At(x, y)) w->OnRBtnDown(x, y);
        }
        if (UIWindow* w = t.At(x, y)) w->OnMouseShape(x, y);
        t.MoveOrHover(moved);
        if (wheel != 0)
            if (UIWindow* w = t.At(x, y)) w->OnWheel(wheel);
        if (right == CMouse::kReleased)
            if (UIWindow* w = t.At(x, y)) w->OnRBtnUp(x, y);
        if (left == CMouse::kReleased)
            if (UIWindow* w = t.At(x, y)) w->OnLBtnUp(x, y);
    }
    if (left == CMouse::kPressed) {
        for (int popup : {18, 26, 260}) {
            UIWindow* open = GetWindow(popup);
            if (open && !IsSelfOrDescendant(t.Get(), open)) DeleteWindow(popup);
        }
        // A whisper window holds the keys only while it is used: a press
        // anywhere else, the ground included, gives them back to the chat
        // line when it is open, and otherwise lets Enter open it.
        if (m_focusWnd) {
            UIWindow* root = m_focusWnd->GetRoot();
            if (dynamic_cast<tal::ui::WhisperWindowAccess*>(root) && !IsSelfOrDescendant(t.Get(), root)) {
                SetFocus(nullptr);
                if (UIWindow* chat = m_idWnd[kChatWindow]; chat && m_chatMode) chat->SendMsg(nullptr, kChatFocusEdit);
            }
        }
    }
    // These animate without being told.
    for (int id : {277, 10, 184, 139, 127, 37, 259})
        if (UIWindow* window = GetWindow(id)) window->Invalidate();
    UIWindow* now = t.Get();
    if (now && m_hoverWnd && m_hoverWnd != now) {
        const Target old(m_hoverWnd, mx, my);
        if (UIWindow* h = old.At(x, y)) h->OnMouseMove(x, y);
        if (UIWindow* h = old.At(x, y)) h->OnMouseShape(x, y);
    }
    if (now) m_hoverWnd = now;
}

int UIWindowMgr::ProcessInput() {
    CMouse& mouse = GetMouse();
    const int mx = mouse.GetXPos(), my = mouse.GetYPos();
    int result = 0;
    DeliverOffThreadLines();
    if (tal::ui::WebBrowserHooks* browsers = tal::ui::GetWebBrowserHooks()) browsers->ProcessCloseQueue();
    // A modal window of no known run (its caller may hold any window) frees nothing.
    if (!m_modalWnd || UIModalGate::Get().ModalStartSerial() >= 0) DeleteRemovedWindows();
    FreeRemovedIconWindows();
    MoveDragMiniPartyWnd(mx, my);
    DispatchMouse(mx, my, result);
    if (m_focusWnd) {
        m_focusWnd->Invalidate();
        UIWindow* root = m_focusWnd->GetRoot();
        if (root->windowId != 62) root->Invalidate();
    }
    m_lastMouseX = mx;
    m_lastMouseY = my;
    if (m_modalWnd) result = 1;
    SendMouseOutToAll(mx, my);
    return result;
}

void UIWindowMgr::SendMouseOutToAll(int x, int y) {
    const Snapshot windows(m_windowList);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (UIWindow* window = it->Get()) window->OnMouseOut(x, y);
}

// ---- Process and draw ---------------------------------------------------------------------------

void UIWindowMgr::ProcessWindows() {
    for (const UIWindowHandle& handle : Snapshot(m_windowList))
        if (UIWindow* window = handle.Get()) window->OnProcess();
    if (tal::ui::WebBrowserHooks* browsers = tal::ui::GetWebBrowserHooks()) browsers->ProcessFrame();
}

void UIWindowMgr::ResetFrameState() {
    m_refreshDone = 0;
    m_frameCanvases.clear();
    if (!m_dragImage) return;
    const int dw = g_renderer ? g_renderer->displayWidth : m_screenWidth;
    const int dh = g_renderer ? g_renderer->displayHeight : m_screenHeight;
    m_dragImage->Draw((dw - m_screenWidth) / 2, (dh - m_screenHeight) / 2, m_screenWidth, m_screenHeight,
                      0xFFFFFFFF);
}

void UIWindowMgr::Draw() {
    const uint32_t now = tal::platform::TimeGetTime();
    for (const UIWindowHandle& handle : Snapshot(m_windowList)) {
        UIWindow* window = handle.Get();
        if (!window || !window->shown) continue;
        Trail(1);
        if (window->windowId == 189) window->Invalidate();
        // The fade moves once per frame, by the time since it began.
        window->StepFadeTree(now);
        Trail(2);
        window->DoDraw(false);
        Trail(3);
        UIShadeBox box;
        if (window->GetShadeBox(box))
            DrawScreenBox(box.x, box.y, box.width, box.height, box.colour);
        else if (window->HasBackdrop(box))
            window->DrawBackdrop();
        if (window->windowId == kWorldMapWnd && g_worldViewOverlay) g_worldViewOverlay(*window);
        Trail(6);
        const uint32_t colour = window->GetColor();
        if (window->windowId == kBasicButtonsWnd) {
            DrawButtonCanvases(*window);
        } else if (window->drawMode == 1) {
            if (window->ownedTexture)
                window->ownedTexture->Draw(window->x, window->y, window->width, window->height, colour);
        } else if (window->canvas) {
            window->canvas->Draw(window->x, window->y, window->width, window->height, colour);
        }
        Trail(7);
        window->FlushSpritePrimitives();
        Trail(9);
        window->PostDraw();
        // The window's cool-down clocks lie on it and under the windows drawn later.
        CCooltimerMgr::GetInstance().SubmitWindowClocks();
    }
}

void UIWindowMgr::SetWorldViewOverlay(WorldViewOverlay overlay) { g_worldViewOverlay = overlay; }

void UIWindowMgr::DrawButtonCanvases(UIWindow& window) {
    // The strip has no face of its own: each shown button's canvas is a quad
    // of its own, half see-through, in the order the buttons were made.
    for (UIWindow* button : window.children) {
        if (!button->shown || !button->canvas) continue;
        button->canvas->Draw(window.x + button->x, window.y + button->y, button->width, button->height,
                             kBasicButtonsColour);
    }
}

void UIWindowMgr::SetDragImage(CBitmapRes* bitmap) {
    if (!bitmap || bitmap->pixels.empty()) {
        ClearDragImage();
        return;
    }
    if (!m_dragImage || m_dragImage->width != static_cast<uint32_t>(bitmap->width) ||
        m_dragImage->height != static_cast<uint32_t>(bitmap->height)) {
        ClearDragImage();
        m_dragImage = CreateDCBitmap(bitmap->width, bitmap->height);
        if (!m_dragImage) return;
    }
    m_dragImage->PutPixels(0, 0, bitmap->width, bitmap->height, bitmap->pixels.data(), false);
}
