/*
 * Decodes packed item records from a byte reader into an ItemInfo, field by field in wire order,
 * so the sequence of reads is the format itself. Both list readers clear the item first and test
 * the reader only at the end; after a false return the item may be partly filled. The equipment
 * reader passes its reader to the option reader midway and picks up at the flag byte behind the
 * options.
 */
#include "mode/game/packets/ItemRecords.h"

namespace tal::packets {

void ReadItemOptions(ByteReader& reader, ItemInfo& item) {
    item.optionCount = 0;
    for (ItemOption& option : item.options) option = ItemOption();
    for (int i = 0; i < ItemInfo::kMaxOptions; ++i) {
        ItemOption option;
        option.id = reader.I16();
        option.value = reader.I16();
        option.param = reader.U8();
        // Every record is read, used or not, so the reader ends past all of them. Ids 0, 7, 0, 9,
        // 0 land in options[0] and options[1] with optionCount 2.
        if (option.id != 0) item.options[item.optionCount++] = option;
    }
}

bool ReadNormalItemRecord(ByteReader& reader, ItemInfo& item) {
    item.Clear();
    item.index = reader.I16();
    item.SetItemId(static_cast<int32_t>(reader.U32()));
    item.type = reader.U8();
    item.count = reader.I16();
    item.wearState = static_cast<int32_t>(reader.U32());
    for (int32_t& card : item.cards) card = static_cast<int32_t>(reader.U32());
    item.expireTime = static_cast<int32_t>(reader.U32());
    const uint8_t flags = reader.U8();
    item.identified = flags & 1;
    item.thirdFlag = (flags >> 1) & 1;
    return reader.Ok();
}

bool ReadEquipItemRecord(ByteReader& reader, ItemInfo& item) {
    item.Clear();
    item.index = reader.I16();
    item.SetItemId(static_cast<int32_t>(reader.U32()));
    item.type = reader.U8();
    item.location = static_cast<int32_t>(reader.U32());
    item.wearState = static_cast<int32_t>(reader.U32());
    item.refine = reader.U8();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(reader.U32());
    item.expireTime = static_cast<int32_t>(reader.U32());
    item.bindWord = reader.U16();
    item.lookId = reader.U16();
    reader.Skip(1);  // the sender's option count: the records say which are used
    ReadItemOptions(reader, item);
    const uint8_t flags = reader.U8();
    item.identified = flags & 1;
    item.damaged = (flags >> 1) & 1;
    // The third flag is bit 2 here but bit 1 in the normal record, as damaged takes bit 1: flags 5
    // gives identified 1, damaged 0, thirdFlag 1.
    item.thirdFlag = (flags >> 2) & 1;
    item.count = 1;
    return reader.Ok();
}

}  // namespace tal::packets
