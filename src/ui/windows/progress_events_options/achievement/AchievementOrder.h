#pragma once
// The order of a category's achievements in the list: completed ones first,
// earliest completion first, then the open ones by id. Filter 1 keeps of
// the completed only those whose reward still waits.
#include "gamestate/AchievementState.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tal::ach {

struct OrderInput {
    std::function<AchieveState(int32_t id)> state;
    std::function<bool(int32_t id)> hasReward;
};

// ids ascending (a category map's keys).
std::vector<int32_t> OrderAchievements(const std::vector<int32_t>& ids, int filter, const OrderInput& in);

}  // namespace tal::ach
