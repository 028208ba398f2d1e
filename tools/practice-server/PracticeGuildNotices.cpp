/*
 * Turns a member's chat line into one of three short guild notice packets. IsGuildNoticeWord tells
 * whether the line starts with a known word, and GuildNoticeFor splits it again to build the
 * packet. Both go through SplitNoticeWord, so they agree on what counts as a word, even when the
 * text after it is then refused.
 */
#include "PracticeGuildNotices.h"

#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kNoticeNameField = 24;
constexpr size_t kNoticeTextField = 40;

// The word and what follows its space ("" when nothing does).
bool SplitNoticeWord(const std::string& line, const std::string& word, std::string& rest) {
    if (line == word) {
        rest.clear();
        return true;
    }
    // The space is part of the match, so "!guildcalls" does not pass for "!guildcall".
    if (line.rfind(word + " ", 0) != 0) return false;
    rest = line.substr(word.size() + 1);
    return true;
}

}  // namespace

bool IsGuildNoticeWord(const std::string& line) {
    std::string rest;
    return SplitNoticeWord(line, "!guildresult", rest) || SplitNoticeWord(line, "!guildcall", rest) || SplitNoticeWord(line, "!guildline", rest);
}

std::vector<uint8_t> GuildNoticeFor(const std::string& line, const std::string& speaker) {
    std::string rest;
    tal::ByteWriter w;
    if (SplitNoticeWord(line, "!guildresult", rest)) {
        if (rest != "0" && rest != "3" && rest != "4") return {};
        w.U16(kGuildResultNotice);
        // rest is exactly one digit by now, so "3" gives 3.
        w.U32(static_cast<uint32_t>(rest[0] - '0'));
        return w.Bytes();
    }
    if (SplitNoticeWord(line, "!guildcall", rest)) {
        if (!rest.empty()) return {};
        w.U16(kGuildNameNotice);
        w.U8(0);
        // Cut to 23 bytes, which leaves one byte of the 24-byte field for a closing zero.
        w.FixedString(speaker.substr(0, kNoticeNameField - 1), kNoticeNameField);
        return w.Bytes();
    }
    if (!SplitNoticeWord(line, "!guildline", rest) || rest.empty() || rest.size() > kGuildLineBytes) return {};
    w.U16(kGuildTextNotice);
    w.FixedString(rest, kNoticeTextField);
    return w.Bytes();
}

}  // namespace tal::practice
