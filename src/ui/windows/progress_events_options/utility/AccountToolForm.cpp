/*
 * Turns the raw text of the tool's edits into one refusal or two checked time stamps, and packs
 * the search, add and delete requests. The form check takes the count first, then the start date,
 * then the end date, and stops at the first refusal, so a verdict names a single edit. The request
 * builders keep no state and do not repeat the form's checks, so an add request should be built
 * only from an accepted verdict.
 */
#include "ui/windows/progress_events_options/utility/AccountToolForm.h"

#include "foundation/ByteWriter.h"
#include "platform/LocalTime.h"

#include <cstdlib>
#include <limits>

namespace tal::tool {
namespace {

struct Range {
    int low, high;
};
// Month, day, hour, minute.
constexpr Range kRanges[4] = {{1, 12}, {1, 31}, {0, 23}, {0, 59}};

// Digits only, at most nine of them; anything else is out of range.
std::optional<int> FieldNumber(const std::string& text) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Edits first..first+3 as one date; false with the verdict filled on a refusal.
bool CheckDate(const FormTexts& texts, int first, int year, int64_t& stamp, FormVerdict& verdict) {
    int values[4] = {};
    for (int k = 0; k < 4; ++k) {
        const std::string& text = texts[static_cast<size_t>(first + k)];
        const std::optional<int> value = FieldNumber(text);
        // The month has to pass first, because values[0] picks the length of the month. For 2023
        // with month 2 and day 29, the table allows 29, but DaysInMonth gives 28 and the day's
        // edit is refused.
        const bool inRange = value && *value >= kRanges[k].low && *value <= kRanges[k].high &&
                             (k != 1 || *value <= DaysInMonth(year, values[0]));
        if (text.empty() || !inRange) {
            verdict.edit = first + k;
            verdict.message = text.empty() ? kMsgEmptyField : kMsgBadField;
            return false;
        }
        values[k] = *value;
    }
    platform::LocalFields fields;
    fields.year = year;
    fields.month = values[0];
    fields.day = values[1];
    fields.hour = values[2];
    fields.minute = values[3];
    fields.second = 0;
    fields.daylight = -1;
    if (!platform::FromLocalFields(fields, stamp) || stamp < 0 ||
        stamp > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) {
        verdict.edit = first;
        verdict.message = kMsgBadField;
        return false;
    }
    return true;
}

}  // namespace

FormVerdict CheckAddForm(const FormTexts& texts, int year) {
    FormVerdict verdict;
    const std::optional<int> count = FieldNumber(texts[1]);
    if (!count || *count <= 0) {
        verdict.edit = 1;
        verdict.message = kMsgBadCount;
        return verdict;
    }
    verdict.count = *count;
    // The end date is not read once the start is refused. A refused verdict may already carry a
    // count or a start, so test edit before using them.
    if (!CheckDate(texts, 2, year, verdict.start, verdict) || !CheckDate(texts, 6, year, verdict.end, verdict))
        return verdict;
    return verdict;
}

std::optional<std::vector<uint8_t>> BuildSearchRequest(const std::string& name) {
    if (name.empty() || name.size() >= kNameField) return std::nullopt;
    ByteWriter w;
    w.U16(kSearchRequest);
    w.FixedString(name, kNameField);
    return w.Bytes();
}

std::vector<uint8_t> BuildAddRequest(uint32_t itemId, int32_t count, int64_t start, int64_t end) {
    ByteWriter w;
    w.U16(kAddRequest);
    w.U32(itemId);
    w.U32(static_cast<uint32_t>(count));
    // The cast loses nothing for stamps that CheckDate accepted, which lie between 0 and the
    // 32-bit maximum.
    w.U32(static_cast<uint32_t>(start));
    w.U32(static_cast<uint32_t>(end));
    return w.Bytes();
}

std::vector<uint8_t> BuildDeleteRequest(uint32_t itemId) {
    ByteWriter w;
    w.U16(kDeleteRequest);
    w.U32(itemId);
    return w.Bytes();
}

}  // namespace tal::tool
