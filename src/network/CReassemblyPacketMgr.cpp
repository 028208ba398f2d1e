/*
 * Ties the lifetime of the packet-id sequence to one manager object, so that creating and
 * destroying the manager also creates and destroys the sequence.
 */
#include "network/CReassemblyPacketMgr.h"

#include "network/CPacketIdSequence.h"

#include <memory>

namespace {
std::unique_ptr<CReassemblyPacketMgr> g_manager;
}  // namespace

bool CReassemblyPacketMgr::CreateInstance() {
    if (g_manager) return false;
    // The sequence comes first: when it is refused, no manager has been made that would need
    // undoing.
    if (!CPacketIdSequence::CreateInstance()) return false;
    g_manager = std::make_unique<CReassemblyPacketMgr>();
    g_manager->hasSequence_ = true;
    return true;
}

void CReassemblyPacketMgr::DestroyInstance() {
    if (!g_manager) return;
    if (g_manager->hasSequence_) CPacketIdSequence::DestroyInstance();
    g_manager.reset();
}

CReassemblyPacketMgr* CReassemblyPacketMgr::GetInstance() { return g_manager.get(); }
