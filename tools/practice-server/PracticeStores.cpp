/*
 * Answers a player's store search from one fixed list of offers. Requests arrive through
 * StoreSearchRequest, which picks the handler by packet id and queues whatever is not empty. A
 * search copies the matching offers into the player's StoreSearchSession; the next-page and open
 * requests then read that session and not the full list, so they give nothing until a search has
 * found something.
 */
#include "PracticeStores.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <cstdio>

namespace tal::practice {
namespace {

constexpr uint16_t kStoreSearchOpenId = 0x083A;
constexpr uint16_t kStoreResultsId = 0x0836;
constexpr uint16_t kStoreFailedId = 0x0837;
constexpr uint16_t kStorePositionId = 0x083D;
constexpr int kStoreNameBytes = 80;
constexpr uint8_t kStoreCodeNoStore = 0;
constexpr uint8_t kStoreCodeNoSearches = 2;

std::vector<PracticeStoreOffer> MakeOffers() {
    std::vector<PracticeStoreOffer> offers = {
        {7001, 3900101, "Tamsin's Forge Stall", 1201, 12500, 1, 40, 44, false},
        {7002, 3900102, "Brindle & Daughters\rBlades mended", 1201, 9800, 2, 46, 38, false},
        {7003, 3900103, "Quill's Woollens", 2205, 3400, 4, 30, 36, false},
        {7004, 3900104, "Wants caps for winter", 2205, 2800, 6, 33, 48, true},
    };
    // A long row of tonic sellers, so that the answer runs over two pages and a third.
    for (int i = 0; i < 23; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "Dewberry Cart %d", i + 1);
        // Prices climb in steps of 35 from 150 to 920, which makes price bounds easy to try: a
        // highest price of 500 keeps i 0 to 10, eleven carts, so one full page and one offer on
        // the next.
        offers.push_back({7100 + i, 3900200 + i, name, 11701, 150 + 35 * i, static_cast<uint16_t>(3 + i % 7),
                          static_cast<int16_t>(26 + i % 12), static_cast<int16_t>(30 + i / 2), false});
    }
    return offers;
}

// The page carries no offer count, so each offer must take the same number of bytes. That is why
// the four card and five option slots are written as zeros although the practice stores have
// neither.
void WriteOffer(tal::ByteWriter& w, const PracticeStoreOffer& offer) {
    w.I32(offer.storeId);
    w.I32(offer.vendorId);
    w.FixedString(offer.storeName, kStoreNameBytes);
    w.I32(offer.itemId);
    w.U8(offer.itemId == 1201 ? 5 : offer.itemId == 2205 ? 4 : 0);  // weapon, armour, usable
    w.I32(offer.price);
    w.U16(offer.quantity);
    w.U8(offer.itemId == 1201 ? 4 : 0);  // the forged blade is refined
    for (int card = 0; card < 4; ++card) w.I32(0);
    for (int option = 0; option < 5; ++option) {
        w.I16(0);
        w.I16(0);
        w.U8(0);
    }
}

std::vector<uint8_t> FailedSearch(uint8_t code) {
    tal::ByteWriter w;
    w.U16(kStoreFailedId);
    w.U8(code);
    return w.Bytes();
}

// Sends up to ten offers from session.sent on and moves sent past them, so the next call carries
// on there. With 23 found the pages hold 10, 10 and 3 offers, and the flag for more to come reads
// 1, 1 and 0.
std::vector<uint8_t> ResultPage(StoreSearchSession& session, bool first) {
    const size_t from = session.sent;
    const size_t to = std::min(session.found.size(), from + kPracticeStorePage);
    tal::ByteWriter w;
    w.U16(kStoreResultsId);
    w.U16(0);
    w.U8(first ? 1 : 0);
    w.U8(to < session.found.size() ? 1 : 0);
    w.U8(static_cast<uint8_t>(session.searchesLeft));
    for (size_t i = from; i < to; ++i) WriteOffer(w, session.found[i]);
    session.sent = to;
    std::vector<uint8_t> bytes = w.Bytes();
    // The length was written as 0 above, as the size is known once the offers are in; it is filled
    // in here, low byte first.
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays good for
// callers.
const std::vector<PracticeStoreOffer>& PracticeStoreOffers() {
    static const std::vector<PracticeStoreOffer> offers = MakeOffers();
    return offers;
}

bool IsStoreSearchWord(const std::string& line) { return line == "!storesearch"; }

std::vector<uint8_t> StoreSearchOpen(const StoreSearchSession& session) {
    tal::ByteWriter w;
    w.U16(kStoreSearchOpenId);
    w.U16(0);
    w.U8(static_cast<uint8_t>(session.searchesLeft));
    return w.Bytes();
}

// A request that does not read costs no search. One that reads is charged before the matching, so
// a search that finds nothing uses one up too.
std::vector<uint8_t> AnswerStoreSearch(StoreSearchSession& session, const uint8_t* packet, size_t length) {
    tal::ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint16_t total = r.U16();
    const uint8_t kind = r.U8();
    const int32_t highest = r.I32();
    const int32_t lowest = r.I32();
    const uint8_t itemCount = r.U8();
    const uint8_t cardCount = r.U8();
    // Both counts come from the packet, so the ids they promise are checked to be there before the
    // loop reads them. The card ids are never read, as their count alone decides.
    if (!r.Ok() || id != kStoreSearchRequestId || total != length || !r.Fits(int64_t{itemCount} + cardCount, 4)) return {};
    std::vector<int32_t> items;
    for (int i = 0; i < itemCount; ++i) items.push_back(r.I32());
    // Tested before the session is cleared: a player with no searches left can still page through
    // and open the stores of the last answer.
    if (session.searchesLeft <= 0) return FailedSearch(kStoreCodeNoSearches);
    --session.searchesLeft;
    session.found.clear();
    session.sent = 0;
    // The practice stores carry no cards: a card asked for finds nothing.
    for (const PracticeStoreOffer& offer : PracticeStoreOffers()) {
        // Kind 1 finds buying stores and any other value selling ones. Item 2205 with kind 1 gives
        // store 7004, otherwise 7003.
        if (cardCount != 0 || offer.buying != (kind == 1)) continue;
        if (std::find(items.begin(), items.end(), offer.itemId) == items.end()) continue;
        // Both bounds are inclusive, and a highest price of 0 means no upper bound.
        if (offer.price < lowest || (highest != 0 && offer.price > highest)) continue;
        session.found.push_back(offer);
    }
    if (session.found.empty()) return FailedSearch(kStoreCodeNoStore);
    return ResultPage(session, true);
}

std::vector<uint8_t> NextStorePage(StoreSearchSession& session) {
    if (session.sent >= session.found.size()) return {};
    return ResultPage(session, false);
}

// Looks through all the stores found, including those on pages not yet sent. Vendor and store id
// must both match.
std::vector<uint8_t> OpenFoundStore(const StoreSearchSession& session, const uint8_t* packet, size_t length) {
    tal::ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const int32_t vendorId = r.I32();
    const int32_t storeId = r.I32();
    // Read although unused, so that a packet cut short before the item fails the Ok check.
    r.I32();  // the item: the practice stores open whole
    if (!r.Ok() || id != kStoreOpenRequestId) return {};
    for (const PracticeStoreOffer& offer : session.found) {
        if (offer.vendorId != vendorId || offer.storeId != storeId) continue;
        tal::ByteWriter w;
        w.U16(kStorePositionId);
        w.I16(offer.x);
        w.I16(offer.y);
        return w.Bytes();
    }
    return {};
}

// ---- The store search's requests of a player on the map ----
namespace {

void StoreSearchRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    std::vector<uint8_t> answer;
    if (r.id == kStoreSearchRequestId)
        answer = AnswerStoreSearch(client.storeSearch, r.p, static_cast<size_t>(r.n));
    else if (r.id == kStoreNextPageId)
        answer = NextStorePage(client.storeSearch);
    else
        answer = OpenFoundStore(client.storeSearch, r.p, static_cast<size_t>(r.n));
    if (!answer.empty()) server.Queue(client, answer);
}

// Closing leaves the session as it is: the found stores and the searches left stay with the
// player.
void StoreSearchClosed(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

}  // namespace

void AddStoreRequests(RequestTable& table) {
    table.Add({kStoreSearchRequestId, kStoreNextPageId, kStoreOpenRequestId}, StoreSearchRequest);
    table.Add(kStoreSearchClosedId, StoreSearchClosed);
}

}  // namespace tal::practice
