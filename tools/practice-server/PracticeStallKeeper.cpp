/*
 * Builds the stall keeper's side of the exchange: his entry on the map, the test for a packet that
 * talks to him, and the packets that answer. The stall's state belongs to the caller and is read
 * here without being changed. What is kept here is a copy of the last request, which the caller
 * must hand to NoteStallRequest before LastStallRequest can show it.
 */
#include "PracticeStallKeeper.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr uint16_t kStallSetupOpen = 0x012D;
constexpr uint16_t kStallResult = 0x0A28;
std::vector<uint8_t> g_lastStallRequest;

}  // namespace

tal::net::ActorInfo StallKeeper(int16_t job) {
    tal::net::ActorInfo keeper;
    keeper.kind = tal::net::kKindNpc;
    keeper.gid = kStallKeeperGid;
    keeper.job = job;
    keeper.name = "Orrin the Stall Keeper";
    keeper.x = kStallKeeperX;
    keeper.y = kStallKeeperY;
    return keeper;
}

void NoteStallRequest(const uint8_t* packet, size_t length) { g_lastStallRequest.assign(packet, packet + length); }

// The reference stays valid, but its bytes change with the next NoteStallRequest.
const std::vector<uint8_t>& LastStallRequest() { return g_lastStallRequest; }

bool IsStallKeeperTalk(const uint8_t* packet, size_t length) {
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint32_t gid = r.U32();
    return r.Ok() && id == 0x0090 && gid == kStallKeeperGid;
}

std::vector<std::vector<uint8_t>> OpenStallSetup(const PracticeStall& stall) {
    std::vector<std::vector<uint8_t>> out = vending::CartPackets(stall.cart);
    if (stall.open) return out;
    ByteWriter w;
    w.U16(kStallSetupOpen);
    w.U16(kStallCartSlots);
    out.push_back(w.Bytes());
    return out;
}

std::vector<uint8_t> StallRefused() {
    ByteWriter w;
    w.U16(kStallResult);
    w.U8(1);
    return w.Bytes();
}

}  // namespace tal::practice
