#pragma once
// A calendar time as a signed 32-bit count of seconds since 1970-01-01 00:00
// UTC, with its fields in the machine's local time zone.
#include <cstdint>

class CTime32 {
public:
    // The calendar record of GetFields: the last two fields are always 0.
    struct Fields {
        uint16_t year = 0;
        uint16_t month = 0;
        uint16_t day = 0;
        uint16_t hour = 0;
        uint16_t minute = 0;
        uint16_t second = 0;
        uint16_t zero1 = 0;
        uint16_t zero2 = 0;
    };

    CTime32() = default;
    explicit CTime32(int32_t value) : value_(value) {}

    // Local fields (month 1-12) to a time; the daylight flag goes to the
    // conversion as given (> 0 daylight-saving time, 0 standard time, < 0 the
    // zone decides). Times outside the 32-bit range are held at its ends.
    static CTime32 FromFields(int year, int month, int day, int hour, int minute, int second, int daylightFlag);

    // Local fields with minute and second 0 taken as standard time; each
    // argument is first cut to 16 bits.
    void SetDate(int year, int month, int day, int hour);
    void SetNow();
    // Adds to the local fields; overflows carry into the next field.
    void Add(int days, int hours, int minutes);

    bool IsPast() const;
    bool IsBefore(const CTime32& other) const { return value_ < other.value_; }

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    void GetDate(uint16_t& outYear, uint16_t& outMonth, uint16_t& outDay, uint16_t& outHour) const;
    // A negative time is first set to 0.
    void GetFields(Fields& outRecord);

    int32_t GetValue() const { return value_; }

private:
    int32_t value_ = 0;
};
