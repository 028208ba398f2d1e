/*
 * Finds listed words in a text and covers them with asterisks, leaving whole item links alone.
 * Words are stored in lower case and indexed by first byte, and a text is searched through a
 * lower-cased copy. Both the test and the masking walk that copy one character at a time, skip
 * links, and try a match at each character start. Lower-casing never changes a text's length, so
 * an offset in the copy is also valid in the source, and the masking depends on this.
 */
#include "ui/controls/text/MannerFilter.h"

#include "script/CCommonObject.h"
#include "ui/framework/TextStep.h"

#include <cctype>
#include <cstring>

namespace {

constexpr char kLinkOpen[] = "<iteml>";
constexpr char kLinkClose[] = "</iteml>";

int CharsIn(const std::string& word) {
    int count = 0;
    const int n = static_cast<int>(word.size());
    for (int at = 0; at < n; at += tal::CharLength(word.data() + at, n - at)) ++count;
    return count;
}

}  // namespace

char* ToLowerMultibyte(char* text) {
    if (!text) return text;
    const int n = static_cast<int>(std::strlen(text));
    for (int at = 0; at < n;) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const int step = tal::CharLength(text + at, n - at);
        // Only single-byte characters are changed, because the second byte of a double-byte
        // character can have the value of a capital letter. The range test comes first, so isupper
        // sees ASCII values only.
        if (step == 1 && c >= 1 && c <= 127 && std::isupper(c)) text[at] = static_cast<char>(c + 32);
        at += step;
    }
    return text;
}

void ToLowerMultibyte(std::string& text) {
    const int n = static_cast<int>(text.size());
    for (int at = 0; at < n;) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const int step = tal::CharLength(text.data() + at, n - at);
        if (step == 1 && c >= 1 && c <= 127 && std::isupper(c)) text[at] = static_cast<char>(c + 32);
        at += step;
    }
}

CMannerFilter& CMannerFilter::GetInstance() {
    static CMannerFilter filter;
    return filter;
}

bool CMannerFilter::LoadWords(const std::string& fileName) {
    CCommonObject reader;
    std::vector<const char*> entries;
    // Words are added to those already listed; loading does not clear the list.
    if (!reader.ReadLines(entries, fileName, 1)) return false;
    for (const char* entry : entries)
        if (entry) AddWord(entry);
    return true;
}

void CMannerFilter::AddWord(const std::string& word) {
    // This also drops an empty word, so lower[0] below is a real first byte.
    if (word.find_first_not_of(" \t") == std::string::npos) return;
    std::string lower = word;
    ToLowerMultibyte(lower);
    // The index must be taken before the word is appended, while size() is still the place it will
    // get.
    byFirstByte_[static_cast<unsigned char>(lower[0])].push_back(static_cast<int>(words_.size()));
    words_.push_back(std::move(lower));
}

void CMannerFilter::ClearWords() {
    // Both containers go together, since the lists hold indexes into words_.
    words_.clear();
    for (auto& list : byFirstByte_) list.clear();
}

// The offset must lie inside the text. The earliest listed word wins, not the longest: with "ab"
// listed before "abc", the text "abc" is masked as "**c".
int CMannerFilter::MatchAt(const std::string& lower, size_t offset) const {
    const auto& candidates = byFirstByte_[static_cast<unsigned char>(lower[offset])];
    const size_t room = lower.size() - offset;
    for (int index : candidates) {
        const std::string& word = words_[static_cast<size_t>(index)];
        if (word.size() <= room && std::memcmp(lower.data() + offset, word.data(), word.size()) == 0) return index;
    }
    return -1;
}

size_t CMannerFilter::SkipLink(const std::string& lower, size_t offset) {
    // The loop passes links that follow each other directly. A link without a closing tag is not
    // skipped, so its contents are searched like ordinary text. The result can be the text's end,
    // which callers test before matching.
    while (lower.compare(offset, sizeof kLinkOpen - 1, kLinkOpen) == 0) {
        const size_t close = lower.find(kLinkClose, offset);
        if (close == std::string::npos) break;
        offset = close + sizeof kLinkClose - 1;
    }
    return offset;
}

bool CMannerFilter::IsClean(const char* text) const {
    if (!text || !*text || words_.empty()) return true;
    std::string lower = text;
    ToLowerMultibyte(lower);
    const int n = static_cast<int>(lower.size());
    for (size_t at = 0; at < lower.size();) {
        at = SkipLink(lower, at);
        if (at >= lower.size()) break;
        if (MatchAt(lower, at) >= 0) return false;
        at += static_cast<size_t>(tal::CharLength(lower.data() + at, n - static_cast<int>(at)));
    }
    return true;
}

// The result goes to text when that is given, and str then stays unchanged. It fits the caller's
// buffer because a word gives one asterisk per character and no character is shorter than a byte:
// one double-byte and two single-byte characters, four bytes, become "***".
void CMannerFilter::MaskText(char* text, std::string& str) const {
    const std::string source = text ? std::string(text) : str;
    if (source.empty() || words_.empty()) return;
    std::string lower = source;
    ToLowerMultibyte(lower);
    // Each detected word is masked where it was detected, so a word written
    // in any letter case is masked and a copy inside an item link is not.
    std::string out;
    out.reserve(source.size());
    const int n = static_cast<int>(lower.size());
    size_t at = 0;
    while (at < lower.size()) {
        const size_t skipped = SkipLink(lower, at);
        out.append(source, at, skipped - at);
        at = skipped;
        if (at >= lower.size()) break;
        const int index = MatchAt(lower, at);
        if (index >= 0) {
            const std::string& word = words_[static_cast<size_t>(index)];
            out.append(static_cast<size_t>(CharsIn(word)), '*');
            at += word.size();
            continue;
        }
        const size_t step = static_cast<size_t>(tal::CharLength(lower.data() + at, n - static_cast<int>(at)));
        // Copied from the source, so text outside the masked words keeps its letter case.
        out.append(source, at, step);
        at += step;
    }
    if (text)
        std::memcpy(text, out.c_str(), out.size() + 1);
    else
        str = std::move(out);
}
