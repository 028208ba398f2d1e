/*
 * Keeps a connection's homunculus and mercenary up to date and tells the client about them. A
 * request from the map goes through HomunRequest to AnswerHomunRequest, which checks it, changes
 * the session and answers with the whole status record rather than the changed field. A classId of
 * -1 marks a companion as gone, and from then on its requests get no answer. The skill lists are
 * fixed and do not depend on the session.
 */
#include "PracticeHomun.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/SkillPackets.h"

#include <algorithm>
#include <ctime>

namespace tal::practice {

namespace {

constexpr size_t kHomunNameBytes = 24;
constexpr uint8_t kFeed = 1, kDelete = 2;
// Equal to kDelete, but the two never mix: this one is compared only with the action of
// kMercenaryCommandRequest.
constexpr uint8_t kDismiss = 2;

}  // namespace

std::vector<uint8_t> BuildHomunStatus(const HomunSession& h) {
    tal::ByteWriter w;
    w.U16(kHomunStatus);
    w.U32(h.actorId);
    w.FixedString(h.name, kHomunNameBytes);
    w.U8(h.nameFlag);
    w.U16(h.level);
    w.I16(h.hunger);
    w.I16(h.intimacy);
    w.I16(h.classId);
    for (int16_t value : h.status) w.I16(value);
    w.I16(h.attackDelay);
    w.I32(h.hp);
    w.I32(h.maxHp);
    // The homunculus's sp goes out in 16 bits, the mercenary's in 32. The records also order their
    // fields differently, so a change to one builder does not carry over to the other.
    w.I16(h.sp);
    w.I16(h.maxSp);
    w.I32(h.exp);
    w.I32(h.expNext);
    w.I16(h.attackRange);
    return w.Bytes();
}

std::vector<uint8_t> BuildMercenaryStatus(const MercenarySession& m) {
    tal::ByteWriter w;
    w.U16(kMercenaryStatus);
    w.U32(m.actorId);
    w.FixedString(m.name, kHomunNameBytes);
    w.I16(m.classId);
    w.I16(m.level);
    for (int16_t value : m.status) w.I16(value);
    w.I16(m.attackDelay);
    w.I32(m.hp);
    w.I32(m.maxHp);
    w.I32(m.sp);
    w.I32(m.maxSp);
    w.I32(m.contractEnd);
    w.I16(m.loyalty);
    w.I32(m.summons);
    w.I32(m.kills);
    return w.Bytes();
}

std::vector<std::vector<uint8_t>> AnswerHomunRequest(HomunSession& homun, MercenarySession& merc,
                                                     const uint8_t* packet, int length) {
    // A negative length would turn into a huge size_t, so anything below 1 becomes an empty range.
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    const uint16_t id = r.U16();
    if (id == kHomunCommandRequest) {
        r.U16();
        const uint8_t action = r.U8();
        if (!r.Ok() || homun.classId == -1) return {};
        if (action == kFeed) {
            // The sum is worked out as int and capped before it is narrowed: hunger 42 becomes 62,
            // while 95 becomes 100 instead of 115. Intimacy gains 5 up to 1000 in the same way.
            homun.hunger = static_cast<int16_t>(std::min(100, homun.hunger + 20));
            homun.intimacy = static_cast<int16_t>(std::min(1000, homun.intimacy + 5));
        } else if (action == kDelete) {
            // Only the class changes; the status sent below carries the -1 to the client, and the
            // check above refuses every later command.
            homun.classId = -1;
        } else {
            return {};
        }
        return {BuildHomunStatus(homun)};
    }
    if (id == kHomunNameRequest) {
        // Unlike the two command requests, this one has no 16-bit word between the id and its
        // data.
        std::string name = r.FixedString(kHomunNameBytes);
        if (!r.Ok() || name.empty() || homun.classId == -1) return {};
        homun.name = std::move(name);
        homun.nameFlag = 1;
        return {BuildHomunStatus(homun)};
    }
    if (id == kMercenaryCommandRequest) {
        r.U16();
        const uint8_t action = r.U8();
        if (!r.Ok() || action != kDismiss || merc.classId == -1) return {};
        merc.classId = -1;
        return {BuildMercenaryStatus(merc)};
    }
    return {};
}

// The lists share the player's record layout; only the packet id differs.
static std::vector<uint8_t> CompanionSkillList(uint16_t id, const std::vector<tal::net::ListedSkill>& skills) {
    std::vector<uint8_t> packet = tal::net::BuildSkillList(skills);
    // The id is overwritten in place, low byte first: 0x0235 becomes 0x35, 0x02.
    packet[0] = static_cast<uint8_t>(id);
    packet[1] = static_cast<uint8_t>(id >> 8);
    return packet;
}

std::vector<uint8_t> BuildHomunSkillList() {
    // A target skill, a self skill and one not learned yet.
    return CompanionSkillList(0x0235, {{8001, 1, 3, 12, 1, "", 1}, {8002, 4, 2, 20, 1, "", 1}, {8003, 1, 0, 0, 1, "", 1}});
}

std::vector<uint8_t> BuildMercenarySkillList() {
    return CompanionSkillList(0x029D, {{8201, 1, 2, 15, 2, "", 0}, {8202, 0, 1, 0, 0, "", 0}});
}

// ---- The homunculus's and the mercenary's requests of a player on the map ----
namespace {

void HomunRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    // A mileage request reaches this handler under one of the three ids registered below, so it
    // has to be picked out before AnswerHomunRequest reads it as a companion command.
    if (PracticeAttendance::IsMileageRequest(r.p, static_cast<size_t>(r.n)))
        return server.Queue(client, client.attendance.Mileage(static_cast<int64_t>(std::time(nullptr))));
    for (const std::vector<uint8_t>& bytes : AnswerHomunRequest(client.homun, client.merc, r.p, r.n))
        server.Queue(client, bytes);
}

}  // namespace

void AddHomunRequests(RequestTable& table) {
    table.Add({kHomunCommandRequest, kHomunNameRequest, kMercenaryCommandRequest}, HomunRequest);
}

}  // namespace tal::practice
