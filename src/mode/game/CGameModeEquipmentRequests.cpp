// The requests of the equipment preview, the equipment swap panel and the NPC sprite window.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/equipment/SwapEquipRules.h"

#include <array>
#include <string>

namespace {

// Each window message becomes at most one packet: its case checks the request, writes an id and
// fields into the writer, and breaks to the single Send at the end. A case with nothing to send
// returns true early, so true means the message was recognised, not that a packet left. Adding and
// removing first ask SwapRefused, while the two exchanges share one time stamp that spaces them
// out.
constexpr uint16_t kSwapAddRequest = 0x0A97;
constexpr uint16_t kSwapRemoveRequest = 0x0A99;
constexpr uint16_t kSwapExchangeRequest = 0x0A9C;
constexpr uint16_t kSwapExchangeOneRequest = 0x0ACE;
constexpr int kSwapMsgSecondsToWait = 3230;
constexpr uint32_t kSwapRed = 0xFF;

// True when a refusal was printed.
bool SwapRefused() {
    // Zero means no refusal; any other value is the number of the text to print.
    const int refusal = tal::ui::SwapRefusalMessage();
    if (refusal == 0) return false;
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(refusal), kSwapRed);
    return true;
}

// An item already in the set at one of the location's slots is not sent again.
bool AlreadyInSet(const CGameState& state, int32_t index, int32_t location) {
    // A location can cover up to three slots; entries left at -1 are skipped below.
    std::array<int, 3> slots{-1, -1, -1};
    CGameState::GetSlotsOfLocation(location, slots);
    const bool costume = CGameState::IsCostumeLocation(location);
    for (int slot : slots) {
        if (slot < 0 || slot >= 10) continue;
        const ItemInfo held = costume ? state.GetEquipSet6Item(slot) : state.GetEquipSet5Item(slot);
        // Index 0 marks an empty slot, which must not count as a match.
        if (held.index != 0 && held.index == index) return true;
    }
    return false;
}

}  // namespace

bool CGameMode::HandleEquipmentWindowRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t,
                                             int64_t& answer) {
    answer = 0;
    const CGameState& state = GetGameState();
    tal::ByteWriter w;
    switch (message) {
        case 302: {
            if (SwapRefused()) return true;
            const auto index = static_cast<int32_t>(a);
            const auto location = static_cast<int32_t>(b);
            ItemInfo item;
            state.GetInventoryItemByIndex(item, index);
            if (item.index == 0 || !item.identified || item.damaged) return true;
            // Ammunition is compared with its own remembered index instead of going through the
            // slot lookup.
            if (tal::ui::IsSwapAmmunitionKind(item.type)) {
                if (state.m_extraTenSlotSets.set5AmmoIndex == item.index) return true;
            } else if (AlreadyInSet(state, index, location)) {
                return true;
            }
            w.U16(kSwapAddRequest);
            w.U16(static_cast<uint16_t>(index));
            w.U32(static_cast<uint32_t>(location));
            break;
        }
        case 303: {
            if (SwapRefused()) return true;
            const int slot = static_cast<int>(a);
            // A non-zero b picks set 6, the one AlreadyInSet reads for costumes; zero picks set 5.
            const ItemInfo held = b != 0 ? state.GetEquipSet6Item(slot) : state.GetEquipSet5Item(slot);
            if (held.index == 0 || held.count <= 0) return true;
            w.U16(kSwapRemoveRequest);
            w.U16(static_cast<uint16_t>(held.index));
            break;
        }
        case 304:
        case 305: {
            const auto* item = reinterpret_cast<const ItemInfo*>(static_cast<intptr_t>(a));
            // Only 305 reads the item, so a null pointer is no obstacle for 304.
            if (message == 305 && !item) return true;
            const uint32_t now = tal::platform::TimeGetTime();
            // The unsigned difference stays right when the millisecond clock wraps, and the flag
            // lets the first request through whatever the clock reads.
            if (setSwitchStamped_ && now - lastSetSwitchRequest_ < kSetSwitchGapMs) {
                // Elapsed time is rounded down to whole seconds: if the gap were 10000 ms, 3500 ms
                // after the last request would give 10 - 3 = 7.
                const int left = static_cast<int>(kSetSwitchGapMs / 1000 - (now - lastSetSwitchRequest_) / 1000);
                UIWindowMgr::GetInstance().SendMsg(1, std::to_string(left) + MsgStr(kSwapMsgSecondsToWait));
                return true;
            }
            // Stamped only once a request passes, so attempts made too early do not lengthen the
            // wait.
            setSwitchStamped_ = true;
            lastSetSwitchRequest_ = now;
            tal::ui::LastSwapExchange() = {true, now};
            w.U16(message == 304 ? kSwapExchangeRequest : kSwapExchangeOneRequest);
            if (message == 305) w.U16(static_cast<uint16_t>(item->index));
            break;
        }
        default: return false;
    }
    // Only cases that filled the writer break to this point.
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
