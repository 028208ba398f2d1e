#pragma once
// The keys the client's works carry. Works with equal keys never run at the
// same time and run in posting order.
#include <cstdint>

#include "platform/Clock.h"

namespace tal::asyncwork {

// Most works: the millisecond tick of their Init, high half 0, so only works
// initialised in the same millisecond are kept apart.
inline uint64_t TickKey() { return tal::platform::TimeGetTime(); }

// A tick key would let two saves of the same stored data, posted a few
// milliseconds apart, run at once and reach the service in either order, the
// older write winning. The saves of one kind of stored data share a key
// instead, so they run one after another in posting order; loads keep the
// tick key and never wait behind a save. The high half is never 0, so these
// never meet a tick key.
inline constexpr uint64_t kAccountLinkedUserDataKey = (uint64_t{1} << 32) | 1;
inline constexpr uint64_t kCharacterLinkedUserDataKey = (uint64_t{1} << 32) | 2;
inline constexpr uint64_t kMerchantStoreInformationKey = (uint64_t{1} << 32) | 3;

}  // namespace tal::asyncwork
