/*
 * Keeps the current log in shared lists and opens the window on it. Show closes an old window,
 * fills the lists and only then makes the new window, which reads the list sizes and the
 * generation as it is built.
 */
#include "ui/windows/progress_events_options/utility/GuildStorageLog.h"

#include "ui/framework/UIWindowMgr.h"

namespace GuildStorageLog {

std::vector<GuildStorageLogEntry> all;
std::vector<GuildStorageLogEntry> kind1;
std::vector<GuildStorageLogEntry> other;

namespace {
uint32_t g_generation = 0;
}  // namespace

uint32_t Generation() { return g_generation; }

void Fill(std::vector<GuildStorageLogEntry> entries) {
    Clear();
    ++g_generation;
    // The parameter is empty after the move, so the split reads from all.
    all = std::move(entries);
    for (const GuildStorageLogEntry& entry : all) (entry.kind == 1 ? kind1 : other).push_back(entry);
}

void Clear() {
    all.clear();
    kind1.clear();
    other.clear();
}

void Show(std::vector<GuildStorageLogEntry> entries) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kWindowId)) windows.DeleteWindow(kWindowId);
    Fill(std::move(entries));
    windows.MakeWindow(kWindowId);
}

}  // namespace GuildStorageLog
