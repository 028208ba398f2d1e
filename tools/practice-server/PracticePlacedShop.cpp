/*
 * Opens, shows, trades with and closes the player shops that stand on a map cell: vending shops,
 * which hold goods, and buying stores, which hold wants. The functions in the placed namespace
 * check a request and build packets without touching the server, while PracticeServer keeps the
 * shops in placedShops_ and tells the map. Opening a vending shop moves its goods out of the
 * owner's bag, so they must be given back before the shop is erased. A buying store holds neither
 * goods nor florin; a sale works on the bags and money of seller and owner.
 */
#include "PracticePlacedShop.h"

#include "PracticeBarter.h"
#include "PracticeClient.h"
#include "PracticeMerchant.h"
#include "PracticeOlderShopForms.h"
#include "PracticeRefine.h"
#include "PracticeRequests.h"

#include "PracticeStallKeeper.h"
#include "PracticeStylist.h"
#include "SampleActors.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

namespace tal::practice::placed {

using tal::net::ListItem;

namespace {

constexpr uint16_t kVendingSetup = 0x0A7E, kBuyingSetup = 0x0A93, kResult = 0x0A81, kBuyingList = 0x0A91,
                   kBought = 0x09E6;
constexpr uint8_t kVendingKind = 100, kBuyingKind = 101;
constexpr size_t kTitleBytes = 80;
constexpr int32_t kMostVendingPrice = 1000000000;
constexpr int32_t kMostBuyingPrice = 99990000;
constexpr int32_t kMostBuyingCount = 9999;
// The vending header is id 2, length 2, title 80 and cell 4. The buying header adds the florin
// limit and an ignored field, 4 bytes each. A vending entry is index 2, count 2, price 4; a buying
// entry is item 4, count 2, price 4.
constexpr int kVendingHeader = 88, kVendingEntry = 8, kBuyingHeader = 96, kBuyingEntry = 10;

// Title, cell and the entries' start of an open request whose declared
// length is its length and whose entries fill it; false for anything else.
bool OpenHeader(ByteReader& r, int length, int header, int entry) {
    // On success the reader stands at offset 4, just behind the length. Because the entries must
    // fill the packet exactly, the entry loops end with no bytes left over; two wares need 88 + 2
    // * 8 = 104 bytes.
    r.Skip(2);
    const uint16_t declared = r.U16();
    return r.Ok() && declared == length && length >= header && (length - header) % entry == 0;
}

OpenAnswer Refused(uint8_t result) {
    OpenAnswer answer;
    answer.result = result;
    return answer;
}

}  // namespace

bool IsShopWord(const std::string& line) { return line == "!shop"; }
bool IsBuyShopWord(const std::string& line) { return line == "!buyshop"; }

std::vector<uint8_t> VendingSetup(const PracticeItems& bag) {
    ByteWriter w;
    w.U16(kVendingSetup);
    w.U16(0);
    w.U8(kVendingSlots);
    // Worn items are left out here, and OpenVending refuses them as well, since a client may ask
    // for an index that was not offered.
    for (const ListItem& item : bag.Items())
        if (item.worn == 0 && item.count > 0) w.U16(static_cast<uint16_t>(item.index));
    return w.Framed();
}

std::vector<uint8_t> BuyingSetup() { return {kBuyingSetup & 0xFF, kBuyingSetup >> 8, kBuyingSlots}; }

// Checks the whole request before it touches the bag, so a refusal at any point leaves the owner's
// goods where they are. The cell is asked last; a refusal that names the cell therefore means the
// rest of the request was in order.
OpenAnswer OpenVending(const uint8_t* packet, int length, PracticeItems& bag, uint32_t shopId, const CellCheck& cell) {
    ByteReader r(packet, static_cast<size_t>(length));
    if (!OpenHeader(r, length, kVendingHeader, kVendingEntry)) return {};
    PlacedShop shop;
    shop.stall.title = r.FixedString(kTitleBytes);
    shop.x = r.U16();
    shop.y = r.U16();
    if (shop.stall.title.empty()) return {};
    std::vector<PracticeStall::Ware> asked;
    std::map<int16_t, int32_t> total;
    while (r.Remaining() >= kVendingEntry) {
        PracticeStall::Ware ware;
        ware.index = r.I16();
        ware.count = r.U16();
        ware.price = r.I32();
        // The set-up keeps empty slots zeroed.
        if (ware.index == 0 && ware.count == 0 && ware.price == 0) continue;
        const ListItem* held = bag.Find(static_cast<uint16_t>(ware.index));
        // Counts are summed per bag position, because a request may list one stack twice: with 10
        // held, two entries of 6 pass one by one but fail together at 12.
        total[ware.index] += ware.count;
        if (!held || held->worn != 0 || ware.count <= 0 || total[ware.index] > held->count || ware.price <= 0 ||
            ware.price > kMostVendingPrice)
            return {};
        asked.push_back(ware);
    }
    if (asked.empty() || asked.size() > kVendingSlots) return {};
    if (const uint8_t refusal = cell(shop.x, shop.y); refusal != kOpened) return Refused(refusal);
    // The goods leave the bag for the shop, each under the shop's own position.
    shop.stall.cart = PracticeItems(std::vector<ListItem>{});
    for (const PracticeStall::Ware& ware : asked) {
        ListItem moved;
        if (!bag.Take(static_cast<uint16_t>(ware.index), ware.count, moved)) continue;
        // Put either adds a row to the cart or joins the goods to a row already there. The change
        // in size tells which happened, and index 0 marks the joined case.
        const size_t before = shop.stall.cart.Items().size();
        shop.stall.cart.Put(moved);
        PracticeStall::Ware kept = ware;
        kept.index = shop.stall.cart.Items().size() > before ? shop.stall.cart.Items().back().index : 0;
        if (kept.index == 0) {
            // A stack of an item already in the shop joins it.
            for (PracticeStall::Ware& same : shop.stall.wares)
                if (const ListItem* item = shop.stall.cart.Find(static_cast<uint16_t>(same.index));
                    item && item->itemId == moved.itemId)
                    same.count += ware.count;
            continue;
        }
        // Wares point at positions in the cart from here on, no longer at the bag. If 5 and then 4
        // of one item were joined above, a single ware of 9 remains, at the first entry's price.
        shop.stall.wares.push_back(kept);
    }
    shop.id = shopId;
    shop.stall.shopId = shopId;
    shop.stall.open = true;
    OpenAnswer answer;
    answer.result = kOpened;
    answer.shop = std::move(shop);
    return answer;
}

// Takes no florin from the owner: the limit is checked against his money now, and SellTo checks
// the money again at each sale, as he may have spent it meanwhile.
OpenAnswer OpenBuying(const uint8_t* packet, int length, int32_t ownerFlorin, uint32_t shopId, const CellCheck& cell) {
    ByteReader r(packet, static_cast<size_t>(length));
    if (!OpenHeader(r, length, kBuyingHeader, kBuyingEntry)) return {};
    PlacedShop shop;
    shop.buying = true;
    shop.florinLimit = r.I32();
    r.U32();
    shop.stall.title = r.FixedString(kTitleBytes);
    shop.x = r.U16();
    shop.y = r.U16();
    if (shop.stall.title.empty() || shop.florinLimit <= 0 || shop.florinLimit > ownerFlorin) return {};
    // An item may be wanted once per store, which lets SellTo find the want by its item id alone.
    std::set<uint32_t> seen;
    int64_t most = 0;
    while (r.Remaining() >= kBuyingEntry) {
        PlacedShop::Want want;
        want.itemId = r.U32();
        want.count = r.U16();
        want.price = r.I32();
        if (want.itemId == 0 || !seen.insert(want.itemId).second || want.count <= 0 || want.count > kMostBuyingCount ||
            want.price <= 0 || want.price > kMostBuyingPrice)
            return {};
        // The sum needs 64 bits, since one want of 9999 at 99990000 already costs 999800010000.
        // With a limit of 50000 and a single want of 10 at 300, the limit below falls to 3000.
        most += int64_t{want.price} * want.count;
        shop.wants.push_back(want);
    }
    if (shop.wants.empty() || shop.wants.size() > kBuyingSlots) return {};
    // The florin the store may spend is at most what its wants could cost.
    shop.florinLimit = static_cast<int32_t>(std::min<int64_t>(shop.florinLimit, most));
    // As with vending, the cell is judged after the rest of the request has passed.
    if (const uint8_t refusal = cell(shop.x, shop.y); refusal != kOpened) return Refused(refusal);
    shop.id = shopId;
    shop.stall.shopId = shopId;
    shop.stall.open = true;
    shop.stall.cart = PracticeItems(std::vector<ListItem>{});
    OpenAnswer answer;
    answer.result = kOpened;
    answer.shop = std::move(shop);
    return answer;
}

std::vector<uint8_t> OpenResult(bool buying, uint8_t result) {
    return {kResult & 0xFF, kResult >> 8, buying ? kBuyingKind : kVendingKind, result};
}

tal::net::ActorInfo ShopActor(const PlacedShop& shop, int16_t job) {
    tal::net::ActorInfo actor;
    actor.kind = tal::net::kKindNpc;
    // The shop's id doubles as the actor's id, so the sign and the later vanish packet refer to
    // the same figure on the map.
    actor.gid = shop.id;
    actor.job = job;
    actor.name = shop.ownerName;
    actor.x = shop.x;
    actor.y = shop.y;
    return actor;
}

std::vector<uint8_t> Sign(const PlacedShop& shop) { return vending::ShopSign(shop.id, shop.stall); }

namespace {

// The owner and the visitors get the same list; the flag byte tells the client which of the two it
// is.
std::vector<uint8_t> BuyingList(const PlacedShop& shop, bool own) {
    ByteWriter w;
    w.U16(kBuyingList);
    w.U16(0);
    w.U32(shop.id);
    w.U32(shop.stall.shopId);
    w.U8(own ? 1 : 0);
    w.U32(0);  // no closing time
    w.U32(static_cast<uint32_t>(shop.florinLimit));
    w.U32(0);
    for (const PlacedShop::Want& want : shop.wants) {
        w.I32(want.price);
        w.U16(static_cast<uint16_t>(want.count));
        w.U8(PracticeItems::kUsableType);
        w.U32(want.itemId);
    }
    return w.Framed();
}

}  // namespace

std::vector<uint8_t> List(const PlacedShop& shop) {
    return shop.buying ? BuyingList(shop, false) : vending::ShopList(shop.id, shop.stall);
}

std::vector<uint8_t> OwnList(const PlacedShop& shop) {
    return shop.buying ? BuyingList(shop, true) : vending::TimedShopList(shop.id, shop.stall, true);
}

// Works in two passes. The first checks every entry and changes nothing, so a bad one refuses the
// whole sale; the second moves the goods and writes one notice per entry. The florin changes hands
// at the end, in one sum.
SaleAnswer SellTo(PlacedShop& shop, PracticeItems& sellerBag, int32_t& sellerFlorin, PracticeItems* ownerBag,
                  int32_t& ownerFlorin, uint32_t sellerCharId, uint32_t now, const uint8_t* packet, int length) {
    SaleAnswer answer;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    const uint16_t declared = r.U16();
    const uint32_t owner = r.U32();
    const uint32_t shopId = r.U32();
    // Id, length and the two shop ids take 12 bytes, and each entry 8: index 2, item 4, count 2.
    // Both ids must match, and OpenBuying sets them to the same value.
    if (!r.Ok() || !shop.buying || declared != length || (length - 12) % 8 != 0 || owner != shop.id ||
        shopId != shop.stall.shopId)
        return answer;
    struct Sale {
        uint16_t index;
        // A position in shop.wants, which stays valid because fulfilled wants are erased after the
        // last sale has been handled.
        size_t want;
        int32_t count;
    };
    std::vector<Sale> sales;
    std::map<uint16_t, int32_t> fromStack;
    std::map<size_t, int32_t> toWant;
    int64_t total = 0;
    while (r.Remaining() >= 8) {
        Sale sale{};
        sale.index = r.U16();
        const uint32_t itemId = r.U32();
        sale.count = r.U16();
        const auto want = std::find_if(shop.wants.begin(), shop.wants.end(),
                                       [itemId](const PlacedShop::Want& w) { return w.itemId == itemId; });
        const ListItem* held = sellerBag.Find(sale.index);
        if (want == shop.wants.end() || !held || held->itemId != itemId || held->worn != 0 || sale.count <= 0)
            return answer;
        sale.want = static_cast<size_t>(want - shop.wants.begin());
        fromStack[sale.index] += sale.count;
        toWant[sale.want] += sale.count;
        // Two tallies are needed. With 10 wanted, 6 from one stack and 5 from another may each be
        // covered by their stack, yet the want is exceeded at 11.
        if (fromStack[sale.index] > held->count || toWant[sale.want] > want->count) return answer;
        total += int64_t{want->price} * sale.count;
        sales.push_back(sale);
    }
    // The store's limit and the owner's present money both have to cover the total, which also
    // keeps the two subtractions at the end from going below 0.
    if (sales.empty() || total > shop.florinLimit || total > ownerFlorin) return answer;
    int64_t left = shop.florinLimit;
    for (const Sale& sale : sales) {
        ListItem moved;
        if (!sellerBag.Take(sale.index, sale.count, moved)) continue;
        if (ownerBag) ownerBag->Put(moved);
        PlacedShop::Want& want = shop.wants[sale.want];
        want.count -= sale.count;
        // Each notice shows the florin left after its own entry: from a limit of 1000, sales worth
        // 300 and 200 report 700 and then 500.
        left -= int64_t{want.price} * sale.count;
        ByteWriter w;
        w.U16(kBought);
        w.U32(want.itemId);
        w.U16(static_cast<uint16_t>(sale.count));
        w.U32(static_cast<uint32_t>(want.price));
        w.U32(static_cast<uint32_t>(left));
        w.U32(sellerCharId);
        w.U32(now);
        answer.bought.push_back(w.Bytes());
    }
    shop.wants.erase(std::remove_if(shop.wants.begin(), shop.wants.end(),
                                    [](const PlacedShop::Want& w) { return w.count <= 0; }),
                     shop.wants.end());
    shop.florinLimit = static_cast<int32_t>(shop.florinLimit - total);
    ownerFlorin = static_cast<int32_t>(ownerFlorin - total);
    // The seller's money stops at INT32_MAX instead of wrapping; the owner still pays the full
    // total.
    sellerFlorin = static_cast<int32_t>(std::min<int64_t>(int64_t{sellerFlorin} + total, INT32_MAX));
    answer.done = true;
    return answer;
}

uint32_t ClosedShopId(const uint8_t* packet, int length) {
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    const uint32_t id = r.U32();
    // 0 stands for a packet of the wrong length.
    return r.Ok() && length == 6 ? id : 0;
}

void ReturnGoods(PlacedShop& shop, PracticeItems& ownerBag) {
    // The loop runs over a copy, because Take changes the cart's own list while the goods are
    // moved.
    for (const ListItem& item : std::vector<ListItem>(shop.stall.cart.Items())) {
        ListItem moved;
        if (shop.stall.cart.Take(static_cast<uint16_t>(item.index), item.count, moved)) ownerBag.Put(moved);
    }
    shop.stall.wares.clear();
    shop.stall.open = false;
}

}  // namespace tal::practice::placed

