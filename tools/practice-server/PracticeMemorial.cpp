/*
 * Plays the dungeon's life as a cycle held in one counter, the sequence's step. Each call to
 * NextMemorialStep builds one packet and moves the counter on; the fifth reports the vanishing and
 * sets it back to 0. AnswerMemorialCommand shares that counter, so a destroy order ends the cycle
 * early. The map request at the end runs it on the client's own sequence and queues whatever comes
 * back.
 */
#include "PracticeMemorial.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"
#include "platform/LocalTime.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr uint16_t kMemorialWaitingId = 0x02CB;
constexpr uint16_t kMemorialRankId = 0x02CC;
constexpr uint16_t kMemorialInfoId = 0x02CD;
constexpr uint16_t kMemorialStateId = 0x02CE;
constexpr size_t kMemorialNameBytes = 61;
constexpr uint32_t kMemorialDestroyCommand = 3;
constexpr uint32_t kMemorialVanishedState = 3;

// The callers set one of the two times and leave the other 0: the deadline while entry is open,
// the end time once the mission runs.
std::vector<uint8_t> MemorialInfo(uint32_t deadline, uint32_t endTime) {
    tal::ByteWriter w;
    w.U16(kMemorialInfoId);
    w.FixedString(kPracticeDungeonName, kMemorialNameBytes);
    w.U32(deadline);
    w.U32(endTime);
    return w.Bytes();
}

}  // namespace

bool IsMemorialWord(const std::string& line) { return line == "!memorial"; }

std::vector<uint8_t> NextMemorialStep(MemorialSequence& sequence, uint32_t now) {
    tal::ByteWriter w;
    switch (sequence.step) {
    case 0:
        w.U16(kMemorialWaitingId);
        w.FixedString(kPracticeDungeonName, kMemorialNameBytes);
        w.U16(2);
        break;
    case 1:
        w.U16(kMemorialRankId);
        w.U16(1);
        break;
    // This case and the next return directly, so they advance the step themselves. With now at
    // 1000 the deadline is 1000 + 10 * 60 = 1600.
    case 2: ++sequence.step; return MemorialInfo(now + kPracticeEntryMinutes * 60, 0);
    case 3: ++sequence.step; return MemorialInfo(0, now + kPracticeMissionMinutes * 60);
    default:
        // Nobody went in: the dungeon is gone, and the next word starts afresh.
        sequence.step = 0;
        w.U16(kMemorialStateId);
        w.U32(kMemorialVanishedState);
        w.U32(now);
        return w.Bytes();
    }
    ++sequence.step;
    return w.Bytes();
}

std::vector<uint8_t> AnswerMemorialCommand(MemorialSequence& sequence, const uint8_t* packet, size_t length,
                                           uint32_t now) {
    tal::ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint32_t command = r.U32();
    // Step 0 means no dungeon exists, before the first word or after a vanishing, so there is
    // nothing to destroy. The empty result tells the caller to send nothing.
    if (!r.Ok() || id != kMemorialCommandId || command != kMemorialDestroyCommand || sequence.step == 0) return {};
    sequence.step = 0;
    tal::ByteWriter w;
    w.U16(kMemorialStateId);
    w.U32(kMemorialVanishedState);
    w.U32(now);
    return w.Bytes();
}

// ---- The memorial's request of a player on the map ----
namespace {

void MemorialCommand(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    const std::vector<uint8_t> answer = AnswerMemorialCommand(client.memorial, r.p, static_cast<size_t>(r.n),
                                                              static_cast<uint32_t>(tal::platform::TimeNow()));
    if (!answer.empty()) server.Queue(client, answer);
}

}  // namespace

void AddMemorialRequests(RequestTable& table) {
    table.Add(kMemorialCommandId, MemorialCommand);
}

}  // namespace tal::practice
