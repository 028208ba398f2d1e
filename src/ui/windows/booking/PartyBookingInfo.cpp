/*
 * Turns booking data into request packets and sends them, and keeps the jobs of the player's
 * running advertisement. Each Build function writes the request id first and then the fields in
 * their fixed order; SendRequest reads that id back to check the length before the packet goes
 * out. RecruitingJobSet is one shared instance, filled from a job list.
 */
#include "ui/windows/booking/PartyBookingInfo.h"

#include "contents/partybooking/CPartyBookingList.h"
#include "foundation/ByteWriter.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

const char* const kBookingBoxCaption = kMessageBoxCaption;

}  // namespace

// Appends to out, after whatever it already holds: 2 + 2 + 6 x 2 = 16 bytes.
void PartyBookingInfo::Write(std::vector<uint8_t>& out) const {
    tal::ByteWriter w;
    w.I16(minLevel);
    w.U16(mapCode);
    for (int16_t job : jobs) w.I16(job);
    out.insert(out.end(), w.Bytes().begin(), w.Bytes().end());
}

PartyBookingInfo PartyBookingInfo::FromEntry(const PartyBookingEntry& entry) {
    PartyBookingInfo info;
    info.minLevel = entry.level;
    info.mapCode = static_cast<uint16_t>(entry.MapKey());
    info.jobs = entry.jobs;
    return info;
}

RecruitingJobSet& RecruitingJobSet::GetInstance() {
    static RecruitingJobSet set;
    return set;
}

void RecruitingJobSet::Fill(std::span<const int16_t> list) {
    jobs.clear();
    int taken = 0;
    for (int16_t job : list) {
        // Duplicates count towards the six but share one key: 5, 5, 9, -1 takes three and leaves
        // jobs 5 and 9.
        if (job < 0 || taken == PartyBookingInfo::kJobSlots) break;
        jobs[job] = 1;
        ++taken;
    }
}

namespace tal::booking {

std::string JobName(int number) { return CPartyBookingList::JobWord(number); }

std::vector<uint8_t> BuildRegisterRequest(const PartyBookingInfo& info) {
    ByteWriter w;
    w.U16(kRegisterRequest);
    std::vector<uint8_t> out = w.Bytes();
    info.Write(out);
    return out;
}

// The packet is 2 + 2 + 2 + 2 + 4 + 2 = 14 bytes; changing a field's width changes the length
// SendRequest compares.
std::vector<uint8_t> BuildSearchRequest(int16_t level, int16_t mapCode, int16_t job, int32_t startId) {
    ByteWriter w;
    w.U16(kSearchRequest);
    w.I16(level);
    w.I16(mapCode);
    w.I16(job);
    w.I32(startId);
    w.I16(kSearchPageSize);
    return w.Bytes();
}

std::vector<uint8_t> BuildWithdrawRequest() {
    ByteWriter w;
    w.U16(kWithdrawRequest);
    return w.Bytes();
}

std::vector<uint8_t> BuildJobUpdateRequest(const std::array<int16_t, 6>& jobs) {
    ByteWriter w;
    w.U16(kJobUpdateRequest);
    for (int16_t job : jobs) w.I16(job);
    return w.Bytes();
}

void SendRequest(const std::vector<uint8_t>& packet) {
    if (packet.size() < 2) return;
    // The id is read low byte first: bytes 02 08 give 0x0802.
    const int id = packet[0] | (packet[1] << 8);
    // The length table's length: a builder that disagrees sends nothing.
    if (CConnection::GetPacketSize(id) != static_cast<int>(packet.size())) return;
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

int ShowBox(const std::string& text) {
    return UIWindowMgr::GetInstance().MessageBox(text, 0, 1, 0, 0, kBookingBoxCaption, 280, 120);
}

}  // namespace tal::booking
