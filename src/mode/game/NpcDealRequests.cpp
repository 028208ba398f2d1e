/*
 * Turns item lists into the byte packets of an NPC deal. Each builder writes a head with the
 * packet id and a zero length, appends its fields and entries, and ends in the shared finisher,
 * which fills in the length or gives up on a packet that is too long. Nothing is sent from here:
 * an empty result tells the caller that there is no request.
 */
#include "mode/game/NpcDealRequests.h"

#include "foundation/ByteWriter.h"
#include "script/ItemInfo.h"

namespace tal::npcdeal {
namespace {

// The length field at +2 set, or nothing when the packet is too long to send.
std::vector<uint8_t> DealFinish(ByteWriter& w) {
    // The length counts the four head bytes and is stored low byte first: 300 bytes is 0x012C,
    // stored as 0x2C, 0x01. DealHead must have run first, or these positions would hold other
    // data. At six bytes an entry, 340 purchases make 2,044 bytes and pass; 341 make 2,050 and
    // give nothing.
    std::vector<uint8_t> bytes = w.Bytes();
    if (bytes.size() > kMaxRequest) return {};
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

void DealHead(ByteWriter& w, uint16_t id) {
    w.U16(id);
    // Holds the place of the length, which is known only once the entries are written.
    w.U16(0);
}

}  // namespace

std::vector<uint8_t> BuildNpcPurchase(const ItemList& purchase) {
    if (purchase.empty()) return {};
    ByteWriter w;
    DealHead(w, kNpcPurchase);
    for (const ItemInfo& e : purchase) {
        w.U16(static_cast<uint16_t>(e.count));
        w.U32(static_cast<uint32_t>(e.GetItemId()));
    }
    return DealFinish(w);
}

std::vector<uint8_t> BuildNpcSale(const ItemList& sell) {
    if (sell.empty()) return {};
    ByteWriter w;
    DealHead(w, kNpcSale);
    for (const ItemInfo& e : sell) {
        w.U16(static_cast<uint16_t>(e.index));
        w.U16(static_cast<uint16_t>(e.count));
    }
    return DealFinish(w);
}

std::vector<uint8_t> BuildCashPurchase(const ItemList& purchase, int32_t freePoints) {
    if (purchase.empty()) return {};
    ByteWriter w;
    DealHead(w, kCashPurchase);
    w.U32(static_cast<uint32_t>(freePoints));
    // The cast cannot send a wrong count: after ten bytes of head, the size limit lets at most 339
    // entries through.
    w.U16(static_cast<uint16_t>(purchase.size()));
    for (const ItemInfo& e : purchase) {
        w.U16(static_cast<uint16_t>(e.count));
        w.U32(static_cast<uint32_t>(e.GetItemId()));
    }
    return DealFinish(w);
}

std::vector<uint8_t> BuildParaPurchase(const ItemList& purchase, bool byIndex) {
    if (purchase.empty()) return {};
    ByteWriter w;
    // byIndex changes the packet id and the entry size together, so both tests must agree: one
    // entry makes 12 bytes without the index and 14 with it.
    DealHead(w, byIndex ? kParaPurchaseByIndex : kParaPurchase);
    for (const ItemInfo& e : purchase) {
        w.U32(static_cast<uint32_t>(e.GetItemId()));
        w.U32(static_cast<uint32_t>(e.count));
        if (byIndex) w.U16(static_cast<uint16_t>(e.index));
    }
    return DealFinish(w);
}

std::vector<uint8_t> BuildConversion(const ItemList& sell, uint32_t listKind) {
    if (sell.empty()) return {};
    ByteWriter w;
    DealHead(w, kConversion);
    w.U32(listKind);
    // This field alone tells a conversion from its cancelling, which uses the same id and writes 0
    // here.
    w.U32(1);
    for (const ItemInfo& e : sell) {
        w.U16(static_cast<uint16_t>(e.index));
        w.U16(static_cast<uint16_t>(e.count));
    }
    return DealFinish(w);
}

// With no list that could be empty, this gives a packet each time, 12 bytes long.
std::vector<uint8_t> BuildConversionCancel(uint32_t listKind) {
    ByteWriter w;
    DealHead(w, kConversion);
    w.U32(listKind);
    w.U32(0);
    return DealFinish(w);
}

}  // namespace tal::npcdeal
