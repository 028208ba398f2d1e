/*
 * Reads the calendar clock and converts between time values and local calendar fields. Both clock
 * functions ask the replaceable source first, so they agree while one is set; the conversions work
 * on the value they are given and never consult the clock.
 */
#include "platform/LocalTime.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <ctime>

namespace tal::platform {
namespace {

std::atomic<TimeSource> g_timeSource{nullptr};

}  // namespace

int64_t TimeNow() {
    TimeSource source = g_timeSource.load(std::memory_order_relaxed);
    return source ? source() : static_cast<int64_t>(std::time(nullptr));
}

int64_t TimeNowMs() {
    if (TimeSource source = g_timeSource.load(std::memory_order_relaxed)) return source() * 1000;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void SetTimeSource(TimeSource source) { g_timeSource.store(source); }

bool ToLocalFields(int64_t time, LocalFields& out) {
    ::tzset();
    time_t t = static_cast<time_t>(time);
    struct tm tm {};
    if (!::localtime_r(&t, &tm)) return false;
    // The C struct counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.daylight = tm.tm_isdst;
    return true;
}

bool FromLocalFields(const LocalFields& fields, int64_t& outTime) {
    // Keeps the subtraction below from overflowing; the smallest year let through gives exactly
    // INT_MIN.
    if (fields.year < INT_MIN + 1900) return false;
    struct tm tm {};
    tm.tm_year = fields.year - 1900;
    tm.tm_mon = fields.month - 1;
    tm.tm_mday = fields.day;
    tm.tm_hour = fields.hour;
    tm.tm_min = fields.minute;
    tm.tm_sec = fields.second;
    tm.tm_isdst = fields.daylight;
    // -1 is also the valid time 1969-12-31 23:59:59 UTC; mktime leaves
    // tm_wday untouched only when it fails.
    tm.tm_wday = -1;
    time_t t = ::mktime(&tm);
    // Both signs are needed: -1 with a weekday filled in is a real time. On failure outTime stays
    // untouched.
    if (t == static_cast<time_t>(-1) && tm.tm_wday == -1) return false;
    outTime = static_cast<int64_t>(t);
    return true;
}

}  // namespace tal::platform
