#pragma once
// The item records that several item packets share: the two list records,
// the five option records and the used-option rule.
#include "foundation/ByteReader.h"
#include "script/ItemInfo.h"

#include <cstdint>

namespace tal::packets {

inline constexpr int kNormalItemRecordSize = 34;
inline constexpr int kEquipItemRecordSize = 67;
inline constexpr int kItemOptionRecordSize = 5;
inline constexpr int kItemOptionsSize = ItemInfo::kMaxOptions * kItemOptionRecordSize;

// Five option records {u16 id, i16 value, u8 parameter}. The used ones (id
// not 0) are kept in order: an empty record before a used one loses nothing.
void ReadItemOptions(ByteReader& reader, ItemInfo& item);

// The 34-byte normal record and the 67-byte equipment record, into a
// cleared item; false when the reader runs out.
bool ReadNormalItemRecord(ByteReader& reader, ItemInfo& item);
bool ReadEquipItemRecord(ByteReader& reader, ItemInfo& item);

}  // namespace tal::packets
