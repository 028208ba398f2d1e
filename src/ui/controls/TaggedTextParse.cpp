// Cutting tagged text into styled segments. Every field is read with a bound:
// the text comes from the server (dialogs, notices, quests).
#include "foundation/StringUtils.h"
#include "ui/controls/CCreateLineInfo.h"
#include "script/ItemInfo.h"
#include "ui/framework/TextStep.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tagged {

namespace {

constexpr char kItemNameMark[] = "^nItemID^";
constexpr size_t kItemNameBuffer = 260;

// Swaps the red and blue bytes and drops anything above 24 bits: FF8000 is read as 0xFF8000 and
// becomes 0x0080FF.
uint32_t RgbToGdi(long rgb) {
    const auto v = static_cast<uint32_t>(rgb);
    return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
}

// The value of exactly six characters as strtol reads them in base 16, or
// false when it stops short of six.
bool ReadSixHex(const char* p, size_t available, long& value) {
    if (available < 6) return false;
    // The seventh byte stays zero and ends the string, so strtol cannot run on into digits that
    // follow the field.
    char field[7] = {};
    std::memcpy(field, p, 6);
    char* end = nullptr;
    value = std::strtol(field, &end, 16);
    return end == field + 6;
}

// The word must be given in upper case, because only the text's characters are folded. Testing pos
// before the subtraction keeps the unsigned difference from wrapping.
bool StartsWithNoCase(const std::string& text, size_t pos, const char* word) {
    const size_t n = std::strlen(word);
    if (pos > text.size() || text.size() - pos < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
    return true;
}

size_t FindNoCase(const std::string& text, const char* word) {
    for (size_t i = 0; i < text.size(); ++i)
        if (StartsWithNoCase(text, i, word)) return i;
    return std::string::npos;
}

bool EqualsNoCase(const std::string& text, const char* word) {
    return text.size() == std::strlen(word) && StartsWithNoCase(text, 0, word);
}

// "%*[^=]=" from pos: the position after the '=', npos without one.
size_t AfterEquals(const std::string& content, size_t pos) {
    // At least one character must stand before the '=', so one right at pos fails. In "FONT
    // SIZE=12", searching from the S at 5 finds the '=' at 9 and returns 10.
    const size_t eq = content.find('=', pos);
    return eq == std::string::npos || eq == pos ? std::string::npos : eq + 1;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// "%d" from pos, saturated instead of overflowing.
bool ReadInt(const std::string& s, size_t pos, long long& value) {
    while (pos < s.size() && IsSpace(s[pos])) ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
    // Without a digit the read fails and value keeps what the caller put there.
    if (pos >= s.size() || !std::isdigit(static_cast<unsigned char>(s[pos]))) return false;
    // Clamping after each digit keeps value at or below INT_MAX before the next multiplication by
    // ten, so a digit run of any length fits in long long. The remaining digits are still
    // consumed.
    value = 0;
    for (; pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])); ++pos)
        value = std::min<long long>(value * 10 + (s[pos] - '0'), INT_MAX);
    if (negative) value = -value;
    return true;
}

// Reads the text once from front to back. Each of the methods that take a position returns how
// many bytes it used, with 0 meaning that the markup is not its own, and Run tries them in turn.
// Style changes only alter the fields here; Start copies them into a segment when one is opened.
struct Parser {
    std::string text;
    TextStyle defaults;
    int size = 12;
    uint32_t colour = 0;
    // The colour that returns when the last open FONT closes; a ^ colour code moves it too.
    uint32_t defaultColour = 0;
    int bold = 0, italic = 0;
    // Each entry is the size and colour in force after a FONT tag, not before it, so the top entry
    // describes the innermost open font.
    std::vector<std::pair<int, uint32_t>> fonts;
    // True means that the next plain character must open a segment instead of joining the last
    // one.
    bool changed = true;
    std::vector<TaggedSegment> out;

    void Start(int kind) {
        TaggedSegment s;
        s.style.colour = colour;
        s.style.size = size;
        s.style.bold = bold > 0;
        s.style.italic = italic > 0;
        s.kind = kind;
        out.push_back(std::move(s));
        changed = false;
    }

