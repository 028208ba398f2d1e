/*
 * Holds the shop's calculations apart from its windows: packing the cart into a request, checking
 * typed points, searching the tabs and keeping the last tab. The functions work on what they are
 * given and keep nothing between calls, apart from the registry value that WriteSavedTab stores
 * and ReadSavedTab checks before use.
 */
#include "ui/windows/items/cashshop/CashShopRules.h"

#include "app/ClientInfo.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"

#include <unordered_set>

namespace tal::cashshop {
namespace {

constexpr size_t kPurchaseHeader = 10;
constexpr size_t kPurchaseRecord = 10;
constexpr size_t kMaxPointDigits = 10;
constexpr const char* kSavedTabValue = "CASH_CATEGORY";

}  // namespace

std::vector<uint8_t> BuildPurchaseRequest(const std::vector<ItemInfo>& cart, int32_t points) {
    // Two entries make 10 + 2 * 10 = 30 bytes. The limit of 2048 lets 203 entries through, so
    // length and count both fit their 16-bit fields.
    const size_t length = kPurchaseHeader + cart.size() * kPurchaseRecord;
    if (cart.empty() || length > kMaxRequestBytes) return {};
    ByteWriter w;
    w.U16(kPurchaseRequest);
    w.U16(static_cast<uint16_t>(length));
    w.U16(static_cast<uint16_t>(cart.size()));
    w.I32(points);
    for (const ItemInfo& entry : cart) {
        w.I32(entry.GetItemId());
        w.I32(entry.count);
        w.U16(entry.bindWord);
    }
    return w.Bytes();
}

int64_t CartTotal(const std::vector<ItemInfo>& cart) {
    int64_t total = 0;
    // Widened before multiplying: 2,000,000,000 x 2 already overflows 32 bits.
    for (const ItemInfo& entry : cart) total += static_cast<int64_t>(entry.price) * entry.count;
    return total;
}

PointsCheck ReadFreePoints(const std::string& text, int64_t freeBalance, int64_t cartTotal, int32_t& points) {
    points = 0;
    // Ten digits reach 9,999,999,999, so value can't overflow 64 bits in the loop below.
    if (text.empty() || text.size() > kMaxPointDigits) return PointsCheck::kNotDigits;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return PointsCheck::kNotDigits;
        value = value * 10 + (c - '0');
    }
    // The balance is tested first: 500 typed with a balance of 300 and a total of 200 answers
    // kOverBalance.
    if (value > freeBalance) return PointsCheck::kOverBalance;
    if (value > cartTotal) return PointsCheck::kOverTotal;
    points = static_cast<int32_t>(value);
    return PointsCheck::kOk;
}

std::vector<ItemInfo> SearchOrdinaryTabs(const CGameState& state, const std::string& text) {
    std::vector<ItemInfo> found;
    if (text.empty()) return found;
    std::unordered_set<int32_t> ids;
    // The lists are walked where they lie: reading them by position would be
    // quadratic on these linked lists.
    for (int tab = 0; tab <= kLastOrdinaryTab; ++tab)
        for (const ItemInfo& entry : state.m_cashShopTabs[static_cast<size_t>(tab)]) {
            // Tested before the id is claimed, so an entry that doesn't match can't block a later
            // one with the same id that does.
            if (entry.extraText.find(text) == std::string::npos) continue;
            if (ids.insert(entry.GetItemId()).second) found.push_back(entry);
        }
    return found;
}

bool ReadSavedTab(int& tab) {
    using namespace tal::platform;
    RegKey key = 0;
    if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, kProductRegistryKey, key)) return false;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    const bool found = QueryRegistryValue(key, kSavedTabValue, type, data);
    CloseRegistryKey(key);
    if (!found || data.size() != 4) return false;
    // Lowest byte first, as WriteSavedTab stores it: 09 00 00 00 reads as tab 9. The top byte is
    // widened to unsigned so that its shift can't run into the sign bit.
    const int32_t value = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24);
    // A value outside the tabs with buttons is someone else's; it is not used.
    if (value < 0 || value > kLimitedTab || value == 8) return false;
    tab = value;
    return true;
}

void WriteSavedTab(int tab) {
    using namespace tal::platform;
    RegKey key = 0;
    if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, kProductRegistryKey, key)) return;
    const uint8_t bytes[4] = {static_cast<uint8_t>(tab), static_cast<uint8_t>(tab >> 8),
                              static_cast<uint8_t>(tab >> 16), static_cast<uint8_t>(tab >> 24)};
    SetRegistryValue(key, kSavedTabValue, REG_DWORD, bytes, sizeof bytes);
    CloseRegistryKey(key);
}

}  // namespace tal::cashshop
