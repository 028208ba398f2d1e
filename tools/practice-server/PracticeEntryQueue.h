#pragma once
// The practice battleground queues: a player joins one of the sample
// queues, asks where the wait stands, and cancels. Nobody else ever joins:
// asking where the wait stands fills the queue, so the entry is offered
// then, and accepting (the player is sent on) or declining (noted) ends the
// wait. Asking after a wait or answering an offer that was not made is an
// error the player is told of. Kept per connection.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kEntryQueueJoin = 0x08D7;
inline constexpr uint16_t kEntryQueueCancel = 0x08DA;
inline constexpr uint16_t kEntryQueueWhere = 0x090A;
inline constexpr uint16_t kEntryQueueJoinResult = 0x08D8;
inline constexpr uint16_t kEntryQueueStatus = 0x08D9;
inline constexpr uint16_t kEntryQueueCancelResult = 0x08DB;
inline constexpr uint16_t kEntryQueueOffer = 0x08DF;
inline constexpr uint16_t kEntryQueueAnswer = 0x08E0;
inline constexpr uint16_t kEntryQueueReset = 0x090E;
inline constexpr uint16_t kEntryQueueDeclined = 0x08DC;
inline constexpr uint16_t kEntryQueueError = 0x08DE;
inline constexpr uint16_t kEntryQueueForward = 0x08E1;

// The queue names the sample data's list defines.
inline constexpr const char* kPracticeQueueNames[] = {"Cinder Vale", "Mirewood Ring"};

struct EntryQueueSession {
    std::string waitingIn;  // empty: in no queue
    bool offered = false;   // the entry was offered and not yet answered
};

// The replies to one entry-queue request, in order; none for a request too
// short or of another id.
std::vector<std::vector<uint8_t>> AnswerEntryQueue(EntryQueueSession& session, const uint8_t* packet, int length);

}  // namespace tal::practice
