#pragma once
// The attendance event of the sample data: its period, the reward of each of
// its twenty days (the roulette's prize items), the calendar's and the
// mileage badge's pictures, and a banner of two entries. The practice server
// hands out the same rewards (PracticeAttendance).
#include "SampleRouletteAssets.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tal::tools {

inline constexpr int32_t kSampleAttendanceStart = 20260101;
inline constexpr int32_t kSampleAttendanceEnd = 20281231;
inline constexpr int kSampleAttendanceDays = 20;
inline constexpr int kSampleMileageGrades = 3;

// (item id, count) of a day 1..20 (the roulette's prizes in turn); (0, 0)
// for any other day.
inline constexpr std::pair<int32_t, int32_t> SampleAttendanceReward(int day) {
    if (day < 1 || day > kSampleAttendanceDays) return {0, 0};
    return {kSampleRoulettePrizes[(day - 1) % 7].itemId, day % 5 == 0 ? 5 : 1 + day % 3};
}
// The rows of "System/CheckAttendance.lub": the period and the rewards.
std::string SampleAttendanceRows();
// The pictures ("data/texture/...") and the banner script.
void AddSampleAttendanceAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
