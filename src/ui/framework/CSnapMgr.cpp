/*
 * Keeps a graph of windows whose edges touch, with each link stored in both windows' side lists.
 * Joining, ending a drag and resizing work the links out from the window rectangles; during a drag
 * they stay as they were, so the group neither gains nor loses windows on the way. Dragging
 * searches the graph for windows that reach the anchor, while resizing walks only the top or
 * bottom lists. The visited marks are shared by the path search and the resize walk, so one must
 * not run inside the other. The manager owns the SnapObjects but not their windows, and a window
 * has to be taken out with RemoveWindow before it is destroyed.
 */
#include "ui/framework/CSnapMgr.h"

#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Sides run left, top, right, bottom, so the opposite is two places on: 0 pairs with 2 and 1 with
// 3.
constexpr int kOpposite[4] = {2, 3, 0, 1};
// Shared by every manager; while it is off, SetAnchor and AddMember do nothing.
bool g_registration = true;

void Erase(std::vector<SnapObject*>& list, const SnapObject* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

}  // namespace

// ---- SnapObject ---------------------------------------------------------------------------

int SnapObject::GetHeight() const { return window_ ? window_->height : 0; }

void SnapObject::AddLink(SnapObject* other, int side) {
    if (side >= 0 && side < 4) links_[side].push_back(other);
}

void SnapObject::Unlink(SnapObject* other) {
    for (auto& list : links_) Erase(list, other);
}

void SnapObject::LinkWith(SnapObject* other, int side) {
    // Clearing the pair first keeps a repeated call from listing a window twice. With side -1 the
    // pair simply ends up unlinked.
    Unlink(other);
    other->Unlink(this);
    if (side < 0 || side > 3) return;
    links_[side].push_back(other);
    other->links_[kOpposite[side]].push_back(this);
}

// Searches with its own seen list because ResizeSteps gets here while the visited marks are in
// use.
bool SnapObject::IsInUpperStack(const SnapObject* object) const {
    if (object == this) return false;
    // A stack of touching windows ends; a guard keeps a malformed ring finite.
    std::vector<const SnapObject*> seen{this};
    std::vector<const SnapObject*> todo(links_[1].begin(), links_[1].end());
    while (!todo.empty()) {
        const SnapObject* next = todo.back();
        todo.pop_back();
        if (next == object) return true;
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
        seen.push_back(next);
        todo.insert(todo.end(), next->links_[1].begin(), next->links_[1].end());
    }
    return false;
}

// ---- CSnapMgr -------------------------------------------------------------------------------

CSnapMgr& CSnapMgr::GetInstance() {
    static CSnapMgr manager;
    return manager;
}

void CSnapMgr::SetRegistration(bool on) { g_registration = on; }

SnapObject* CSnapMgr::FindObject(const UIWindow* window) const {
    for (const auto& member : members_)
        if (member->Window() == window) return member.get();
    return nullptr;
}

void CSnapMgr::SetAnchor(UIWindow* window) {
    // The first anchor stays until RemoveWindow or Clear. It gets no links here; members added
    // later link themselves to it in both directions.
    if (!g_registration || !window || anchor_ || IsMember(window)) return;
    members_.push_back(std::make_unique<SnapObject>(window));
    anchor_ = members_.back().get();
}

void CSnapMgr::AddMember(UIWindow* window) {
    if (!g_registration || !window || IsAnchorWindow(window) || IsMember(window)) return;
    auto object = std::make_unique<SnapObject>(window);
    ComputeLinks(object.get());
    members_.push_back(std::move(object));
}

// Takes both starts, then both ends. The ends count as inside, so 0..100 and 100..150 meet.
bool CSnapMgr::RangesMeet(int s1, int s2, int e1, int e2) { return s1 <= e2 && s2 <= e1; }

int CSnapMgr::Touching(const UIWindow* a, const UIWindow* b) {
    const bool vertical = RangesMeet(a->y, b->y, a->y + a->height, b->y + b->height);
    const bool horizontal = RangesMeet(a->x, b->x, a->x + a->width, b->x + b->width);
    // Edges must match to the pixel. Left and right are tried before top and bottom, so windows
    // that meet only at a corner are linked as side neighbours, not as a stack.
    if (a->x == b->x + b->width && vertical) return 0;
    if (b->x == a->x + a->width && vertical) return 2;
    if (a->y == b->y + b->height && horizontal) return 1;
    if (b->y == a->y + a->height && horizontal) return 3;
    return -1;
}

