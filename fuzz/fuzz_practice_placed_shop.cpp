// Feeds each input to the practice server's shops set on a cell as a
// player's request: the first byte picks the request (open a selling shop,
// open a buying store, sell to the store, buy from the shop, the owner's
// close), the rest follows the id; the second byte's low bit writes the
// packet's own length into its length field, so that the readers get past
// it. A standing shop and store are made anew now and then so that the bags
// cannot only shrink.
#include "FuzzPracticePacket.h"
#include "PracticeItems.h"
#include "PracticePlacedShop.h"
#include "PracticeVending.h"
#include "foundation/ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

namespace placed = tal::practice::placed;
using tal::practice::PracticeItems;

constexpr uint16_t kPlacedShopIds[] = {placed::kOpenVending, placed::kOpenBuying, placed::kSellToBuying, 0x0801,
                                       placed::kCloseShop};

struct PlacedShopWorld {
    PracticeItems owner, visitor;
    int32_t ownerFlorin = 5000, visitorFlorin = 5000;
    placed::PlacedShop shop, store;
    PlacedShopWorld() {
        const auto cell = [](int x, int y) -> uint8_t { return (x + y) % 3 == 0 ? placed::kCellRefused : placed::kOpened; };
        tal::ByteWriter w;
        w.U16(placed::kOpenVending);
        w.U16(96);
        w.FixedString("Dewfall Tonics", 80);
        w.U16(30), w.U16(50);
        w.I16(2), w.U16(5), w.I32(40);
        const std::vector<uint8_t> open = w.Bytes();
        if (auto answer = placed::OpenVending(open.data(), static_cast<int>(open.size()), owner, 50001, cell); answer.shop)
            shop = *answer.shop;
        tal::ByteWriter b;
        b.U16(placed::kOpenBuying);
        b.U16(106);
        b.U32(200), b.U32(0);
        b.FixedString("Tonics Wanted", 80);
        b.U16(26), b.U16(50);
        b.U32(11701), b.U16(4), b.I32(30);
        const std::vector<uint8_t> wants = b.Bytes();
        if (auto answer = placed::OpenBuying(wants.data(), static_cast<int>(wants.size()), ownerFlorin, 50002, cell);
            answer.shop)
            store = *answer.shop;
    }
};

uint64_t g_placedShopRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<PlacedShopWorld> world = std::make_unique<PlacedShopWorld>();
    if (size < 2 || size > 0xFFFF - 2) return 0;
    std::vector<uint8_t> packet = tal::fuzz::PracticePacket(kPlacedShopIds, data, size, 2);
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    if ((data[1] & 1) != 0 && packet.size() >= 4) {
        packet[2] = static_cast<uint8_t>(packet.size());
        packet[3] = static_cast<uint8_t>(packet.size() >> 8);
    }
    const int length = static_cast<int>(packet.size());
    PlacedShopWorld& w = *world;
    const auto cell = [](int x, int y) -> uint8_t { return x == y ? placed::kTooClose : placed::kOpened; };
    switch (id) {
        case placed::kOpenVending:
            placed::OpenVending(packet.data(), length, w.visitor, 50003, cell);
            break;
        case placed::kOpenBuying:
            placed::OpenBuying(packet.data(), length, w.visitorFlorin, 50004, cell);
            break;
        case placed::kSellToBuying:
            placed::SellTo(w.store, w.visitor, w.visitorFlorin, &w.owner, w.ownerFlorin, 150001, 0, packet.data(),
                           length);
            placed::List(w.store);
            placed::OwnList(w.store);
            break;
        case placed::kCloseShop:
            if (placed::ClosedShopId(packet.data(), length) == w.shop.id) placed::ReturnGoods(w.shop, w.owner);
            placed::OwnList(w.shop);
            break;
        default:
            tal::practice::vending::Buy(w.shop.stall, w.shop.id, w.visitor, w.visitorFlorin, w.ownerFlorin, 150001, 0,
                                        packet.data(), length);
            placed::List(w.shop);
            break;
    }
    if (++g_placedShopRuns % 512 == 0) world = std::make_unique<PlacedShopWorld>();
    return 0;
}
