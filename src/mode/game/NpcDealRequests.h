#pragma once
// The requests of an NPC deal, built from the game state's lists: buying in
// florin or cash points, selling, converting and the para shop. Each answers
// the whole packet, or nothing for an empty list or one over 2,048 bytes.
#include "gamestate/InventoryState.h"

#include <cstdint>
#include <vector>

namespace tal::npcdeal {

inline constexpr uint16_t kNpcPurchase = 0x00C8;
inline constexpr uint16_t kNpcSale = 0x00C9;
inline constexpr uint16_t kCashPurchase = 0x0288;
inline constexpr uint16_t kConversion = 0x07E4;
inline constexpr uint16_t kParaPurchase = 0x09D6;
inline constexpr uint16_t kParaPurchaseByIndex = 0x0AAA;
inline constexpr uint16_t kParaClose = 0x09D8;
inline constexpr size_t kMaxRequest = 2048;

// {count u16, item id u32} per entry.
std::vector<uint8_t> BuildNpcPurchase(const ItemList& purchase);
// {index u16, count u16} per entry.
std::vector<uint8_t> BuildNpcSale(const ItemList& sell);
// Free points u32, entry count u16, then {count u16, item id u32}.
std::vector<uint8_t> BuildCashPurchase(const ItemList& purchase, int32_t freePoints);
// {item id u32, amount u32} per entry; byIndex adds the index u16.
std::vector<uint8_t> BuildParaPurchase(const ItemList& purchase, bool byIndex);
// List kind u32, 1, then {index u16, count u16} per entry.
std::vector<uint8_t> BuildConversion(const ItemList& sell, uint32_t listKind);
// List kind u32, 0: the conversion is called off.
std::vector<uint8_t> BuildConversionCancel(uint32_t listKind);

}  // namespace tal::npcdeal
