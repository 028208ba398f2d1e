// Per-map properties: exact lookups on both levels, the last value kept,
// clearing, the single instance, and the game state's queries through them.
#include "gamestate/CMapPropertyMgr.h"
#include "gamestate/GameStateHost.h"

#include <gtest/gtest.h>

namespace {

// Gives every test a new, empty manager and removes it afterwards, so no property passes from one
// test to the next.
class MapPropertyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CMapPropertyMgr::CreateInstance()); }
    void TearDown() override { CMapPropertyMgr::Destroy(); }
    // Valid only while the instance exists; after Destroy it would dereference null.
    CMapPropertyMgr& mgr() { return *CMapPropertyMgr::GetInstance(); }
};

TEST_F(MapPropertyTest, LookupsAreExactAndTheLastValueIsKept) {
    EXPECT_EQ(mgr().GetProperty(3, 8), nullptr) << "an id never set";
    mgr().SetProperty(3, 8, 1);
    mgr().SetProperty(3, 8, 4);
    // Negative ids and a key of 0 are ordinary entries.
    mgr().SetProperty(-2, 0, 9);
    ASSERT_NE(mgr().GetProperty(3, 8), nullptr);
    // The query returns a pointer, so a missing entry is null and cannot be confused with a stored
    // 0. The second value, 4, has replaced the 1.
    EXPECT_EQ(*mgr().GetProperty(3, 8), 4);
    EXPECT_EQ(*mgr().GetProperty(-2, 0), 9);
    EXPECT_EQ(mgr().GetProperty(3, 9), nullptr) << "a missing key";
    EXPECT_EQ(mgr().GetProperty(4, 8), nullptr);
    mgr().Clear();
    EXPECT_EQ(mgr().GetProperty(3, 8), nullptr);
    EXPECT_EQ(mgr().GetProperty(-2, 0), nullptr);
}

TEST_F(MapPropertyTest, OneInstanceForTheProcess) {
    CMapPropertyMgr* first = CMapPropertyMgr::GetInstance();
    first->SetProperty(1, 1, 1);
    // A second creation is refused and leaves the existing instance with its contents.
    EXPECT_FALSE(CMapPropertyMgr::CreateInstance());
    EXPECT_EQ(CMapPropertyMgr::GetInstance(), first);
    EXPECT_NE(first->GetProperty(1, 1), nullptr);
    CMapPropertyMgr::Destroy();
    EXPECT_EQ(CMapPropertyMgr::GetInstance(), nullptr);
    CMapPropertyMgr::Destroy();  // nothing when absent
    EXPECT_TRUE(CMapPropertyMgr::CreateInstance());
    // The new instance starts empty; the entry set before Destroy is gone.
    EXPECT_EQ(CMapPropertyMgr::GetInstance()->GetProperty(1, 1), nullptr);
}

TEST_F(MapPropertyTest, TheGameStateHostAnswersFromTheManager) {
    tal::GameStateHost host;
    host.SetMapProperty(12, 20, 1);
    ASSERT_NE(host.GetMapProperty(12, 20), nullptr);
    EXPECT_EQ(*host.GetMapProperty(12, 20), 1);
    host.ClearMapProperties();
    EXPECT_EQ(host.GetMapProperty(12, 20), nullptr);
    // The fixture destroys once more at the end, which does nothing when the manager is already
    // gone.
    CMapPropertyMgr::Destroy();
    host.SetMapProperty(12, 20, 1);  // no manager: nothing kept, nothing broken
    EXPECT_EQ(host.GetMapProperty(12, 20), nullptr);
}

}  // namespace
