/*
 * Reads and builds the small fixed-length packets for keeping characters, renaming them and
 * playing the slot machine. The readers demand the exact length and the right id before they take
 * any field, and return false otherwise. The builders write an id and one value. Only the slot
 * machine's start is put in the request table here.
 */
#include "PracticeCharacters.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {

namespace {
constexpr uint16_t kKeepId = 0x028C, kRenameId = 0x08FC, kRenameAnswerId = 0x08FD;
constexpr uint16_t kSlotStartId = 0x08B5, kSlotResultId = 0x08B6;
// The lengths are sums of the fields: 46 is id 2, account 4, count 4 and nine ids of 4; 30 is id
// 2, character 4 and name 24; 6 is id 2 and value 4.
constexpr int kKeepLength = 46, kRenameLength = 30, kSlotStartLength = 6;
constexpr int kKeepMost = 9;
}  // namespace

bool ReadKeepRequest(const uint8_t* packet, int length, uint32_t& accountId, std::vector<uint32_t>& charIds) {
    if (!packet || length != kKeepLength) return false;
    tal::ByteReader r(packet, static_cast<size_t>(length));
    if (r.U16() != kKeepId) return false;
    accountId = r.U32();
    const int32_t count = r.I32();
    // A refusal here leaves charIds as it was, but accountId has already been written.
    if (count < 1 || count > kKeepMost) return false;
    charIds.clear();
    // The packet has nine id places whatever the count. With a count of 3 the first three are kept
    // and the other six are read and dropped.
    for (int i = 0; i < kKeepMost; ++i) {
        const uint32_t id = r.U32();
        if (i < count) charIds.push_back(id);
    }
    return r.Ok();
}

bool ReadRenameRequest(const uint8_t* packet, int length, uint32_t& charId, std::string& name) {
    if (!packet || length != kRenameLength) return false;
    tal::ByteReader r(packet, static_cast<size_t>(length));
    if (r.U16() != kRenameId) return false;
    charId = r.U32();
    name = r.FixedString(24);
    return r.Ok();
}

std::vector<uint8_t> RenameAnswer(uint32_t result) {
    tal::ByteWriter w;
    w.U16(kRenameAnswerId);
    w.U32(result);
    return w.Bytes();
}

bool IsSlotMachineWord(const std::string& line) { return line == "!slots"; }

std::vector<uint8_t> SlotMachineOpen(int32_t value) {
    tal::ByteWriter w;
    w.U16(kSlotStartId);
    w.I32(value);
    return w.Bytes();
}

bool ReadSlotMachineStart(const uint8_t* packet, int length, int32_t& value) {
    if (!packet || length != kSlotStartLength) return false;
    tal::ByteReader r(packet, static_cast<size_t>(length));
    if (r.U16() != kSlotStartId) return false;
    value = r.I32();
    return r.Ok();
}

std::vector<uint8_t> SlotMachineResult(bool win) {
    tal::ByteWriter w;
    w.U16(kSlotResultId);
    w.U8(win ? 1 : 0);
    return w.Bytes();
}

// ---- The slot machine's request of a player on the map ----
namespace {

void SlotMachineStart(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // The value is read only as part of checking the packet; the answer does not depend on it.
    int32_t value = 0;
    // Every practice pull wins: the machine stops on its last picture.
    if (ReadSlotMachineStart(r.p, r.n, value) && client.ready) server.Queue(client, SlotMachineResult(true));
}

}  // namespace

void AddCharacterRequests(RequestTable& table) {
    table.Add(tal::net::kCollectionStart, SlotMachineStart);
}

}  // namespace tal::practice
