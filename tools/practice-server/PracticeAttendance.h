#pragma once
// The practice world's attendance event and premium mileage: one check-in
// a day (UTC) for the sample calendar's twenty days, each paying its reward
// into the bag and mileage points; the badge's status with the seconds gone
// in the current hour since the character came onto the map.
#include "PracticeItems.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

constexpr uint16_t kKindNotice = 0x0AE2;
constexpr uint16_t kAttendanceCheckIn = 0x0AEF;
constexpr uint16_t kAttendanceResult = 0x0AF0;
constexpr uint16_t kMileageStatus = 0x0A15;
// The badge's details request shares its id with the homunculus's new name;
// its service name tells it apart.
constexpr uint16_t kMileageDetails = 0x0A16;

class PracticeAttendance {
public:
    static constexpr uint8_t kAttendanceKind = 7;
    static constexpr uint8_t kOpenAttendanceKind = 5;
    static constexpr int32_t kCheckedIn = 0, kRefused = 1;
    static constexpr int32_t kPointsPerCheckIn = 40;
    static constexpr int32_t kMileageGoal = 300;

    // Days since 1970 (UTC) of a time in seconds.
    static int64_t DayOf(int64_t seconds) { return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400; }

    bool CheckedOn(int64_t day) const { return lastDay == day; }
    // 0x0AE2 kind 7: days checked x 10, plus 1 when today is checked already.
    std::vector<uint8_t> Notice(int64_t day) const;
    // 0x0AF0. Refused once today is checked or the calendar is done; else
    // the day's reward goes into the bag (given set) and the points grow.
    std::vector<uint8_t> CheckIn(int64_t day, PracticeItems& bag, bool& given);
    // 0x0A15 at now (seconds).
    std::vector<uint8_t> Mileage(int64_t now) const;
    void EnterMap(int64_t now) { cycleStart = now; }

    // The menu bar's request to open the attendance book (0x0A68, kind 5).
    static bool IsOpenRequest(const uint8_t* packet, size_t length);
    // 0x0A16 naming the premium service rather than a homunculus.
    static bool IsMileageRequest(const uint8_t* packet, size_t length);

    int daysChecked = 0;
    int64_t lastDay = -1;
    int32_t points = 120;
    int64_t cycleStart = 0;
};

}  // namespace tal::practice
