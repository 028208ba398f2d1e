/*
 * Checks the airplane manager's three sets: maps to start from, maps to end at and needed items.
 * Single script calls are tested for their replies, then a full script is loaded and the lookups
 * are compared with what its rows put in.
 */
#include "script/CPrivateAirplaneMgr.h"
#include "script/TableMgrTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tal::test::TableMgrTest;

constexpr const char* kAirplanePath = "System/PrivateAirplane_True.lub";

TEST_F(TableMgrTest, AirplaneRowChecks) {
    struct Case {
        const char* call;
        const char* reply;
        size_t stored;  // rows in the three sets together
    };
    // Numbers count as strings here, so map 7 is accepted. For InsertNeedItem the complaint
    // concerns the value after the item id: 12345 with 'ticket' passes, 12345 with a table does
    // not.
    const Case cases[] = {
        {"InsertStartableMap('seaholm')", "true:good", 1},
        {"InsertStartableMap({})", "false:[InsertStartableMap] argument 1st is must string", 0},
        {"InsertStartableMap()", "false:[InsertStartableMap] argument 1st is must string", 0},
        {"InsertEndableMap(7)", "true:good", 1},
        {"InsertEndableMap(nil)", "false:[InsertEndableMap] argument 1st is must string", 0},
        {"InsertNeedItem(12345, 12345)", "true:good", 1},
        {"InsertNeedItem(12345, 'ticket')", "true:good", 1},
        {"InsertNeedItem(12345, {})", "false:[InsertNeedItem] argument 1st is must string", 0},
        {"InsertNeedItem('ticket')", "false:[InsertNeedItem] argument 1st is must string", 0},
        {"InsertNeedItem()", "false:[InsertNeedItem] argument 1st is must string", 0},
    };
    for (const Case& c : cases) {
        CPrivateAirplaneMgr mgr;
        EXPECT_EQ(RunRow(mgr, kAirplanePath, c.call), c.reply) << c.call;
        EXPECT_EQ(mgr.m_startMaps.size() + mgr.m_endMaps.size() + mgr.m_needItems.size(), c.stored) << c.call;
    }
}

TEST_F(TableMgrTest, AirplaneSetsAndLookups) {
    WriteRows(kAirplanePath,
              "InsertStartableMap('seaholm') InsertStartableMap('seaholm') InsertStartableMap('tarnby.gat')\n"
              "InsertEndableMap(7)\n"
              "InsertNeedItem(700, 'a') InsertNeedItem(500, 'b') InsertNeedItem(600, 'c') InsertNeedItem(500, 'd')");
    CPrivateAirplaneMgr mgr;
    ASSERT_TRUE(mgr.Init());
    // The script functions append ".gat" to a name: 'seaholm' is stored as "seaholm.gat", and
    // 'tarnby.gat' as "tarnby.gat.gat". Lookups compare the full name, including its case.
    EXPECT_TRUE(mgr.IsStartableMap("seaholm.gat"));
    EXPECT_FALSE(mgr.IsStartableMap("seaholm"));
    EXPECT_FALSE(mgr.IsStartableMap("Seaholm.gat"));
    EXPECT_FALSE(mgr.IsStartableMap("tarnby.gat"));
    EXPECT_TRUE(mgr.IsStartableMap("tarnby.gat.gat"));
    EXPECT_EQ(mgr.m_startMaps.size(), 2u);
    EXPECT_TRUE(mgr.IsEndableMap("7.gat"));
    EXPECT_FALSE(mgr.IsEndableMap("seaholm.gat"));

    // Four rows leave three items because 500 came twice. They are read in ascending order, not in
    // script order, and an index outside 0 to 2 gives 0.
    ASSERT_EQ(mgr.GetNeedItemCount(), 3);
    EXPECT_EQ(mgr.GetNeedItem(0), 500);
    EXPECT_EQ(mgr.GetNeedItem(1), 600);
    EXPECT_EQ(mgr.GetNeedItem(2), 700);
    EXPECT_EQ(mgr.GetNeedItem(3), 0);
    EXPECT_EQ(mgr.GetNeedItem(-1), 0);
    EXPECT_TRUE(mgr.HasNeedItem(600));
    EXPECT_FALSE(mgr.HasNeedItem(601));

    // The methods store names as given.
    mgr.AddStartableMap("brume");
    EXPECT_TRUE(mgr.IsStartableMap("brume"));
}

}  // namespace
