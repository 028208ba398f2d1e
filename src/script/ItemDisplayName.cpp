// The names an item is shown with: the display name's seven rules, the card
// word runs, made items and the card colour.
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"

#include <cstdio>
#include <algorithm>
#include <iterator>

namespace {

// Only reserved up front to spare reallocations; a longer name still grows.
constexpr size_t kNameRoom = 150;
// Limits each piece to 127 bytes plus the terminator, not the whole name.
constexpr size_t kPieceBuffer = 128;

constexpr int kMsgRepeat2 = 446;  // 446, 447, 448: two, three, four equal cards
constexpr int kMsgNameless = 581;
constexpr int kMsgBeloved = 756;
constexpr int kMsgMakerOf = 450;
constexpr int kMsgMakerOfNamed = 2976;
constexpr int kMsgStrong5 = 459;  // 459, 460, 461: star values 5, 10, 15

// Appends into a fixed buffer, always terminated; a text that does not fit
// is cut before the character that would cross the end.
class PieceWriter {
public:
    PieceWriter(char* buffer, size_t size) : buffer_(buffer), size_(size) {
        if (size_) buffer_[0] = '\0';
    }
    PieceWriter& Put(const char* text) {
        if (!size_ || !text) return *this;
        for (const char* p = text; *p;) {
            // A byte of 0x80 or more is taken together with the next one as a single character,
            // unless the text ends there.
            const size_t step = static_cast<unsigned char>(*p) >= 0x80 && p[1] ? 2 : 1;
            // Keeps one byte for the terminator. With size 128 and 126 bytes written, a single
            // byte still fits, but a double-byte character is left out whole.
            if (length_ + step >= size_) break;
            for (size_t k = 0; k < step; ++k) buffer_[length_++] = *p++;
        }
        buffer_[length_] = '\0';
        return *this;
    }
    PieceWriter& Put(const std::string& text) { return Put(text.c_str()); }
    int Length() const { return static_cast<int>(length_); }

private:
    char* buffer_;
    size_t size_;
    size_t length_ = 0;
};

int Write(char* buffer, size_t size, const char* text) { return PieceWriter(buffer, size).Put(text).Length(); }
int Write(char* buffer, size_t size, const std::string& text) { return Write(buffer, size, text.c_str()); }

const ITEM_DESC& Entry(const ItemInfo& item) { return *GetItemTableEntry(item.GetItemId()); }

// Counts the cards equal to the one in slot and zeroes the later ones, so the caller's walk skips
// them. Cards 7, 9, 7, 0 from slot 0 give 2 and leave 7, 9, 0, 0. Callers pass a copy because the
// array is changed.
int RepeatCount(int32_t (&cards)[ItemInfo::kCardSlots], int slot) {
    int count = 1;
    for (int later = slot + 1; later < ItemInfo::kCardSlots; ++later) {
        if (cards[later] != cards[slot]) continue;
        ++count;
        cards[later] = 0;
    }
    return count;
}

// An empty word counts as none, so a card with only a suffix word adds nothing to the prefixes.
const char* CardWord(int32_t card, bool suffix) {
    const CardNameEntry* entry = GetCardNameEntry(card);
    const char* word = suffix ? entry->suffixName : entry->prefixName;
    return word && *word ? word : nullptr;
}

// For made items the second card word packs two values: the element in the low byte and the star
// value in the next. 0x0A03 means element 3 and star 10.
int ElementOf(const ItemInfo& item) { return item.cards[1] & 0xFF; }
int StarOf(const ItemInfo& item) { return (item.cards[1] >> 8) & 0xFF; }

}  // namespace

