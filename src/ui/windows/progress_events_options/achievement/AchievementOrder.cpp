/*
 * Splits the ids into completed and open ones, sorts the first by time and appends the second
 * unchanged. State and rewards come only through the two callbacks. If 2 was completed at 50, 3 at
 * 20 and 1 is open, the result is 3, 2, 1.
 */
#include "ui/windows/progress_events_options/achievement/AchievementOrder.h"

#include <algorithm>
#include <utility>

namespace tal::ach {

std::vector<int32_t> OrderAchievements(const std::vector<int32_t>& ids, int filter, const OrderInput& in) {
    std::vector<std::pair<int32_t, int32_t>> done;  // (time, id)
    std::vector<int32_t> open;
    for (int32_t id : ids) {
        const AchieveState state = in.state(id);
        if (state.completed != 1) {
            open.push_back(id);
            continue;
        }
        // The filter does not touch open achievements, which were set aside above.
        if (filter == 1 && (!in.hasReward(id) || state.rewardFlag != 0)) continue;
        done.emplace_back(state.completionTime, id);
    }
    // Equal times keep id order, so the list does not shuffle between openings.
    std::stable_sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int32_t> out;
    out.reserve(done.size() + open.size());
    for (const auto& entry : done) out.push_back(entry.second);
    out.insert(out.end(), open.begin(), open.end());
    return out;
}

}  // namespace tal::ach
