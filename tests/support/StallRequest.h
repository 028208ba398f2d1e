#pragma once
// A stall of one ware: the request as the vending set-up's OK sends it, and
// the set-up's list as the window holds it before its OK.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

inline std::vector<uint8_t> StallRequest(const std::string& title, int16_t index, uint16_t count, int32_t price) {
    tal::ByteWriter w;
    w.U16(0x01B2);
    w.U16(85 + 8);
    w.FixedString(title, 80);
    w.U8(1);
    w.I16(index);
    w.U16(count);
    w.I32(price);
    return w.Bytes();
}

// The cart's stack at index, count of it at price, as the only ware of the set-up.
inline void SetUpStallWare(CGameState& state, int16_t index, int16_t count, int32_t price) {
    ItemInfo ware;
    state.GetCartItemByIndex(ware, index);
    ware.count = count;
    ware.price = ware.secondPrice = price;
    state.ClearShopMakeList();
    state.AddShopMakeItem(ware, false, 0);
    state.SetShopMakePriceAt(0, price);
}

}  // namespace tal::test
