/*
 * Runs a vending stall for one session: talking to the keeper lays out a cart, and the holder's
 * request then turns part of it into an open stall. OpenStallSetup normally comes first, because
 * TakeStallRequest looks up each requested position in the cart. StallSession carries cart, open
 * flag and title between the calls, while the last raw request sits in one buffer shared by all
 * sessions.
 */
#include "PracticeStall.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {
namespace {

constexpr uint16_t kStallSign = 0x0131;
constexpr uint16_t kStallSetupOpen = 0x012D;
constexpr uint16_t kStallOwnList = 0x0136;
constexpr uint16_t kStallResult = 0x0A28;
constexpr uint8_t kCartListKind = 1;
constexpr size_t kTitleBytes = 80;
constexpr int64_t kStallPriceCap = 1000000000;
std::vector<uint8_t> g_lastStallRequest;

tal::net::ListItem CartItem(int16_t index, uint32_t itemId, uint8_t type, int16_t count) {
    tal::net::ListItem item;
    item.index = index;
    item.itemId = itemId;
    item.type = type;
    item.count = count;
    return item;
}

}  // namespace

tal::net::ActorInfo StallKeeper(int16_t job) {
    tal::net::ActorInfo keeper;
    keeper.kind = tal::net::kKindNpc;
    keeper.gid = kStallKeeperGid;
    keeper.job = job;
    keeper.name = "Orrin the Stall Keeper";
    keeper.x = kStallKeeperX;
    keeper.y = kStallKeeperY;
    return keeper;
}

const std::vector<uint8_t>& LastStallRequest() { return g_lastStallRequest; }

bool IsStallKeeperTalk(const uint8_t* packet, size_t length) {
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint32_t gid = r.U32();
    return r.Ok() && id == 0x0090 && gid == kStallKeeperGid;
}

std::vector<std::vector<uint8_t>> OpenStallSetup(StallSession& stall) {
    // A cart that already has goods is not refilled, and an open stall's cart is left alone, so a
    // second talk shows the same positions.
    if (stall.cart.empty() && !stall.open)
        stall.cart = {CartItem(2, 7301, 0, 40), CartItem(3, 7302, 3, 12), CartItem(4, 7303, 3, 5)};
    std::vector<std::vector<uint8_t>> out = {tal::net::BuildItemListStart(kCartListKind),
                                             tal::net::BuildItemListNormal(kCartListKind, stall.cart),
                                             tal::net::BuildItemListEnd(kCartListKind, 0)};
    if (stall.open) return out;
    ByteWriter w;
    w.U16(kStallSetupOpen);
    w.U16(kStallCartSlots);
    out.push_back(w.Bytes());
    return out;
}

std::optional<StallOpened> TakeStallRequest(StallSession& stall, uint32_t holder, const uint8_t* packet,
                                            size_t length) {
    g_lastStallRequest.assign(packet, packet + length);
    ByteReader r(packet, length);
    r.U16();
    const uint16_t declared = r.U16();
    // The fixed part is 85 bytes (id 2, length 2, title 80, flag 1) and each entry adds 8: three
    // entries make 109, while 90 leaves a remainder and is refused. A bare 85 passes here and
    // fails below for having no entries.
    if (!r.Ok() || declared != length || length < 85 || (length - 85) % 8 != 0 || stall.open) return std::nullopt;
    const std::string rawTitle = r.FixedString(kTitleBytes);
    const uint8_t openFlag = r.U8();
    // Byte 83 is the title's last and must be zero, so that the title ends inside its field; the
    // length test above makes this index valid.
    if (!r.Ok() || packet[83] != 0 || openFlag != 1 || rawTitle.empty()) return std::nullopt;
    struct Entry {
        uint16_t index;
        uint16_t count;
        int32_t price;
    };
    std::vector<Entry> entries;
    // Braces evaluate their parts left to right, so the three reads keep the packet's order.
    for (size_t i = 0, n = (length - 85) / 8; i < n; ++i) entries.push_back({r.U16(), r.U16(), r.I32()});
    if (!r.Ok() || entries.empty() || entries.size() > kStallCartSlots) return std::nullopt;
    // All entries are checked before the session changes, so one bad entry refuses the whole
    // request and leaves the stall closed.
    for (const Entry& e : entries) {
        auto it = std::find_if(stall.cart.begin(), stall.cart.end(),
                               [&](const tal::net::ListItem& c) { return c.index == static_cast<int16_t>(e.index); });
        if (it == stall.cart.end() || e.count == 0 || e.count > it->count || e.price <= 0 || e.price > kStallPriceCap)
            return std::nullopt;
    }
    stall.open = true;
    stall.title = rawTitle;
    StallOpened opened;
    opened.sign = StallSign(holder, rawTitle);
    ByteWriter own;
    own.U16(kStallOwnList);
    own.U16(0);
    own.U32(holder);
    for (const Entry& e : entries) {
        // The first loop found each position and the cart has not changed since, so the result
        // needs no test against end().
        const auto it = std::find_if(stall.cart.begin(), stall.cart.end(), [&](const tal::net::ListItem& c) {
            return c.index == static_cast<int16_t>(e.index);
        });
        own.I32(e.price);
        own.U16(e.count);
        own.U16(e.index);
        own.U8(it->type);
        own.U32(it->itemId);
        own.U8(1);  // identified
        own.U8(0);
        own.U8(it->refine);
        for (uint32_t card : it->cards) own.U32(card);
        own.Zeros(25);  // no options
    }
    std::vector<uint8_t> list = own.Bytes();
    // The size is known once the entries are written; it replaces the zero at bytes 2 and 3, low
    // byte first, so 300 becomes 44 and 1.
    list[2] = static_cast<uint8_t>(list.size());
    list[3] = static_cast<uint8_t>(list.size() >> 8);
    ByteWriter result;
    result.U16(kStallResult);
    result.U8(0);
    // The summary is printed from the set-up window, which the result closes: it goes first.
    opened.own = {result.Bytes(), list};
    return opened;
}

std::vector<uint8_t> StallSign(uint32_t holder, const std::string& title) {
    ByteWriter w;
    w.U16(kStallSign);
    w.U32(holder);
    w.FixedString(title, kTitleBytes);
    return w.Bytes();
}

std::vector<uint8_t> StallRefused() {
    ByteWriter w;
    w.U16(kStallResult);
    w.U8(1);
    return w.Bytes();
}

}  // namespace tal::practice
