/*
 * Finds tags by plain substring search and returns rewritten copies or extracted pieces, leaving
 * the input text unchanged. A navigation link is cut out by ConvertNaviLink and handed to
 * FormatNaviLink, which relies on ParseNaviLink for the name and coordinates. Message references
 * go from ExpandMsgTags to ExpandMessage, which fills the message with the arguments from
 * SplitArguments. NextItemLink yields payloads in the form ItemIdFromLink decodes. The only shared
 * state is the single instance, which is null until CreateInstance succeeds.
 */
#include "ui/controls/text/CTagMgr.h"

#include "script/MsgStr.h"
#include "ui/controls/text/Base62.h"
#include "ui/controls/text/MessageFormat.h"
#include "ui/framework/TextStep.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::string_view kNaviOpen = "<NAVIL>";
constexpr std::string_view kNaviClose = "</NAVIL>";
constexpr std::string_view kMsgOpen = "<MSG>";
constexpr std::string_view kMsgClose = "</MSG>";
constexpr std::string_view kNr = "<NR>";
// Bytes that end a number in ItemIdFromLink. They all sort below '0', so the digit test there
// never collects one.
constexpr std::string_view kFieldMarkers = "!#$%&'()*+,-/";
constexpr int32_t kNoCoordinate = 999;

bool Contains(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

}  // namespace

// Answers false both when an instance already exists, which is kept, and when the allocation
// fails, since the nothrow form of new gives null instead of throwing.
bool CTagMgr::CreateInstance() {
    if (s_instance) return false;
    CTagMgr* made = new (std::nothrow) CTagMgr();
    if (!made || made->ready_ != 1) {
        delete made;
        s_instance = nullptr;
        return false;
    }
    s_instance = made;
    return true;
}

void CTagMgr::DestroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool CTagMgr::HasLinkTag(std::string_view text) const {
    return Contains(text, kNaviOpen) || Contains(text, kNaviClose) || Contains(text, "<ITEML>") ||
           Contains(text, "</ITEML>");
}

bool CTagMgr::NextItemLink(std::string_view text, size_t& pos, std::string& payload) const {
    constexpr std::string_view open = "<ITEML>", close = "</ITEML>";
    if (pos > text.size()) return false;
    const size_t end = text.find(close, pos);
    if (end == std::string_view::npos) return false;
    // Searching backwards from the closing tag picks the innermost opening:
    // "<ITEML>a<ITEML>b</ITEML>" yields "b".
    const size_t start = text.substr(0, end).rfind(open);
    // An opening tag before pos belongs to an earlier link. In "<ITEML>a</ITEML>b</ITEML>" the
    // second call finds only the already used opening and so gives an empty payload, still with
    // true.
    if (start == std::string_view::npos || start < pos)
        payload.clear();
    else
        payload.assign(text.substr(start + open.size(), end - start - open.size()));
    pos = end + close.size();
    return true;
}

int32_t CTagMgr::ItemIdFromLink(std::string_view payload) const {
    if (payload.size() < 6) return -1;
    // Bytes that are neither digits nor markers are passed over without
    // ending the number, exactly as every receiver's decoder reads it.
    std::string digits;
    // The first six bytes are not part of the number. The loop runs one step past the last byte so
    // that a number ending the payload is decoded too.
    for (size_t i = 6; i <= payload.size(); ++i) {
        const bool end = i == payload.size();
        const char c = end ? '\0' : payload[i];
        // As signed values, bytes from 0x80 up are negative and fail this test, whatever the
        // signedness of plain char.
        if (!end && static_cast<signed char>(c) >= '0') {
            digits += c;
            continue;
        }
        // Markers ahead of the first digit are skipped: after six leading bytes, "%1c%2" collects
        // "1c" and gives 62 + 12 = 74.
        if ((end || kFieldMarkers.find(c) != std::string_view::npos) && !digits.empty()) return ::DecodeBase62(digits);
    }
    return -1;
}

// Only the first link is rewritten: "go <NAVIL>Town0a0b</NAVIL> now" becomes "go <Town 10,11>
// now".
std::string CTagMgr::ConvertNaviLink(const std::string& text) const {
    const size_t open = text.find(kNaviOpen);
    if (open == std::string::npos) return text;
    const size_t close = text.find(kNaviClose, open);
    // An unclosed link keeps the line as it came rather than losing it.
    if (close == std::string::npos) return text;
    const size_t after = close + kNaviClose.size();
    return text.substr(0, open) + FormatNaviLink(text.substr(open, after - open), true) + text.substr(after);
}

std::string CTagMgr::ExtractNaviLink(const std::string& text) const {
    const size_t open = text.find(kNaviOpen);
    if (open == std::string::npos) return text;
    const size_t close = text.find(kNaviClose, open);
    // An unclosed link is returned from its opening tag to the end of the text.
    if (close == std::string::npos) return text.substr(open);
    return text.substr(open, close + kNaviClose.size() - open);
}

