#pragma once
// A world's waiting objects (WaitingObjects.h): out of its object list, by
// due time on a 64-bit clock (the platform's wraps), each with its place in
// the list by serial. A heap entry whose serial has left is skipped.
#include "foundation/IntegerKeyMap.h"
#include "world/WaitingObjects.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

class CGameObject;

namespace tal {

struct WaitingSet {
    struct Due {
        int64_t due;
        uint64_t serial;
        bool operator>(const Due& o) const { return due > o.due; }
    };
    ObjectList objects;
    IntegerKeyMap<uint64_t, ObjectList::iterator> at;
    std::vector<Due> heap;
    int64_t clock = 0;
    uint32_t lastClock = 0;
    bool clockStarted = false;

    // The platform clock carried on in 64 bits.
    int64_t Now();
    void Push(int64_t due, uint64_t serial) {
        heap.push_back({due, serial});
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
    }
    // Its list node, or null when the object does not wait here.
    ObjectList::iterator* Find(const CGameObject* object);
    void Clear() {
        objects.clear();
        at.Clear();
        heap.clear();
    }
};

}  // namespace tal
