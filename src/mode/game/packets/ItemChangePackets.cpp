// Changes of single item records (a trade partner's item, refined and
// enchanted items), items placed on the ground, and two announcements in the
// broadcast balloon: a player's refine result and the server's rates.
#include "actor/CItem.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/ServerRates.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <array>
#include <cstdio>
#include <string>

namespace tal::packets {
namespace {

// Applies packets that each change one item or announce one thing. Item changes are read into a
// scratch record, laid over the stored item and written back to the place it was found in; a trade
// offer goes to the partner's side of the exchange, and a ground item to the world. The two
// announcements build their text once and show it in the broadcast balloon, if there is one, and
// in the chat. Handlers check the reader before touching the state, except the rates handler,
// which accepts shorter packets.
constexpr int kItemCollectionWindow = 12;
constexpr int kItemCollectionMessage = 24;
constexpr int kTradeCountMessage = 53;
constexpr uint32_t kAnnouncementColour = 0x0062B0FF;
constexpr uint32_t kRateLineColour = 0x0000FFFF;
constexpr int kAnnouncementWrap = 72;
constexpr int kAnnouncementTop = 51;
constexpr size_t kAnnouncerNameSize = 24;
// Ground items in sight: more than a map shows, so a flood cannot grow the list without end.
constexpr size_t kMaxGroundItems = 4096;

// The run of fields that 0x0B13 and 0x0AB9 share. Only these are filled in, so the result is a set
// of changes and not a complete item; refine is a 16-bit word here but a byte in the trade packet.
void ReadChangedItem(ByteReader& reader, ItemInfo& item) {
    item.refine = reader.U16();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(reader.U32());
    ReadItemOptions(reader, item);
}

void TellItemCollection(UIWindow* window, ItemInfo& item) {
    // The message carries the address of the caller's local item, so the pointer is good only
    // during the call.
    if (window) window->SendMsg(nullptr, kItemCollectionMessage, reinterpret_cast<intptr_t>(&item), 1);
}

// 0x0A96: the trade partner offers an item, or money (item id 0).
bool OnTradeItemOffered(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t itemId = static_cast<int32_t>(reader.U32());
    ItemInfo item;
    // The packet has no inventory index for the partner's item, so -1 marks it as having none.
    item.index = -1;
    item.SetItemId(itemId);
    item.type = reader.U8();
    item.count = reader.I32();
    item.identified = reader.U8();
    item.damaged = reader.U8();
    item.refine = reader.U8();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(reader.U32());
    ReadItemOptions(reader, item);
    item.location = static_cast<int32_t>(reader.U32());
    item.lookId = reader.U16();
    if (!reader.Ok()) return false;
    if (item.count < 0) static_cast<CMode&>(mode).SendMsg(kTradeCountMessage, 0, 0, 0, 0);
    CGameState& state = GetGameState();
    // With item id 0 the count is the amount of money: id 0 and count 5000 set the partner's money
    // to 5000 and add no item.
    if (itemId == 0)
        state.SetPartnerExchangeMoney(item.count);
    else
        state.AddPartnerExchangeItem(item);
    return true;
}

// 0x0B13: an item of the inventory, the worn set or the costume set changed.
bool OnItemChanged(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t index = reader.U16();
    const uint8_t damaged = reader.U8();
    ItemInfo changes;
    ReadChangedItem(reader, changes);
    if (!reader.Ok()) return false;
    CGameState& state = GetGameState();
    // Remembers which set held the item, so that it is written back to the same one; slot is
    // filled only by the two searches of the worn sets.
    enum { kNowhere, kInventory, kWorn, kCostume } where = kNowhere;
    int slot = -1;
    ItemInfo item;
    // Index 0 is taken as not found, so each further search runs only after the one before came up
    // empty: inventory, worn set, costume set.
    state.GetInventoryItemByIndex(item, index);
    if (item.index != 0) {
        where = kInventory;
    } else {
        state.FindEquipSlotByIndex(item, index, slot);
        if (item.index != 0) {
            where = kWorn;
        } else {
            state.FindCostumeSlotByIndex(item, index, slot);
            if (item.index != 0) where = kCostume;
        }
    }
    // An index none of the three holds changes nothing: its empty record
    // would be added to the inventory as an item of index 0.
    if (where == kNowhere) return true;
    // Only the fields the packet carries are overwritten; the id, count, location and the rest
    // stay as stored.
    item.damaged = damaged;
    item.refine = changes.refine;
    std::copy(std::begin(changes.cards), std::end(changes.cards), item.cards);
    item.optionCount = changes.optionCount;
    std::copy(std::begin(changes.options), std::end(changes.options), item.options);
    if (where == kInventory) {
        state.UpdateInventoryItem(item, true);
    } else if (where == kWorn) {
        state.SetEquipSlot(slot, item);
        state.RefreshEquipWindows();
    } else {
        state.SetCostumeSlot(slot, item);
        state.RefreshEquipWindows();
    }
    // GetWindow is used here, so the item collection window is told only if it exists; 0x0AB9 uses
    // MakeWindow instead.
    TellItemCollection(UIWindowMgr::GetInstance().GetWindow(kItemCollectionWindow), item);
    return true;
}

// 0x0AB9: an inventory item was refined or enchanted.
bool OnInventoryItemChanged(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t index = reader.U16();
    ItemInfo changes;
    ReadChangedItem(reader, changes);
    if (!reader.Ok()) return false;
    CGameState& state = GetGameState();
    ItemInfo item;
    state.GetInventoryItemByIndex(item, index);
    item.refine = changes.refine;
    std::copy(std::begin(changes.cards), std::end(changes.cards), item.cards);
    item.optionCount = changes.optionCount;
    std::copy(std::begin(changes.options), std::end(changes.options), item.options);
    // An index of 0 means the inventory had no such item, and updating would write an empty
    // record.
    if (item.index != 0) state.UpdateInventoryItem(item, true);
    TellItemCollection(UIWindowMgr::GetInstance().MakeWindow(kItemCollectionWindow), item);
    return true;
}

// 0x0ADD: an item lies on the ground.
bool OnGroundItem(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    GroundItemRecord record;
    record.groundId = reader.U32();
    // The id is kept as decimal text, so 501 is stored as "501". The size argument bounds the
    // write to the record's array.
    std::snprintf(record.idText.data(), record.idText.size(), "%u", reader.U32());
    record.extra = reader.U16();
    record.identified = reader.U8();
    record.cellX = reader.I16();
    record.cellY = reader.I16();
    record.subX = reader.U8();
    record.subY = reader.U8();
    record.amount = reader.I16();
    record.dropEffects = reader.U8();
    record.grade = reader.U16();
    // Not part of the packet: an item that arrives by this packet is marked as falling.
    record.fall = 1;
    if (!reader.Ok()) return false;
    CWorld* world = mode.world;
    // Without a world there is nowhere to put the item, but the packet itself was well formed.
    if (!world) return true;
    // A ground id already known gets the new record on its existing object, so a repeated packet
    // makes no second item. The limit therefore applies only when an object would be created.
    CItem* item = world->GetItemByAID(record.groundId);
    if (!item) {
        if (world->items.size() >= kMaxGroundItems) return true;
        item = new CItem;
        world->AddObject(item);
        world->AddItem(item);
    }
    // The record is a local passed by address, so the item has to take what it needs during this
    // call.
    item->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&record));
    return true;
}