    size_t ColourCode(size_t pos) {
        long value = 0;
        if (text[pos] != '^' || !ReadSixHex(text.data() + pos + 1, text.size() - pos - 1, value)) return 0;
        // Both colours are set, so a later </FONT> that empties the stack returns to this code's
        // colour and not to the caller's default.
        colour = defaultColour = RgbToGdi(value);
        changed = true;
        return 7;
    }

    size_t ItemName(size_t pos) {
        const size_t mark = sizeof kItemNameMark - 1;
        // ColourCode has already turned this mark down, since its 'n' is no hex digit.
        if (text.compare(pos, mark, kItemNameMark) != 0) return 0;
        size_t end = pos + mark;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end == pos + mark) return 0;
        long long id = 0;
        // The id's extent runs over hex digits, but its value comes from the leading decimal
        // digits only; without one, id stays 0.
        if (!ReadInt(text.substr(pos + mark, std::min<size_t>(end - pos - mark, 24)), 0, id) || id < 0) id = 0;
        ItemInfo item;
        item.Clear();
        item.SetItemId(static_cast<int32_t>(id));
        char name[kItemNameBuffer] = {};
        item.GetItemName(name, sizeof name);
        // The name gets a line of its own: three segments, with a line break before and after it.
        for (const char* piece : {"\n", static_cast<const char*>(name), "\n"}) {
            Start(kPlain);
            out.back().text = piece;
        }
        // Text after the name must not be appended to the closing "\n" segment.
        changed = true;
        return end - pos;
    }

    size_t LinkTag(size_t pos) {
        static const int kOrder[] = {kUrl, kItem, kItemLink, kNavi, kNaviLink, kMsg, kQuest, kTipBox};
        for (int kind : kOrder) {
            // The closing '>' is part of the open tag, so <ITEM> does not match the start of
            // <ITEML>.
            const auto [open, close] = TagPairOfKind(kind);
            if (text.compare(pos, open.size(), open) != 0) continue;
            const size_t end = text.find(close, pos);
            // A link without its close tag is left to the later steps, which put its characters
            // out as plain text.
            if (end == std::string::npos) return 0;
            const size_t length = end + close.size() - pos;
            Start(kind);
            // The segment keeps the raw link with both tags, and nothing inside is parsed here, so
            // colour codes within a link do not change the running style.
            out.back().text = text.substr(pos, length);
            changed = true;
            return length;
        }
        return 0;
    }

    void PushFont() {
        fonts.emplace_back(size, colour);
        changed = true;
    }

    size_t StyleTag(size_t pos) {
        if (text[pos] != '<') return 0;
        const size_t close = text.find('>', pos + 1);
        if (close == std::string::npos) return 0;
        const std::string content = text.substr(pos + 1, close - pos - 1);
        // Only a move between zero or less and above zero changes the look, so a <B> nested in
        // another does not split the text. The depth may go below zero: after a stray </B> the
        // next <B> only brings it back to 0, which is not bold.
        const auto depth = [&](int& d, int step) {
            const bool before = d > 0;
            d += step;
            if (before != (d > 0)) changed = true;
        };
        if (StartsWithNoCase(content, 0, "FONT")) {
            bool push = false;
            if (const size_t at = FindNoCase(content, "SIZE"); at != std::string::npos) {
                // The word SIZE alone earns a stack entry, even when its number is missing or zero
                // and the size stays as it was. COLOR earns one only when six hex characters are
                // read.
                push = true;
                long long value = 0;
                const size_t from = AfterEquals(content, at);
                // Other values are clamped: 100 becomes 48 and -3 becomes 6.
                if (from != std::string::npos && ReadInt(content, from, value) && value != 0)
                    size = static_cast<int>(std::clamp<long long>(value, kMinFontSize, kMaxFontSize));
            }
            if (const size_t at = FindNoCase(content, "COLOR"); at != std::string::npos) {
                size_t from = AfterEquals(content, at);
                if (from != std::string::npos) {
                    while (from < content.size() && IsSpace(content[from])) ++from;
                    // Counts up to six characters before a blank or the end of the tag. A shorter
                    // value such as FF0 stops at 3 and leaves the colour alone.
                    size_t n = 0;
                    while (n < 6 && from + n < content.size() && !IsSpace(content[from + n])) ++n;
                    long value = 0;
                    if (n == 6 && ReadSixHex(content.data() + from, 6, value)) {
                        colour = RgbToGdi(value);
                        push = true;
                    }
                }
            }
            if (push) PushFont();
        } else if (EqualsNoCase(content, "/FONT")) {
            // With a default size of 12, opening sizes 20 and 30 stacks both; the first </FONT>
            // uncovers 20 and the second empties the stack and returns to 12. An extra </FONT>
            // finds it empty and restores the defaults again.
            if (!fonts.empty()) fonts.pop_back();
            if (fonts.empty()) {
                size = defaults.size;
                colour = defaultColour;
            } else {
                size = fonts.back().first;
                colour = fonts.back().second;
            }
            changed = true;
        } else if (EqualsNoCase(content, "B")) {
            depth(bold, 1);
        } else if (EqualsNoCase(content, "/B")) {
            depth(bold, -1);
        } else if (EqualsNoCase(content, "I")) {
            depth(italic, 1);
        } else if (EqualsNoCase(content, "/I")) {
            depth(italic, -1);
        } else {
            // An unknown tag is not swallowed: its '<' goes on to PlainChar and the tag shows as
            // text.
            return 0;
        }
        return close - pos + 1;
    }

    size_t PlainChar(size_t pos) {
        const int n = tal::CharLength(text.data() + pos, static_cast<int>(text.size() - pos));
        const char c = text[pos];
        if (c == '\n') {
            // A line break always stands alone in its segment, which the blank rule below tests
            // for.
            Start(kPlain);
            out.back().text = "\n";
            changed = true;
        } else if (c == '\r') {
        } else if (c == ' ') {
            // A blank after a link would vanish with the link's markup.
            if (out.empty() || out.back().text == "\n" || out.back().kind != kPlain) Start(kPlain);
            // A blank joins the plain word before it, even after a style change, and the next
            // character opens a new segment. So "ab cd" becomes "ab " and "cd", which leaves a
            // segment boundary after the blanks.
            out.back().text += ' ';
            changed = true;
        } else {
            if (changed || out.empty()) Start(kPlain);
            out.back().text.append(text, pos, static_cast<size_t>(n));
        }
        return static_cast<size_t>(n);
    }

    void Run() {
        size_t pos = 0;
        while (pos < text.size()) {
            size_t used = ColourCode(pos);
            if (!used) used = ItemName(pos);
            if (!used) used = LinkTag(pos);
            if (!used) used = StyleTag(pos);
            if (!used) used = PlainChar(pos);
            // Moving on by at least one byte ends the loop even if a step reports no length.
            pos += std::max<size_t>(used, 1);
        }
    }
};

}  // namespace

