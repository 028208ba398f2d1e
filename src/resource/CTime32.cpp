/*
 * Holds a moment as clamped 32-bit seconds and turns it into local calendar fields, and back,
 * through the platform layer. Setters build a field record and convert it through FromLocal, while
 * getters expand value_ afresh on each call, so no broken-down time is cached.
 */
#include "resource/CTime32.h"

#include "platform/LocalTime.h"

#include <climits>

namespace {

// Times outside the 32-bit range stick at the nearest end instead of wrapping to the other sign.
int32_t Clamp32(int64_t value) {
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// The fallback is returned when the conversion reports failure: FromFields passes 0, while SetDate
// and Add pass the current value and so stay unchanged.
int32_t FromLocal(const tal::platform::LocalFields& fields, int32_t fallback) {
    int64_t time = 0;
    return tal::platform::FromLocalFields(fields, time) ? Clamp32(time) : fallback;
}

tal::platform::LocalFields Local(int32_t value) {
    tal::platform::LocalFields fields;
    tal::platform::ToLocalFields(value, fields);
    return fields;
}

}  // namespace

CTime32 CTime32::FromFields(int year, int month, int day, int hour, int minute, int second, int daylightFlag) {
    return CTime32(FromLocal({year, month, day, hour, minute, second, daylightFlag}, 0));
}

void CTime32::SetDate(int year, int month, int day, int hour) {
    // Keeps the low 16 bits: 70000 becomes 4464 and -1 becomes 65535.
    auto cut = [](int v) { return static_cast<int>(static_cast<uint16_t>(v)); };
    value_ = FromLocal({cut(year), cut(month), cut(day), cut(hour), 0, 0, 0}, value_);
}

void CTime32::SetNow() { value_ = Clamp32(tal::platform::TimeNow()); }

void CTime32::Add(int days, int hours, int minutes) {
    tal::platform::LocalFields fields = Local(value_);
    // Adds in 64 bits and holds the result at the int limits, since signed overflow would be
    // undefined. Sums go on unnormalised: minute 50 plus 20 is passed as 70.
    auto sum = [](int a, int b) {
        int64_t s = int64_t(a) + b;
        return static_cast<int>(s < INT_MIN ? INT_MIN : s > INT_MAX ? INT_MAX : s);
    };
    fields.day = sum(fields.day, days);
    fields.hour = sum(fields.hour, hours);
    fields.minute = sum(fields.minute, minutes);
    // Let the zone decide daylight-saving time at the new moment, so adding a
    // day across a clock change keeps the clock time.
    fields.daylight = -1;
    value_ = FromLocal(fields, value_);
}

bool CTime32::IsPast() const { return int64_t(value_) < tal::platform::TimeNow(); }

int CTime32::GetYear() const { return Local(value_).year; }
int CTime32::GetMonth() const { return Local(value_).month; }
int CTime32::GetDay() const { return Local(value_).day; }
int CTime32::GetHour() const { return Local(value_).hour; }
int CTime32::GetMinute() const { return Local(value_).minute; }
int CTime32::GetSecond() const { return Local(value_).second; }

void CTime32::GetDate(uint16_t& outYear, uint16_t& outMonth, uint16_t& outDay, uint16_t& outHour) const {
    tal::platform::LocalFields fields = Local(value_);
    outYear = static_cast<uint16_t>(fields.year);
    outMonth = static_cast<uint16_t>(fields.month);
    outDay = static_cast<uint16_t>(fields.day);
    outHour = static_cast<uint16_t>(fields.hour);
}

void CTime32::GetFields(Fields& outRecord) {
    // Changes the object itself, hence the method is not const: a later GetValue also returns 0.
    if (value_ < 0) value_ = 0;
    tal::platform::LocalFields fields = Local(value_);
    outRecord = Fields{};
    outRecord.year = static_cast<uint16_t>(fields.year);
    outRecord.month = static_cast<uint16_t>(fields.month);
    outRecord.day = static_cast<uint16_t>(fields.day);
    outRecord.hour = static_cast<uint16_t>(fields.hour);
    outRecord.minute = static_cast<uint16_t>(fields.minute);
    outRecord.second = static_cast<uint16_t>(fields.second);
}