// Null when there is no balloon or it is of another type; the callers then write only the chat
// lines.
UITransBalloonText* OpenAnnouncement(CGameMode& mode) {
    return dynamic_cast<UITransBalloonText*>(mode.OpenBroadcastBalloon());
}

// Over the top of the screen, centred.
void PlaceAnnouncement(UITransBalloonText& balloon) {
    // The left edge is worked out for a screen 640 wide: a balloon 200 wide starts at 320 - 100 =
    // 220. It reads the width, so it is called after the text is set.
    balloon.Move(UIWindowMgr::GetInstance().CenterX640(320 - balloon.width / 2), kAnnouncementTop);
}

void AnnouncementChatLine(const std::string& text) {
    UIWindowMgr::GetInstance().SendMsg(1, text, kAnnouncementColour, 0);
}

// 0x0ADA: a player's refine result, announced to everyone.
bool OnRefineAnnouncement(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    std::string name = reader.FixedString(kAnnouncerNameSize);
    const int32_t itemId = static_cast<int32_t>(reader.U32());
    const int refine = reader.U8();
    const uint8_t success = reader.U8();
    if (!reader.Ok()) return false;
    // Done before the text is built, so the balloon and the chat both show the masked name.
    CMannerFilter::GetInstance().MaskIfForbidden(name);
    ItemInfo item;
    item.SetItemId(itemId);
    // The packet does not say whether the item is identified, so this is set before the display
    // name is asked for.
    item.identified = 1;
    const std::string text =
        tal::FormatMessageText(MsgStr(success == 1 ? 3271 : 3272), {name, refine, item.GetDisplayName()});
    if (UITransBalloonText* balloon = OpenAnnouncement(mode)) {
        balloon->SetText(text, kAnnouncementWrap);
        balloon->textColour = kAnnouncementColour;
        PlaceAnnouncement(*balloon);
    }
    AnnouncementChatLine(text);
    return true;
}