std::pair<std::string, std::string> TagPairOfKind(int kind) {
    switch (kind) {
        case kUrl: return {"<URL>", "</URL>"};
        case kNavi: return {"<NAVI>", "</NAVI>"};
        case kItem: return {"<ITEM>", "</ITEM>"};
        case kItemLink: return {"<ITEML>", "</ITEML>"};
        case kTipBox: return {"<TIPBOX>", "</TIPBOX>"};
        case kQuest: return {"<QUEST>", "</QUEST>"};
        case kNaviLink: return {"<NAVIL>", "</NAVIL>"};
        case kMsg: return {"<MSG>", "</MSG>"};
        default: return {};
    }
}

std::vector<TaggedSegment> ParseTaggedText(const std::string& text, const TextStyle& defaults) {
    Parser p;
    p.text = text;
    // Unescaping comes before parsing, so positions and tags all refer to the unescaped copy.
    UnescapeCString(p.text);
    p.defaults = defaults;
    p.size = defaults.size;
    p.colour = p.defaultColour = defaults.colour;
    // Default bold and italic count as one open tag, so a single </B> or </I> ends them.
    p.bold = defaults.bold ? 1 : 0;
    p.italic = defaults.italic ? 1 : 0;
    p.Run();
    // A member of a local object is not moved by a plain return, so the move saves copying the
    // segments.
    return std::move(p.out);
}

}  // namespace tagged
