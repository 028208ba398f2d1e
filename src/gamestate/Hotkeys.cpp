#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The scripts' list 3 keeps entries at these numbers that the client does
// not show.
constexpr int kSkippingList = 2;
constexpr std::array<int, 9> kSkippedSlots = {30, 33, 34, 36, 43, 45, 53, 56, 58};
constexpr int kFirstSkippedSlot = 30;
// Two bindings that the player's saved keys, run just before, may not move.
constexpr std::array<std::array<int, 4>, 2> kFixedHotKeys = {{{2, 132, 192, 18}, {2, 135, 36, 18}}};

bool IsSkippedSlot(int slot) { return std::find(kSkippedSlots.begin(), kSkippedSlots.end(), slot) != kSkippedSlots.end(); }

// 0 when the call fails.
int ScriptListSize(CLuaMgr* lua, int list) {
    int size = 0;
    if (!CallLuaFunction(lua, "GetOriginalHotKeyListSize", "d>d", list + 1, &size)) return 0;
    return size;
}

}  // namespace

HotKeyDefinition CGameState::GetHotKey(int list, int index) {
    HotKeyDefinition key;
    if (!CallLuaFunction(GetLuaMgr(), "GetHotKey", "dd>ddss", list + 1, index, &key.first, &key.second,
                         &key.firstText, &key.secondText))
        return HotKeyDefinition{};
    return key;
}

int CGameState::CountSkippedHotKeySlots(int list, int count) {
    if (list != kSkippingList) return 0;
    int skipped = 0;
    // The count grows with each skipped number met. Past the last of them
    // nothing more can be met, so a huge count from a script ends the walk
    // there instead of running on (or overflowing).
    int64_t stretched = count;
    for (int i = kFirstSkippedSlot; i < stretched && i <= kSkippedSlots.back(); ++i) {
        if (!IsSkippedSlot(i)) continue;
        ++skipped;
        ++stretched;
    }
    return skipped;
}

int CGameState::GetHotKeyListSizeDiff(int list) {
    const int size = ScriptListSize(GetLuaMgr(), list);
    return size - CountSkippedHotKeySlots(list, size);
}

int CGameState::GetHotKeySlot(int list, int index) {
    int64_t slot = int64_t{index} + CountSkippedHotKeySlots(list, index);
    if (list == kSkippingList)
        while (IsSkippedSlot(static_cast<int>(slot))) ++slot;
    return slot >= 0 && slot < ScriptListSize(GetLuaMgr(), list) ? static_cast<int>(slot) : -1;
}

void CGameState::ResetFixedHotKeys() {
    for (const auto& [a, b, c, d] : kFixedHotKeys)
        CallLuaFunction(GetLuaMgr(), "ResetTheHotKey", "dddd", a, b, c, d);
}
