#pragma once
// Snap groups: frame windows whose edges touch are linked, and while the
// group's anchor (the basic-information window) is dragged, every window
// linked to it, directly or through others, moves with it as one. When a
// linked window changes height the windows stacked below it are pushed down,
// or, when that stack rests on the screen's bottom, the window and those above
// it move up instead. Links are worked out when a member joins, when any drag
// of a member ends and after a resize. Main thread only.
#include <memory>
#include <vector>

class UIWindow;

// One member of the group and the members touching each of its sides
// (0 left, 1 top, 2 right, 3 bottom).
class SnapObject {
public:
    explicit SnapObject(UIWindow* window) : window_(window) {}
    virtual ~SnapObject() = default;

    UIWindow* Window() const { return window_; }
    int GetHeight() const;
    const std::vector<SnapObject*>& Links(int side) const { return links_[side]; }
    // Appends other to this object's list side (no reverse link); -1 does nothing.
    void AddLink(SnapObject* other, int side);
    // Unlinks the pair on every side, then links them on side (and the opposite).
    void LinkWith(SnapObject* other, int side);
    void Unlink(SnapObject* other);
    // The object lies in this one's top list or above it through top links.
    bool IsInUpperStack(const SnapObject* object) const;

    int visited = 0;

private:
    UIWindow* window_;
    std::vector<SnapObject*> links_[4];
};

class CSnapMgr {
public:
    static CSnapMgr& GetInstance();

    CSnapMgr() = default;
    virtual ~CSnapMgr() = default;
    CSnapMgr(const CSnapMgr&) = delete;
    CSnapMgr& operator=(const CSnapMgr&) = delete;

    // Registration is on unless switched off.
    static void SetRegistration(bool on);

    void SetAnchor(UIWindow* window);
    void AddMember(UIWindow* window);
    bool IsMember(const UIWindow* window) const { return FindObject(window) != nullptr; }
    bool IsAnchorWindow(const UIWindow* window) const { return anchor_ && anchor_->Window() == window; }
    bool IsLinkedToAnchor(const UIWindow* window);
    bool AreLinked(const UIWindow* first, const UIWindow* second);
    // A press on the anchor: every window of its group keeps its place as the drag's origin.
    void BeginGroupDrag(UIWindow* window);
    // While the anchor is dragged by (dx, dy): the group's snap correction,
    // the largest per axis, replaces dx and dy (0 when the window is not the anchor).
    void MoveGroup(UIWindow* window, int& dx, int& dy);
    // The anchor's group placed at its drag origins plus (dx, dy).
    void MoveLinked(UIWindow* window, int dx, int dy);
    void EndDrag(UIWindow* window);
    // A member changed height by dy (side 3): the stack below moves down, or
    // the stack above moves up when the one below rests on the screen's bottom.
    void OnMemberResized(UIWindow* window, int dx, int dy, int side);
    // A drag step that moves the window and its group itself.
    void DragAnchorStep(UIWindow* window, int dx, int dy);
    void RemoveWindow(UIWindow* window);
    void Clear();

    void ClearVisited();
    SnapObject* FindObject(const UIWindow* window) const;
    bool IsAnchor(const SnapObject* object) const { return anchor_ && anchor_ == object; }
    bool IsInAnchorUpperStack(const SnapObject* object) const { return anchor_ && anchor_->IsInUpperStack(object); }
    static bool RangesMeet(int s1, int s2, int e1, int e2);
    // The side of a that b touches, or -1.
    static int Touching(const UIWindow* a, const UIWindow* b);
    static int SumChain(const SnapObject* object, int side);
    bool ReachesTop(const SnapObject* object) const;
    bool RestsOnBottom(const SnapObject* object, int dy) const;
    size_t MemberCount() const { return members_.size(); }

private:
    void ComputeLinks(SnapObject* object);
    void ComputeAllLinks();
    bool PathExists(SnapObject* from, const SnapObject* to);
    void ShiftChain(SnapObject* object, int dx, int dy, int side);
    void ResizeSteps(SnapObject* object, int dx, int dy, int side);

    SnapObject* anchor_ = nullptr;
    std::vector<std::unique_ptr<SnapObject>> members_;
};
