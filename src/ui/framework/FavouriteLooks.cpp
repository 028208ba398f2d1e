/*
 * Stores favourite looks as text records of "key:value" lines, each closed by a line with "*".
 * ParseFavouriteRecords is the one reader of that format: loading filters its result by character,
 * and saving uses it to carry the other characters' records over. A save reads the old file,
 * builds the whole new text in memory and replaces the file in one step. Accessory items are not
 * stored; loading looks them up again from the view numbers.
 */
#include "ui/framework/FavouriteLooks.h"

#include "platform/Fs.h"

#include <cstdio>

namespace tal::ui {

namespace {

constexpr const char* kFile = "savedata\\LikeListInfoFile.lua";
constexpr const char* kNameKey = "characterName";
// The numeric keys, in the order the record writes them.
constexpr const char* kNumberKeys[] = {"slotNum",        "headPaletteNum", "headStyle", "bodyStyle", "bodyPaletteNum",
                                       "topAccNum",      "midAccNum",      "bottomAccNum", "Robe"};
// Three looks per character and some dozens of characters make a few
// kilobytes; anything near this is not a file of ours.
constexpr uint64_t kMaxFileBytes = 1u << 20;
constexpr int kNoSlot = -1;

// The case numbers are positions in kNumberKeys, with the robe as the last. A new key needs a
// place there, here and in FormatFavouriteRecord.
int* NumberField(FavouriteLook& look, size_t key) {
    switch (key) {
    case 0: return &look.slot;
    case 1: return &look.headPalette;
    case 2: return &look.headStyle;
    case 3: return &look.bodyStyle;
    case 4: return &look.bodyPalette;
    case 5: return &look.accessoryView[0];
    case 6: return &look.accessoryView[1];
    case 7: return &look.accessoryView[2];
    default: return &look.robe;
    }
}

// A plain decimal that fits an int: an optional '-' and one to nine digits,
// blanks after it allowed.
bool ReadNumber(std::string_view text, int& out) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    // Nine digits reach 999999999 at most, below the int limit of 2147483647, so the sum cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = negative ? -value : value;
    return true;
}

// The record being read: everything goes back to empty when it ends, taken or not.
struct PendingRecord {
    FavouriteRecord record;
    bool named = false;
    bool damaged = false;

    PendingRecord() { Reset(); }
    void Reset() {
        record = FavouriteRecord{};
        // A record that never states its slot keeps -1 and so fails Sound.
        record.look.slot = kNoSlot;
        named = false;
        damaged = false;
    }
    bool Sound() const {
        return named && !damaged && record.look.slot >= 0 && record.look.slot < kFavouriteSlots;
    }
};

}  // namespace

bool IsFavouriteName(std::string_view name) {
    // Refuses the bytes the format uses as marks. The explicit length of 5 keeps the zero byte in
    // the set; a plain literal would end before it.
    return !name.empty() && name.size() <= kFavouriteNameBytes &&
           name.find_first_of(std::string_view(":*\r\n\0", 5)) == std::string_view::npos;
}

std::vector<FavouriteRecord> ParseFavouriteRecords(std::string_view text) {
    // The text ends at its first zero byte.
    text = text.substr(0, text.find('\0'));
    std::vector<FavouriteRecord> records;
    PendingRecord pending;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // With "\r\n" the next line starts at the "\n" and comes out empty, and the test below
        // skips it.
        start = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            // Any line without a colon that holds a "*" closes the record. One still open when the
            // text ends is dropped.
            if (line.find('*') == std::string_view::npos) continue;
            if (pending.Sound()) records.push_back(pending.record);
            pending.Reset();
            continue;
        }
        const std::string_view key = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 1);
        if (key == kNameKey) {
            // A second name before the "*": the record before it was cut.
            if (pending.named) pending.Reset();
            pending.named = true;
            if (IsFavouriteName(value))
                pending.record.name = std::string(value);
            else
                pending.damaged = true;
            continue;
        }
        for (size_t k = 0; k < std::size(kNumberKeys); ++k) {
            if (key != kNumberKeys[k]) continue;
            // One unreadable number spoils the whole record, while unknown keys are passed over.
            if (!ReadNumber(value, *NumberField(pending.record.look, k))) pending.damaged = true;
            break;
        }
    }
    return records;
}

