// The loader of the item text tables and the readers of their files.
#include "foundation/UserNotice.h"
#include "resource/CFile.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTableText.h"
#include "script/ItemTables.h"
#include "script/ItemTablesState.h"
#include "script/TextScramble.h"

#include <cstring>

namespace {

constexpr size_t kTokenReserve = 20000;
constexpr const char* kUnknownItem = "Unknown Item";
constexpr const char* kUnknownItemRes = "\xBB\xE7\xB0\xFA";  // 사과
constexpr const char* kNoIllustration = "sorry";
// item.txt 스크립트를 확인해주세요.
constexpr const char* kBrokenItemFile =
    "item.txt \xBD\xBA\xC5\xA9\xB8\xB3\xC6\xAE\xB8\xA6 \xC8\xAE\xC0\xCE\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.";
// Looked for in the file's text byte for byte, so any change to the spelling here changes which
// records share their texts.
constexpr const char* kSameAsIdentified = "idenitfied equal unidentified";

// The reader's buffers belong to the tables, so their texts are changed in place.
char* Writable(const char* text) { return const_cast<char*>(text); }

bool Read(ItemTablesState& s, const char* file, int mode) { return s.reader->ReadLines(s.tokens, file, mode); }

// The first token of a field and the position after the field's end marker;
// false when the tokens end before the marker.
bool TakeField(const std::vector<const char*>& t, size_t& i, const char*& field) {
    // A null token is the end marker. A field that starts with one has no first token and fails
    // like the end of the tokens.
    if (i >= t.size() || !t[i]) return false;
    field = t[i];
    // Further tokens of the field are skipped and i stops one past the marker: with {"501", null,
    // "Apple", null} and i at 0, the field is "501" and i becomes 2.
    for (++i; i < t.size(); ++i)
        if (!t[i]) return ++i, true;
    return false;
}

// Every token of a field, one line each.
bool TakeLines(const std::vector<const char*>& t, size_t& i, std::vector<const char*>& lines) {
    for (; i < t.size(); ++i) {
        // Unlike TakeField, a marker right away is a success here: a description may have no
        // lines.
        if (!t[i]) return ++i, true;
        lines.push_back(t[i]);
    }
    return false;
}

// Records of item.txt's grammar; false when the tokens end inside one.
bool ParseItemFile(const std::vector<const char*>& t, std::map<int32_t, ITEM_DESC>& items) {
    size_t i = 0;
    // A record is an id, a name, the description lines and a fourth field. That field is either
    // the shared-text phrase, which ends the record, or the unidentified name, which a second set
    // of lines follows.
    while (i < t.size()) {
        const char* idText = nullptr;
        const char* name = nullptr;
        const char* fourth = nullptr;
        if (!TakeField(t, i, idText)) return false;
        // The entry exists from here on, so a record that breaks off later leaves its id and the
        // parts already read in the table. Map references stay valid while other ids are added.
        ITEM_DESC& entry = items[DecimalValue(idText)];
        if (!TakeField(t, i, name)) return false;
        UnderscoreToBlank(Writable(name));
        entry.identifiedName = name;
        if (!TakeLines(t, i, entry.identifiedDesc)) return false;
        if (!TakeField(t, i, fourth)) return false;
        if (std::strstr(fourth, kSameAsIdentified)) {
            entry.unidentifiedName = entry.identifiedName;
            // The list is copied, but both lists point at the same texts in the reader's buffers.
            entry.unidentifiedDesc = entry.identifiedDesc;
            continue;
        }
        UnderscoreToBlank(Writable(fourth));
        entry.unidentifiedName = fourth;
        if (!TakeLines(t, i, entry.unidentifiedDesc)) return false;
    }
    return true;
}

void ReadItemFile(ItemTablesState& s, const char* file) {
    if (!Read(s, file, 2)) return;
    // Records parsed before the break stay in the table; the failure only brings up the message.
    if (!ParseItemFile(s.tokens, s.items)) tal::ErrorMsg(kBrokenItemFile, 0);
}

// Entries of `size` tokens; a trailing incomplete one is dropped.
template <typename Fn>
void ForEachEntry(ItemTablesState& s, const char* file, size_t size, Fn fn) {
    if (!Read(s, file, 0)) return;
    // With 5 tokens and size 2, entries start at 0 and 2 and the token at 4 is left out. The
    // callback may keep the texts but not the pointer into tokens, which the next file's read
    // reuses.
    for (size_t i = 0; i + size <= s.tokens.size(); i += size) fn(&s.tokens[i]);
}

void ReadDisplayNames(ItemTablesState& s, const char* file, const char* ITEM_DESC::*name) {
    ForEachEntry(s, file, 2, [&](const char* const* e) {
        UnderscoreToBlank(Writable(e[1]));
        // Indexing creates the entry when the id is new, so the table files need no common set of
        // ids; for a repeated id the last name wins.
        s.items[DecimalValue(e[0])].*name = e[1];
    });
}

void ReadDescriptions(ItemTablesState& s, const char* file, std::vector<const char*> ITEM_DESC::*lines) {
    if (!Read(s, file, 1)) return;
    const int serviceType = GetItemTextSources().serviceType;
    // A token of digits alone selects the item for the lines after it. Lines ahead of the first
    // such token go to item 0.
    int32_t current = 0;
    for (const char* token : s.tokens) {
        if (!token || !*token) continue;
        if (IsAllDigits(token)) {
            current = DecimalValue(token);
            continue;
        }
        // The digit test above sees the token as it was read, so a line that turns into digits
        // only here is still stored as a line.
        UnscrambleText(Writable(token), serviceType);
        (s.items[current].*lines).push_back(token);
    }
}

void ReadResourceNames(ItemTablesState& s, const char* file, const char* ITEM_DESC::*name) {
    // Underscores stay as they are in resource names, unlike in display names.
    ForEachEntry(s, file, 2, [&](const char* const* e) { s.items[DecimalValue(e[0])].*name = e[1]; });
}

void ReadCardTables(ItemTablesState& s) {
    // Indexing alone makes the id a card: IsCardItem asks only whether the key exists, even if no
    // name follows.
    ForEachEntry(s, "CardItemNameTable.txt", 1, [&](const char* const* e) { s.cards[DecimalValue(e[0])]; });
    ForEachEntry(s, "Num2CardIllustNameTable.txt", 2,
                 [&](const char* const* e) { s.cards[DecimalValue(e[0])].illustName = e[1]; });
    ForEachEntry(s, "CardPrefixNameTable.txt", 2,
                 [&](const char* const* e) { s.cards[DecimalValue(e[0])].prefixName = e[1]; });
    // These cards' words follow the item name.
    ForEachEntry(s, "CardPostfixNameTable.txt", 1, [&](const char* const* e) {
        // Needs the prefix file read first, since the word is moved from there: prefix "of Fire"
        // becomes suffix "of Fire" with an empty prefix. A card without a prefix gets a null
        // suffix.
        CardNameEntry& card = s.cards[DecimalValue(e[0])];
        card.suffixName = card.prefixName;
        card.prefixName = "";
    });
}

void ReadMetalProcessLists(ItemTablesState& s) {
    if (!Read(s, "MetalProcessItemList.txt", 1)) return;
    int32_t group = 0;
    for (const char* token : s.tokens) {
        if (!token || !*token) continue;
        if (IsAllDigits(token))
            group = DecimalValue(token);
        else
            s.metalProcess[group].push_back(token);
    }
}

void SetFallbacks() {
    // Ids 0 and -1 are looked up like any other. If the files define neither, both give the shared
    // fallback and one filling is enough. If they define item 0, that entry is filled here and the
    // copy below passes the texts on to what -1 reads.
    ITEM_DESC& unknown = ItemEntryOrFallback(0);
    unknown.identifiedName = kUnknownItem;
    unknown.unidentifiedName = kUnknownItem;
    unknown.identifiedResName = kUnknownItemRes;
    unknown.unidentifiedResName = kUnknownItemRes;
    unknown.identifiedDesc.push_back(kUnknownItem);
    unknown.unidentifiedDesc.push_back(kUnknownItem);
    ITEM_DESC& absent = ItemEntryOrFallback(-1);
    if (&absent != &unknown) absent = unknown;

    CardNameEntry& noCard = CardEntryOrFallback(0);
    noCard.illustName = kNoIllustration;
    noCard.prefixName = "";
    noCard.suffixName = "";
    CardNameEntry& absentCard = CardEntryOrFallback(-1);
    if (&absentCard != &noCard) absentCard = noCard;
}

void ReadMoveRestrictions(ItemTablesState& s) {
    std::vector<int32_t> numbers;
    if (!ReadIntegerFile("ItemMoveInfoV5.txt", numbers)) {
        tal::NoticeBox("ErrorMessage", "Can't open file", 0);
        return;
    }
    // Nine numbers make a record, the id and its eight flags: 20 numbers give two records and the
    // last two are ignored.
    for (size_t i = 0; i + 9 <= numbers.size(); i += 9) {
        ItemMoveInfo info;
        info.itemId = numbers[i];
        for (size_t f = 0; f < 8; ++f) info.flags[f] = numbers[i + 1 + f] != 0 ? 1 : 0;
        // emplace keeps the record already there. As a reload does not clear this table, the flags
        // first read for an id stay in force.
        s.moves.emplace(info.itemId, info);
    }
}

}  // namespace

