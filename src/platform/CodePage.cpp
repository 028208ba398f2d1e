/*
 * Converts text between code pages and Unicode with iconv, using UTF-8 as the meeting point:
 * ToUtf16 goes through ToUtf32 and ToUtf8, while FromUtf16 builds UTF-8 and hands it to FromUtf8.
 * Converters come from a cache per thread and are reset before each reuse. ASCII text and UTF-8
 * itself bypass iconv, and text of a page without a converter comes back unchanged. The functions
 * at the end step through one- and two-byte characters without converting them.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tal::platform {
namespace {

// The returned literals also serve as cache keys, compared by address, so a name must not be built
// at run time.
const char* IconvName(int codePage) {
    switch (codePage) {
        case 874: return "CP874";
        case 932: return "CP932";
        case 936: return "CP936";
        case 949: return "CP949";
        case 950: return "CP950";
        case 1250: return "CP1250";
        case 1251: return "CP1251";
        case 1252: return "CP1252";
        case 1253: return "CP1253";
        case 1254: return "CP1254";
        case 1255: return "CP1255";
        case 1256: return "CP1256";
        case 1257: return "CP1257";
        case 1258: return "CP1258";
        case 65001: return "UTF-8";
        default: return nullptr;
    }
}

// Opening a converter loads and later unloads the code page's module:
// each thread keeps the few it used open for its lifetime instead.
class ConverterCache {
public:
    ~ConverterCache() {
        for (Entry& e : entries_) ::iconv_close(e.cd);
    }
    // An open converter in its initial state, or (iconv_t)-1.
    iconv_t Get(const char* from, const char* to) {
        // Compares pointers, not text; equal names at two addresses would only cost a second
        // converter. The reset drops any state the previous text left behind.
        for (Entry& e : entries_)
            if (e.from == from && e.to == to) {
                ::iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                return e.cd;
            }
        iconv_t cd = ::iconv_open(to, from);
        // A failure is not cached: the next call tries to open the converter again.
        if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
        // Names come from one table of literals: at most two per code page.
        if (entries_.size() < kMaxEntries) {
            entries_.push_back(Entry{from, to, cd});
        } else {
            ::iconv_close(entries_.front().cd);
            entries_.front() = Entry{from, to, cd};
        }
        return cd;
    }

private:
    struct Entry {
        const char* from;
        const char* to;
        iconv_t cd;
    };
    // The 14 pages besides UTF-8, in two directions, make 28 pairs, so all of them fit.
    static constexpr size_t kMaxEntries = 32;
    std::vector<Entry> entries_;
};

// One cache per thread, because an iconv_t carries conversion state and two threads must not use
// it at once.
iconv_t OpenConverter(const char* from, const char* to) {
    thread_local ConverterCache cache;
    return cache.Get(from, to);
}

// Every code page converted here keeps the 7-bit range as it is.
bool IsAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

constexpr const char* kUtf8Name = "UTF-8";

// Converts with iconv, skipping one input byte and emitting `replacement`
// wherever the input cannot be converted.
std::string Convert(const char* from, const char* to, const std::string& in, const std::string& replacement,
                    size_t replacementUnit) {
    if (!from || !to) return in;
    iconv_t cd = OpenConverter(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        // iconv advances src and srcLeft itself, so each round resumes where the last one stopped.
        size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Appended before the result is checked: even a failed call has converted the bytes ahead
        // of the bad one.
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1)) {
            // The buffer is full, which is no fault of the input: go on with an empty one.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (truncated sequence): replace one unit and go on.
            out += replacement;
            size_t skip = srcLeft < replacementUnit ? srcLeft : replacementUnit;
            src += skip;
            srcLeft -= skip;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // A call without input writes out what the converter still holds back; some encodings keep the
    // last character until they see what follows it.
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    ::iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    return out;
}

// Judges by the lead byte alone. A continuation byte or an invalid lead counts as 1, so callers
// always move forward.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

bool IsSupportedCodePage(int codePage) { return IconvName(codePage) != nullptr; }

std::string ToUtf8(int codePage, const std::string& bytes) {
    if (codePage == 65001 || IsAscii(bytes)) return bytes;
    // The replacement is U+FFFD in UTF-8. Skipping a single byte lets the second byte be read
    // again: in 949, B0 20 becomes U+FFFD and a space.
    return Convert(IconvName(codePage), kUtf8Name, bytes, "\xEF\xBF\xBD", 1);
}

std::string FromUtf8(int codePage, const std::string& utf8) {
    if (codePage == 65001 || IsAscii(utf8)) return utf8;
    const char* name = IconvName(codePage);
    if (!name) return utf8;
    // Unmappable characters become '?', a whole UTF-8 sequence at a time.
    std::string out;
    size_t start = 0;
    iconv_t cd = OpenConverter(kUtf8Name, name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
    while (start < utf8.size()) {
        char* src = const_cast<char*>(utf8.data() + start);
        size_t srcLeft = utf8.size() - start;
        char buffer[1024];
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        // Everything before start is converted; on E2BIG the loop simply continues from here.
        start = utf8.size() - srcLeft;
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back('?');
            // A three-byte character the page lacks thus gives one '?', not three. The skip is
            // capped at the bytes left, as the text may end inside a sequence.
            size_t skip = Utf8SequenceLength(static_cast<unsigned char>(utf8[start]));
            start += skip < srcLeft ? skip : srcLeft;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::u32string ToUtf32(int codePage, const std::string& bytes) {
    std::string utf8 = ToUtf8(codePage, bytes);
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        size_t len = Utf8SequenceLength(lead);
        // A sequence cut off by the end of the text is taken byte by byte, each becoming U+FFFD
        // below.
        if (i + len > utf8.size()) len = 1;
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. EA B0
        // 80 gives 0xA, then 0x2B0, then U+AC00.
        char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (len == 1 && lead >= 0x80) cp = 0xFFFD;
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::u16string ToUtf16(int codePage, const std::string& bytes) {
    std::u16string out;
    for (char32_t c : ToUtf32(codePage, bytes)) {
        // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which splits
        // into D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string FromUtf16(int codePage, const std::u16string& units) {
    std::string utf8;
    utf8.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate joins the low one after it, and ++i consumes that second unit. Any
        // other surrogate stands alone and is replaced.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        // Encoded by size into one to four bytes: U+20AC falls in the three-byte range and becomes
        // E2 82 AC.
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return FromUtf8(codePage, utf8);
}

int CharsetToCodePage(int charset) {
    switch (charset) {
        case 128: return 932;
        case 129: return 949;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        default: return 1252;
    }
}

bool IsLeadByte(int codePage, unsigned char c) {
    switch (codePage) {
    // The gap from A0 to DF is left out because 932 has single-byte characters there, the
    // half-width katakana.
    case 932: return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936: case 949: case 950: return c >= 0x81 && c <= 0xFE;
    default: return false;
    }
}

int CharBytes(int codePage, const char* text, int remaining) {
    // remaining is tested first, so text[1] is not read past the end; the zero test keeps a
    // terminator from being swallowed as a second byte.
    if (remaining >= 2 && IsLeadByte(codePage, static_cast<unsigned char>(text[0])) && text[1] != 0) return 2;
    return 1;
}

int PrevCharOffset(int codePage, const char* text, int at) {
    if (at <= 0) return 0;
    int p = 0;
    for (;;) {
        // Bounded by at, so nothing from that offset on is read. In 949, B0 A1 41 with at = 3
        // steps from 0 to 2, where the next step reaches 3, and answers 2; with at = 2 it answers
        // 0.
        const int next = p + CharBytes(codePage, text + p, at - p);
        if (next >= at) return p;
        p = next;
    }
}

}  // namespace tal::platform