struct ServerRateRecord {
    int32_t values[3] = {};
};

// Rates come in thousandths: 1500 gives 1.5. The division is done in float and then widened.
double RatePerMille(int32_t value) { return static_cast<double>(static_cast<float>(value) / 1000.0f); }

// 0x08CB, 0x097B: the server's rates. Each rate is read only where the
// packet's length holds it.
bool OnRatesAnnouncement(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    ServerRates& rates = GetServerRates();
    rates.previous = rates.current;
    ByteReader reader = ReaderAt(packet, length, 4);
    // Rates the packet is too short for stay 0: a length of 12 holds the first two, at offsets 4
    // and 8, and leaves B at 0.
    int32_t rate[3] = {};  // A, C, B as sent
    for (int32_t& r : rate) {
        if (!reader.Has(4)) break;
        r = reader.I32();
    }
    const int32_t rateA = rate[0], rateC = rate[1], rateB = rate[2];
    std::array<ServerRateRecord, 4> kinds{};  // by kind; 1 is not shown
    // The records follow the three rates, 4 + 3 * 4 = 16, and take 13 bytes each: one for the kind
    // and three values of four. A length of 55 holds three.
    const int count = RecordCount(length, 16, 13);
    for (int i = 0; i < count; ++i) {
        const uint8_t kind = reader.U8();
        ServerRateRecord record;
        for (int32_t& v : record.values) v = reader.I32();
        // The test also keeps the index inside the array: a kind of 7 is dropped. A repeated kind
        // replaces the earlier one, and a kind that is not sent stays all zeros.
        if (kind == 0 || kind == 2 || kind == 3) kinds[kind] = record;
    }
    const ServerRateRecord& k0 = kinds[0];
    const ServerRateRecord& k2 = kinds[2];
    const ServerRateRecord& k3 = kinds[3];
    const std::string& form = MsgStr(3032);
    // The lines run A, B, C although the packet sends A, C, B. The first takes the first value of
    // kinds 0, 3 and 2; the second lists all of kind 3 and the third all of kind 2.
    const std::string lines[3] = {
        MsgStr(1933) + tal::FormatMessageText(form, {RatePerMille(rateA), RatePerMille(k0.values[0]), RatePerMille(k3.values[0]),
                                                     rates.name, RatePerMille(k2.values[0])}),
        MsgStr(1934) + tal::FormatMessageText(form, {RatePerMille(rateB), RatePerMille(k3.values[0]), RatePerMille(k3.values[1]),
                                                     RatePerMille(k3.values[2])}),
        MsgStr(1935) + tal::FormatMessageText(form, {RatePerMille(rateC), RatePerMille(k2.values[0]), RatePerMille(k2.values[1]),
                                                     RatePerMille(k2.values[2])}),
    };
    if (UITransBalloonText* balloon = OpenAnnouncement(mode)) {
        balloon->SetColoredLine(lines[0], kRateLineColour);
        balloon->AddColoredLine(lines[1], kRateLineColour);
        balloon->AddColoredLine(lines[2], kRateLineColour);
        PlaceAnnouncement(*balloon);
    }
    const std::string rule(66, '=');
    AnnouncementChatLine(rule);
    for (const std::string& line : lines) AnnouncementChatLine(line);
    AnnouncementChatLine(rule);
    return true;
}

}  // namespace

void AddItemChangeHandlers(PacketTable& table) {
    table.Add(0x0A96, OnTradeItemOffered);
    table.Add(0x0B13, OnItemChanged);
    table.Add(0x0AB9, OnInventoryItemChanged);
    table.Add(0x0ADD, OnGroundItem);
    table.Add(0x0ADA, OnRefineAnnouncement);
    table.Add(0x08CB, OnRatesAnnouncement);
    table.Add(0x097B, OnRatesAnnouncement);
}

}  // namespace tal::packets
