/*
 * Carries a party application from the applicant to the leader and brings the leader's answer
 * back. The application is parsed, matched against the connected clients and stored on the
 * leader's recruitDesk, and the leader is sent a join request. His answer must match an entry on
 * that desk; taking the entry removes it, and acceptance sends both players the same two-member
 * party list. The read and build functions only turn packets into values and back, and two of the
 * builders make the practice clan's packets.
 */
#include "PracticeRecruit.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {

namespace {

constexpr size_t kApplicantNameBytes = 24;

// The size is a minimum, so a longer packet passes too. Length is tested before the id bytes are
// read, and the id is little-endian: bytes E6 0A give 0x0AE6.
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
    // Any nonzero byte counts as acceptance; this is the eleventh byte, after the id and two
    // 32-bit words.
    accepted = r.U8() != 0;
    return r.Ok();
}

std::vector<uint8_t> BuildJoinRequest(const Applicant& applicant) {
    ByteWriter w;
    w.U16(kPartyJoinRequest);
    w.U32(applicant.charId);
    w.U32(applicant.accountId);
    // The fixed width keeps the later fields in place: the name starts at offset 10, so level is
    // at 34 and job at 36 whatever the name's length.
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
    // Holds the place of the packet length, which is known only once the names are written.
    w.U16(0);
    w.I32(kPracticeClanId);
    w.FixedString("Tidewardens", 24);
    w.FixedString("Saltmere Keep", 24);
    w.FixedString(mapName, 16);
    // Both counts precede the names, and the names follow in the same order, allies first, so a
    // reader can tell where the rivals begin.
    w.U8(static_cast<uint8_t>(allies.size()));
    w.U8(static_cast<uint8_t>(rivals.size()));
    for (const auto* list : {&allies, &rivals})
        for (const std::string& name : *list) w.FixedString(name, 24);
    std::vector<uint8_t> bytes = w.Bytes();
    // One ally and four rivals give 74 + 5 * 24 = 194 bytes, stored low byte first as C2 00.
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
    // Only the account is compared, so a second character of a waiting account is refused as well.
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
    // Copied out before the erase, which invalidates the iterator.
    out = *it;
    waiting_.erase(it);
    return true;
}

// ---- The recruitment's requests of a player on the map ----
namespace {

void PartyApplication(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    uint32_t leaderChar = 0, leaderAccount = 0;
    if (!client.ready || !ReadPartyApplication(r.p, r.n, leaderChar, leaderAccount)) return;
    if (leaderAccount == client.accountId) return;
    const tal::net::CharacterRecord& me = *client.character;
    const Applicant applicant{client.accountId, static_cast<uint32_t>(me.charId), me.name,
                              static_cast<uint16_t>(client.status.baseLevel), static_cast<uint16_t>(me.job)};
    // Add stands last in the condition, so it runs only for the matching leader, and a full desk
    // or a repeated application sends him no second request. If no leader matches, the applicant
    // gets no answer from here.
    for (auto& other : server.Clients())
        if (other->onMap && other->ready && other->accountId == leaderAccount &&
            static_cast<uint32_t>(other->character->charId) == leaderChar && other->recruitDesk.Add(applicant))
            return server.Queue(*other, BuildJoinRequest(applicant));
}

void PartyJoinAnswer(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    uint32_t charId = 0, accountId = 0;
    bool accepted = false;
    Applicant applicant;
    if (!client.ready || !ReadJoinAnswer(r.p, r.n, charId, accountId, accepted)) return;
    // Only an application this leader holds can be answered.
    if (!client.recruitDesk.Take(accountId, charId, applicant) || !accepted) return;
    for (auto& other : server.Clients()) {
        if (!other->onMap || !other->ready || other->accountId != applicant.accountId) continue;
        // Entry 0 is the answering leader with role 0 and entry 1 the applicant with role 1; both
        // are filled from the connected clients, not from the stored application.
        std::vector<tal::net::PartyListMember> members(2);
        for (int i = 0; i < 2; ++i) {
            const PracticeServer::Client& who = i == 0 ? client : *other;
            tal::net::PartyListMember& m = members[static_cast<size_t>(i)];
            m.accountId = who.accountId;
            m.charId = static_cast<uint32_t>(who.character->charId);
            m.name = who.character->name;
            m.mapName = server.Options().mapName + ".gat";
            m.role = i == 0 ? 0 : 1;
            m.job = static_cast<uint16_t>(who.character->job);
            m.baseLevel = static_cast<uint16_t>(who.status.baseLevel);
        }
        const std::vector<uint8_t> list = tal::net::BuildPartyList(kPracticePartyName, members);
        server.Queue(client, list);
        return server.Queue(*other, list);
    }
}

}  // namespace

void AddRecruitRequests(RequestTable& table) {
    table.Add(kPartyApply, PartyApplication);
    table.Add(kPartyJoinAnswer, PartyJoinAnswer);
}

}  // namespace tal::practice
