/*
 * Tests the daily attendance table, which Lua rows fill with one item and amount per day and with
 * a start and end date. Each call is first checked alone for its reply and for what it stores.
 * After that, whole scripts show how repeated rows behave, how the period is tested and what holds
 * when no dates are given. A day without a reward reads as the pair 0, 0.
 */
#include "script/CCheckAttendanceMgr.h"
#include "script/TableMgrTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using tal::test::TableMgrTest;
using Reward = std::pair<int32_t, int32_t>;

constexpr const char* kAttendancePath = "System/CheckAttendance.lub";

TEST_F(TableMgrTest, AttendanceRowChecks) {
    struct Case {
        const char* call;
        const char* reply;
        Reward day3;
    };
    // The item id is read as text and then converted, so '501' and 501.9 both give 501, while
    // 'apple' gives 0 and is refused as an id. Day and amount lose their fraction, so 3.9 files
    // under day 3. An amount of 0 or less is refused, with the item id in brackets.
    const Case cases[] = {
        {"InsertCheckAttendanceReward(3, 501, 2)", "true:good", {501, 2}},
        {"InsertCheckAttendanceReward(3, '501', 2)", "true:good", {501, 2}},
        {"InsertCheckAttendanceReward(3.9, 501.9, 2.9)", "true:good", {501, 2}},
        {"InsertCheckAttendanceReward('x', 501, 2)", "false:[InsertCheckAttendanceReward] argument 1st is must number",
         {0, 0}},
        {"InsertCheckAttendanceReward(3, {}, 2)", "false:[InsertCheckAttendanceReward] argument 2nd is must string",
         {0, 0}},
        {"InsertCheckAttendanceReward(3, 501, 'y')", "false:[InsertCheckAttendanceReward] argument 3rd is must number",
         {0, 0}},
        {"InsertCheckAttendanceReward(3, 'apple', 2)", "false:[InsertCheckAttendanceReward] Check ItemID : 0", {0, 0}},
        {"InsertCheckAttendanceReward(3, 501, 0)", "false:[InsertCheckAttendanceReward] Check ItemCnt : [501] 0",
         {0, 0}},
        {"InsertCheckAttendanceReward(3, 501, -4)", "false:[InsertCheckAttendanceReward] Check ItemCnt : [501] -4",
         {0, 0}},
        {"InsertCheckAttendanceReward(3, 501)", "false:[InsertCheckAttendanceReward] argument 3rd is must number",
         {0, 0}},
        {"InsertCheckAttendanceReward()", "false:[InsertCheckAttendanceReward] argument 1st is must number", {0, 0}},
        {"InsertCheckAttendanceConfig(20240101, 20240131)", "true:good", {0, 0}},
        {"InsertCheckAttendanceConfig('a', 20240131)",
         "false:[InsertCheckAttendanceConfig] argument 1st is must number", {0, 0}},
        {"InsertCheckAttendanceConfig(20240101)", "false:[InsertCheckAttendanceConfig] argument 2nd is must number",
         {0, 0}},
    };
    for (const Case& c : cases) {
        CCheckAttendanceMgr mgr;
        EXPECT_EQ(RunRow(mgr, kAttendancePath, c.call), c.reply) << c.call;
        // A refused row must leave day 3 empty, so the pair is checked for the failing cases as
        // well.
        EXPECT_EQ(mgr.GetReward(3), c.day3) << c.call;
        const bool configured = std::string(c.call).rfind("InsertCheckAttendanceConfig", 0) == 0 &&
                                std::string(c.reply) == "true:good";
        EXPECT_EQ(mgr.m_startDate, configured ? 20240101 : 0) << c.call;
    }
}

TEST_F(TableMgrTest, AttendanceKeepsTheFirstRewardOfADay) {
    // The two row kinds treat repeats differently: a second config replaces the dates, while a
    // second reward for day 3 is refused. Returning that refusal from main makes the whole load
    // fail and puts its message in the box.
    dir_.Write(kAttendancePath,
               "InsertCheckAttendanceConfig(20240101, 20240110)\n"
               "InsertCheckAttendanceConfig(20240201, 20240210)\n"
               "InsertCheckAttendanceReward(3, 501, 1)\n"
               "local ok, msg = InsertCheckAttendanceReward(3, 502, 1)\n"
               "function main() return ok, msg end");
    CCheckAttendanceMgr mgr;
    EXPECT_FALSE(mgr.Init());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "error : [InsertCheckAttendanceReward] Check RewardInfo : 3 [502] 1");
    // Init reports failure but does not clear the object, so rows accepted before it can still be
    // read.
    EXPECT_EQ(mgr.GetReward(3), Reward(501, 1));
    EXPECT_EQ(mgr.GetReward(4), Reward(0, 0));
    EXPECT_EQ(mgr.m_startDate, 20240201);
    // Both ends belong to the period. Dates are whole numbers written year, month, day, so
    // comparing them as numbers follows the calendar even from 20240131 to 20240201.
    EXPECT_FALSE(mgr.IsInPeriod(20240131));
    EXPECT_TRUE(mgr.IsInPeriod(20240201));
    EXPECT_TRUE(mgr.IsInPeriod(20240210));
    EXPECT_FALSE(mgr.IsInPeriod(20240211));
}

TEST_F(TableMgrTest, AttendanceWithoutConfigKeepsDatesZero) {
    WriteRows(kAttendancePath, "InsertCheckAttendanceReward(1, 501, 1)");
    CCheckAttendanceMgr mgr;
    // The config row is optional: the load succeeds and both dates stay 0.
    ASSERT_TRUE(mgr.Init());
    EXPECT_EQ(mgr.m_startDate, 0);
    EXPECT_EQ(mgr.m_endDate, 0);
    EXPECT_EQ(mgr.m_rewards.size(), 1u);
}

}  // namespace
