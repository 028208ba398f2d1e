/*
 * Exercises a pool that hands out objects and takes them back for reuse, and a manager that
 * reaches pools by name. The pool owns what it creates: Free merely makes an object available
 * again, and deletion comes with the pool itself. Item makes this visible by counting live
 * instances and hand-outs and by letting a test switch memory allocation off. Its two globals are
 * reset before each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

#include "foundation/Log.h"
#include "foundation/NRecycleObjectPool.h"
#include "foundation/NRecycleObjectPoolMgr.h"
#include "platform/Thread.h"

namespace {

int g_live = 0;
bool g_failNew = false;

class Item : public NRecycleObject {
public:
    Item() {
        name = "Item";
        ++g_live;
    }
    ~Item() override { --g_live; }
    void OnAllocate() override { ++handOuts; }

    // This overload hides the global forms, so Item can be created only with new (std::nothrow).
    // When it returns null the constructor is skipped, and g_live stays unchanged.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return g_failNew ? nullptr : ::operator new(size, std::nothrow);
    }
    static void operator delete(void* p) noexcept { ::operator delete(p); }

    int handOuts = 0;
    std::atomic<bool> held{false};
};

class NRecycleObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A test that stops early could leave allocation switched off, which would fail the tests
        // after it.
        g_live = 0;
        g_failNew = false;
    }
};

TEST_F(NRecycleObjectPoolTest, ReusesAFreeObjectOnlyWhenTheReserveIsFree) {
    // With a reserve of two, an object is reused only while at least two are free. After the first
    // Free there is one, so a second object is created; after the next Free there are two, and the
    // older is handed out.
    NRecycleObjectPool<Item> pool(2);
    NRecycleObject* first = pool.Allocate();
    ASSERT_NE(first, nullptr);
    pool.Free(first);
    NRecycleObject* second = pool.Allocate();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "one free object is below the reserve of two";
    pool.Free(second);
    EXPECT_EQ(pool.Allocate(), first) << "the one freed longest ago comes first";
    EXPECT_EQ(pool.ObjectCount(), 2u);
}

TEST_F(NRecycleObjectPoolTest, StrictlyAlternatingUseKeepsTwoObjectsInTurn) {
    NRecycleObjectPool<Item> pool(2);
    std::vector<NRecycleObject*> seen;
    for (int i = 0; i < 10; ++i) {
        NRecycleObject* o = pool.Allocate();
        seen.push_back(o);
        pool.Free(o);
    }
    EXPECT_EQ(pool.ObjectCount(), 2u);
    // Round 0 creates A; round 1 finds one free object and creates B; from then on two are free at
    // each request and the longest-waiting one is taken: A, B, A, B.
    for (size_t i = 2; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 2]);
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(NRecycleObjectPoolTest, OnAllocateRunsOnEveryHandOut) {
    // Without a reserve, a single free object is reused straight away, so both hand-outs fall on
    // the same item.
    NRecycleObjectPool<Item> pool(0);
    auto* item = static_cast<Item*>(pool.Allocate());
    EXPECT_EQ(item->handOuts, 1);
    pool.Free(item);
    EXPECT_EQ(pool.Allocate(), item);
    EXPECT_EQ(item->handOuts, 2);
}

TEST_F(NRecycleObjectPoolTest, FreeIgnoresNullAndForeignObjects) {
    NRecycleObjectPool<Item> pool(2);
    NRecycleObjectPool<Item> other(2);
    NRecycleObject* mine = pool.Allocate();
    NRecycleObject* foreign = other.Allocate();
    // Lives on the stack; a pool that accepted it would later hand out or delete memory it never
    // allocated.
    Item stray;
    pool.Free(nullptr);
    pool.Free(foreign);
    pool.Free(&stray);
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_EQ(pool.ObjectCount(), 1u);
    pool.Free(mine);
    EXPECT_EQ(pool.FreeCount(), 1u);
}

TEST_F(NRecycleObjectPoolTest, ASecondFreeIsRefusedSoNoObjectHasTwoOwners) {
    std::vector<std::string> logged;
    // Static so that the lambda can reach it without a capture. The sink is removed before
    // `logged` goes out of scope.
    static std::vector<std::string>* sink;
    sink = &logged;
    tal::SetLogSink([](const std::string& line) { sink->push_back(line); });

    NRecycleObjectPool<Item> pool(1);
    NRecycleObject* a = pool.Allocate();
    NRecycleObject* b = pool.Allocate();
    pool.Free(a);
    pool.Free(a);
    tal::SetLogSink(nullptr);
    EXPECT_EQ(pool.FreeCount(), 1u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("freed twice"), std::string::npos);

    pool.Free(b);
    NRecycleObject* c = pool.Allocate();
    NRecycleObject* d = pool.Allocate();
    NRecycleObject* e = pool.Allocate();
    // The queue should hold a and b, so c and d take those and e is new. Had a been queued twice,
    // c and d would be the same object and the set would have two entries.
    std::set<NRecycleObject*> out{c, d, e};
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(NRecycleObjectPoolTest, AllocationFailureReturnsNullAndRecordsNothing) {
    NRecycleObjectPool<Item> pool(2);
    NRecycleObject* kept = pool.Allocate();
    pool.Free(kept);
    g_failNew = true;
    // One free object is below the reserve, so the pool needs a new one. When that fails it
    // returns null rather than dipping into the reserve, and both counts stay as they were.
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.ObjectCount(), 1u);
    EXPECT_EQ(pool.FreeCount(), 1u);
    g_failNew = false;
    EXPECT_NE(pool.Allocate(), nullptr);
}

TEST_F(NRecycleObjectPoolTest, DestroyingThePoolDeletesObjectsStillHandedOut) {
    {
        NRecycleObjectPool<Item> pool(2);
        // The result is dropped on purpose: this object is still out when the pool is destroyed.
        pool.Allocate();
        pool.Free(pool.Allocate());
        EXPECT_EQ(g_live, 2);
    }
    EXPECT_EQ(g_live, 0);
}

TEST_F(NRecycleObjectPoolTest, ConcurrentUseNeverHandsOneObjectToTwoHolders) {
    NRecycleObjectPool<Item> pool(2);
    std::atomic<int> doubleHeld{0};
    std::vector<std::unique_ptr<tal::platform::Thread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.push_back(std::make_unique<tal::platform::Thread>());
        ASSERT_TRUE(threads.back()->Create([&] {
            for (int i = 0; i < 2000; ++i) {
                auto* item = static_cast<Item*>(pool.Allocate());
                // exchange returns the previous value, so true means another thread holds this
                // item at the same time.
                if (item->held.exchange(true)) ++doubleHeld;
                // Cleared before Free, because from then on another thread may already have the
                // item.
                item->held = false;
                pool.Free(item);
            }
        }));
    }
    for (auto& t : threads) t->Resume();
    // Destroying the thread objects has to wait for the threads to end; the checks below, and the
    // locals the threads use by reference, depend on it.
    threads.clear();
    EXPECT_EQ(doubleHeld.load(), 0);
    // At most four objects are out, one for each thread, and a new one is made only while fewer
    // than two are free, so 4 + 2 bounds the total.
    EXPECT_LE(pool.ObjectCount(), 6u);
}

class ItemPoolMgr : public NRecycleObjectPoolMgr {
public:
    ItemPoolMgr() {
        // The pools are already constructed here, since member initialisers run before the
        // constructor body. A name that is taken and a null pool are both refused, and the first
        // registration stands.
        EXPECT_TRUE(Register("Item", &pool));
        EXPECT_FALSE(Register("Item", &other));
        EXPECT_FALSE(Register("Empty", nullptr));
    }
    NRecycleObjectPool<Item> pool{2};
    NRecycleObjectPool<Item> other{2};
};

TEST_F(NRecycleObjectPoolTest, TheManagerFindsPoolsByTheirExactName) {
    ItemPoolMgr mgr;
    EXPECT_TRUE(mgr.ready);
    EXPECT_EQ(mgr.Allocate("item"), nullptr);
    EXPECT_EQ(mgr.Allocate("Empty"), nullptr);
    NRecycleObject* o = mgr.Allocate("Item");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(mgr.pool.ObjectCount(), 1u);
    EXPECT_EQ(mgr.other.ObjectCount(), 0u);
    // Names are case-sensitive, so this Free finds no pool and o stays handed out, which is why
    // the next call can still return it.
    mgr.Free("ITEM", o);
    EXPECT_EQ(mgr.pool.FreeCount(), 0u);
    mgr.Free("Item", o);
    EXPECT_EQ(mgr.pool.FreeCount(), 1u);
    EXPECT_EQ(mgr.FindPool("Item"), &mgr.pool);
    EXPECT_EQ(mgr.FindPool("Nothing"), nullptr);
}

}  // namespace
