/*
 * Keeps one process-wide count of unfinished saves, which removal never takes below zero.
 */
#include "contents/http/PendingWebSaves.h"

namespace tal::web {

namespace {
int32_t g_pending = 0;
}

void AddPendingSave() { ++g_pending; }
void RemovePendingSave() {
    if (g_pending > 0) --g_pending;
}
int32_t PendingSaveCount() { return g_pending; }

}  // namespace tal::web
