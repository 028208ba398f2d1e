#pragma once
// The storage packets the practice server sends and the client reads, and
// the storage requests: laid out in docs/protocol.md. Header-only so that
// the client's handlers, the practice server and the tests share one layout.
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tal::net {

inline constexpr uint16_t kStorageCounts = 0x00F2;   // 6: u16 used, u16 capacity
inline constexpr uint16_t kStorageAdded = 0x0A0A;    // 57: one stored stack
inline constexpr uint16_t kStorageRemoved = 0x00F6;  // 8: u16 index, u32 count
inline constexpr uint16_t kStorageClosed = 0x00F8;   // 2
inline constexpr int kStorageAddedSize = 57;
// Requests: (u16 index, u32 count) moves and the 2-byte close.
inline constexpr uint16_t kStorageFromInventory = 0x0364;
inline constexpr uint16_t kStorageToInventory = 0x0365;
inline constexpr uint16_t kStorageToCart = 0x0128;
inline constexpr uint16_t kStorageFromCart = 0x0129;
inline constexpr uint16_t kStorageClose = 0x0193;
inline constexpr uint16_t kGuildStorageFromInventory = 0x09E1;
inline constexpr uint16_t kGuildStorageToInventory = 0x09E2;
inline constexpr uint16_t kGuildStorageFromCart = 0x09E3;
inline constexpr uint16_t kGuildStorageToCart = 0x09E4;
inline constexpr uint16_t kGuildStorageClose = 0x09BE;
inline constexpr int kStorageMoveSize = 8;

struct StoredOption {
    int16_t id = 0;
    int16_t value = 0;
    uint8_t param = 0;
};

// The stack as 0x0A0A carries it.
struct StoredStack {
    uint16_t index = 0;
    uint32_t count = 0;
    uint32_t itemId = 0;
    uint8_t type = 0;
    uint8_t identified = 1;
    uint8_t damaged = 0;
    uint8_t refine = 0;
    std::array<uint32_t, 4> cards{};
    std::array<StoredOption, 5> options{};
};

inline std::vector<uint8_t> BuildStorageCounts(uint16_t used, uint16_t capacity) {
    ByteWriter w;
    w.U16(kStorageCounts);
    w.U16(used);
    w.U16(capacity);
    return w.Bytes();
}

inline std::vector<uint8_t> BuildStorageAdded(const StoredStack& s) {
    ByteWriter w;
    w.U16(kStorageAdded);
    w.U16(s.index);
    w.U32(s.count);
    w.U32(s.itemId);
    w.U8(s.type);
    w.U8(s.identified);
    w.U8(s.damaged);
    w.U8(s.refine);
    for (uint32_t card : s.cards) w.U32(card);
    for (const StoredOption& o : s.options) {
        w.U16(static_cast<uint16_t>(o.id));
        w.U16(static_cast<uint16_t>(o.value));
        w.U8(o.param);
    }
    return w.Bytes();
}

inline std::vector<uint8_t> BuildStorageRemoved(uint16_t index, uint32_t count) {
    ByteWriter w;
    w.U16(kStorageRemoved);
    w.U16(index);
    w.U32(count);
    return w.Bytes();
}

inline std::vector<uint8_t> BuildStorageClosed() {
    ByteWriter w;
    w.U16(kStorageClosed);
    return w.Bytes();
}

// A move request of either storage; false when cut.
inline bool ReadStorageMove(const uint8_t* packet, int length, uint16_t& id, uint16_t& index, uint32_t& count) {
    if (!packet || length < kStorageMoveSize) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    id = r.U16();
    index = r.U16();
    count = r.U32();
    return r.Ok();
}

}  // namespace tal::net