bool ReadIntegerFile(const std::string& path, std::vector<int32_t>& out) {
    const ItemTextSources& sources = GetItemTextSources();
    CFile file;
    // Calling an empty std::function throws, so without a localizer the path is used as given.
    if (!file.Open(sources.localizePath ? sources.localizePath(path) : path, 0)) return false;
    const char* p = reinterpret_cast<const char*>(file.Data());
    const char* end = p + file.Size();
    std::string number;
    while (p < end) {
        const char c = *p;
        // A lone '/' is taken as part of a number's text. The skip stops at the line break, which
        // then drops a number still pending before the comment.
        if (c == '/' && p + 1 < end && p[1] == '/') {
            while (p < end && *p != '\r' && *p != '\n') ++p;
            continue;
        }
        if (c == '\t' || c == ' ') {
            // Only a blank or tab stores a number: "501\t1 0" and a line break give 501 and 1. The
            // empty check lets runs of blanks pass without adding zeros.
            if (!number.empty()) out.push_back(DecimalValue(number.c_str()));
            number.clear();
        } else if (c == '\r' || c == '\n') {
            number.clear();
        } else {
            number += c;
        }
        ++p;
    }
    return true;
}

void LoadItemTables() {
    ItemTablesState& s = ItemTables();
    s.items.clear();
    s.cards.clear();
    s.metalProcess.clear();
    // Frees the texts of the previous load. The tables hold bare pointers, and clearing a list
    // does not read them, so the books can be cleared after this.
    s.reader = std::make_unique<CCommonObject>();
    s.books.clear();
    // The fallbacks still point into the buffers just freed, and step 11
    // appends to their lines: start them afresh so a reload adds no line.
    s.fallbackItem = ITEM_DESC();
    s.fallbackCard = CardNameEntry();
    s.tokens.reserve(kTokenReserve);

    bool itemFiles = false;
    for (const char* file : {"item.txt", "eventItem.txt"}) {
        if (!FileExists(file, false)) continue;
        // Set by the file's presence, not by a good parse: a broken item.txt still keeps the event
        // tables from being read.
        itemFiles = true;
        ReadItemFile(s, file);
    }
    if (!itemFiles) {
        ReadDisplayNames(s, "EventNum2ItemDisplayNameTable.txt", &ITEM_DESC::unidentifiedName);
        ReadDescriptions(s, "EventNum2itemDescTable.txt", &ITEM_DESC::unidentifiedDesc);
        ReadDisplayNames(s, "EventIdNum2ItemDisplayNameTable.txt", &ITEM_DESC::identifiedName);
        ReadDescriptions(s, "EventIdNum2itemDescTable.txt", &ITEM_DESC::identifiedDesc);
        // Passes the whole map after the four text files. The resource files below come later, so
        // their names replace any stored by this call.
        if (CItemInfoMgr* info = CItemInfoMgr::GetInstance()) info->SetItemInfo(s.items);
    }

    ReadResourceNames(s, "EventNum2ItemResNameTable.txt", &ITEM_DESC::unidentifiedResName);
    ReadResourceNames(s, "EventIdNum2ItemResNameTable.txt", &ITEM_DESC::identifiedResName);
    ForEachEntry(s, "itemSlotTable.txt", 2,
                 [&](const char* const* e) { s.items[DecimalValue(e[0])].equipLocation = DecimalValue(e[1]); });
    ForEachEntry(s, "itemParamTable.txt", 3, [&](const char* const* e) {
        std::vector<int32_t>& params = s.items[DecimalValue(e[0])].params;
        // Each row adds a pair, so rows "501 1 10" and "501 2 20" leave {1, 10, 2, 20}.
        params.push_back(DecimalValue(e[1]));
        params.push_back(DecimalValue(e[2]));
    });
    ReadCardTables(s);
    ForEachEntry(s, "BookItemNameTable.txt", 1,
                 [&](const char* const* e) { s.books[DecimalValue(e[0])].push_back(e[0]); });
    ReadMetalProcessLists(s);
    // Has to follow the files that add items and cards, because which record ids 0 and -1 reach
    // depends on what those files defined.
    SetFallbacks();
    ReadMoveRestrictions(s);
    // Drops only the pointers; the texts stay in the reader, which the tables still need.
    s.tokens.clear();
}