// Picks the first rule that matches, so the order of the tests matters: an unidentified item shows
// nothing of its refine, cards or maker. Pieces carry their own spacing: refine and prefixes end
// with a blank, suffixes and the slot count begin with one.
void ItemInfo::GetDisplayName(std::string& out) const {
    out.clear();
    out.reserve(kNameRoom);
    char piece[kPieceBuffer];
    // Every piece reuses the same buffer; each writer starts it afresh, and an empty piece adds
    // nothing.
    auto add = [&](int (ItemInfo::*write)(char*, size_t) const) {
        const int length = (this->*write)(piece, sizeof piece);
        if (length > 0) out.append(piece, size_t(length));
    };
    auto addRefine = [&] {
        // Without this test an unrefined item would show "+0 ".
        if (refine != 0) add(&ItemInfo::FormatRefine);
    };
    // The service type changes only the order of the pieces for made items, not which ones appear.
    const int service = GetItemTextSources().serviceType;

    if (identified == 0) {
        add(&ItemInfo::GetUnidentifiedName);
    } else if (IsPetEgg() && cards[3] == 1) {
        // A pet egg whose fourth card word is not 1 falls through to the rules below.
        add(&ItemInfo::FormatPetEggPrefix);
        add(&ItemInfo::GetItemName);
    } else if (cards[0] == 254 && cards[1] == 0) {
        // This rule does not ask for an equip type, and it leaves out the star text, which would
        // be empty with a second card word of 0.
        addRefine();
        if (service == 12 || service == 14) {
            add(&ItemInfo::GetItemName);
            add(&ItemInfo::GetElementText);
            add(&ItemInfo::GetMakerName);
        } else {
            add(&ItemInfo::GetMakerName);
            add(&ItemInfo::GetElementText);
            add(&ItemInfo::GetItemName);
        }
    } else if (IsEquipType() && HasCards()) {
        addRefine();
        add(&ItemInfo::GetCardPrefixes);
        add(&ItemInfo::GetItemName);
        add(&ItemInfo::GetCardSuffixes);
        add(&ItemInfo::FormatSlotCount);
    } else if (IsEquipType() && IsForged()) {
        addRefine();
        if (service == 12) {
            add(&ItemInfo::GetItemName);
            add(&ItemInfo::GetElementText);
            add(&ItemInfo::GetStarText);
            add(&ItemInfo::GetMakerName);
        } else if (service == 14) {
            add(&ItemInfo::GetStarText);
            add(&ItemInfo::GetItemName);
            add(&ItemInfo::GetElementText);
            add(&ItemInfo::GetMakerName);
        } else {
            add(&ItemInfo::GetStarText);
            add(&ItemInfo::GetMakerName);
            add(&ItemInfo::GetElementText);
            add(&ItemInfo::GetItemName);
        }
    } else if (IsEquipType()) {
        addRefine();
        add(&ItemInfo::GetItemName);
        add(&ItemInfo::FormatSlotCount);
    } else {
        add(&ItemInfo::GetItemName);
    }
}

std::string ItemInfo::GetDisplayName() const {
    std::string name;
    GetDisplayName(name);
    return name;
}

int ItemInfo::GetItemName(char* buffer, size_t size) const {
    // A missing name becomes one blank, so the piece is never empty.
    const char* name = Entry(*this).identifiedName;
    return Write(buffer, size, name ? name : " ");
}

int ItemInfo::GetUnidentifiedName(char* buffer, size_t size) const {
    const char* name = Entry(*this).unidentifiedName;
    return Write(buffer, size, name ? name : " ");
}

// The pointer belongs to the item table, not to this record, and is null when the entry has no
// resource name.
const char* ItemInfo::GetResourceName() const {
    const ITEM_DESC& entry = Entry(*this);
    return identified ? entry.identifiedResName : entry.unidentifiedResName;
}

// Answers a reference into the table entry, so it must not be kept across a reload of the tables.
const std::vector<const char*>& ItemInfo::GetDescriptionLines() const {
    const ITEM_DESC& entry = Entry(*this);
    return identified ? entry.identifiedDesc : entry.unidentifiedDesc;
}

int ItemInfo::GetSlotCount() const { return Entry(*this).slotCount; }

int ItemInfo::FormatRefine(char* buffer, size_t size) const {
    char text[16];
    std::snprintf(text, sizeof text, "+%d ", refine);
    return Write(buffer, size, text);
}

int ItemInfo::FormatSlotCount(char* buffer, size_t size) const {
    const int slots = GetSlotCount();
    // No slots give an empty piece rather than " [0]"; 3 slots give " [3]".
    if (slots == 0) return Write(buffer, size, "");
    char text[24];
    std::snprintf(text, sizeof text, " [%d]", slots);
    return Write(buffer, size, text);
}

int ItemInfo::GetCardPrefixes(char* buffer, size_t size) const {
    int32_t copy[kCardSlots];
    // The copy lets RepeatCount zero the repeats while the item's own cards stay untouched.
    std::copy(std::begin(cards), std::end(cards), copy);
    PieceWriter out(buffer, size);
    for (int slot = 0; slot < kCardSlots; ++slot) {
        if (copy[slot] == 0) continue;
        const char* word = CardWord(copy[slot], false);
        if (!word) continue;
        const int count = RepeatCount(copy, slot);
        // The repeat word stands before the card's word: two equal cards take message 446, four
        // take 448.
        if (count >= 2) out.Put(MsgStr(kMsgRepeat2 + count - 2)).Put(" ");
        out.Put(word).Put(" ");
    }
    return out.Length();
}

