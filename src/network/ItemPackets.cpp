/*
 * Builds the item list packets and both builds and reads the use-item request and its result. The
 * three variable-length list builders write a common header with an empty length, append their
 * contents, and pass the writer to a last step that fills the length in. The readers check the id
 * first and take the fields in the order the builders write them.
 */
#include "network/ItemPackets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::net {
namespace {

// The total length into bytes 2-3 of a variable-length packet.
std::vector<uint8_t> FramedItemPacket(ByteWriter& w) {
    // Call this after the last field, as the size counts everything written, id and length
    // included.
    std::vector<uint8_t> bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

void ItemListHeader(ByteWriter& w, uint16_t id, uint8_t type) {
    w.U16(id);
    // Reserves bytes 2-3, which FramedItemPacket overwrites.
    w.U16(0);
    w.U8(type);
}

void ItemCards(ByteWriter& w, const ListItem& item) {
    for (uint32_t card : item.cards) w.U32(card);
}

}  // namespace

std::vector<uint8_t> BuildItemListStart(uint8_t type, const std::vector<uint8_t>& name) {
    ByteWriter w;
    ItemListHeader(w, kItemListStart, type);
    // The name goes out without padding or an added zero, so its size follows from the packet
    // length: 10 bytes of name give 5 + 10 = 15.
    for (size_t i = 0; i < name.size() && i < 24; ++i) w.U8(name[i]);
    return FramedItemPacket(w);
}

std::vector<uint8_t> BuildItemListNormal(uint8_t type, const std::vector<ListItem>& items) {
    ByteWriter w;
    ItemListHeader(w, kItemListNormal, type);
    for (const ListItem& item : items) {
        w.I16(item.index);
        w.U32(item.itemId);
        w.U8(item.type);
        w.I16(item.count);
        w.U32(item.worn);
        ItemCards(w, item);
        w.U32(item.expireTime);
        w.U8(item.flags);
    }
    return FramedItemPacket(w);
}

std::vector<uint8_t> BuildItemListEquip(uint8_t type, const std::vector<ListItem>& items) {
    ByteWriter w;
    ItemListHeader(w, kItemListEquip, type);
    for (const ListItem& item : items) {
        w.I16(item.index);
        w.U32(item.itemId);
        w.U8(item.type);
        w.U32(item.locations);
        w.U32(item.worn);
        w.U8(item.refine);
        ItemCards(w, item);
        w.U32(item.expireTime);
        w.U16(item.bindType);
        w.U16(item.look);
        // Counts the options with a nonzero id, yet the loop below writes every slot, empty ones
        // too, so the record size does not depend on this count.
        uint8_t used = 0;
        for (const ListItemOption& o : item.options) used += o.id != 0 ? 1 : 0;
        w.U8(used);
        for (const ListItemOption& o : item.options) {
            w.I16(o.id);
            w.I16(o.value);
            w.U8(o.param);
        }
        w.U8(item.flags);
    }
    return FramedItemPacket(w);
}

std::vector<uint8_t> BuildItemListEnd(uint8_t type, uint8_t failed) {
    ByteWriter w;
    w.U16(kItemListEnd);
    w.U8(type);
    w.U8(failed);
    return w.Bytes();
}

std::vector<uint8_t> BuildUseItemRequest(uint16_t index, uint32_t accountId) {
    ByteWriter w;
    w.U16(kUseItemRequest);
    w.U16(index);
    w.U32(accountId);
    return w.Bytes();
}

bool ReadUseItemRequest(const uint8_t* packet, int length, uint16_t& index, uint32_t& accountId) {
    // A negative length becomes 0 here; cast directly to size_t it would turn into a huge size.
    ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    if (r.U16() != kUseItemRequest) return false;
    index = r.U16();
    accountId = r.U32();
    return r.Ok();
}

std::vector<uint8_t> BuildItemUsed(const ItemUsed& used) {
    ByteWriter w;
    w.U16(kItemUsed);
    w.U16(used.index);
    w.U32(used.itemId);
    w.U32(used.actorId);
    w.I16(used.remaining);
    w.U8(used.success);
    return w.Bytes();
}

bool ReadItemUsed(const uint8_t* packet, int length, ItemUsed& used) {
    ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    if (r.U16() != kItemUsed) return false;
    // The fields are assigned before Ok is checked, so the record may have changed even when the
    // result is false.
    used.index = r.U16();
    used.itemId = r.U32();
    used.actorId = r.U32();
    used.remaining = r.I16();
    used.success = r.U8();
    return r.Ok();
}

}  // namespace tal::net
