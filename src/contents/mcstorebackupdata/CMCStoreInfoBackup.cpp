/*
 * Keeps a copy of the player's store set-up on the web service and puts it back into the set-up
 * window. Save turns the title and the current vending list into a JSON document and posts it as a
 * work, whose completion calls OnSaved. Load posts the request, and OnLoaded passes the reply to
 * ParseStore, which replaces title and items and has ApplyStoreBackup fill an open window. Reset
 * has to run first, since it forms the two addresses.
 */
#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>

#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebIdentity.h"
#include "contents/http/WebReply.h"
#include "contents/http/WebServiceUrl.h"
#include "contents/adventureragency/PartyReplyFields.h"
#include "contents/mcstorebackupdata/StoreSetupWindow.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

using tal::partyboard::ReadInt;
using tal::partyboard::ReadText;
using tal::storebackup::kBuyingSetupWindow;
using tal::storebackup::kSaleSetupWindow;
using tal::storebackup::StoreSetupWindow;

namespace {

constexpr const char* kSavePath = "/MerchantStore/save";
constexpr const char* kLoadPath = "/MerchantStore/load";
constexpr uint32_t kSavedColour = 0xFFFF;
constexpr int kMsgSaleSaved = 3685;
constexpr int kMsgBuyingSaved = 3686;

// Accepts both true and 1 for a flag: a missing or null member gives 0, a bool is taken as it is,
// and other values go through ReadInt, where non-zero counts as true. A false return means the
// value could not be read, not that the flag is off.
bool ReadTruth(const Json::Value& object, const char* key, uint8_t& out) {
    const Json::Value& v = object.get(key, Json::Value());
    if (v.isNull()) {
        out = 0;
        return true;
    }
    if (v.isBool()) {
        out = v.asBool();
        return true;
    }
    int32_t n = 0;
    if (!ReadInt(object, key, 0, n)) return false;
    out = n != 0;
    return true;
}

bool ReadOption(const Json::Value& object, ItemOption& out) {
    if (object.isNull()) return true;
    if (!object.isObject()) return false;
    int32_t index = 0, value = 0, param = 0;
    if (!ReadInt(object, "OptIndex", 0, index) || !ReadInt(object, "Value", 0, value) ||
        !ReadInt(object, "Parm1", 0, param))
        return false;
    out.id = static_cast<int16_t>(index);
    out.value = static_cast<int16_t>(value);
    out.param = static_cast<uint8_t>(param);
    return true;
}

// Fills a local item and copies it to out at the end, so a failed read leaves out as it was. A
// null object is no failure: it gives an item with id 0.
bool ReadItem(const Json::Value& object, ItemInfo& out) {
    ItemInfo item;
    int32_t id = 0;
    if (!object.isNull()) {
        const char* slots[] = {"Slot_1", "Slot_2", "Slot_3", "Slot_4"};
        int32_t refine = 0;
        if (!ReadInt(object, "ID", 0, id) || !ReadInt(object, "Count", 0, item.count) ||
            !ReadTruth(object, "Identified", item.identified) || !ReadInt(object, "RefiningLevel", 0, refine) ||
            !ReadInt(object, "RandomOptionCount", 0, item.optionCount) || !ReadInt(object, "Price", 0, item.price))
            return false;
        item.refine = refine;
        for (int s = 0; s < ItemInfo::kCardSlots; ++s)
            if (!ReadInt(object, slots[s], 0, item.cards[s])) return false;
        // Every list that reads the options trusts the count to index them.
        item.optionCount = std::clamp(item.optionCount, 0, ItemInfo::kMaxOptions);
        const Json::Value& options = object.get("RandomOptionList", Json::Value());
        if (!options.isNull()) {
            if (!options.isArray() && !options.isObject()) return false;
            int n = 0;
            for (const Json::Value& option : options) {
                if (n == ItemInfo::kMaxOptions) break;
                if (!ReadOption(option, item.options[n++])) return false;
            }
        }
    }
    item.SetItemId(id);
    out = item;
    return true;
}

// The sale window is looked up before the buying one, and the first that exists decides: if it is
// not a StoreSetupWindow the result is null and the other id is not tried.
StoreSetupWindow* OpenSetupWindow() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int id : {kSaleSetupWindow, kBuyingSetupWindow})
        if (UIWindow* w = windows.GetWindow(id)) return dynamic_cast<StoreSetupWindow*>(w);
    return nullptr;
}

}  // namespace

CMCStoreInfoBackup& CMCStoreInfoBackup::GetInstance() {
    static CMCStoreInfoBackup backup;
    return backup;
}

