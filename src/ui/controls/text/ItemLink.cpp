/*
 * Turns an item record into a compact payload of base-62 numbers and back. Location and the
 * equipment flag have fixed places, the item id follows, and each later number is named by the
 * punctuation mark before it. Decoding first fills a flat table of numbers, and only then is a
 * record rebuilt from that table with the help of the item table. The writer and the decoder share
 * the marker string, so changing the order of its characters changes which entry a number lands
 * in.
 */
#include "ui/controls/text/ItemLink.h"

#include "script/ItemTables.h"
#include "ui/controls/text/Base62.h"

#include <algorithm>
#include <cstring>

namespace {

// Field markers, numbered by their place here; the end of the payload is 13.
constexpr std::string_view kMarkers = "!#$%&'()*+,-/";
// One past the last marker's place, so the end of the payload runs through the same steps as a
// marker and stores the number still being read.
constexpr int kEndMarker = 13;
constexpr int kCardMarker = 7;
constexpr int kOptionMarker = 9;
constexpr int kCardCountEntry = 6;
constexpr int kFirstCardEntry = 7;
constexpr int kMaxOptionValues = ItemInfo::kMaxOptions * 3;

// The signed comparison puts bytes of 0x80 and above below '0', so they never count as digits. All
// the markers are below '0' as well, so one test ends a digit run.
bool IsDigitChar(char c) { return static_cast<signed char>(c) >= '0'; }

int MarkerOf(char c) {
    const size_t at = kMarkers.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Option ids and values are signed 16-bit quantities; the link carries their
// 16-bit pattern as an unsigned number (-1 as 65535 = "h31") and every reader
// keeps the low 16 bits, so all clients agree whatever the sign.
uint32_t Pattern16(int32_t value) { return static_cast<uint16_t>(value); }

}  // namespace

std::string BuildItemLink(const ItemInfo& item) {
    std::string out = EncodeBase62(static_cast<uint32_t>(item.location));
    // The decoder cuts the location out by position, so it is padded on the left: location 2
    // becomes "00002".
    if (out.size() < 5) out.insert(0, 5 - out.size(), '0');
    out += item.IsEquipType() ? '1' : '0';
    out += EncodeBase62(static_cast<uint32_t>(item.GetItemId()));
    if (item.refine != 0) {
        out += '%';
        out += EncodeBase62(static_cast<uint32_t>(item.refine));
    }
    out += '&';
    out += EncodeBase62(static_cast<uint32_t>(item.lookId));
    int slots = std::clamp(item.GetSlotCount(), 0, ItemInfo::kCardSlots);
    const bool anyCard = std::any_of(std::begin(item.cards), std::end(item.cards), [](int32_t c) { return c != 0; });
    // An item with no slots, or with a card in any place, writes all four places, so a card beyond
    // the slot count is not lost. An item with two empty slots writes just two card fields.
    if (slots == 0 || anyCard) slots = ItemInfo::kCardSlots;
    for (int i = 0; i < slots; ++i) {
        out += ')';
        out += EncodeBase62(static_cast<uint32_t>(item.cards[i]));
    }
    const int options = std::clamp(item.optionCount, 0, ItemInfo::kMaxOptions);
    for (int k = 0; k < options; ++k) {
        out += '+';
        out += EncodeBase62(Pattern16(item.options[k].id));
        out += ',';
        out += EncodeBase62(item.options[k].param);
        out += '-';
        out += EncodeBase62(Pattern16(item.options[k].value));
    }
    return out;
}

// A marker names the number after it, so a number is stored only when the next marker or the end
// is reached. "000021h31%7" gives location 2 and flag 1 by position; '%' then stores h31 (65535)
// in entry 2, and the end stores 7 in entry 3. A payload under five characters leaves the table as
// it was.
void DecodeItemLink(std::string_view payload, ItemLinkTable& table) {
    const size_t length = payload.size();
    if (length < 5) return;
    table.filled = true;
    table.entries.fill(0);
    auto& e = table.entries;
    e[kCardCountEntry] = -1;
    e[0] = DecodeBase62(payload.substr(0, 5));
    e[1] = DecodeBase62(payload.substr(5, 1));

    int cardCount = 0;  // as stored: at most the record's four
    int optionCounter = 0;
    int32_t optionValues[kMaxOptionValues] = {};
    int optionValueCount = 0;
    int field = 2;
    // Characters skipped between digits do not end a number.
    std::string digits;
    // Characters past the payload read as the end marker.
    auto at = [&](size_t i) -> char { return i < length ? payload[i] : '\0'; };
    auto flushDigits = [&] {
        if (!digits.empty()) e[static_cast<size_t>(field)] = DecodeBase62(digits);
        digits.clear();
    };
    // Reads digit runs separated by the given markers; stops at (and leaves
    // the walk on) any other character below '0' or the end.
    auto readValues = [&](size_t& i, auto isSeparator, auto store) {
        // A run with no digits is still passed to store, so an empty place between separators
        // keeps its position in the count.
        for (;;) {
            const size_t start = i;
            while (i < length && IsDigitChar(payload[i])) ++i;
            store(DecodeBase62(payload.substr(start, i - start)));
            if (i < length && isSeparator(payload[i])) {
                ++i;
                continue;
            }
            return;
        }
    };

    size_t i = 6;
    // The pass at i == length is needed: it meets the end marker and flushes the last number.
    while (i <= length) {
        const char c = at(i);
        if (i < length && IsDigitChar(c)) {
            digits += c;
            ++i;
            continue;
        }
        const int marker = i == length ? kEndMarker : MarkerOf(c);
        if (marker < 0) {
            ++i;
            continue;
        }
        flushDigits();
        ++i;
        if (marker == kCardMarker) {
            int count = 0;
            readValues(i, [](char s) { return s == ')'; }, [&](int32_t v) {
                // Values past the fourth card are counted but not stored, so they cannot spill
                // into the option entries.
                if (count < ItemInfo::kCardSlots) e[static_cast<size_t>(kFirstCardEntry + count)] = v;
                ++count;
            });
            cardCount = std::min(count, ItemInfo::kCardSlots);
            e[kCardCountEntry] = cardCount;
            field = kCardMarker;
        } else if (marker == kOptionMarker) {
            ++optionCounter;
            readValues(i, [](char s) { return s == ',' || s == '-'; }, [&](int32_t v) {
                // Values of all option groups are gathered in one row as id, param, value, and
                // wait here because their place in the table depends on the card count.
                if (optionValueCount < kMaxOptionValues) optionValues[optionValueCount++] = v;
            });
            field = kOptionMarker;
        } else {
            field = marker;
        }
    }
    if (optionCounter != 0) {
        // With four cards the option count goes to entry 12 and the values to 13 onwards, at most
        // 15 of them, well inside the table.
        const size_t base = static_cast<size_t>(cardCount) + 8;
        e[base] = std::min(optionCounter, ItemInfo::kMaxOptions);
        for (int k = 0; k < optionValueCount; ++k) e[base + 1 + static_cast<size_t>(k)] = optionValues[k];
    }
}

bool MakeItemFromLink(const ItemLinkTable& table, ItemInfo& item) {
    if (!table.filled) return false;
    const auto& e = table.entries;
    const ITEM_DESC* desc = GetItemTableEntry(e[2]);
    const char* name = desc ? desc->identifiedName : nullptr;
    // An item without a table entry or name is refused before any field of the record is touched.
    if (!name) return false;
    item.extraText = name;
    std::string lower = name;
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    if (lower.find("unknown item") != std::string::npos) return false;

    item.location = e[0];
    item.SetItemId(e[2]);
    if (e[1] != 0) item.type = 4;
    item.refine = e[3];
    item.lookId = e[4];
    const int32_t cards = e[kCardCountEntry];
    // With a card count of -1 or 0 the loop does not run.
    for (int32_t k = 1; k <= std::min<int32_t>(cards, ItemInfo::kCardSlots); ++k)
        item.SetCard(e[static_cast<size_t>(kCardCountEntry + k)], static_cast<int>(k - 1));
    // A card count that a stray field marker rewrote may point anywhere.
    const int64_t countAt = static_cast<int64_t>(cards) + 8;
    // The sum is made in 64 bits, so a card count near the 32-bit maximum cannot wrap round to a
    // valid entry.
    if (countAt >= 0 && countAt < ItemLinkTable::kEntries) {
        const int count = std::clamp<int32_t>(e[static_cast<size_t>(countAt)], 0, ItemInfo::kMaxOptions);
        item.optionCount = count;
        for (int k = 0; k < count; ++k) {
            const int64_t idAt = countAt + 1 + 3 * k;
            // An option whose three entries would run past the table ends the list, and the count
            // drops to the options already set.
            if (idAt + 2 >= ItemLinkTable::kEntries) {
                item.optionCount = k;
                break;
            }
            const uint32_t id = static_cast<uint16_t>(e[static_cast<size_t>(idAt)]);
            const uint32_t value = static_cast<uint16_t>(e[static_cast<size_t>(idAt + 2)]);
            // The id takes the low 16 bits and the value the high 16: id 5 with value -1 gives
            // 0xFFFF0005.
            item.SetOption(id | value << 16, static_cast<uint8_t>(e[static_cast<size_t>(idAt + 1)]), k);
        }
    }
    item.identified = 1;
    return true;
}

// The record is cleared even when the payload is then refused, so the caller's earlier contents
// are gone either way.
bool ItemFromLinkPayload(std::string_view payload, ItemInfo& item) {
    ItemLinkTable table;
    DecodeItemLink(payload, table);
    item.Clear();
    return MakeItemFromLink(table, item);
}
