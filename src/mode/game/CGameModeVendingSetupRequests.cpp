// The requests of the shop set-up windows: opening or cancelling a vending
// shop or a buying store, at once or at a chosen cell. Every byte of a request is written: slots the list leaves empty go
// out as zeros.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kVendingOpenRequest = 0x01B2;
constexpr uint16_t kBuyingOpenRequest = 0x0811;
constexpr uint16_t kPlacedVendingOpenRequest = 0x0A7F;
constexpr uint16_t kPlacedVendingCancelRequest = 0x0A8C;
constexpr uint16_t kPlacedBuyingOpenRequest = 0x0A92;
constexpr uint16_t kPlacedBuyingCancelRequest = 0x0A94;
constexpr size_t kTitleBytes = 80;

std::string TitleOf(int64_t pointer) {
    const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(pointer));
    return text ? std::string(text, strnlen(text, kTitleBytes)) : std::string();
}

// At most 79 characters and a NUL, zero-padded to 80.
void WriteTitle(tal::ByteWriter& w, const std::string& title) {
    const size_t used = std::min(title.size(), kTitleBytes - 1);
    for (size_t i = 0; i < kTitleBytes; ++i) w.U8(i < used ? static_cast<uint8_t>(title[i]) : 0);
}

// The vending entries: position, count, unit price; an entry without an
// inventory position keeps its 8 bytes, zeroed.
void WriteVendingEntries(tal::ByteWriter& w, const CGameState& state) {
    for (int pos = 0, n = state.GetShopMakeCount(); pos < n; ++pos) {
        ItemInfo item;
        state.GetShopMakeItemAt(item, pos);
        const bool placed = item.index != 0;
        w.U16(placed ? static_cast<uint16_t>(item.index) : 0);
        w.U16(placed ? static_cast<uint16_t>(item.count) : 0);
        w.I32(placed ? item.price : 0);
    }
}

// The buying entries: item id, count, unit price.
void WriteBuyingEntries(tal::ByteWriter& w, const CGameState& state) {
    for (int pos = 0, n = state.GetShopMakeCount(); pos < n; ++pos) {
        ItemInfo item;
        state.GetShopMakeItemAt(item, pos);
        w.U32(static_cast<uint32_t>(item.GetItemId()));
        w.U16(static_cast<uint16_t>(item.count));
        w.I32(item.price);
    }
}

// The florin limit as the field carries it: nothing beyond 32 bits goes out cut.
uint32_t FlorinLimitOf(int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

void KeepTitle(CGameState& state, const std::string& title) {
    if (g_replayPlaying == 0) state.m_shopFlags.ownShopTitle = title;
}

void PatchLength(tal::ByteWriter& w) {
    std::vector<uint8_t>& bytes = w.Bytes();
    const size_t size = bytes.size();
    bytes[2] = static_cast<uint8_t>(size & 0xFF);
    bytes[3] = static_cast<uint8_t>(size >> 8 & 0xFF);
}

}  // namespace

bool CGameMode::HandleVendingSetupWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d,
                                                int64_t& answer) {
    answer = 0;
    CGameState& state = GetGameState();
    tal::ByteWriter w;
    switch (message) {
        case 82: {
            // (title, open flag)
            const std::string title = TitleOf(a);
            w.U16(kVendingOpenRequest);
            w.U16(0);
            WriteTitle(w, title);
            w.U8(b != 0 && state.GetShopMakeCount() > 0 ? 1 : 0);
            WriteVendingEntries(w, state);
            PatchLength(w);
            KeepTitle(state, title);
            // A replay keeps the set-up it shows.
            if (g_replayPlaying == 0) state.ClearShopMakeList();
            break;
        }
        case 271: {
            // (title, open flag, florin limit); a cancel sends (0, 0, 0, 0).
            const std::string title = TitleOf(a);
            w.U16(kBuyingOpenRequest);
            w.U16(0);
            w.U32(FlorinLimitOf(c));
            w.U8(b != 0 ? 1 : 0);
            WriteTitle(w, title);
            WriteBuyingEntries(w, state);
            PatchLength(w);
            KeepTitle(state, title);
            break;
        }
        case 296: {
            // (title, chosen x, chosen y)
            w.U16(kPlacedVendingOpenRequest);
            w.U16(0);
            WriteTitle(w, TitleOf(a));
            w.I16(static_cast<int16_t>(b));
            w.I16(static_cast<int16_t>(c));
            WriteVendingEntries(w, state);
            PatchLength(w);
            break;
        }
        case 298: {
            // (title, florin limit, chosen x, chosen y)
            const std::string title = TitleOf(a);
            w.U16(kPlacedBuyingOpenRequest);
            w.U16(0);
            w.U32(FlorinLimitOf(b));
            w.U32(0);
            WriteTitle(w, title);
            w.I16(static_cast<int16_t>(c));
            w.I16(static_cast<int16_t>(d));
            WriteBuyingEntries(w, state);
            PatchLength(w);
            KeepTitle(state, title);
            break;
        }
        case 297:
            w.U16(kPlacedVendingCancelRequest);
            break;
        case 299:
            w.U16(kPlacedBuyingCancelRequest);
            break;
        default:
            return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
