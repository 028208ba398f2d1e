/*
 * Implements the window tree: lifetime, canvas, hit testing, fades and walks over children. A
 * window registers itself under a fresh serial when constructed and leaves that map when
 * destroyed, which is how handles tell a live window from a deleted one. Parents own their
 * children, so destroying a window destroys its subtree, and the window manager is told so that it
 * can drop its references. Repaint requests set a dirty mark and may climb to a parent that
 * renders its children into its own texture.
 */
#include "ui/framework/UIWindow.h"

#include "3dlib/CDCBitmap.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/Clock.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Serials start at 1 and never repeat during a run.
int g_windowCounter = 0;

// Kept past the static objects' end, as windows may be deleted that late.
std::unordered_map<int, UIWindow*>& LiveWindows() {
    static auto* windows = new std::unordered_map<int, UIWindow*>;
    return *windows;
}

constexpr uint32_t kFadeStepMs = 16;

}  // namespace

UIWindow* FindLiveWindow(int serial) {
    auto& live = LiveWindows();
    auto it = live.find(serial);
    return it == live.end() ? nullptr : it->second;
}

UIWindowHandle::UIWindowHandle(const UIWindow* window) : serial_(window ? window->serial : 0) {}

// Serial 0 is the empty handle; no window has it, as the counter is raised before use.
UIWindow* UIWindowHandle::Get() const { return serial_ ? FindLiveWindow(serial_) : nullptr; }

UIWindow::UIWindow(uint8_t mode) : drawMode(mode) {
    fadeStart = tal::platform::TimeGetTime();
    serial = ++g_windowCounter;
    LiveWindows()[serial] = this;
}

UIWindow::~UIWindow() {
    // A class that must release something does so in its own destructor:
    // here the call can only reach this class's empty body.
    UIWindow::OnDestroy();
    delete canvas;
    canvas = nullptr;
    std::list<UIWindow*> owned;
    // The list is emptied before the children are deleted, so code running in a child's destructor
    // finds no half-deleted siblings through this parent.
    owned.swap(children);
    for (UIWindow* child : owned) delete child;
    // From here on, handles to this window answer null, even during the manager calls below.
    LiveWindows().erase(serial);
    UIWindowMgr::GetInstance().ForgetUniqueRef(this);
    // No reference the manager keeps may outlive the window.
    UIWindowMgr::GetInstance().OnWindowDestroyed(this);
    directPrims.clear();
    spare.clear();
}

void UIWindow::Create(int w, int h) {
    delete canvas;
    // Canvas and size are in place before the hooks run, so OnCreate and OnCreated may draw and
    // add children by size.
    canvas = CreateDCBitmap(w, h);
    width = w;
    height = h;
    Invalidate();
    OnCreate(w, h);
    OnCreated(w, h);
}

// The new canvas does not carry over the old picture, hence the Invalidate. Unlike Create, this
// runs no creation hooks.
void UIWindow::Resize(int w, int h) {
    delete canvas;
    canvas = CreateDCBitmap(w, h);
    width = w;
    height = h;
    Invalidate();
}

void UIWindow::Move(int newX, int newY) {
    x = newX;
    y = newY;
}

void UIWindow::DragAndDrop(int, int, void*) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(18, 0, 0, 0, 0);
}

void UIWindow::OnMouseShape(int, int) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(0);
}

int UIWindow::SendMsg(UIWindow*, int msg, intptr_t, intptr_t, intptr_t, intptr_t) {
    // Messages 0 and 1 climb with this window as the sender; a parent that keeps this handler
    // passes them on under its own name.
    if ((msg == 0 || msg == 1) && parent) parent->SendMsg(this, msg, 0, 0, 0, 0);
    return 0;
}

void UIWindow::Invalidate() {
    dirty = 1;
    // A parent in draw mode 1 holds its children's picture in its own texture, so it must repaint
    // too. The climb stops at a parent in any other mode.
    if (parent && parent->drawMode == 1) parent->Invalidate();
}

UIWindow* UIWindow::HitTest(int px, int py) {
    if (!IsHitTestable() || shown == 0) return nullptr;
    // The point is relative to the parent, with right and bottom exclusive: x 10 and width 50
    // cover 10 to 59.
    if (px < x || px >= x + width || py < y || py >= y + height) return nullptr;
    // Walked from the back, since the last child is on top and must win where siblings overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (UIWindow* hit = (*it)->HitTest(px - x, py - y)) return hit;
    return this;
}

// ---- The fade -------------------------------------------------------------------

void UIWindow::StartFade(uint32_t target) {
    // Starting from the alpha reached so far lets a new fade interrupt a running one without a
    // jump.
    fadeFrom = curAlpha;
    targetAlpha = target;
    fadeStart = tal::platform::TimeGetTime();
}

void UIWindow::StepFade(uint32_t now) {
    if (curAlpha == targetAlpha) {
        fadeFrom = curAlpha;
        return;
    }
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps.
    const uint32_t steps = (now - fadeStart) / kFadeStepMs;
    // The distance is compared before stepping, so the unsigned alpha cannot overshoot or wrap.
    // From 255 to 0, 160 ms gives 10 steps and alpha 245; from 4080 ms on it stays 0.
    if (fadeFrom < targetAlpha)
        curAlpha = steps >= targetAlpha - fadeFrom ? targetAlpha : fadeFrom + steps;
    else
        curAlpha = steps >= fadeFrom - targetAlpha ? targetAlpha : fadeFrom - steps;
}