namespace tal::practice {

// Answers kOpened for a usable cell, otherwise the reason against it. The distance to other shops
// is tested before the occupied cells, so a cell beside a shop is reported as too close even when
// somebody stands on it.
uint8_t PracticeServer::PlacedShopCell(int x, int y) const {
    namespace placed = tal::practice::placed;
    if (!Walkable(x, y)) return placed::kCellRefused;
    // No shop may stand on the eight cells around another: with one at 50, 50, the cell 51, 51 is
    // too close and 52, 50 is far enough.
    for (const placed::PlacedShop& shop : placedShops_)
        if (std::abs(shop.x - x) <= 1 && std::abs(shop.y - y) <= 1) return placed::kTooClose;
    std::vector<std::pair<int, int>> taken = {{npc_.x, npc_.y},
                                              {portal_.x, portal_.y},
                                              {tal::practice::kStorageKeeperX, tal::practice::kStorageKeeperY},
                                              {tal::practice::kMerchantX, tal::practice::kMerchantY},
                                              {tal::practice::kParaKeeperX, tal::practice::kParaKeeperY},
                                              {tal::practice::kStallKeeperX, tal::practice::kStallKeeperY}};
    for (const std::vector<tal::net::ActorInfo>& group :
         {tal::practice::BarterTraders(), tal::practice::RefineNpcs(), std::vector<tal::net::ActorInfo>{tal::practice::Stylist()}})
        for (const tal::net::ActorInfo& npc : group) taken.emplace_back(npc.x, npc.y);
    // The players' own cells count as taken, the owner's included, so a shop cannot open under
    // him.
    for (const auto& client : clients_)
        if (client->onMap) taken.emplace_back(client->x, client->y);
    for (const auto& [tx, ty] : taken)
        if (tx == x && ty == y) return placed::kCellRefused;
    return placed::kOpened;
}

void PracticeServer::OpenPlacedShop(Client& client, uint16_t id, const uint8_t* packet, int length, bool older) {
    namespace placed = tal::practice::placed;
    const bool buying = id == placed::kOpenBuying;
    auto cell = [this](int x, int y) { return PlacedShopCell(x, y); };
    const bool owns = std::any_of(placedShops_.begin(), placedShops_.end(),
                                  [&](const placed::PlacedShop& s) { return s.ownerAccount == client.accountId; });
    // One shop on the map per character.
    placed::OpenAnswer answer;
    // For a player who already has a shop the answer stays empty, and he is refused before his bag
    // is looked at.
    if (!owns)
        answer = buying ? placed::OpenBuying(packet, length, client.items.money, nextPlacedShopId_, cell)
                        : placed::OpenVending(packet, length, client.items, nextPlacedShopId_, cell);
    // The older buying store is told by its own list alone.
    if (!older || !answer.shop) Queue(client, placed::OpenResult(buying, answer.result));
    if (!answer.shop) return;
    // An id is used up just when a shop really opens; a refused request leaves it for the next
    // one.
    ++nextPlacedShopId_;
    placed::PlacedShop& shop = placedShops_.emplace_back(std::move(*answer.shop));
    shop.ownerAccount = client.accountId;
    shop.ownerName = client.character->name;
    // Opening a vending shop took goods out of the bag, so the client needs its inventory again. A
    // buying store moved nothing.
    if (!buying)
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) Queue(client, list);
    Queue(client, older && buying ? tal::practice::older::OwnBuyingList(shop) : placed::OwnList(shop));
    ToMap(tal::net::BuildActorStand(placed::ShopActor(shop, tal::tools::kSampleNpc.job)), nullptr);
    ToMap(placed::Sign(shop), nullptr);
}