void CSnapMgr::ComputeLinks(SnapObject* object) {
    for (const auto& member : members_) {
        SnapObject* other = member.get();
        if (other == object) continue;
        object->LinkWith(other, Touching(object->Window(), other->Window()));
    }
}

void CSnapMgr::ComputeAllLinks() {
    // Each pair is visited from both ends, but LinkWith clears the pair each time, so no link is
    // doubled.
    for (const auto& member : members_) ComputeLinks(member.get());
}

void CSnapMgr::ClearVisited() {
    for (const auto& member : members_) member->visited = 0;
}

// Depth-first search over all four sides. Links run both ways, so a search from a linked window
// back to itself would succeed; the callers rule that case out.
bool CSnapMgr::PathExists(SnapObject* from, const SnapObject* to) {
    ClearVisited();
    std::vector<SnapObject*> stack{from};
    from->visited = 1;
    while (!stack.empty()) {
        SnapObject* current = stack.back();
        stack.pop_back();
        for (int side = 0; side < 4; ++side)
            for (SnapObject* next : current->Links(side)) {
                if (next == to) return true;
                if (next->visited) continue;
                next->visited = 1;
                stack.push_back(next);
            }
    }
    return false;
}

bool CSnapMgr::IsLinkedToAnchor(const UIWindow* window) {
    if (!anchor_ || anchor_->Window() == window) return false;
    SnapObject* object = FindObject(window);
    return object && PathExists(object, anchor_);
}

bool CSnapMgr::AreLinked(const UIWindow* first, const UIWindow* second) {
    SnapObject* a = FindObject(first);
    SnapObject* b = FindObject(second);
    if (!a || !b || a == b) return false;
    return PathExists(a, b);
}

void CSnapMgr::BeginGroupDrag(UIWindow* window) {
    if (!IsAnchorWindow(window)) return;
    // The anchor does not count as linked to itself, so its own origin is not saved here.
    for (const auto& member : members_)
        if (IsLinkedToAnchor(member->Window())) member->Window()->SaveDragOrigin();
}

void CSnapMgr::MoveGroup(UIWindow* window, int& dx, int& dy) {
    const int moveX = dx, moveY = dy;
    // Zeroed before the checks, so a window that is not the anchor gets no correction.
    dx = dy = 0;
    if (!anchor_ || !IsAnchorWindow(window) || members_.empty()) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    for (const auto& member : members_) {
        UIWindow* w = member->Window();
        if (!IsLinkedToAnchor(w)) continue;
        w->MoveDelta(moveX, moveY);
        int ox = 0, oy = 0;
        mgr.ComputeSnapOffset(w, ox, oy, true);
        // Compares sizes but keeps the sign: offsets of 4 and -7 give -7.
        if (std::abs(ox) > std::abs(dx)) dx = ox;
        if (std::abs(oy) > std::abs(dy)) dy = oy;
    }
}

void CSnapMgr::MoveLinked(UIWindow* window, int dx, int dy) {
    if (!IsAnchorWindow(window)) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    for (const auto& member : members_) {
        UIWindow* w = member->Window();
        if (!IsLinkedToAnchor(w)) continue;
        w->MoveDelta(dx, dy);
        mgr.UpdateSnapRect(w);
    }
}

void CSnapMgr::EndDrag(UIWindow* window) {
    // Done for any member, so a window pulled away from the group loses its links here.
    if (IsMember(window)) ComputeAllLinks();
}

// Adds the object's height to those of one window per step along the side, the last listed with a
// height above zero. Windows of 100, 50 and 30 in a stack give 180.
int CSnapMgr::SumChain(const SnapObject* object, int side) {
    int sum = object->GetHeight();
    // Each window is counted once, so a ring of links cannot loop.
    std::vector<const SnapObject*> seen{object};
    const SnapObject* current = object;
    for (;;) {
        const SnapObject* next = nullptr;
        for (const SnapObject* candidate : current->Links(side))
            if (candidate->GetHeight() > 0) next = candidate;
        if (!next || std::find(seen.begin(), seen.end(), next) != seen.end()) break;
        seen.push_back(next);
        sum += next->GetHeight();
        current = next;
    }
    return sum;
}

