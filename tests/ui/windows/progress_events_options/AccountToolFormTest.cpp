// The account-limited tool's form: which field it refuses first and with
// which message, the calendar (a day the month lacks, 29 February by the
// year), 64-bit stamps that a 32-bit field cannot hold, and the bytes of the
// three requests.
#include "platform/LocalTime.h"
#include "ui/windows/progress_events_options/utility/AccountToolForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace account_tool_form_test {

using tal::tool::FormTexts;

// Count 5, from 3 March 10:30 to 20 April 23:59.
FormTexts Good() { return {"Lantern oil", "5", "3", "3", "10", "30", "4", "20", "23", "59"}; }

// The good form with one field replaced. The index is the field's place in the form: 0 name, 1
// count, 2 to 5 start month, day, hour and minute, 6 to 9 the same for the end. CheckAddForm
// reports a refused field by the same index.
FormTexts With(size_t edit, const std::string& text) {
    FormTexts texts = Good();
    texts[edit] = text;
    return texts;
}

TEST(AccountToolFormTest, RefusesTheFirstBadFieldWithItsMessage) {
    // Edit -1 with message 0 means accepted. 2508 is for a bad count, 2509 for an empty date field
    // and 2510 for a date value out of range. Rows that need two fields changed do it in a lambda
    // called on the spot. In 2107 the stamp passes the unsigned 32-bit limit, reached in 2106, and
    // the start month is named although only the hour was changed.
    const struct {
        FormTexts texts;
        int year, edit, message;
        const char* why;
    } cases[] = {
        {With(1, "0"), 2027, 1, 2508, "no count"},
        {With(1, ""), 2027, 1, 2508, "empty count"},
        {With(1, "x3"), 2027, 1, 2508, "count not a number"},
        {With(2, ""), 2027, 2, 2509, "empty start month"},
        {With(9, ""), 2027, 9, 2509, "empty end minute"},
        {With(2, "13"), 2027, 2, 2510, "month 13"},
        {With(2, "0"), 2027, 2, 2510, "month 0"},
        {With(4, "24"), 2027, 4, 2510, "hour 24"},
        {With(9, "60"), 2027, 9, 2510, "minute 60"},
        {With(5, "3a"), 2027, 5, 2510, "minute with a letter"},
        {With(3, "31"), 2027, -1, 0, "31 March is a day"},
        {[] { FormTexts t = With(2, "4"); t[3] = "31"; return t; }(), 2027, 3, 2510, "31 April is not"},
        {[] { FormTexts t = With(6, "6"); t[7] = "31"; return t; }(), 2027, 7, 2510, "31 June is not"},
        {[] { FormTexts t = With(2, "2"); t[3] = "29"; return t; }(), 2027, 3, 2510, "29 February, 2027"},
        {[] { FormTexts t = With(2, "2"); t[3] = "29"; return t; }(), 2028, -1, 0, "29 February, 2028"},
        {[] { FormTexts t = With(2, "2"); t[3] = "29"; return t; }(), 2100, 3, 2510, "2100 is not a leap year"},
        {[] { FormTexts t = With(2, "2"); t[3] = "29"; return t; }(), 2000, -1, 0, "2000 is"},
        {With(4, "3"), 2107, 2, 2510, "past what 32 bits hold"},
        {Good(), 2027, -1, 0, "accepted"},
    };
    // The year is passed in rather than read from the clock, so the February rows give the same
    // result whenever the test runs.
    for (const auto& c : cases) {
        const tal::tool::FormVerdict v = tal::tool::CheckAddForm(c.texts, c.year);
        EXPECT_EQ(v.edit, c.edit) << c.why;
        EXPECT_EQ(v.message, c.message) << c.why;
    }
}

TEST(AccountToolFormTest, AcceptedDatesAreLocalTimesOfTheYearGiven) {
    FormTexts texts = Good();
    texts[6] = "12";
    texts[7] = "31";  // the last minute of 2030
    const tal::tool::FormVerdict v = tal::tool::CheckAddForm(texts, 2030);
    ASSERT_EQ(v.edit, -1);
    EXPECT_EQ(v.count, 5);
    tal::platform::LocalFields start, end;
    // Stamps are turned back into local fields rather than compared with fixed numbers, so the
    // test holds in any time zone.
    ASSERT_TRUE(tal::platform::ToLocalFields(v.start, start));
    ASSERT_TRUE(tal::platform::ToLocalFields(v.end, end));
    EXPECT_EQ((std::vector<int>{start.year, start.month, start.day, start.hour, start.minute, start.second}),
              (std::vector<int>{2030, 3, 3, 10, 30, 0}));
    EXPECT_EQ((std::vector<int>{end.year, end.month, end.day, end.hour, end.minute}),
              (std::vector<int>{2030, 12, 31, 23, 59}));
    // 2040 is past what a signed 32-bit stamp holds and still fits the field.
    const tal::tool::FormVerdict later = tal::tool::CheckAddForm(Good(), 2040);
    ASSERT_EQ(later.edit, -1);
    // Proves the stamp was not cut to a signed 32-bit value, whose range ends in January 2038. An
    // unsigned field lasts until 2106, so 2040 still goes into the request.
    EXPECT_GT(later.start, int64_t{0x7FFFFFFF});
    const std::vector<uint8_t> bytes = tal::tool::BuildAddRequest(1, 5, later.start, later.end);
    // The start stamp is at bytes 10 to 13, low byte first. The top byte is above 0x7F here, so it
    // is made unsigned before the shift by 24, which would overflow an int.
    EXPECT_EQ(bytes[10] | bytes[11] << 8 | bytes[12] << 16 | static_cast<uint32_t>(bytes[13]) << 24,
              static_cast<uint32_t>(later.start));
}

TEST(AccountToolFormTest, TheRequestsAreLaidOutByteForByte) {
    const auto search = tal::tool::BuildSearchRequest("Lantern oil");
    ASSERT_TRUE(search.has_value());
    // 2 bytes of opcode and 50 for the name with its closing zero, so 49 letters are the most that
    // fit.
    ASSERT_EQ(search->size(), 52u);
    EXPECT_EQ((*search)[0], 0x53);
    EXPECT_EQ((*search)[1], 0x0B);
    EXPECT_EQ(std::string(search->begin() + 2, search->begin() + 13), "Lantern oil");
    // The name takes bytes 2 to 12; all that follows must be zero, so nothing stray is sent after
    // a short name.
    for (size_t i = 13; i < 52; ++i) EXPECT_EQ((*search)[i], 0) << i;
    EXPECT_TRUE(tal::tool::BuildSearchRequest(std::string(49, 'a')).has_value());
    EXPECT_FALSE(tal::tool::BuildSearchRequest(std::string(50, 'a')).has_value()) << "no room for the end";
    EXPECT_FALSE(tal::tool::BuildSearchRequest("").has_value());

    // Every byte of the first argument differs, so a wrong byte order would show. The end stamp
    // has its top bit set, which checks that large stamps pass through unchanged. In all 2 + 4 * 4
    // = 18 bytes.
    EXPECT_EQ(tal::tool::BuildAddRequest(0x01020304, 7, 0x11223344, 0xA0B0C0D0),
              (std::vector<uint8_t>{0x48, 0x0B, 0x04, 0x03, 0x02, 0x01, 7, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0xD0,
                                    0xC0, 0xB0, 0xA0}));
    EXPECT_EQ(tal::tool::BuildDeleteRequest(501), (std::vector<uint8_t>{0x4A, 0x0B, 0xF5, 0x01, 0, 0}));
}

}  // namespace account_tool_form_test