std::vector<FavouriteLook> ParseFavouriteLooks(std::string_view text, const std::string& charName) {
    std::vector<FavouriteLook> looks;
    for (const FavouriteRecord& record : ParseFavouriteRecords(text))
        if (record.name == charName) looks.push_back(record.look);
    return looks;
}

std::string FormatFavouriteRecord(const std::string& name, const FavouriteLook& look) {
    // The fixed text takes 117 characters and nine ints at most 11 each, 216 in all, so the buffer
    // holds any look.
    char numbers[256];
    std::snprintf(numbers, sizeof numbers,
                  "slotNum:%d\r\nheadPaletteNum:%d\r\nheadStyle:%d\r\nbodyStyle:%d\r\nbodyPaletteNum:%d\r\n"
                  "topAccNum:%d\r\nmidAccNum:%d\r\nbottomAccNum:%d\r\nRobe:%d\r\n*\r\n",
                  look.slot, look.headPalette, look.headStyle, look.bodyStyle, look.bodyPalette,
                  look.accessoryView[0], look.accessoryView[1], look.accessoryView[2], look.robe);
    return std::string(kNameKey) + ":" + name + "\r\n" + numbers;
}

// Other characters' records come first in their old order, then this character's new ones. An
// empty list of looks therefore removes the character from the file, and records the parser
// rejects are not carried over.
std::string RewriteFavourites(std::string_view oldText, const std::string& charName,
                              const std::vector<FavouriteLook>& looks) {
    std::string out;
    for (const FavouriteRecord& record : ParseFavouriteRecords(oldText))
        if (record.name != charName) out += FormatFavouriteRecord(record.name, record.look);
    if (!IsFavouriteName(charName)) return out;
    for (const FavouriteLook& look : looks)
        if (look.slot >= 0 && look.slot < kFavouriteSlots) out += FormatFavouriteRecord(charName, look);
    return out;
}

// Tells a missing file from one that cannot be read, which matters to saving. The text stays empty
// unless the result is Read.
FavouriteFile ReadFavouriteFile(std::string& text) {
    text.clear();
    if (!tal::platform::PathExists(kFile)) return FavouriteFile::Missing;
    uint64_t size = 0;
    std::vector<uint8_t> bytes;
    if (!tal::platform::FileSize(kFile, size) || size > kMaxFileBytes || !tal::platform::ReadWholeFile(kFile, bytes))
        return FavouriteFile::Failed;
    text.assign(bytes.begin(), bytes.end());
    return FavouriteFile::Read;
}

std::vector<FavouriteLook> LoadFavouriteLooks(const std::string& charName, const FavouriteGoodsLookup& goodsOf) {
    std::string text;
    if (ReadFavouriteFile(text) != FavouriteFile::Read) return {};
    std::vector<FavouriteLook> looks = ParseFavouriteLooks(text, charName);
    // Without a lookup the looks come back with their view numbers only.
    if (!goodsOf) return looks;
    for (FavouriteLook& look : looks)
        for (int a = 0; a < 3; ++a)
            if (look.accessoryView[a] != 0) look.accessoryItem[a] = goodsOf(a, look.accessoryView[a]);
    return looks;
}

bool SaveFavouriteLooks(const std::string& charName, const std::vector<FavouriteLook>& looks) {
    std::string text;
    // An unreadable file stops the save, since rewriting from empty text would lose the other
    // characters' looks. A missing file is fine and starts a new one.
    if (ReadFavouriteFile(text) == FavouriteFile::Failed) return false;
    return tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(kFile),
                                              RewriteFavourites(text, charName, looks));
}

}  // namespace tal::ui
