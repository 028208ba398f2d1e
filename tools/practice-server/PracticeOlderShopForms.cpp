/*
 * Translates shop packets between the placed stores' form and the older one, and answers the older
 * request to open a buying store. The converters keep no state. An incoming open request gets a
 * cell added and then goes through PracticeServer::OpenPlacedShop, so the older form meets the
 * same checks as the placed one.
 */
#include "PracticeOlderShopForms.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice::older {
namespace {

constexpr uint16_t kNewShopList = 0x0800, kNewSold = 0x09E5, kNewBought = 0x09E6;
constexpr size_t kTitleBytes = 80;
// The header is id 2, length 2, florin 4, open flag 1 and title 80, which makes 89. An entry is
// item 4, count 2 and price 4.
constexpr int kOpenHeader = 89, kEntry = 10;

uint16_t IdOf(const std::vector<uint8_t>& packet) {
    return packet.size() < 2 ? 0 : static_cast<uint16_t>(packet[0] | packet[1] << 8);
}

}  // namespace

std::vector<uint8_t> ShopList(std::vector<uint8_t> list) {
    // The id is stored low byte first, so 0x0133 is written as 0x33, 0x01; the body stays as it
    // is.
    if (IdOf(list) == kNewShopList) list[0] = kShopList & 0xFF, list[1] = kShopList >> 8;
    return list;
}

std::vector<uint8_t> SaleNotice(const std::vector<uint8_t>& notice) {
    tal::ByteReader r(notice.data(), notice.size());
    const uint16_t id = r.U16();
    tal::ByteWriter w;
    if (id == kNewSold) {
        const uint16_t index = r.U16();
        const uint16_t amount = r.U16();
        if (!r.Ok()) return notice;
        w.U16(kSoldShort);
        w.U16(index);
        w.U16(amount);
        return w.Bytes();
    }
    if (id == kNewBought) {
        const uint32_t itemId = r.U32();
        const uint16_t amount = r.U16();
        const uint32_t price = r.U32();
        // A notice too short for its fields goes back as it came. From a full one, the florin
        // left, the seller's character id and the time that SellTo adds are dropped.
        if (!r.Ok()) return notice;
        w.U16(kBoughtShort);
        w.U32(itemId);
        w.U16(amount);
        w.U32(price);
        return w.Bytes();
    }
    return notice;
}

std::vector<uint8_t> BuyingSetup() {
    tal::ByteWriter w;
    w.U16(kBuyingSetup);
    w.U8(placed::kBuyingSlots);
    return w.Bytes();
}

std::vector<uint8_t> AsPlacedBuyingRequest(const uint8_t* packet, int length, int x, int y) {
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.U16();
    const uint16_t declared = r.U16();
    const uint32_t florin = r.U32();
    const uint8_t open = r.U8();
    std::vector<uint8_t> title(kTitleBytes);
    r.Bytes(title.data(), title.size());
    // Two wants must give exactly 89 + 2 * 10 = 109 bytes, both as received and as declared.
    if (!r.Ok() || declared != length || length < kOpenHeader || (length - kOpenHeader) % kEntry != 0 || open == 0)
        return {};
    tal::ByteWriter w;
    w.U16(placed::kOpenBuying);
    w.U16(0);
    w.U32(florin);
    // OpenBuying reads this field and ignores it, but its header needs the room: 89 less the flag
    // byte, plus these 4 and the cell's 4, gives 96.
    w.U32(0);
    w.Raw(title.data(), title.size());
    w.I16(static_cast<int16_t>(x));
    w.I16(static_cast<int16_t>(y));
    // The entries have the same layout in both forms, so they are copied whole.
    w.Raw(packet + kOpenHeader, static_cast<size_t>(length - kOpenHeader));
    return w.Framed();
}

std::vector<uint8_t> OwnBuyingList(const placed::PlacedShop& shop) {
    tal::ByteWriter w;
    w.U16(kBuyingOpened);
    w.U16(0);
    w.U32(shop.id);
    w.U32(static_cast<uint32_t>(shop.florinLimit));
    for (const placed::PlacedShop::Want& want : shop.wants) {
        w.I32(want.price);
        w.U16(static_cast<uint16_t>(want.count));
        w.U8(PracticeItems::kUsableType);
        w.U32(want.itemId);
    }
    return w.Framed();
}

}  // namespace tal::practice::older

namespace tal::practice {

// ---- The older buying store's request of a player on the map ----
namespace {

void OlderBuyingOpen(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready || !client.character) return;
    // The older store names no cell: it opens on the first free one beside its owner.
    for (const auto& [dx, dy] :
         std::array<std::pair<int, int>, 8>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}})
        if (server.PlacedShopCell(client.x + dx, client.y + dy) == placed::kOpened) {
            // The sides are tried before the diagonals. A cancel also ends here, as an empty
            // request, and gets no answer.
            const std::vector<uint8_t> placed = older::AsPlacedBuyingRequest(r.p, r.n, client.x + dx, client.y + dy);
            if (placed.empty()) return;
            return server.OpenPlacedShop(client, placed::kOpenBuying, placed.data(), static_cast<int>(placed.size()),
                                         true);
        }
    return server.Queue(client, placed::OpenResult(true, placed::kCellRefused));
}

}  // namespace

void AddOlderShopRequests(RequestTable& table) {
    table.Add(older::kBuyingOpen, OlderBuyingOpen);
}

}  // namespace tal::practice
