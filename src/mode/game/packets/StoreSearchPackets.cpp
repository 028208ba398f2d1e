// The store search: the server opens the window, pages of found stores, a
// failure code and the position of the store the player asked to open.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::packets {
namespace {

constexpr int kStoreWindow = 181;
constexpr int kStoreRefreshMsg = 60;
constexpr int kStoreNewAnswerCode = 372;
constexpr int kStoreAddedCode = 169;
constexpr int kStoreResultsHeader = 7;
constexpr int kStoreRecordBytes = 141;
constexpr size_t kStoreNameBytes = 80;
constexpr int kStoreMiniMapWindow = 273;

void StoreWindowMsg(int code) {
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kStoreWindow))
        window->SendMsg(nullptr, kStoreRefreshMsg, 1, code);
}

StoreSearchResult ReadStoreRecord(ByteReader& r) {
    StoreSearchResult result;
    result.storeId = r.I32();
    result.vendorId = r.I32();
    result.storeName = r.FixedString(kStoreNameBytes);
    ItemInfo& item = result.item;
    item.SetItemId(r.I32());
    item.type = r.U8();
    result.price = r.I32();
    result.quantity = r.U16();
    item.refine = r.U8();
    for (int32_t& card : item.cards) card = r.I32();
    item.optionCount = 0;
    for (ItemOption& option : item.options) {
        option.id = r.I16();
        option.value = r.I16();
        option.param = r.U8();
        if (option.id != 0) ++item.optionCount;
    }
    item.identified = 1;
    item.count = result.quantity;
    return result;
}

// 0x083a: the store-open confirmation value and the searches left; opens the window.
bool OnStoreSearchOpen(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t confirm = r.U16();
    const uint8_t left = r.U8();
    if (!r.Ok()) return false;
    StoreSearch& search = GetGameState().m_storeSearch;
    search.confirmValue = confirm;
    search.counter1 = left;
    UIWindowMgr::GetInstance().MakeWindow(kStoreWindow);
    return true;
}

// 0x0836: a page of found stores. The records' count comes from the length;
// a packet whose records do not fill it exactly is refused whole.
bool OnStoreSearchResults(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kStoreResultsHeader || (length - kStoreResultsHeader) % kStoreRecordBytes != 0) return false;
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t firstPage = r.U8();
    const uint8_t morePages = r.U8();
    const uint8_t left = r.U8();
    std::vector<StoreSearchResult> page;
    const int count = RecordCount(length, kStoreResultsHeader, kStoreRecordBytes);
    page.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) page.push_back(ReadStoreRecord(r));
    if (!r.Ok()) return false;
    StoreSearch& search = GetGameState().m_storeSearch;
    if (firstPage) {
        StoreWindowMsg(kStoreNewAnswerCode);
        search.results.clear();
    }
    search.counter2 = morePages;
    search.counter1 = left;
    for (StoreSearchResult& result : page) search.results.push_back(std::move(result));
    StoreWindowMsg(kStoreAddedCode);
    return true;
}

// 0x0837: a failure code for the window.
bool OnStoreSearchFailed(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t code = r.U8();
    if (!r.Ok()) return false;
    StoreWindowMsg(code);
    return true;
}

// 0x083d: the cell of the store the player asked to open, for the mini map.
bool OnStoreSearchPosition(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int16_t x = r.I16();
    const int16_t y = r.I16();
    if (!r.Ok()) return false;
    StoreSearch& search = GetGameState().m_storeSearch;
    search.ids[0] = x;
    search.ids[1] = y;
    if (UIWindow* miniMap = UIWindowMgr::GetInstance().GetWindow(kStoreMiniMapWindow)) miniMap->Invalidate();
    return true;
}

}  // namespace

void AddStoreSearchHandlers(PacketTable& table) {
    table.Add(0x083A, OnStoreSearchOpen);
    table.Add(0x0836, OnStoreSearchResults);
    table.Add(0x0837, OnStoreSearchFailed);
    table.Add(0x083D, OnStoreSearchPosition);
}

}  // namespace tal::packets