// The last four characters before the closing tag are x and y, two digits each, and what lies
// between the opening tag and them is the name. Without a closing tag the answer is true and the
// outputs keep the values the caller gave them.
bool CTagMgr::ParseNaviLink(const std::string& link, std::string& name, int32_t& x, int32_t& y) const {
    const size_t close = link.find(kNaviClose);
    if (close == std::string::npos) return true;
    std::string_view view(link);
    // No room for the two coordinates after the opening tag (or before the
    // closing one): nothing to read.
    const size_t opening = view.substr(0, close).find(kNaviOpen);
    const size_t first = opening == std::string_view::npos ? 0 : opening + kNaviOpen.size();
    // The positions are unsigned, so without this test close - 4 could wrap around or reach back
    // into the opening tag.
    if (close < first + 4) return !name.empty();
    x = ::DecodeBase62(view.substr(close - 4, 2));
    y = ::DecodeBase62(view.substr(close - 2, 2));
    const std::string_view head = view.substr(0, close - 4);
    const size_t open = head.find(kNaviOpen);
    if (open != std::string_view::npos) name.assign(head.substr(open + kNaviOpen.size()));
    return !name.empty();
}

std::string CTagMgr::FormatNaviLink(const std::string& link, bool bracketed) const {
    std::string name;
    // Set beforehand because ParseNaviLink can return without writing them.
    int32_t x = 0, y = 0;
    ParseNaviLink(link, name, x, y);
    std::string out;
    if (bracketed) out += '<';
    out += name;
    // The coordinates are left out only when both exceed 999; 1000 and 5 are still shown. Two
    // digits reach at most 61 * 62 + 61 = 3843.
    if (!(x > kNoCoordinate && y > kNoCoordinate)) out += ' ' + std::to_string(x) + ',' + std::to_string(y);
    if (bracketed) out += '>';
    if (out.size() > kNaviTextMax) {
        // The cut takes off the closing bracket, so a bracketed link is cut to 126 bytes, leaving
        // room to put it back within 127.
        out = tal::CutToBytes(out, kNaviTextMax - (bracketed ? 1 : 0));
        if (bracketed) out += '>';
    }
    return out;
}

// Each pass replaces the first reference and then searches the whole result again, so references
// brought in by a message are expanded as well.
std::string CTagMgr::ExpandMsgTags(const std::string& text) const {
    if (text.find(kMsgOpen) == std::string::npos) return text;
    std::string current = text;
    for (int pass = 0; pass < kMaxMessagePasses; ++pass) {
        const size_t open = current.find(kMsgOpen);
        if (open == std::string::npos) return current;
        const size_t close = current.find(kMsgClose, open);
        // One unclosed reference gives back the original text, dropping the expansions made by
        // earlier passes.
        if (close == std::string::npos) return text;
        const size_t bodyAt = open + kMsgOpen.size();
        const std::string body = current.substr(bodyAt, close - bodyAt);
        // atoi stops at the comma before the arguments, so "12,abc" gives 12; a body that does not
        // start with a number gives 0.
        const int number = std::atoi(body.c_str());
        current = current.substr(0, open) + ExpandMessage(body, number) + current.substr(close + kMsgClose.size());
    }
    // A reference that keeps bringing in references: what is expanded so far stays.
    return current;
}

// Each argument fills the first conversion still left in the message. For a message "%s has %d"
// and the body "7,Ann,3", "Ann" is formatted with "%s", " has %d" is put back behind it, and "3"
// then meets "%d".
std::string CTagMgr::ExpandMessage(const std::string& body, int number) const {
    std::string result = MsgStr(number);
    const size_t comma = body.find(',');
    if (comma == std::string::npos) return result;
    std::vector<std::string> arguments;
    SplitArguments(body.substr(comma + 1), arguments);
    for (const std::string& argument : arguments) {
        const size_t percent = result.find('%');
        // Arguments beyond the last conversion are ignored.
        if (percent == std::string::npos) continue;
        // Flags, width and precision sort below 'A' and are stepped over: in "%05d" the search
        // stops at 'd'.
        size_t letterAt = percent + 1;
        while (letterAt < result.size() && static_cast<signed char>(result[letterAt]) < 'A') ++letterAt;
        // A "%" with no conversion letter after it takes no argument.
        if (letterAt >= result.size()) break;
        std::string piece;
        const std::string_view head(result.data(), letterAt + 1);
        const size_t ref = argument.find("MsgStr(");
        // For "%s" an argument can itself name a message: "MsgStr(12)" has 10 bytes, so the 2
        // bytes from position 7 are read as the number 12. The minimum of 8 keeps the subtraction
        // from wrapping.
        if (result[letterAt] == 's' && ref != std::string::npos && argument.size() >= 8) {
            const std::string inner = argument.substr(7, argument.size() - 8);
            piece = FormatMessagePiece(head, MsgStr(std::atoi(inner.c_str())), kMessagePieceMax);
        } else {
            piece = FormatMessagePiece(head, argument, kMessagePieceMax);
        }
        result = piece + result.substr(letterAt + 1);
    }
    return result;
}

void CTagMgr::SplitArguments(const std::string& text, std::vector<std::string>& out) const {
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) break;
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // An empty piece between commas is kept but one at the end is not: "a,,b" gives three
    // arguments, "a," gives one.
    if (start < text.size()) out.push_back(text.substr(start));
}

std::pair<int, std::string> CTagMgr::StripNrTag(const std::string& text) const {
    const size_t at = text.find(kNr);
    if (at == std::string::npos) return {0, text};
    return {1, text.substr(0, at) + text.substr(at + kNr.size())};
}

// The leading :: selects the free function; without it this method would call itself without end.
std::string CTagMgr::EncodeBase62(uint32_t value) const { return ::EncodeBase62(value); }

int32_t CTagMgr::DecodeBase62(std::string_view text) const { return ::DecodeBase62(text); }
