#pragma once
// Snap groups: windows whose edges touch move with the group's anchor.
// Least seam for the snap groups: no group is formed yet, so every frame
// window is dragged and snapped on its own.
class UIWindow;

class CSnapMgr {
public:
    static CSnapMgr& GetInstance() {
        static CSnapMgr manager;
        return manager;
    }

    void SetAnchor(UIWindow*) {}
    void AddMember(UIWindow*) {}
    bool IsMember(const UIWindow*) const { return false; }
    bool IsAnchorWindow(const UIWindow*) const { return false; }
    bool IsLinkedToAnchor(const UIWindow*) const { return false; }
    bool AreLinked(const UIWindow*, const UIWindow*) const { return false; }
    void BeginGroupDrag(UIWindow*) {}
    // Answers the group's snap correction in dx, dy: none without a group.
    void MoveGroup(UIWindow*, int& dx, int& dy) {
        dx = 0;
        dy = 0;
    }
    void MoveLinked(UIWindow*, int, int) {}
    void EndDrag(UIWindow*) {}
    void RemoveWindow(UIWindow*) {}
    void Clear() {}
};