void UIWindow::StepFadeTree(uint32_t now) {
    StepFade(now);
    for (UIWindow* child : children) child->StepFadeTree(now);
}

uint32_t UIWindow::GetColor() { return curAlpha << 24 | 0x00FFFFFF; }

// ---- The child tree ---------------------------------------------------------------

int UIWindow::AddChild(UIWindow* child) {
    // The child is not taken out of a former parent's list; the caller must do that first, as each
    // list owns its windows.
    child->parent = this;
    children.push_back(child);
    return static_cast<int>(children.size());
}

int UIWindow::AddChildAtFront(UIWindow* child) {
    child->parent = this;
    children.push_front(child);
    return static_cast<int>(children.size());
}

// With deleteChild 0 the child only leaves the list: ownership passes to the caller and its parent
// pointer keeps its value.
void UIWindow::RemoveChild(UIWindow* child, uint8_t deleteChild) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it != children.end()) children.erase(it);
    if (deleteChild != 1 || !child) return;
    // A window that still stands in another parent's list would be freed twice.
    if (child->parent && child->parent != this) {
        child->parent->RemoveChild(child, 0);
    }
    // The manager must get the window while it is still alive, so this comes before the delete.
    UIWindowMgr::GetInstance().RemoveWindow(child);
    delete child;
}

void UIWindow::DeleteAllChildren() {
    std::list<UIWindow*> owned;
    owned.swap(children);
    for (UIWindow* child : owned) delete child;
}

void UIWindow::DestroyContents() {
    // Called while canvas and children still exist, and, unlike in the destructor, it reaches the
    // derived class's override. The window itself lives on.
    OnDestroy();
    delete canvas;
    canvas = nullptr;
    DeleteAllChildren();
}

UIWindow* UIWindow::GetRoot() {
    UIWindow* w = this;
    while (w->parent) w = w->parent;
    return w;
}

void UIWindow::ToScreen(int& px, int& py) const {
    // Adds to the point passed in: (0, 0) in a window at (5, 5) inside a root at (100, 50) becomes
    // (105, 55).
    for (const UIWindow* w = this; w; w = w->parent) {
        px += w->x;
        py += w->y;
    }
}

bool UIWindow::IsDescendantOf(const UIWindow* window) const {
    // Starts at the parent, so a window is not its own descendant, whereas Contains counts the
    // window itself.
    for (const UIWindow* w = parent; w; w = w->parent)
        if (w == window) return true;
    return false;
}

bool UIWindow::Contains(const UIWindow* window) const {
    if (window == this) return true;
    for (const UIWindow* child : children)
        if (child->Contains(window)) return true;
    return false;
}

UIWindow* UIWindow::FindChildBySerial(int serialNumber) const {
    for (UIWindow* child : children)
        if (child->serial == serialNumber) return child;
    return nullptr;
}

UIWindow* UIWindow::NextFocusable(UIWindow* current) {
    // The search answers null when current is not a direct child or no longer takes the focus, and
    // it does not wrap round at the end.
    auto it = std::find_if(children.begin(), children.end(),
                           [&](UIWindow* w) { return w == current && w->CanGetFocus(); });
    if (it == children.end()) return nullptr;
    for (++it; it != children.end(); ++it)
        if ((*it)->CanGetFocus()) return *it;
    return nullptr;
}

UIWindow* UIWindow::PreviousFocusable(UIWindow* current) {
    auto it = std::find_if(children.rbegin(), children.rend(),
                           [&](UIWindow* w) { return w == current && w->CanGetFocus(); });
    if (it == children.rend()) return nullptr;
    for (++it; it != children.rend(); ++it)
        if ((*it)->CanGetFocus()) return *it;
    return nullptr;
}

void UIWindow::InvalidateTree() {
    // Sets the mark directly rather than through Invalidate, so the parent is left alone. Hidden
    // children are skipped with their whole subtree.
    dirty = 1;
    OnInvalidateTree();
    for (UIWindow* child : children)
        if (child->shown) child->InvalidateTree();
}

void UIWindow::ResetStateTree() {
    state = 0;
    Invalidate();
    for (UIWindow* child : children) child->ResetStateTree();
}

void UIWindow::SendPageUp() {
    SendMsg(nullptr, 3, 0, 0, 0, 0);
    // Reaches direct children only. The live list is walked, so a handler must not remove its own
    // window from it.
    for (UIWindow* child : children) child->SendMsg(nullptr, 3, 0, 0, 0, 0);
}

void UIWindow::SendPageDown() {
    SendMsg(nullptr, 4, 0, 0, 0, 0);
    for (UIWindow* child : children) child->SendMsg(nullptr, 4, 0, 0, 0, 0);
}

void UIWindow::FlushSpritePrimitives() {
    if (g_renderer)
        for (RPQuad* rp : directPrims) g_renderer->AddRP(rp, 513);
    // Emptied even without a renderer, so quads do not pile up from frame to frame.
    directPrims.clear();
}
