/*
 * Checks that freed single nodes are kept for reuse, per thread and up to a limit, while longer
 * runs bypass that store. Some tests go through std::list, which rebinds the allocator to its own
 * node type; the others call allocate and deallocate directly through Take and Give, so that
 * FreeCount can be followed exactly. Free nodes outlive a test on the same thread, so counts are
 * compared with a starting value or taken after draining.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/NodePoolAllocator.h"

namespace {

// A size no other test's nodes share, so the free counts are this test's own.
struct Record {
    std::string text;
    char payload[200] = {};
    int value = 0;
};
using RecordList = std::list<Record, tal::NodePoolAllocator<Record>>;
using Alloc = tal::NodePoolAllocator<Record>;

RecordList Filled(int n) {
    RecordList list;
    for (int i = 0; i < n; ++i) list.push_back(Record{"record " + std::to_string(i), {}, i});
    return list;
}

// The memory is raw: no Record is constructed in it, so the pointers may be counted and given back
// but not read.
std::vector<Record*> Take(size_t n) {
    std::vector<Record*> nodes;
    for (size_t i = 0; i < n; ++i) nodes.push_back(Alloc().allocate(1));
    return nodes;
}

void Give(std::vector<Record*>& nodes) {
    for (Record* p : nodes) Alloc().deallocate(p, 1);
    nodes.clear();
}

TEST(NodePoolAllocatorTest, FreedNodesAreHandedOutAgain) {
    std::set<const Record*> first;
    {
        RecordList list = Filled(50);
        for (const Record& r : list) first.insert(&r);
    }
    RecordList again = Filled(50);
    int expected = 0;
    for (const Record& r : again) {
        EXPECT_TRUE(first.count(&r)) << "a new node while freed ones were waiting";
        EXPECT_EQ(r.value, expected);
        EXPECT_EQ(r.text, "record " + std::to_string(expected++));
    }
}

TEST(NodePoolAllocatorTest, ListsSpliceAndMoveBetweenEachOther) {
    RecordList a = Filled(3), b = Filled(2);
    a.splice(a.end(), b);
    EXPECT_EQ(a.size(), 5u);
    EXPECT_TRUE(b.empty());
    b = std::move(a);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b.back().value, 1);
}

TEST(NodePoolAllocatorTest, KeepsAtMostItsLimitOfFreeNodes) {
    // The argument is evaluated once, before the loop in Take, so the target stays fixed while the
    // takes lower the count.
    std::vector<Record*> nodes = Take(Alloc::FreeCount());  // none free to begin with
    ASSERT_EQ(Alloc::FreeCount(), 0u);
    std::vector<Record*> many = Take(Alloc::kMaxFree + 100);
    Give(many);
    EXPECT_EQ(Alloc::FreeCount(), Alloc::kMaxFree);
    Give(nodes);
    EXPECT_EQ(Alloc::FreeCount(), Alloc::kMaxFree);
}

TEST(NodePoolAllocatorTest, RunsOfMoreThanOneGoToTheHeap) {
    const size_t before = Alloc::FreeCount();
    Alloc alloc;
    Record* run = alloc.allocate(4);
    alloc.deallocate(run, 4);
    EXPECT_EQ(Alloc::FreeCount(), before);
}

// Nodes made on one thread and freed on another stay sound; each thread's
// free nodes go back to the heap when it ends (the leak check of the
// sanitizer build sees any left).
TEST(NodePoolAllocatorTest, NodesCrossThreadsAndGoBackWhenAThreadEnds) {
    std::vector<Record*> made = Take(20);
    // Read inside the worker because the store is per thread: it starts at 0, holds 20 after Give
    // and 15 once five are taken again. The join makes both values visible to the checks below.
    size_t freeOnWorker = 0, freeOnWorkerAfterReuse = 0;
    std::thread worker([&] {
        Give(made);
        freeOnWorker = Alloc::FreeCount();
        std::vector<Record*> again = Take(5);
        freeOnWorkerAfterReuse = Alloc::FreeCount();
        Give(again);
    });
    worker.join();
    EXPECT_EQ(freeOnWorker, 20u);
    EXPECT_EQ(freeOnWorkerAfterReuse, 15u);

    std::vector<Record*> fromWorker;
    std::thread maker([&] { fromWorker = Take(10); });
    maker.join();
    const size_t before = Alloc::FreeCount();
    Give(fromWorker);
    // Nodes left on this thread by earlier tests may bring the count close to the limit, hence the
    // cap.
    EXPECT_EQ(Alloc::FreeCount(), std::min(before + 10, Alloc::kMaxFree));
}

}  // namespace
