#pragma once
// The objects under the mouse: every frame the pickable objects register one
// screen rectangle with a depth each while they are drawn, and the input step
// asks for the one nearest the viewer at the mouse position. A quadtree over
// the screen, built one level deep at map set-up; its first reset drops the
// quadrants, so later frames keep every entry in the root.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// One registered rectangle: corners in pixels and two depth values whose sum
// ranks the entries (larger is nearer), then what the object keeps for itself.
struct PickEntry {
    float x1 = 0.0f, y1 = 0.0f, nearDepth = 0.0f;
    float x2 = 0.0f, y2 = 0.0f, farDepth = 0.0f;
    // The registering object's payload, returned unread.
    uint32_t gid = 0;
    int32_t kind = 0;
    int32_t category = 0;
    int32_t flags[2] = {};

    // Widens a side shorter than the minimum evenly about its centre, so
    // that small objects stay easy to click.
    void GrowToMinimum(int minimum);
};

class CActorPickNode {
public:
    CActorPickNode() = default;
    virtual ~CActorPickNode();
    CActorPickNode(const CActorPickNode&) = delete;
    CActorPickNode& operator=(const CActorPickNode&) = delete;

    void Build(int depth, int left, int top, int right, int bottom);
    // Deletes the entries and the quadrants.
    void Reset();
    // The tree keeps a copy; an entry handed over by pointer is the tree's
    // from now on (and goes).
    void AddObject(PickEntry* entry);
    void AddObject(const PickEntry& entry);
    // The entry at (x, y) nearest the viewer; null when none covers the point.
    const PickEntry* FindAt(float x, float y) const;

    // The quadrant holding a point by the truncated coordinates against the
    // split point; whether a point lies strictly inside an entry.
    int QuadrantOf(float x, float y) const;
    static bool Contains(const PickEntry& entry, float x, float y);
    // The rectangle of quadrant i: left, top, right, bottom.
    std::array<int, 4> ChildRect(int i) const;

    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::array<std::unique_ptr<CActorPickNode>, 4> children;
    // In the order they came; they point into the node's records.
    std::vector<PickEntry*> entries;

private:
    // The entries' records, kept from frame to frame so that registering a
    // steady crowd asks the heap for nothing; they never move.
    std::deque<PickEntry> records_;
};

// The process-wide root the objects register with.
CActorPickNode& GetActorPickRoot();