bool CSnapMgr::ReachesTop(const SnapObject* object) const {
    const UIWindow* w = object->Window();
    // True when the heights above add up to the window's y. With 100 and 50 above, a window at y
    // 150 and 100 high has its bottom at 250, the same as the sum.
    return w->y + w->height == SumChain(object, 1);
}

bool CSnapMgr::RestsOnBottom(const SnapObject* object, int dy) const {
    // The height already includes dy, so taking dy off gives the stack's bottom before the resize.
    // A window at 500 grown from 100 to 120 over one of 168 gives 500 - 20 + 288 = 768, which
    // rests on a 768 high screen.
    return object->Window()->y - dy + SumChain(object, 3) == UIWindowMgr::GetInstance().m_screenHeight;
}

// Moves the windows beyond the object, not the object itself. The marks keep a window reached by
// two routes from moving twice.
void CSnapMgr::ShiftChain(SnapObject* object, int dx, int dy, int side) {
    if (side < 0 || side > 3) return;
    for (SnapObject* next : object->Links(side)) {
        if (next->visited) continue;
        next->visited = 1;
        UIWindow* w = next->Window();
        w->x += dx;
        w->y += dy;
        UIWindowMgr::GetInstance().UpdateSnapRect(w);
        ShiftChain(next, dx, dy, side);
    }
}

void CSnapMgr::ResizeSteps(SnapObject* object, int dx, int dy, int side) {
    if (side != -1 && !object->visited) {
        object->visited = 1;
        UIWindow* w = object->Window();
        // A stack that starts at the screen's top has no room to move up, so the windows below are
        // pushed instead.
        if (!ReachesTop(object)) {
            const bool resting = RestsOnBottom(object, dy);
            if (IsAnchor(object) && !resting) {
                // The anchor's stack goes on below it.
            } else if (side == 3) {
                // A window stacked above the anchor also grows upwards, which leaves the anchor in
                // place. For a growth of 20, dy turns to -20: the window and those above it rise
                // by 20 and its bottom edge stays where it was.
                const bool flip = (!IsAnchor(object) && IsInAnchorUpperStack(object)) || resting;
                if (flip) {
                    dy = -dy;
                    side = 1;
                }
            }
            if (side == 1) {
                w->x += dx;
                w->y += dy;
                UIWindowMgr::GetInstance().UpdateSnapRect(w);
            }
        }
    }
    ShiftChain(object, dx, dy, side);
}

void CSnapMgr::OnMemberResized(UIWindow* window, int dx, int dy, int side) {
    if (members_.empty()) return;
    ClearVisited();
    SnapObject* object = FindObject(window);
    if (!object) return;
    ResizeSteps(object, dx, dy, side);
    // Must come last: the walk needs the links from before the resize, since the changed height
    // has already parted the edges.
    ComputeAllLinks();
}

void CSnapMgr::DragAnchorStep(UIWindow* window, int dx, int dy) {
    if (!anchor_ || !IsAnchorWindow(window)) {
        window->MoveDelta(dx, dy);
        window->AdjustPosition();
        return;
    }
    // A trial placement, so that the snap offsets can be measured. The group is placed again below
    // with the correction; both placements count from the drag origins, so they do not add up.
    MoveLinked(window, dx, dy);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    int ox = 0, oy = 0;
    for (const auto& member : members_) {
        if (!IsLinkedToAnchor(member->Window())) continue;
        int mx = 0, my = 0;
        mgr.ComputeSnapOffset(member->Window(), mx, my, false);
        ox = std::max(ox, mx);
        oy = std::max(oy, my);
    }
    window->MoveDelta(dx + ox, dy + oy);
    mgr.UpdateSnapRect(window);
    MoveLinked(window, dx + ox, dy + oy);
}

void CSnapMgr::RemoveWindow(UIWindow* window) {
    SnapObject* object = FindObject(window);
    if (!object) return;
    if (anchor_ == object) anchor_ = nullptr;
    // Links are plain pointers, so every list must drop the object before the erase destroys it.
    for (const auto& member : members_) member->Unlink(object);
    members_.erase(std::find_if(members_.begin(), members_.end(),
                                [object](const auto& member) { return member.get() == object; }));
}

void CSnapMgr::Clear() {
    members_.clear();
    anchor_ = nullptr;
}