int ItemInfo::GetCardSuffixes(char* buffer, size_t size) const {
    int32_t copy[kCardSlots];
    std::copy(std::begin(cards), std::end(cards), copy);
    PieceWriter out(buffer, size);
    for (int slot = 0; slot < kCardSlots; ++slot) {
        if (copy[slot] == 0) continue;
        const char* word = CardWord(copy[slot], true);
        if (!word) continue;
        const int count = RepeatCount(copy, slot);
        // Mirrors the prefixes: the card's word comes first and the repeat word after it, each led
        // by a blank.
        out.Put(" ").Put(word);
        if (count >= 2) out.Put(" ").Put(MsgStr(kMsgRepeat2 + count - 2));
    }
    return out.Length();
}

int ItemInfo::GetElementText(char* buffer, size_t size) const {
    // By element: none, ice, earth, fire, wind.
    static constexpr int kByElement[] = {kMsgMakerOf, 452, 454, 451, 453};
    const int element = ElementOf(*this);
    // Keeps the index inside the five-entry table; the byte mask already rules out negative
    // values.
    if (element > 4) return Write(buffer, size, "");
    const int32_t id = GetItemId();
    // Two item ids have a maker text of their own, used only when there is no element.
    const int number = element == 0 && (id == 2634 || id == 2635) ? kMsgMakerOfNamed : kByElement[element];
    return Write(buffer, size, MsgStr(number));
}

int ItemInfo::GetStarText(char* buffer, size_t size) const {
    const int star = StarOf(*this);
    if (star != 5 && star != 10 && star != 15) return Write(buffer, size, "");
    // Star 10 gives 459 + 2 - 1 = 460. The test above admits only the three values that have a
    // message.
    return Write(buffer, size, MsgStr(kMsgStrong5 + star / 5 - 1));
}

int ItemInfo::GetMakerName(char* buffer, size_t size) const {
    // The maker's id is split over the last two card words, the high half in the fourth. Words
    // 0x1234 and 2 give 0x21234. The sum is unsigned, so a large or negative word wraps instead of
    // overflowing.
    const int32_t maker = static_cast<int32_t>((static_cast<uint32_t>(cards[3]) << 16) + static_cast<uint32_t>(cards[2]));
    const ItemTextSources& sources = GetItemTextSources();
    const std::string name = sources.playerName ? sources.playerName(maker) : std::string();
    // No name source and an unknown maker end alike, with the nameless message.
    return Write(buffer, size, name.empty() ? MsgStr(kMsgNameless) : name);
}

int ItemInfo::FormatPetEggPrefix(char* buffer, size_t size) const { return Write(buffer, size, MsgStr(kMsgBeloved)); }

// Only equipment that is not forged is searched in all four slots, so a card in the third slot
// counts even when the first is empty. Otherwise the first word alone decides, because the other
// words of a made item hold element, star and maker rather than cards.
bool ItemInfo::HasCards() const {
    if (IsPetEgg()) return IsCardItem(cards[0]);
    if (IsEquipType() && !IsForged()) {
        for (int32_t card : cards)
            if (IsCardItem(card)) return true;
        return false;
    }
    return IsCardItem(cards[0]);
}

uint32_t ItemInfo::GetCardColour() const {
    // Indexed by the number of extra cards, 0 to 4, so it needs one entry more than there are card
    // slots.
    static constexpr uint32_t kByCount[] = {0, 0xADFF2F, 0x00BFFF, 0xFFA500, 0x9400D3};
    if (!HasCards()) return 0;
    // The slot count is data: one outside 0..4 must not move the walk off
    // the four card slots.
    int first = GetSlotCount();
    if (first < 0) first = 0;
    int extra = 0;
    // Slots before first are the item's own and do not count. With 2 slots and four cards, slots 2
    // and 3 give 2 extra cards and 0x00BFFF; with 4 or more slots the loop does not run and the
    // colour is 0.
    for (int slot = first; slot < kCardSlots; ++slot)
        if (IsCardItem(cards[slot])) ++extra;
    return kByCount[extra];
}