CMCStoreInfoBackup::CMCStoreInfoBackup() : constructed(true) {}

void CMCStoreInfoBackup::SetUrlBaseOverride(std::string base) { urlBaseOverride_ = std::move(base); }

void CMCStoreInfoBackup::Reset() {
    title.clear();
    items.clear();
    std::string save = urlBaseOverride_.empty() ? tal::web::BuiltInUrl(kSavePath) : urlBaseOverride_ + kSavePath;
    std::string load = urlBaseOverride_.empty() ? tal::web::BuiltInUrl(kLoadPath) : urlBaseOverride_ + kLoadPath;
    // A server type without a host keeps the last addresses.
    if (!save.empty()) saveUrl = std::move(save);
    if (!load.empty()) loadUrl = std::move(load);
}

// Nothing is posted when either id is zero or there is no work manager. Address and token are read
// now, on the main thread, and travel with the work.
void CMCStoreInfoBackup::Load(uint32_t accountId, uint32_t characterId, const std::string& worldName, int kind) {
    if (accountId == 0 || characterId == 0) return;
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    works->PostMCStoreInfoBackupLoad(static_cast<int32_t>(accountId), static_cast<int32_t>(characterId), worldName,
                                     loadUrl, tal::web::CurrentWebIdentity().TokenBytes(), kind);
}

void CMCStoreInfoBackup::OnLoaded(const AsyncWorkResult& result, const std::string& reply) {
    Json::Value root;
    bool applied = false;
    // Three things must hold before the data is read: the transfer succeeded, the body is one JSON
    // object, and its Type is 1.
    if (result.ok && tal::web::ParseWebReply(reply, root)) {
        int32_t type = 0;
        if (ReadInt(root, "Type", 0, type) && type == 1) applied = ParseStore(root.get("data", Json::Value()));
    }
    // Nothing to apply: the set-up window's load control is usable again
    // rather than left disabled for good.
    if (!applied)
        if (StoreSetupWindow* window = OpenSetupWindow()) window->EnableLoadControl();
}

bool CMCStoreInfoBackup::ParseStore(const Json::Value& data) {
    if (!data.isNull() && !data.isObject()) return false;
    std::string newTitle;
    if (!ReadText(data, "Title", newTitle)) return false;
    const Json::Value& list = data.get("Item", Json::Value());
    // Everything is read into locals first, so a bad value in the third item returns with the old
    // title and items still in place.
    std::vector<ItemInfo> read;
    if (!list.isNull()) {
        if (!list.isArray() && !list.isObject()) return false;
        for (const Json::Value& element : list) {
            if (read.size() == kMaxItems) break;
            // A null element still takes a place as an item with id 0, while a stray number or
            // text is passed over.
            if (!element.isObject() && !element.isNull()) continue;
            ItemInfo item;
            if (!ReadItem(element, item)) return false;
            read.push_back(item);
        }
    }
    // Set before the window is touched, because ApplyStoreBackup reads both from this object.
    items = std::move(read);
    title = std::move(newTitle);
    if (list.isNull() && title.empty()) return true;
    if (StoreSetupWindow* window = OpenSetupWindow()) tal::storebackup::ApplyStoreBackup(*window, *this, GetGameState());
    return true;
}

// Moves saved items that have a match in the source list to the placed list, walking at most
// priceFieldCount entries. Items without a match are erased, which closes the gap, so the next one
// takes the row whose price ApplyStoreBackup writes by index.
void CMCStoreInfoBackup::MatchToSetupSource(int kind, int priceFieldCount) {
    CGameState& state = GetGameState();
    int examined = 0;
    for (auto it = items.begin(); it != items.end() && examined < priceFieldCount; ++examined) {
        auto [found, entry] = state.FindMirrorMatch(*it);
        if (!found) {
            it = items.erase(it);
            continue;
        }
        ItemInfo copy = entry;
        // A sale places no more than is held: with 8 saved and 5 held the count is 5, with 3 saved
        // and 5 held it is 3. For other kinds the matched entry's own count stays.
        if (kind == 0) copy.count = std::min(entry.count, it->count);
        if (copy.index != 0) {
            state.AddShopMakeItem(copy, kind == 1, 0);
            state.RemoveVendingItem(copy, kind, 0);
        }
        ++it;
    }
}

