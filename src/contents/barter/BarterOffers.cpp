/*
 * Decodes the two barter offer packets into entries. The plain offer has records of one fixed
 * size, so its length alone gives the count; the expanded one states its item count and, per item,
 * a currency count, and each is checked against the bytes left before memory is reserved.
 */
#include "contents/barter/BarterOffers.h"

#include "foundation/ByteReader.h"

#include <string>

namespace tal::barter {

bool ReadBarterOffer(const uint8_t* packet, int length, std::vector<ItemCombineEntry>& out) {
    out.clear();
    // A length of 54 is a 4-byte header and two 25-byte records; 53 is refused, and 4 gives an
    // empty list that still counts as read.
    if (!packet || length < kOfferHeader || (length - kOfferHeader) % kOfferRecord != 0) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Seek(kOfferHeader);
    const int records = (length - kOfferHeader) / kOfferRecord;
    out.reserve(static_cast<size_t>(records));
    for (int i = 0; i < records; ++i) {
        ItemCombineEntry entry;
        // The reads must follow the record's byte order and add up to kOfferRecord: 4 + 1 + 5 x 4
        // = 25.
        entry.itemId = std::to_string(r.U32());
        entry.type = r.U8();
        entry.count = r.I32();
        entry.unlimited = entry.count == -1;
        entry.exchangeItemId = r.I32();
        entry.price = r.I32();
        // Integer division drops the last digit: 105 becomes 10.
        entry.weight = r.I32() / 10;
        entry.entryIndex = r.I32();
        out.push_back(std::move(entry));
    }
    if (!r.Ok()) out.clear();
    return r.Ok();
}

bool ReadExpandedBarterOffer(const uint8_t* packet, int length, std::vector<ExpandedBarterOfferItem>& out) {
    out.clear();
    if (!packet || length < kExpandedHeader) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Seek(4);
    const int32_t items = r.I32();
    // Every item takes at least its head, which bounds the count before
    // anything is reserved.
    if (!r.Fits(items, kExpandedItemHead)) return false;
    out.reserve(static_cast<size_t>(items));
    for (int32_t i = 0; i < items; ++i) {
        ExpandedBarterOfferItem item;
        // kExpandedItemHead covers the reads up to and including the currency count: 4 + 2 + 5 x 4
        // = 26.
        item.itemId = r.U32();
        item.type = r.U16();
        item.count = r.I32();
        item.weight = r.I32();
        item.slotIndex = r.I32();
        item.price = r.I32();
        const int32_t currencies = r.I32();
        if (!r.Fits(currencies, kCurrencyRecord)) {
            out.clear();
            return false;
        }
        item.currencies.reserve(static_cast<size_t>(currencies));
        for (int32_t c = 0; c < currencies; ++c) {
            BarterCurrency currency;
            currency.itemId = r.U32();
            currency.minRefine = r.U16();
            currency.amount = r.I32();
            currency.extra = r.U16();
            item.currencies.push_back(currency);
        }
        out.push_back(std::move(item));
    }
    // Bytes past the last item mean the count and the length disagree.
    if (!r.Ok() || r.Remaining() != 0) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace tal::barter
