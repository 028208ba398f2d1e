/*
 * Builds the server's answers to wearing, taking off and title requests, and reads those requests
 * back. Answers are written field by field behind their id, so the write order is the wire format.
 * The readers skip the id without checking it, so the caller must already have picked the reader
 * by id.
 */
#include "network/EquipPackets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::net {

std::vector<uint8_t> BuildEquipAnswer(uint16_t index, uint32_t worn, uint16_t look, uint8_t result) {
    ByteWriter w;
    w.U16(kEquipAnswer);
    w.U16(index);
    w.U32(worn);
    w.U16(look);
    w.U8(result);
    return w.Bytes();
}

std::vector<uint8_t> BuildTakeOffAnswer(uint16_t index, uint32_t location, uint8_t result) {
    ByteWriter w;
    w.U16(kTakeOffAnswer);
    w.U16(index);
    w.U32(location);
    w.U8(result);
    return w.Bytes();
}

std::vector<uint8_t> BuildTitleAnswer(uint8_t result, int32_t titleId) {
    ByteWriter w;
    w.U16(kTitleAnswer);
    w.U8(result);
    w.I32(titleId);
    return w.Bytes();
}

std::vector<uint8_t> BuildViewedEquipment(const ViewedEquipment& viewed) {
    ByteWriter w;
    w.U16(kViewedEquipment);
    // Holds the place of the length, which is known only once the records are in.
    w.U16(0);
    w.FixedString(viewed.name, 24);
    w.U16(viewed.job);
    w.U16(viewed.hairStyle);
    w.U32(viewed.bodyPalette);
    w.U32(viewed.hairPalette);
    w.U16(viewed.bodyStyle);
    w.U8(viewed.sex);
    // The records are those of the equipment list, after its 5-byte head.
    const std::vector<uint8_t> list = BuildItemListEquip(0, viewed.items);
    // Dropping the head leaves bare 67-byte records, which follow this packet's own 43 bytes.
    w.Raw(list.data() + 5, list.size() - 5);
    std::vector<uint8_t> bytes = w.Bytes();
    // Low byte first: one item gives 43 + 67 = 110, stored as 6E 00.
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

bool ReadEquipRequest(const uint8_t* packet, int length, uint16_t& index, uint32_t& location) {
    // Id, index and location need 2 + 2 + 4 bytes; on a shorter packet the outputs stay untouched.
    if (!packet || length < 8) return false;
    ByteReader r(packet + 2, static_cast<size_t>(length - 2));
    index = r.U16();
    location = r.U32();
    return r.Ok();
}

bool ReadTakeOffRequest(const uint8_t* packet, int length, uint16_t& index) {
    if (!packet || length < 4) return false;
    ByteReader r(packet + 2, static_cast<size_t>(length - 2));
    index = r.U16();
    return r.Ok();
}

bool ReadTitleRequest(const uint8_t* packet, int length, int32_t& titleId) {
    if (!packet || length < 6) return false;
    ByteReader r(packet + 2, static_cast<size_t>(length - 2));
    titleId = r.I32();
    return r.Ok();
}

}  // namespace tal::net
