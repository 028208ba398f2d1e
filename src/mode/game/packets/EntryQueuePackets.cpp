// The entry queues' replies: each goes whole to the entry-queue manager.
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {
namespace {

// Hands eight entry-queue packets, undecoded, to the CEntryQueueMgr singleton. The member function
// is a template argument, so each packet id gets a plain handler function of its own that fits the
// table. The span starts at the packet's first byte, a negative length becomes an empty span, and
// the member's result goes back to the caller. With no manager the packet counts as handled.
template <bool (CEntryQueueMgr::*Handler)(std::span<const uint8_t>)>
bool ToEntryQueueMgr(CGameMode&, const uint8_t* packet, int length, int) {
    CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    if (!queues) return true;
    return (queues->*Handler)(std::span<const uint8_t>(packet, length > 0 ? static_cast<size_t>(length) : 0));
}

}  // namespace

void AddEntryQueueHandlers(PacketTable& table) {
    table.Add(0x08D8, ToEntryQueueMgr<&CEntryQueueMgr::OnJoinResult>);
    table.Add(0x08D9, ToEntryQueueMgr<&CEntryQueueMgr::OnQueueStatus>);
    table.Add(0x08DB, ToEntryQueueMgr<&CEntryQueueMgr::OnCancelResult>);
    table.Add(0x08DC, ToEntryQueueMgr<&CEntryQueueMgr::OnIgnoredNotice>);
    table.Add(0x08DE, ToEntryQueueMgr<&CEntryQueueMgr::OnRequestError>);
    table.Add(0x08DF, ToEntryQueueMgr<&CEntryQueueMgr::OnReadyNotice>);
    table.Add(0x08E1, ToEntryQueueMgr<&CEntryQueueMgr::OnForwardNotice>);
    table.Add(0x090E, ToEntryQueueMgr<&CEntryQueueMgr::OnQueueReset>);
}

}  // namespace tal::packets
