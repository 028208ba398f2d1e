/*
 * Formats, parses, splits and changes the case of byte strings. The public functions share a few
 * local helpers: number formatting goes through Grouped and CopyCut, case changes through
 * ChangeAsciiCase, and ReadWords bounds a line before SplitWords cuts it into words. Functions
 * that take a std::string reference change it in place.
 */
#include "foundation/StringUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

namespace {

constexpr size_t kMaxWord = 1023;
constexpr size_t kMaxLine = 1023;

bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Cuts a text to at most `limit` bytes without splitting a double-byte pair.
void CutMbcs(std::string& text, size_t limit) {
    if (text.size() <= limit) return;
    size_t keep = 0;
    while (keep < text.size()) {
        size_t step = IsLeadByte(text[keep]) ? 2 : 1;
        // With limit 4, one ASCII byte followed by two pairs stops at 3, because the second pair
        // would end at 5.
        if (keep + step > limit) break;
        keep += step;
    }
    text.resize(keep);
}

// Inserts ',' before every group of three digits counted from the right.
std::string Grouped(const std::string& decimal) {
    size_t sign = !decimal.empty() && decimal[0] == '-' ? 1 : 0;
    std::string out = decimal.substr(0, sign);
    size_t digits = decimal.size() - sign;
    for (size_t i = 0; i < digits; ++i) {
        // For 1234567 the commas go before i = 1 and i = 4, where six and three digits remain.
        if (i > 0 && (digits - i) % 3 == 0) out.push_back(',');
        out.push_back(decimal[sign + i]);
    }
    return out;
}

char* CopyCut(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0) return buffer;
    // One byte is kept back for the terminator, so a text of exactly size bytes loses its last
    // one.
    size_t n = text.size() < size ? text.size() : size - 1;
    text.copy(buffer, n);
    buffer[n] = '\0';
    return buffer;
}

void ReplacePairs(std::string& text, char first, char second, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == first && i + 1 < text.size() && text[i + 1] == second) {
            out.push_back(replacement);
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    text.swap(out);
}

template <typename Change>
void ChangeAsciiCase(std::string& text, Change change) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0 || c >= 0x80) {
            ++i;  // the pair's second byte is never touched
        } else {
            text[i] = static_cast<char>(change(c));
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

}  // namespace

std::string FormatString(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass over the arguments needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string out;
    // vsnprintf returns the full length even when the text did not fit; a negative result, meaning
    // an error, leaves out empty.
    if (n > 0 && static_cast<size_t>(n) < sizeof buffer) {
        out.assign(buffer, static_cast<size_t>(n));
    } else if (n > 0) {
        out.resize(static_cast<size_t>(n));
        // The extra byte is for the terminator, which lands on the string's own closing zero.
        std::vsnprintf(out.data(), out.size() + 1, format, again);
    }
    va_end(again);
    return out;
}

char* FormatThousands(int32_t value, char* buffer, size_t size) {
    return CopyCut(Grouped(std::to_string(value)), buffer, size);
}

char* FormatThousands64(int64_t value, char* buffer, size_t size) {
    return CopyCut(Grouped(std::to_string(value)), buffer, size);
}

std::string BytesToCList(const char* bytes) {
    std::string out;
    if (!bytes) return out;
    // The longest item, ", 0x61", takes seven bytes with its terminator.
    char item[8];
    for (const char* p = bytes; *p; ++p) {
        std::snprintf(item, sizeof item, p == bytes ? "0x%02x" : ", 0x%02x", static_cast<unsigned char>(*p));
        out += item;
    }
    return out;
}

void UnescapeCString(std::string& text) {
    ReplacePairs(text, '\\', 'r', '\r');
    // A backslash has no escape of its own: two backslashes followed by n become one backslash and
    // a line feed.
    ReplacePairs(text, '\\', 'n', '\n');
    ReplacePairs(text, '\\', '"', '"');
}

void StrLowerMbcs(std::string& text) {
    ChangeAsciiCase(text, [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
}

void LowerAll(std::vector<std::string>& texts) {
    for (std::string& text : texts) StrLowerMbcs(text);
}

void UpperAll(std::vector<std::string>& texts) {
    for (std::string& text : texts) {
        ChangeAsciiCase(text, [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    }
}

const char* FindLastChar(const char* text, char ch) {
    const char* last = nullptr;
    // The loop ends before the terminator, so searching for a zero character gives null, as a null
    // text does.
    for (const char* p = text; p && *p; ++p) {
        if (*p == ch) last = p;
    }
    return last;
}

int32_t ParseHexAfterPrefix(const std::string& text) {
    if (text.size() <= 2) return 0;
    uint32_t value = 0;
    uint32_t weight = 1;  // wraps to 0 after eight positions
    // Works from the last character back to index 2: "0x1F" adds 15 * 1, then 1 * 16, giving 31.
    for (size_t i = text.size(); i-- > 2;) {
        value += static_cast<uint32_t>(HexValue(text[i])) * weight;
        weight *= 16;
    }
    return static_cast<int32_t>(value);
}

int32_t ParseGroupedNumber(const std::string& text) {
    // Short texts keep their sign: "-12" gives -12, while "-1,234" takes the path below and gives
    // 1234.
    if (text.size() < 4) return std::atoi(text.c_str());
    std::string digits;
    for (char c : text) {
        if (c != ',' && c != '-') digits.push_back(c);
    }
    // Nine digits reach at most 999,999,999, which fits in 32 bits.
    if (digits.size() > 9) digits.resize(9);
    return std::atoi(digits.c_str());
}

void SplitWords(std::vector<std::string>& words, const std::string& line) {
    words.clear();
    std::string word;
    auto finish = [&] {
        if (word.empty()) return;
        CutMbcs(word, kMaxWord);
        words.push_back(std::move(word));
        // A moved-from string has no specified content, so it is emptied before the next word is
        // collected.
        word.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        auto c = static_cast<unsigned char>(line[i]);
        // Tested before the byte is stored, so "ab//c" yields the word "ab" and the rest is
        // ignored.
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
        if (c < 0x80 && std::iswspace(c)) {
            finish();
        } else {
            word.push_back(static_cast<char>(c));
        }
    }
    // A word written right against "//" counts, as one at the end of the line does.
    finish();
}

bool ReadWords(std::vector<std::string>& words, std::istream& stream) {
    words.clear();
    std::string line;
    bool any = false;
    for (int c = stream.get(); c != std::istream::traits_type::eof(); c = stream.get()) {
        any = true;
        if (c == '\n') break;
        // Up to 1,024 bytes are kept, one more than the limit, so that CutMbcs sees an overlong
        // line and can drop a pair lying across the boundary.
        if (line.size() <= kMaxLine) line.push_back(static_cast<char>(c));
    }
    // An empty line still returns true with no words; only a stream that yields no character at
    // all gives false.
    if (!any) return false;
    CutMbcs(line, kMaxLine);
    SplitWords(words, line);
    return true;
}

void TrimRightChars(std::string& text, const char* set) {
    if (!set) return;
    bool member[256] = {};
    // The cast keeps bytes of 0x80 and above from becoming negative indexes.
    for (const char* p = set; *p; ++p) member[static_cast<unsigned char>(*p)] = true;
    size_t end = text.size();
    while (end > 0 && member[static_cast<unsigned char>(text[end - 1])]) --end;
    text.resize(end);
}
