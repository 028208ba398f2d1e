#include "PracticeRecruit.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {

namespace {

constexpr size_t kApplicantNameBytes = 24;

bool IsPacket(const uint8_t* packet, int length, uint16_t id, int size) {
    return packet && length >= size && (packet[0] | packet[1] << 8) == id;
}

}  // namespace

bool ReadPartyApplication(const uint8_t* packet, int length, uint32_t& leaderChar, uint32_t& leaderAccount) {
    if (!IsPacket(packet, length, kPartyApply, 10)) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Seek(2);
    leaderChar = r.U32();
    leaderAccount = r.U32();
    return r.Ok();
}

bool ReadJoinAnswer(const uint8_t* packet, int length, uint32_t& charId, uint32_t& accountId, bool& accepted) {
    if (!IsPacket(packet, length, kPartyJoinAnswer, 11)) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Seek(2);
    charId = r.U32();
    accountId = r.U32();
    accepted = r.U8() != 0;
    return r.Ok();
}

std::vector<uint8_t> BuildJoinRequest(const Applicant& applicant) {
    ByteWriter w;
    w.U16(kPartyJoinRequest);
    w.U32(applicant.charId);
    w.U32(applicant.accountId);
    w.FixedString(applicant.name, kApplicantNameBytes);
    w.U16(applicant.level);
    w.U16(applicant.job);
    return w.Bytes();
}

std::vector<uint8_t> BuildPracticeClan(const std::string& mapName) {
    const std::vector<std::string> allies{"Ashveil Order"};
    const std::vector<std::string> rivals{"Gloomfen Pact", "Cinder Wake", "Hollow Lantern", "Brine Court"};
    ByteWriter w;
    w.U16(0x098A);
    w.U16(0);
    w.I32(kPracticeClanId);
    w.FixedString("Tidewardens", 24);
    w.FixedString("Saltmere Keep", 24);
    w.FixedString(mapName, 16);
    w.U8(static_cast<uint8_t>(allies.size()));
    w.U8(static_cast<uint8_t>(rivals.size()));
    for (const auto* list : {&allies, &rivals})
        for (const std::string& name : *list) w.FixedString(name, 24);
    std::vector<uint8_t> bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

std::vector<uint8_t> BuildPracticeClanCounts(uint16_t online) {
    ByteWriter w;
    w.U16(0x0988);
    w.U16(online);
    w.U16(0);
    return w.Bytes();
}

bool RecruitDesk::Add(const Applicant& applicant) {
    if (waiting_.size() >= kMaxWaiting) return false;
    if (std::any_of(waiting_.begin(), waiting_.end(),
                    [&](const Applicant& a) { return a.accountId == applicant.accountId; }))
        return false;
    waiting_.push_back(applicant);
    return true;
}

bool RecruitDesk::Take(uint32_t accountId, uint32_t charId, Applicant& out) {
    const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                 [&](const Applicant& a) { return a.accountId == accountId && a.charId == charId; });
    if (it == waiting_.end()) return false;
    out = *it;
    waiting_.erase(it);
    return true;
}

}  // namespace tal::practice