void PracticeServer::CloseOwnPlacedShop(Client& client, const uint8_t* packet, int length) {
    // Only the owner closes a shop; the owner's window is gone already,
    // so a refusal has nothing to answer.
    tal::practice::placed::PlacedShop* shop = PlacedShopById(tal::practice::placed::ClosedShopId(packet, length));
    if (!shop || shop->ownerAccount != client.accountId) return;
    // Read before EndPlacedShop, which erases the shop and leaves this pointer dangling.
    const bool goodsCome = !shop->buying;
    EndPlacedShop(*shop, client);
    if (goodsCome)
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) Queue(client, list);
}

void PracticeServer::EndPlacedShop(tal::practice::placed::PlacedShop& shop, Client& owner) {
    // The goods must go back first, because ClosePlacedShop destroys the cart along with the shop.
    // The reference is not valid after this function.
    if (!shop.buying) tal::practice::placed::ReturnGoods(shop, owner.items);
    ClosePlacedShop(shop.id);
}

void PracticeServer::ClosePlacedShopsOf(Client& owner) {
    // The owner's bag and florin live with his connection and his place on
    // the map: a shop he left would sell goods nobody holds.
    std::vector<uint32_t> owned;
    // The ids are gathered first, since ending a shop erases it from placedShops_ and would upset
    // a loop running over that list.
    for (const tal::practice::placed::PlacedShop& shop : placedShops_)
        if (shop.ownerAccount == owner.accountId) owned.push_back(shop.id);
    for (uint32_t id : owned)
        if (tal::practice::placed::PlacedShop* shop = PlacedShopById(id)) EndPlacedShop(*shop, owner);
}

