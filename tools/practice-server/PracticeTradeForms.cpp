/*
 * Rewrites three kinds of trade packet into longer forms by copying the body and appending facts
 * about the partner. The id and the exact size together choose the form, and whatever matches none
 * comes back unchanged.
 */
#include "PracticeTradeForms.h"

#include "PracticeTrade.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

// Whole packet sizes, the two id bytes included.
constexpr size_t kFormAskedSize = 26, kFormAnsweredSize = 3, kFormOfferSize = 30;

// Writes five options of 5 bytes, 25 in all, even without an item, so the packet keeps its fixed
// length.
void WriteOfferOptions(tal::ByteWriter& w, const tal::net::ListItem* item) {
    for (int i = 0; i < 5; ++i) {
        const tal::net::ListItemOption option = item ? item->options[static_cast<size_t>(i)] : tal::net::ListItemOption{};
        w.I16(option.id);
        w.I16(option.value);
        w.U8(option.param);
    }
}

}  // namespace

std::vector<uint8_t> TradeInSecondMapForm(const std::vector<uint8_t>& bytes, const TradePartnerFacts& partner) {
    tal::ByteReader r(bytes.data(), bytes.size());
    const uint16_t id = r.U16();
    if (!r.Ok()) return bytes;
    tal::ByteWriter w;
    if (id == PracticeTrade::kAsked && bytes.size() == kFormAskedSize) {
        w.U16(kTradeAskedNewer);
        // The old id is left out of the copy: 24 bytes follow the new one, and 6 more make 32.
        w.Raw(bytes.data() + 2, bytes.size() - 2);
        w.U32(partner.number);
        w.U16(partner.level);
        return w.Bytes();
    }
    if (id == PracticeTrade::kAnswered && bytes.size() == kFormAnsweredSize) {
        w.U16(kTradeAnsweredNewer);
        w.U8(bytes[2]);
        w.U32(partner.number);
        w.U16(partner.level);
        return w.Bytes();
    }
    if (id != PracticeTrade::kPartnerItem || bytes.size() != kFormOfferSize) return bytes;
    const uint32_t itemId = r.U32();
    // The worn form needs an item to read from. Without one, or with item id 0, the offer takes
    // the options form.
    const bool worn = itemId != 0 && partner.item && partner.item->locations != 0;
    w.U16(worn ? kTradeOfferWorn : kTradeOfferWithOptions);
    w.Raw(bytes.data() + 2, bytes.size() - 2);
    WriteOfferOptions(w, itemId != 0 ? partner.item : nullptr);
    // An offer grows from 30 bytes to 55 with options, and to 61 with these two fields.
    if (worn) {
        w.U32(partner.item->locations);
        w.U16(partner.item->look);
    }
    return w.Bytes();
}

}  // namespace tal::practice
