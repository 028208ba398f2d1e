// The booking record and the requests the booking windows build, the
// recruiting job set, and the level text checks.
#include "contents/partybooking/CPartyBookingList.h"
#include "network/CConnection.h"
#include "ui/windows/booking/BookingControls.h"
#include "ui/windows/booking/PartyBookingInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <vector>

namespace booking_test {

using Bytes = std::vector<uint8_t>;

TEST(PartyBookingBytes, RequestsAreTheLengthsOfTheTable) {
    namespace b = tal::booking;
    PartyBookingInfo info;
    info.minLevel = 7;
    info.mapCode = 0x0203;
    info.jobs = {1, 11, -1, -1, -1, -1};
    const Bytes registration = b::BuildRegisterRequest(info);
    // Every number goes out low byte first: id 0x0802, level 7, map code 0x0203 as 3, 2, then six
    // 16-bit job slots with -1 as 0xFF 0xFF. That makes 2 + 2 + 2 + 12 = 18 bytes.
    EXPECT_EQ(registration, (Bytes{0x02, 0x08, 7, 0, 3, 2, 1, 0, 11, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(b::BuildSearchRequest(0, 0, -1, 0), (Bytes{0x04, 0x08, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 10, 0}));
    EXPECT_EQ(b::BuildSearchRequest(30, 0x0203, 11, 0x01020304),
              (Bytes{0x04, 0x08, 30, 0, 3, 2, 11, 0, 4, 3, 2, 1, 10, 0}));
    EXPECT_EQ(b::BuildWithdrawRequest(), (Bytes{0x06, 0x08}));
    EXPECT_EQ(b::BuildJobUpdateRequest({1, -1, 24, -1, -1, -1}),
              (Bytes{0x08, 0x08, 1, 0, 0xFF, 0xFF, 24, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // The id is read back from the first two bytes and looked up in the packet table, so a builder
    // whose length departs from the table fails here.
    for (const Bytes& packet : {registration, b::BuildSearchRequest(1, 2, 3, 4), b::BuildWithdrawRequest(),
                                b::BuildJobUpdateRequest({})})
        EXPECT_EQ(CConnection::GetPacketSize(packet[0] | packet[1] << 8), static_cast<int>(packet.size()));
}

TEST(PartyBookingBytes, TheRecordOfAnAdvertisement) {
    PartyBookingEntry entry;
    entry.level = 45;
    // Region and map index share one 16-bit code with the region in the high byte: 2 and 3 become
    // 0x0203.
    entry.region = 2;
    entry.mapIndex = 3;
    entry.jobs = {4, 5, 6, -1, -1, -1};
    const PartyBookingInfo info = PartyBookingInfo::FromEntry(entry);
    EXPECT_EQ(info.minLevel, 45);
    EXPECT_EQ(info.mapCode, 0x0203);
    EXPECT_EQ(info.jobs, entry.jobs);
    Bytes out;
    info.Write(out);
    EXPECT_EQ(out.size(), PartyBookingInfo::kBytes);
    const Bytes whole = entry.Bytes();
    // Level and map code take two bytes each and the six jobs twelve, which makes the 16 compared
    // here.
    const Bytes tail(whole.end() - 16, whole.end());
    EXPECT_EQ(out, tail) << "the last 16 bytes of an advertisement";
}

// The jobs up to the first negative one, at most six, all still recruiting.
TEST(PartyBookingBytes, TheRecruitingJobSet) {
    RecruitingJobSet set;
    // A leftover key that must be gone afterwards: Fill replaces the set and does not add to it.
    set.jobs = {{99, 1}};
    // Job 20 is the seventh before the -1, so the limit of six drops it.
    const std::array<int16_t, 8> seven = {4, 7, 9, 11, 12, 15, 20, -1};
    set.Fill(seven);
    EXPECT_EQ(set.jobs, (std::map<int16_t, uint8_t>{{4, 1}, {7, 1}, {9, 1}, {11, 1}, {12, 1}, {15, 1}}));
    // 5 and 6 stand behind the -1 and must not count as jobs.
    const std::array<int16_t, 4> ended = {3, -1, 5, 6};
    set.Fill(ended);
    EXPECT_EQ(set.jobs, (std::map<int16_t, uint8_t>{{3, 1}}));
    set.Fill(std::span<const int16_t>());
    EXPECT_TRUE(set.jobs.empty());
}

TEST(PartyBookingBytes, LevelTexts) {
    namespace b = tal::booking;
    struct Case {
        const char* text;
        bool digits;
        int16_t level;
    };
    // LevelOf reads a leading number even where IsDigits refuses the text ("1a" gives 1), so its
    // result alone does not prove a valid level. 99999 passes as digits but wraps in 16 bits to
    // 99999 - 131072 = -31073.
    const Case cases[] = {
        {"", true, 0},        {"7", true, 7},   {"00099", true, 99}, {"1a", false, 1},
        {" 7", false, 7},     {"-3", false, -3}, {"99999", true, static_cast<int16_t>(99999)},
        {"\xB0\xA1", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b::IsDigits(c.text), c.digits) << c.text;
        EXPECT_EQ(b::LevelOf(c.text), c.level) << c.text;
    }
    EXPECT_EQ(b::FormatNumber("at most %d, not %s", 6), "at most 6, not %s") << "only the first number is filled";
    EXPECT_EQ(b::FormatNumber("no number", 6), "no number");
}

}  // namespace booking_test
