#pragma once
// Saves (and the party board's stop) posted and not yet completed, of every
// feature: shut-down waits for all of them. Main thread only.
#include <cstdint>

namespace tal::web {

void AddPendingSave();
void RemovePendingSave();  // in the work's Complete
int32_t PendingSaveCount();

}  // namespace tal::web