// The pointer is good until placedShops_ changes, so look the shop up again after opening or
// closing one.
tal::practice::placed::PlacedShop* PracticeServer::PlacedShopById(uint32_t id) {
    for (tal::practice::placed::PlacedShop& shop : placedShops_)
        if (shop.id == id) return &shop;
    return nullptr;
}

// Erases the shop and removes its sign and figure from the map, but returns no goods. A vending
// shop has to come through EndPlacedShop; a buying store may be closed here directly, as its
// purchases are already in the owner's bag.
void PracticeServer::ClosePlacedShop(uint32_t id) {
    const auto it = std::find_if(placedShops_.begin(), placedShops_.end(),
                                 [id](const tal::practice::placed::PlacedShop& s) { return s.id == id; });
    if (it == placedShops_.end()) return;
    placedShops_.erase(it);
    ToMap(tal::practice::vending::ShopSignGone(id), nullptr);
    ToMap(tal::net::BuildActorVanish(id, 0), nullptr);
}

// ---- The placed shops' requests of a player on the map ----
namespace {

void PlacedShopOpen(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready || !client.character) return;
    return server.OpenPlacedShop(client, r.id, r.p, r.n);
}

// Nothing was set on the map yet.
void PlacedShopCancel(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

void PlacedShopClose(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    return server.CloseOwnPlacedShop(client, r.p, r.n);
}

void PlacedShopSale(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // The 12 bytes cover the shop id read at offset 4 below; SellTo checks the rest of the packet.
    if (!client.ready || r.n < 12 || !client.character) return;
    placed::PlacedShop* shop = server.PlacedShopById(Word(r.p + 4));
    if (!shop || shop->ownerAccount == client.accountId) return;
    // The goods and the payment go straight to and from the owner's client, so there is no sale
    // while he is off the map.
    PracticeServer::Client* owner = server.OnMapClient(shop->ownerAccount);
    if (!owner) return;
    const placed::SaleAnswer sale = placed::SellTo(*shop, client.items, client.items.money, &owner->items,
                                                   owner->items.money, static_cast<uint32_t>(client.character->charId),
                                                   static_cast<uint32_t>(std::time(nullptr)), r.p, r.n);
    // A refused sale is answered with the store's current list, which shows the seller what is
    // still wanted.
    if (!sale.done) return server.Queue(client, placed::List(*shop));
    // Bag and money changed on both sides, so both clients get them anew.
    for (PracticeServer::Client* side : {&client, owner}) {
        for (const std::vector<uint8_t>& list : side->items.InventoryLists()) server.Queue(*side, list);
        server.Queue(*side, PracticeTrade::MoneyPacket(side->items.money));
    }
    // The owner's log takes each line; the owner's list shows the florin left.
    const bool older = owner->SpeaksOlderForms();
    for (const std::vector<uint8_t>& bought : sale.bought)
        server.Queue(*owner, older ? older::SaleNotice(bought) : bought);
    // A store with nothing more to do is closed here, and the owner then gets no further list.
    if (shop->Empty()) return server.ClosePlacedShop(shop->id);
    server.Queue(*owner, placed::OwnList(*shop));
}

}  // namespace

void AddPlacedShopRequests(RequestTable& table) {
    table.Add({placed::kOpenVending, placed::kOpenBuying}, PlacedShopOpen);
    table.Add({placed::kCancelVending, placed::kCancelBuying}, PlacedShopCancel);
    table.Add(placed::kCloseShop, PlacedShopClose);
    table.Add(placed::kSellToBuying, PlacedShopSale);
}

}  // namespace tal::practice
