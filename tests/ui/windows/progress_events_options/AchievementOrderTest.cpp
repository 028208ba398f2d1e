// The list order of a category's achievements and both filters, and the
// reward claim's bytes.
#include "ui/windows/progress_events_options/achievement/AchievementOrder.h"
#include "ui/windows/progress_events_options/achievement/UIAchViewWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace achievement_order_test {

// Runs OrderAchievements over a table of small categories, then checks the bytes of the reward
// claim. Each row gives its achievements as plain values, which the test turns into a map and a
// list of ids. The function gets the ids, the filter and two callbacks that look an id up in that
// map, so the row alone decides the outcome.
struct Given {
    int32_t id;
    uint8_t completed;
    int32_t time;
    bool reward;
    uint8_t taken;
};

struct Case {
    const char* name;
    std::vector<Given> given;
    int filter;
    std::vector<int32_t> expected;
};

TEST(AchievementOrderTest, CompletedComeFirstByTimeThenOpenOnesById) {
    const Case cases[] = {
        {"empty category", {}, 0, {}},
        {"open ones by id", {{3, 0, 0, false, 0}, {1, 0, 0, true, 0}, {2, 0, 0, false, 0}}, 0, {1, 2, 3}},
        {"earlier completion first",
         {{1, 0, 0, false, 0}, {2, 1, 900, false, 0}, {3, 0, 0, false, 0}, {4, 1, 300, true, 1}},
         0,
         {4, 2, 1, 3}},
        {"equal times keep id order", {{5, 1, 100, false, 0}, {6, 1, 100, false, 0}}, 0, {5, 6}},
        {"unclaimed: a taken reward drops out",
         {{1, 1, 50, true, 1}, {2, 1, 60, true, 0}, {3, 0, 0, true, 0}},
         1,
         {2, 3}},
        {"unclaimed: a completed one without reward drops out",
         {{1, 1, 50, false, 0}, {2, 0, 0, false, 0}},
         1,
         {2}},
        {"unclaimed: open ones stay whatever their reward",
         {{7, 0, 0, true, 1}, {8, 0, 0, false, 0}, {9, 1, 20, true, 0}, {10, 1, 10, true, 0}},
         1,
         {10, 9, 7, 8}},
    };
    for (const Case& c : cases) {
        // The map hands the ids over in ascending order: the row given as 3, 1, 2 reaches the
        // function as 1, 2, 3.
        std::map<int32_t, Given> byId;
        std::vector<int32_t> ids;
        for (const Given& g : c.given) byId[g.id] = g;
        for (const auto& entry : byId) ids.push_back(entry.first);
        tal::ach::OrderInput in;
        in.state = [&](int32_t id) {
            AchieveState s;
            s.known = 1;
            s.completed = byId.at(id).completed;
            s.completionTime = byId.at(id).time;
            // With filter 1 a completed achievement stays only if it has a reward and this flag is
            // 0. Of the completed 1 (taken) and 2 (not taken), 2 stays, followed by the open 3.
            s.rewardFlag = byId.at(id).taken;
            return s;
        };
        in.hasReward = [&](int32_t id) { return byId.at(id).reward; };
        EXPECT_EQ(tal::ach::OrderAchievements(ids, c.filter, in), c.expected) << c.name;
    }
}

TEST(AchievementOrderTest, TheRewardClaimIsSixBytesWithTheIdLeastSignificantFirst) {
    EXPECT_EQ(UIAchViewWnd::MakeRewardRequest(0x01020304),
              (std::vector<uint8_t>{0x25, 0x0A, 0x04, 0x03, 0x02, 0x01}));
    // A negative id goes out as its 32-bit pattern, so -1 fills all four id bytes with 0xFF.
    EXPECT_EQ(UIAchViewWnd::MakeRewardRequest(-1), (std::vector<uint8_t>{0x25, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF}));
}

}  // namespace achievement_order_test
