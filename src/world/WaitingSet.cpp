/*
 * Carries a wrapping 32-bit clock on in 64 bits and looks up a waiting object's list node.
 */
#include "world/WaitingSet.h"

#include "platform/Clock.h"
#include "world/CGameObject.h"

namespace tal {

int64_t WaitingSet::Now() {
    const uint32_t now = platform::TimeGetTime();
    // The signed difference survives the wrap: from 0xFFFFFFF0 to 0x10 adds 32.
    clock = clockStarted ? clock + static_cast<int32_t>(now - lastClock) : now;
    clockStarted = true;
    lastClock = now;
    return clock;
}

ObjectList::iterator* WaitingSet::Find(const CGameObject* object) {
    ObjectList::iterator* found = at.Find(object->serial);
    return found && **found == object ? found : nullptr;
}

}  // namespace tal