void CMCStoreInfoBackup::WriteStore(Json::Value& object) const {
    // In UTF-8: the styled writer escapes it, where code-page bytes would be
    // read as broken UTF-8 and lost.
    object["Title"] = CCURLMgr::AnsiToUtf8(title);
    const CGameState& state = GetGameState();
    // A null value turns into an array at the first append, so a store without items is written as
    // null, which ParseStore takes as an empty list.
    Json::Value list(Json::nullValue);
    for (int pos = 0, n = state.GetMyVendingCount(); pos < n; ++pos) {
        ItemInfo e;
        state.GetMyVendingItemAt(e, pos);
        Json::Value item(Json::objectValue);
        item["ID"] = e.GetItemId();
        item["Count"] = e.count;
        item["Identified"] = e.identified != 0;
        item["RefiningLevel"] = e.refine;
        item["Slot_1"] = e.cards[0];
        item["Slot_2"] = e.cards[1];
        item["Slot_3"] = e.cards[2];
        item["Slot_4"] = e.cards[3];
        item["RandomOptionCount"] = e.optionCount;
        Json::Value options(Json::nullValue);
        // Bounds the index into options; at 0 the option list stays null, which ReadItem accepts.
        const int written = std::clamp(e.optionCount, 0, ItemInfo::kMaxOptions);
        for (int o = 0; o < written; ++o) {
            Json::Value option(Json::objectValue);
            option["OptIndex"] = e.options[o].id;
            option["Value"] = e.options[o].value;
            option["Parm1"] = e.options[o].param;
            options.append(option);
        }
        item["RandomOptionList"] = options;
        item["Price"] = e.price;
        list.append(item);
    }
    object["Item"] = list;
}

std::string CMCStoreInfoBackup::WriteSaveDocument() const {
    Json::Value record(Json::objectValue);
    WriteStore(record);
    Json::Value document(Json::objectValue);
    document["data"] = record;
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
    return writer.write(document);
#pragma clang diagnostic pop
}

void CMCStoreInfoBackup::Save(int kind) {
    // Recorded before the post because OnSaved picks its chat line by it. The document is also
    // built here, so the work needs nothing from the game state while it runs.
    storeKind = kind;
    const std::string document = WriteSaveDocument();
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
    works->PostMCStoreInfoBackupSave(static_cast<int32_t>(id.accountId), static_cast<int32_t>(id.characterId),
                                     id.worldName, saveUrl, id.TokenBytes(), document, kind);
}

void CMCStoreInfoBackup::OnSaved(const AsyncWorkResult& result, const std::string& reply) {
    Json::Value root;
    // A failed transfer, an unreadable body or a Type other than 1 ends without a message to the
    // player.
    if (!result.ok || !tal::web::ParseWebReply(reply, root)) return;
    int32_t type = 0;
    if (!ReadInt(root, "Type", 0, type) || type != 1) return;
    UIWindowMgr::GetInstance().SendMsg(3);
    tal::ChatLine(MsgStr(storeKind == 1 ? kMsgBuyingSaved : kMsgSaleSaved), kSavedColour);
}

namespace tal::storebackup {

void ApplyStoreBackup(StoreSetupWindow& window, CMCStoreInfoBackup& backup, CGameState& state) {
    // Without a title the backup counts as empty: the placed items stay as they are and only the
    // load control is enabled.
    if (backup.title.empty()) {
        window.EnableLoadControl();
        return;
    }
    const int kind = window.StoreKind();
    const int fields = window.PriceFieldCount();
    window.SetTitleText(backup.title);
    window.ClearPriceFields();
    // What is placed already goes back to the source first.
    for (int pos = 0, n = state.GetShopMakeCount(); pos < n; ++pos) {
        ItemInfo placed;
        state.GetShopMakeItemAt(placed, pos);
        state.AddMirrorItem(placed, kind, 0);
    }
    // Cleared after the loop, which reads the placed items by position, and before the match,
    // which adds to this list again.
    state.ClearShopMakeList();
    backup.MatchToSetupSource(kind, fields);
    for (int j = 0; j < fields && j < static_cast<int>(backup.items.size()); ++j) {
        window.SetPriceText(j, std::to_string(backup.items[j].price));
        // Amounts are written for a buying store alone, and just for its first kBuyingAmountFields
        // rows; later rows get a price only.
        if (kind == 1 && j < kBuyingAmountFields) window.SetAmountText(j, std::to_string(backup.items[j].count));
    }
    // The windows are told once both lists are final. The items are dropped last, since the loop
    // above still needs their prices and counts.
    state.NotifyShopMakeWindow(kind == 1, 0);
    state.NotifyMirrorWindow(kind);
    window.EnableLoadControl();
    backup.ClearItems();
}

}  // namespace tal::storebackup
