#pragma once
// A world's waiting objects (WaitingObjects.h): out of its object list, by
// due time on a 64-bit clock (the platform's wraps), each with its place in
// the list by serial. An entry whose serial has left is skipped.
#include "foundation/IntegerKeyMap.h"
#include "world/WaitingObjects.h"

#include <algorithm>
#include <cstdint>
#include <deque>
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
    IntegerKeyMap<uint64_t, ObjectList::iterator, KeySpread::InRuns> at;
    // Most waiters (the digits) wait one fixed time from their step, so their
    // times come in order: those queue at the end of inOrder at no cost, and
    // only the others go through the heap.
    std::deque<Due> inOrder;
    std::vector<Due> heap;
    int64_t clock = 0;
    uint32_t lastClock = 0;
    bool clockStarted = false;

    // The platform clock carried on in 64 bits.
    int64_t Now();
    void Push(int64_t due, uint64_t serial) {
        if (inOrder.empty() || inOrder.back().due <= due) {
            inOrder.push_back({due, serial});
            return;
        }
        heap.push_back({due, serial});
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
    }
    bool Empty() const { return inOrder.empty() && heap.empty(); }
    // Takes the earliest entry when it is due by now; false when none is.
    bool PopDue(int64_t now, uint64_t& serial) {
        const bool fromHeap = !heap.empty() && (inOrder.empty() || heap.front().due <= inOrder.front().due);
        if (fromHeap) {
            if (heap.front().due > now) return false;
            serial = heap.front().serial;
            std::pop_heap(heap.begin(), heap.end(), std::greater<>());
            heap.pop_back();
            return true;
        }
        if (inOrder.empty() || inOrder.front().due > now) return false;
        serial = inOrder.front().serial;
        inOrder.pop_front();
        return true;
    }
    // The serial PopDue gives after `ahead` more pops, when the entries come
    // in order (the few in the heap may come first); 0 when there is none.
    uint64_t SerialAhead(size_t ahead) const { return ahead < inOrder.size() ? inOrder[ahead].serial : 0; }
    // Its list node, or null when the object does not wait here.
    ObjectList::iterator* Find(const CGameObject* object);
    void Clear() {
        objects.clear();
        at.Clear();
        inOrder.clear();
        heap.clear();
    }
};

}  // namespace tal
