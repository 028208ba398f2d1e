/*
 * Serves a cash shop: Open sends the goods of the ordinary tabs and the balances, SaleList the
 * limited goods with their remaining stock, and Buy checks a purchase and puts the goods in the
 * bag. All three work on the same goods_ list, and Buy alone changes its sold counts and the two
 * balances. Purchases go in two passes, first checking every line and then paying, so a refusal
 * leaves everything as it was. The handlers queue the packets and send the inventory again after a
 * paid purchase.
 */
#include "PracticeCashShop.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <ctime>

namespace tal::practice {
namespace {

constexpr uint16_t kCashGoodsList = 0x08CA;
constexpr uint16_t kCashShopOpenAtTab = 0x0B6E;
constexpr uint16_t kCashSaleListAnswer = 0x0B4D;
constexpr uint16_t kCashBought = 0x0849;
// Also the end of the loop over ordinary tabs in Open, so tabs 0 to 7 are ordinary and only goods
// on this one have counted stock.
constexpr uint16_t kLimitedTabWord = 8;
constexpr int kLastTab = 10;
constexpr size_t kMaxEntries = 8;
constexpr int32_t kMaxAmount = 100;
constexpr int16_t kBoughtOk = 0;
constexpr int16_t kBoughtRefused = 1;
constexpr int16_t kBoughtSoldOut = 9;

// Goods by tab: the invented items of the sample data.
const CashGoods kShelf[] = {
    {11701, 120, 0, PracticeItems::kUsableType},
    {2205, 900, 0, PracticeItems::kArmourType},
    {1201, 1500, 1, PracticeItems::kWeaponType},
    {11701, 110, 1, PracticeItems::kUsableType},
    {7110, 300, 4, PracticeItems::kUsableType},
    {2205, 850, 5, PracticeItems::kArmourType},
    {11701, 95, 6, PracticeItems::kUsableType},
};

}  // namespace

// Sale times are set relative to the moment of construction: both sales began a day earlier, one
// ends in six days and the other in one.
PracticeCashShop::PracticeCashShop() : goods_(std::begin(kShelf), std::end(kShelf)) {
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    CashGoods sale{7110, 60, kLimitedTabWord, PracticeItems::kUsableType, 5};
    sale.saleStart = now - 86400;
    sale.saleEnd = now + 6 * 86400;
    goods_.push_back(sale);
    // Already sold out from the start, so that the sold-out answer can be tried.
    CashGoods gone{1201, 700, kLimitedTabWord, PracticeItems::kWeaponType, 2};
    gone.sold = 2;
    gone.saleStart = now - 86400;
    gone.saleEnd = now + 86400;
    goods_.push_back(gone);
}

// Builds eight goods lists, one for each ordinary tab and empty ones included, then the opening
// packet as the last.
std::vector<std::vector<uint8_t>> PracticeCashShop::Open(const uint8_t* packet, size_t length, bool older) const {
    ByteReader r(packet, length);
    r.U16();
    uint32_t tab = r.U32();
    // A short packet or a tab above 10 opens the first tab instead.
    if (!r.Ok() || tab > kLastTab) tab = 0;
    std::vector<std::vector<uint8_t>> out;
    for (uint16_t t = 0; t < kLimitedTabWord; ++t) {
        ByteWriter w;
        w.U16(kCashGoodsList);
        // This word and the next hold the places of length and count, known only after the goods
        // are written.
        w.U16(0);
        w.U16(0);
        w.U16(t);
        int16_t count = 0;
        for (const CashGoods& g : goods_) {
            if (g.tab != t) continue;
            w.U32(g.itemId);
            w.U32(g.price);
            ++count;
        }
        std::vector<uint8_t> bytes = w.Bytes();
        // Low byte first. Tab 0 has two goods, so its packet is 8 + 2 * 8 = 24 bytes and these
        // four bytes become 24, 0, 2, 0.
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
        bytes[4] = static_cast<uint8_t>(count);
        bytes[5] = static_cast<uint8_t>(count >> 8);
        out.push_back(std::move(bytes));
    }
    ByteWriter open;
    open.U16(older ? kCashShopOpenedOld : kCashShopOpenAtTab);
    open.U32(cash);
    open.U32(freeCash);
    // The older form ends after the balances and can't name a tab.
    if (!older) open.U32(tab);
    out.push_back(open.Bytes());
    return out;
}

// Goods with nothing left are listed too, with 0 remaining. The length is filled in at the end: 6
// header bytes and 24 for each entry, so 54 for two.
std::vector<uint8_t> PracticeCashShop::SaleList() const {
    ByteWriter w;
    w.U16(kCashSaleListAnswer);
    w.U16(0);
    w.U16(0);
    for (const CashGoods& g : goods_) {
        if (g.tab != kLimitedTabWord) continue;
        w.U32(g.itemId);
        w.U32(static_cast<uint32_t>(g.stock));
        w.U32(static_cast<uint32_t>(g.stock - g.sold));
        w.U32(g.price);
        w.U32(g.saleStart);
        w.U32(g.saleEnd);
    }
    std::vector<uint8_t> bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

std::vector<uint8_t> PracticeCashShop::Buy(const uint8_t* packet, size_t length, PracticeItems& items) {
    // Reads the balances when called, so a refusal reports them unchanged and a success reports
    // them after payment.
    auto answer = [this](int16_t result) {
        ByteWriter w;
        w.U16(kCashBought);
        w.U16(0);
        w.U16(0);
        w.I16(result);
        w.U32(cash);
        w.U32(freeCash);
        return w.Bytes();
    };
    ByteReader r(packet, length);
    r.U16();
    const uint16_t declared = r.U16();
    const uint16_t n = r.U16();
    const uint32_t points = r.U32();
    if (!r.Ok() || n == 0 || n > kMaxEntries || declared != length || length != 10 + 10 * size_t{n})
        return answer(kBoughtRefused);
    // Points into goods_, which must not grow or shrink while a purchase is handled.
    struct Line {
        CashGoods* goods;
        int32_t amount;
    };
    std::vector<Line> lines;
    // Kept in 64 bits, since a 32-bit price times up to 100 pieces, over eight lines, could
    // overflow 32.
    int64_t total = 0;
    for (uint16_t k = 0; k < n; ++k) {
        const uint32_t id = r.U32();
        const int32_t amount = r.I32();
        const uint16_t tab = r.U16();
        if (!r.Ok() || amount < 1 || amount > kMaxAmount) return answer(kBoughtRefused);
        CashGoods* found = nullptr;
        // The tab is part of the match because one item can stand on several tabs at different
        // prices. A tab of 0xFFFF looks on the limited tab.
        for (CashGoods& g : goods_)
            if (g.itemId == id && (g.tab == tab || (tab == 0xFFFF && g.tab == kLimitedTabWord))) found = &g;
        if (!found) return answer(kBoughtRefused);
        // Each line is checked against the stock by itself, so two lines of 3 would both pass with
        // 5 left; naming the same goods twice is therefore refused.
        for (const Line& line : lines)
            if (line.goods == found) return answer(kBoughtRefused);
        if (found->tab == kLimitedTabWord && found->stock - found->sold < amount) return answer(kBoughtSoldOut);
        total += int64_t{found->price} * amount;
        lines.push_back({found, amount});
    }
    // The server's prices decide; the client's points may not pass either balance.
    if (points > freeCash || points > total || total - points > cash) return answer(kBoughtRefused);
    // Points pay one for one and cash covers the rest: a total of 240 with 40 points takes 200
    // from cash and 40 from freeCash. The checks above keep both subtractions from going below
    // zero.
    cash -= static_cast<uint32_t>(total - points);
    freeCash -= points;
    for (const Line& line : lines) {
        if (line.goods->tab == kLimitedTabWord) line.goods->sold += line.amount;
        tal::net::ListItem item;
        item.itemId = line.goods->itemId;
        item.type = line.goods->type;
        item.count = static_cast<int16_t>(line.amount);
        item.flags = 1;
        // Usable goods go in as one entry with the full count; gear goes in piece by piece, so
        // three armours make three entries of one.
        if (item.type == PracticeItems::kUsableType) {
            items.Put(item);
        } else {
            item.count = 1;
            item.locations = item.type == PracticeItems::kWeaponType ? 2u : 256u;
            for (int32_t i = 0; i < line.amount; ++i) items.Put(item);
        }
    }
    return answer(kBoughtOk);
}

// ---- The cash shop's requests of a player on the map ----
namespace {

// The older request (0x0844) is left unanswered: a client that could not
// make the window sends it after each answer, which would never end.
void CashShopTabOpen(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const bool older = client.SpeaksOlderForms();
    for (const std::vector<uint8_t>& bytes : client.cashShop.Open(r.p, static_cast<size_t>(r.n), older))
        server.Queue(client, bytes);
}

void CashShopSaleList(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (client.ready) server.Queue(client, client.cashShop.SaleList());
}

void CashShopPurchase(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    // The answer is queued ahead of the inventory lists, and refusals are answered too; only a
    // paid purchase sends the lists again.
    const std::vector<uint8_t> answer = client.cashShop.Buy(r.p, static_cast<size_t>(r.n), client.items);
    server.Queue(client, answer);
    if (CashPurchasePaid(answer))
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
}

// Nothing to undo: the shop keeps no record of being open, and Buy doesn't ask for one.
void CashShopClose(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

}  // namespace

void AddCashShopRequests(RequestTable& table) {
    table.Add(kCashShopTabOpen, CashShopTabOpen);
    table.Add(kCashShopSaleList, CashShopSaleList);
    table.Add(kCashShopPurchase, CashShopPurchase);
    table.Add(kCashShopClose, CashShopClose);
}

}  // namespace tal::practice
