/*
 * Runs a once-a-day check-in calendar with a points badge, and answers the map requests behind it.
 * A handler turns the clock into a day number, lets CheckIn change the day count, last day and
 * points, then queues packets built from that state. Mileage is built after CheckIn in the same
 * request, or the badge would show the old points.
 */
#include "PracticeAttendance.h"

#include "PracticeClient.h"
#include "PracticeMenuBar.h"
#include "PracticeRequests.h"

#include "SampleAttendanceAssets.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/ItemPackets.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace tal::practice {
namespace {

constexpr uint16_t kOpenWindowId = 0x0A68;
constexpr size_t kServiceNameBytes = 24;
constexpr const char* kServiceName = "AMBERCLUBS";
constexpr int64_t kHourSeconds = 3600;

}  // namespace

// The last decimal digit is today's mark: 3 days with today checked gives 31, with today still
// open 30.
std::vector<uint8_t> PracticeAttendance::Notice(int64_t day) const {
    tal::ByteWriter w;
    w.U16(kKindNotice);
    w.U8(kAttendanceKind);
    w.I32(daysChecked * 10 + (CheckedOn(day) ? 1 : 0));
    return w.Bytes();
}

std::vector<uint8_t> PracticeAttendance::CheckIn(int64_t day, PracticeItems& bag, bool& given) {
    given = false;
    tal::ByteWriter w;
    w.U16(kAttendanceResult);
    // Both refusals come before any change, so a repeated request pays nothing and still reports
    // the current count.
    if (CheckedOn(day) || daysChecked >= tal::tools::kSampleAttendanceDays) {
        w.I32(kRefused);
        w.I32(daysChecked);
        return w.Bytes();
    }
    // Counted up before the lookup, so the first check-in asks for reward 1, not 0.
    ++daysChecked;
    lastDay = day;
    const auto [itemId, count] = tal::tools::SampleAttendanceReward(daysChecked);
    tal::net::ListItem reward;
    reward.itemId = static_cast<uint32_t>(itemId);
    reward.type = PracticeItems::kUsableType;
    reward.count = static_cast<int16_t>(count);
    bag.Put(reward);
    given = true;
    points += kPointsPerCheckIn;
    w.I32(kCheckedIn);
    w.I32(daysChecked);
    return w.Bytes();
}

std::vector<uint8_t> PracticeAttendance::Mileage(int64_t now) const {
    // A clock set back before cycleStart gives 0 rather than a negative value; 7300 seconds after
    // it gives 7300 % 3600 = 100.
    const int64_t elapsed = now >= cycleStart ? (now - cycleStart) % kHourSeconds : 0;
    tal::ByteWriter w;
    w.U16(kMileageStatus);
    w.U8(1);
    // Each whole hundred of points adds a grade, up to the sample's highest: the starting 120
    // gives 1 + 1 = 2, and two check-ins make 200, which gives 3.
    w.U8(static_cast<uint8_t>(std::clamp(1 + points / 100, 1, tal::tools::kSampleMileageGrades)));
    w.U32(static_cast<uint32_t>(points));
    w.U32(static_cast<uint32_t>(elapsed));
    return w.Bytes();
}

bool PracticeAttendance::IsOpenRequest(const uint8_t* packet, size_t length) {
    tal::ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint8_t kind = r.U8();
    return r.Ok() && id == kOpenWindowId && kind == kOpenAttendanceKind;
}

bool PracticeAttendance::IsMileageRequest(const uint8_t* packet, size_t length) {
    tal::ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const std::string name = r.FixedString(kServiceNameBytes);
    return r.Ok() && id == kMileageDetails && name == kServiceName;
}

// ---- The calendar's requests of a player on the map ----
namespace {

// The clock is read once, so the day and the badge's seconds come from the same moment. A refused
// check-in skips the bag lists and the save but still gets its answer and the badge.
void AttendanceCheckIn(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (!client.ready) return;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    bool given = false;
    const std::vector<uint8_t> answer = client.attendance.CheckIn(PracticeAttendance::DayOf(now), client.items, given);
    if (given) {
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
        // The day stands checked at once: a server stopped before the player
        // leaves must not open the calendar for it again.
        server.SaveHoldings(client);
    }
    server.Queue(client, answer);
    return server.Queue(client, client.attendance.Mileage(now));
}

void AttendanceOpen(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (client.ready && PracticeAttendance::IsOpenRequest(r.p, static_cast<size_t>(r.n)))
        server.Queue(client, client.attendance.Notice(PracticeAttendance::DayOf(std::time(nullptr))));
}

}  // namespace

void AddAttendanceRequests(RequestTable& table) {
    table.Add(kAttendanceCheckIn, AttendanceCheckIn);
    table.Add(kOpenWindowRequest, AttendanceOpen);
}

}  // namespace tal::practice
