/*
 * Answers the requests of the battleground queues from a small state kept per connection.
 * EntryQueueRequest passes each packet to AnswerEntryQueue, which reads the id again, changes the
 * session and returns the replies in sending order. A wait runs from joining, through the first
 * question about it, which also brings the offer, to an answer or a cancel. The offered flag is
 * set only while waitingIn holds a name, and both are cleared together, so a new wait starts
 * without an old offer.
 */
#include "PracticeEntryQueue.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <iterator>

namespace tal::practice {
namespace {

constexpr size_t kQueueNameBytes = 24;
constexpr uint8_t kQueueAccepted = 1;
constexpr uint8_t kQueueUnknown = 3;
constexpr uint8_t kQueueDuplicate = 7;
constexpr uint8_t kQueueCancelled = 1;
constexpr uint8_t kQueueNotWaiting = 11;
constexpr uint8_t kQueueNoOffer = 3;
constexpr uint8_t kQueueSentOn = 1;

// The match is exact, including case, and an empty name matches no queue, so joining cannot store
// an empty waitingIn.
bool KnownQueue(const std::string& name) {
    for (const char* known : kPracticeQueueNames)
        if (name == known) return true;
    return false;
}

std::vector<uint8_t> QueueResult(uint16_t id, uint8_t result, const std::string& name) {
    tal::ByteWriter w;
    w.U16(id);
    w.U8(result);
    // At most 23 bytes of the name go into the 24-byte field, which keeps its last byte free of
    // the name.
    w.FixedString(name.substr(0, kQueueNameBytes - 1), kQueueNameBytes);
    return w.Bytes();
}

// Alone in the queue: always first in line.
std::vector<uint8_t> QueueStatus(const std::string& name) {
    tal::ByteWriter w;
    w.U16(kEntryQueueStatus);
    w.FixedString(name.substr(0, kQueueNameBytes - 1), kQueueNameBytes);
    w.I32(1);
    return w.Bytes();
}

// The entry into the queue's battleground, named after the queue on both counts.
std::vector<uint8_t> QueueOffer(const std::string& name) {
    tal::ByteWriter w;
    w.U16(kEntryQueueOffer);
    w.FixedString(name.substr(0, kQueueNameBytes - 1), kQueueNameBytes);
    w.FixedString(name.substr(0, kQueueNameBytes - 1), kQueueNameBytes);
    return w.Bytes();
}

}  // namespace

std::vector<std::vector<uint8_t>> AnswerEntryQueue(EntryQueueSession& session, const uint8_t* packet, int length) {
    // A negative length counts as an empty packet instead of turning into a huge size.
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    const uint16_t id = r.U16();
    if (id == kEntryQueueJoin) {
        r.U16();  // alone, party or guild: the practice queues take any
        const std::string name = r.FixedString(kQueueNameBytes);
        // Checked after the reads and before the session is touched, so a packet cut short changes
        // nothing and gets no reply.
        if (!r.Ok()) return {};
        if (!KnownQueue(name)) return {QueueResult(kEntryQueueJoinResult, kQueueUnknown, name)};
        // One wait at a time: joining a second known queue is refused just like joining the same
        // one again, and the first wait stays.
        if (!session.waitingIn.empty()) return {QueueResult(kEntryQueueJoinResult, kQueueDuplicate, name)};
        session.waitingIn = name;
        return {QueueResult(kEntryQueueJoinResult, kQueueAccepted, name), QueueStatus(name)};
    }
    if (id == kEntryQueueCancel) {
        const std::string name = r.FixedString(kQueueNameBytes);
        if (!r.Ok()) return {};
        // The name must be that of the current wait; a cancel for another queue leaves the wait
        // and its offer as they are.
        if (session.waitingIn.empty() || session.waitingIn != name)
            return {QueueResult(kEntryQueueCancelResult, kQueueNotWaiting, name)};
        session.waitingIn.clear();
        session.offered = false;
        return {QueueResult(kEntryQueueCancelResult, kQueueCancelled, name)};
    }
    if (id == kEntryQueueWhere) {
        const std::string name = r.FixedString(kQueueNameBytes);
        if (!r.Ok()) return {};
        if (session.waitingIn.empty()) return {QueueResult(kEntryQueueError, kQueueNotWaiting, name)};
        // The replies name the queue really waited in, not the one asked about. The first question
        // brings status and offer, later ones the status alone, so one wait gets one offer.
        if (session.offered) return {QueueStatus(session.waitingIn)};
        session.offered = true;
        return {QueueStatus(session.waitingIn), QueueOffer(session.waitingIn)};
    }
    if (id == kEntryQueueAnswer) {
        const uint8_t answer = r.U8();
        const std::string name = r.FixedString(kQueueNameBytes);
        // The second name is read only so that a packet too short to hold it fails the check
        // below.
        r.FixedString(kQueueNameBytes);
        // 1 accepts and 2 declines; other values get no reply and leave the offer standing.
        if (!r.Ok() || (answer != 1 && answer != 2)) return {};
        if (!session.offered || name != session.waitingIn) return {QueueResult(kEntryQueueError, kQueueNoOffer, name)};
        // Accepted or declined, the wait is over: the client forgets its queue.
        const std::string queue = session.waitingIn;
        // Cleared before the replies are built, so a repeated answer finds no offer and gets the
        // error.
        session.waitingIn.clear();
        session.offered = false;
        tal::ByteWriter reset;
        reset.U16(kEntryQueueReset);
        if (answer == 2) {
            tal::ByteWriter w;
            w.U16(kEntryQueueDeclined);
            w.FixedString(queue.substr(0, kQueueNameBytes - 1), kQueueNameBytes);
            return {w.Bytes(), reset.Bytes()};
        }
        // Sent on to the battleground the queue names, on both counts.
        tal::ByteWriter w;
        w.U16(kEntryQueueForward);
        w.U8(kQueueSentOn);
        w.FixedString(queue.substr(0, kQueueNameBytes - 1), kQueueNameBytes);
        w.FixedString(queue.substr(0, kQueueNameBytes - 1), kQueueNameBytes);
        return {w.Bytes(), reset.Bytes()};
    }
    return {};
}

// ---- The entry queue's requests of a player on the map ----
namespace {

void EntryQueueRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    for (const std::vector<uint8_t>& reply : AnswerEntryQueue(client.entryQueue, r.p, r.n)) server.Queue(client, reply);
}

}  // namespace

void AddEntryQueueRequests(RequestTable& table) {
    // One handler serves the four ids, because AnswerEntryQueue tells them apart itself.
    table.Add({kEntryQueueJoin, kEntryQueueCancel, kEntryQueueWhere, kEntryQueueAnswer}, EntryQueueRequest);
}

}  // namespace tal::practice
