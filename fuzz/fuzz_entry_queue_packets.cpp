// Feeds each input to the eight entry-queue replies through the handler
// table, with a queue list of two and the stand-by window open or closed.
// The first byte picks the reply and the window, the rest is the packet
// after its id, from a buffer of exactly its length so that a read past its
// end is caught.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

constexpr uint16_t kEntryQueueFuzzIds[] = {0x08D8, 0x08D9, 0x08DB, 0x08DC, 0x08DE, 0x08DF, 0x08E1, 0x090E};

void AddQueue(int32_t id, const char* name) {
    auto record = std::make_unique<EntryQueueInfo>();
    record->id = id;
    SetEntryQueueText(record->name, name);
    SetEntryQueueText(record->displayName, name);
    record->teamSize = 3;
    record->opponentSize = 3;
    CEntryQueueMgr::GetMap().emplace(static_cast<uint32_t>(id), std::move(record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        CEntryQueueMgr::CreateInstance();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    CEntryQueueMgr& queues = *CEntryQueueMgr::GetInstance();
    if (CEntryQueueMgr::GetMap().empty()) {
        AddQueue(1, "cinder_vale01");
        AddQueue(2, "mirewood_ring");
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] & 0x80) windows.MakeWindow(CEntryQueueMgr::kStandByWnd);
    if (data[0] & 0x40) queues.current = queues.First();
    const uint16_t id = kEntryQueueFuzzIds[data[0] % std::size(kEntryQueueFuzzIds)];
    fixture->Feed(id, false, data + 1, size - 1);
    for (int window : {CEntryQueueMgr::kQueueListWnd, CEntryQueueMgr::kStandByWnd, CEntryQueueMgr::kRequestWnd})
        windows.DeleteWindow(window);
    windows.DeleteRemovedWindows();
    return 0;
}
