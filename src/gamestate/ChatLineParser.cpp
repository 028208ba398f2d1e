// The chat line parser: the commands that take arguments by their own rules,
// every other command word through the chat command table.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "foundation/CTokenizer.h"
#include "foundation/StringUtils.h"
#include "script/MsgStr.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// What ParseChatCommand does with the rest of the line once a rule has matched. Most of these acts
// only fill `args`; StatUp, Greet and Invite can also call the host while the line is being
// parsed.
enum class ChatAct {
    // The command id alone is reported and `args` stays as it was.
    None,
    MessageIndex,   // the result is where the message begins
    EffectVolume,   // args[0] = word 1, or the effect volume
    StreamVolume,   // args[0] = word 1, or the music volume
    LineAfterWord,  // args[0] = the line after the command word and one byte
    AppendWords,    // every word after the command word and a blank, appended
    CopyWords,      // args[i] = word i + 1, for up to `param` words
    JoinWords,      // args[0] = the words after the command word, joined by blanks
    // args[0] = the map word; args[1] and args[2] = the two words after it, or "0" each unless the
    // line has exactly four words.
    MapMove,
    StatUp,         // param: the stat code
    Greet,
    Invite,         // param: the message shown when the line holds no name
    // args[0] and args[1] = words 1 and 2; args[2] = word 3 only when the line has exactly four
    // words.
    SetCamera,
};

constexpr int kMessageIndex = 1;  // result: where the message begins

struct Rule {
    // Six spellings fill the array and leave no null, as in the "/deal" rule; the loop in
    // MatchRule then stops at the end of the array.
    const char* words[6];  // null-ended; "#n" stands for the text of message n
    // Counts the command word itself, so 2 asks for one argument.
    int minWords;
    int maxWords;  // 0: no limit
    int command;
    ChatAct act;
    // Its meaning depends on `act`. For CopyWords it must not exceed 3, the number of strings in
    // `args`.
    int param;
    // What ParseChatCommand returns after the act, except for MessageIndex, which returns a
    // position in the line instead.
    int result;  // -1, 0 or kMessageIndex
};

// The command word alone is enough to satisfy this minimum.
constexpr int kAny = 1;

// The first rule whose word and word count both fit decides.
constexpr Rule kRules[] = {
    {{"/\xA4\xD0", "/b"}, kAny, 0, 1, ChatAct::MessageIndex, 0, kMessageIndex},
    {{"/lb", "/\xA4\xD3\xA4\xD0"}, kAny, 0, 87, ChatAct::MessageIndex, 0, kMessageIndex},
    {{"/nb", "/\xA4\xCC\xA4\xD0"}, kAny, 0, 90, ChatAct::MessageIndex, 0, kMessageIndex},
    {{"/nlb", "/\xA4\xCF\xA4\xD0"}, kAny, 0, 91, ChatAct::MessageIndex, 0, kMessageIndex},
    {{"/bb", "/\xC6\xC4\xB6\xF5\xB8\xBB"}, kAny, 0, 100, ChatAct::MessageIndex, 0, kMessageIndex},
    {{"/mb", "/\xC1\xF6\xBF\xAA\xC6\xC4\xB6\xF5\xB8\xBB"}, kAny, 0, 101, ChatAct::MessageIndex, 0, kMessageIndex},
    {{"/kill"}, kAny, 0, 4, ChatAct::MessageIndex, 0, kMessageIndex},
    {{"/v", "/\xA4\xBD"}, kAny, 0, 12, ChatAct::EffectVolume, 0, -1},
    {{"/bv", "/\xA4\xD0\xA4\xBD"}, kAny, 0, 13, ChatAct::StreamVolume, 0, -1},
    {{"/gc", "/guildchat"}, 2, 0, 57, ChatAct::LineAfterWord, 0, -1},
    {{"/ex", "/\xC2\xF7\xB4\xDC"}, 2, 0, 18, ChatAct::LineAfterWord, 0, -1},
    {{"/in", "/\xC7\xD8\xC1\xA6"}, 2, 0, 19, ChatAct::LineAfterWord, 0, -1},
    {{"/red"}, kAny, 0, 20, ChatAct::AppendWords, 0, -1},
    {{"/\xB0\xC5\xB7\xA1", "/rjfo", "/\xB1\xB3\xC8\xAF", "/ryghks", "/deal", "/\xA4\xB7\xA4\xA7\xB9\xCC"},
     2, 2, 25, ChatAct::CopyWords, 1, -1},
    {{"/\xB1\xE6\xB5\xE5", "/rlfem", "/guild"}, 2, 2, 55, ChatAct::CopyWords, 1, -1},
    {{"/\xC7\xD8\xC3\xBC", "/gocp", "/breakguild"}, 2, 2, 56, ChatAct::CopyWords, 1, -1},
    {{"/\xB0\xE1\xBC\xBA", "/ruftjd", "/organize"}, 2, 2, 26, ChatAct::CopyWords, 1, -1},
    {{"/\xB8\xF3\xBD\xBA\xC5\xCD", "/\xBE\xC6\xC0\xCC\xC5\xDB", "/item", "/monster"}, 2, 0, 48, ChatAct::JoinWords, 0, -1},
    {{"/\xB8\xCA\xC0\xCC\xB5\xBF", "/mapmove", "/mm"}, 2, 0, 49, ChatAct::MapMove, 0, -1},
    {{"/\xC1\xA6\xB8\xED", "/wpaud", "/expel"}, 2, 2, 28, ChatAct::CopyWords, 1, -1},
    {{"/sm"}, 2, 2, 58, ChatAct::CopyWords, 1, -1},
    {{"/resetstate"}, kAny, 0, 61, ChatAct::None, 0, -1},
    {{"/resetskill"}, kAny, 0, 62, ChatAct::None, 0, -1},
    {{"/changemaptype", "/cmt"}, 4, 4, 63, ChatAct::CopyWords, 3, -1},
    {{"/emblem", "/\xBF\xA5\xBA\xED\xB7\xBD", "/\xBE\xDA\xBA\xED\xB7\xBD", "/dpaqmffpa", "/doaqmffpa"},
     kAny, 0, 64, ChatAct::None, 0, -1},
    {{"/hide"}, kAny, 0, 88, ChatAct::None, 0, -1},
    {{"/\xC6\xF9\xC6\xAE", "/font"}, kAny, 0, 92, ChatAct::None, 0, -1},
    {{"/mineffect", "#698"}, kAny, 0, 227, ChatAct::None, 0, -1},
    {{"/remove"}, 2, 2, 93, ChatAct::CopyWords, 1, -1},
    {{"/summon"}, 2, 2, 96, ChatAct::CopyWords, 1, -1},
    // Words after the fourth have no argument string to go to.
    {{"/shift"}, kAny, 0, 94, ChatAct::CopyWords, 3, -1},
    {{"/recall"}, 2, 2, 95, ChatAct::CopyWords, 1, -1},
    {{"/check"}, 2, 2, 141, ChatAct::CopyWords, 1, -1},
    {{"/rc"}, 2, 2, 142, ChatAct::CopyWords, 1, -1},
    {{"/\xBF\xE4\xB1\xDD"}, kAny, 0, 99, ChatAct::None, 0, -1},
    {{"/\xC0\xCC\xB8\xA7\xC7\xA5\xBD\xC3", "/showname"}, kAny, 0, 106, ChatAct::None, 0, 0},
    {{"/str+"}, 2, 0, 135, ChatAct::StatUp, 13, 0},
    {{"/agi+"}, 2, 0, 135, ChatAct::StatUp, 14, 0},
    {{"/luk+"}, 2, 0, 135, ChatAct::StatUp, 18, 0},
    {{"/int+"}, 2, 0, 135, ChatAct::StatUp, 16, 0},
    {{"/vit+"}, 2, 0, 135, ChatAct::StatUp, 15, 0},
    {{"/dex+"}, 2, 0, 135, ChatAct::StatUp, 17, 0},
    {{"/hi"}, kAny, 0, 149, ChatAct::Greet, 0, -1},
    {{"/\xC3\xCA\xB4\xEB", "/cheo", "/invite"}, kAny, 0, 182, ChatAct::Invite, 2532, -1},
    {{"/\xB1\xE6\xB5\xE5\xC3\xCA\xB4\xEB", "/rlfemcheo", "/guildinvite"}, kAny, 0, 209, ChatAct::Invite, 2533, -1},
    {{"/web"}, 2, 0, 206, ChatAct::CopyWords, 1, 0},
    {{"/navi", "/navigation"}, 3, 0, 207, ChatAct::CopyWords, 2, -1},
    {{"/navi2", "/navigation2"}, 4, 0, 208, ChatAct::CopyWords, 3, -1},
    {{"/naviopen"}, kAny, 0, 215, ChatAct::None, 0, -1},
    {{"/cl", "/clanchat"}, 2, 0, 212, ChatAct::LineAfterWord, 0, -1},
    {{"#2527"}, kAny, 0, 214, ChatAct::None, 0, -1},
    {{"/cashshop"}, kAny, 0, 216, ChatAct::None, 0, -1},
    {{"/goldpc"}, kAny, 0, 217, ChatAct::None, 0, -1},
    {{"/roulette"}, kAny, 0, 218, ChatAct::None, 0, -1},
    {{"/quake"}, kAny, 0, 219, ChatAct::None, 0, -1},
    {{"/\xC6\xAE\xC0\xAD", "/\xC6\xAE\xC0\xA7\xC5\xCD", "/twitter"}, kAny, 0, 220, ChatAct::None, 0, -1},
    {{"/\xB8\xC5\xC5\xA9\xB7\xCE\xB5\xEE\xB7\xCF", "/macro_register", "/mr"}, kAny, 0, 222, ChatAct::None, 0, -1},
    {{"/\xB8\xC5\xC5\xA9\xB7\xCE\xC8\xAE\xC0\xCE", "/macro_preview", "/mp"}, kAny, 0, 223, ChatAct::CopyWords, 1, -1},
    {{"/\xB8\xC5\xC5\xA9\xB7\xCE\xBD\xC5\xB0\xED", "/macro_detector", "/md"}, kAny, 0, 224, ChatAct::None, 0, -1},
    {{"/setcamera"}, 3, 0, 226, ChatAct::SetCamera, 0, -1},
    {{"/resetcooltime", "/rct"}, kAny, 0, 228, ChatAct::None, 0, -1},
    {{"/call", "/\xC8\xA3\xC3\xE2"}, kAny, 0, 229, ChatAct::None, 0, -1},
    {{"/\xC8\xAF\xBA\xB9", "/changedress", "/nocosplay"}, kAny, 0, 237, ChatAct::None, 0, -1},
    {{"/\xB3\xEB\xC1\xA1\xBA\xB8\xB1\xE2", "/showshop"}, kAny, 0, 248, ChatAct::None, 0, -1},
    {{"/prison"}, kAny, 0, 249, ChatAct::CopyWords, 1, -1},
    {{"/\xB0\xE8\xC1\xA4\xC7\xD1\xC1\xA4", "/AccountLimitedTool"}, kAny, 0, 250, ChatAct::None, 0, -1},
    {{"/\xB8\xF0\xC7\xE8\xB0\xA1\xC1\xDF\xB0\xB3\xBC\xD2", "/\xC1\xDF\xB0\xB3\xBC\xD2", "/agency"},
     kAny, 0, 235, ChatAct::None, 0, -1},
};

// Must equal the command of the "/web" rule, because ParseChatCommand can report a web address
// without reaching the rules.
constexpr int kWebCommand = 206;

// Resolves one rule spelling to the form it is compared in: "#2527" becomes the text of message
// 2527, anything else is taken literally. Lowering is needed because the typed word is lowered as
// well; "/AccountLimitedTool" could not match otherwise.
std::string RuleWord(const char* word) {
    std::string text = word[0] == '#' ? GetMsgStringEntry(std::atoi(word + 1)) : word;
    StrLowerMbcs(text);
    return text;
}

// The length of the rule word that matches, or 0.
size_t MatchRule(const Rule& rule, const std::string& first) {
    for (const char* word : rule.words) {
        if (!word) break;
        // The texts are equal here, so the length of the typed word is also that of the rule word.
        // ParseChatCommand uses it as an offset into the line.
        if (RuleWord(word) == first) return first.size();
    }
    return 0;
}

// The second blank-separated word of a line as typed, "//" and all (the word
// splitter takes "//" for the start of a comment, which would leave "http:"
// of every web address).
std::string SecondTypedWord(const char* line) {
    size_t at = 0;
    const size_t length = std::strlen(line);
    // Moves `at` over a run of blanks (true) or of other characters (false), stopping at the end
    // of the line.
    auto skip = [&](bool blanks) {
        while (at < length && (line[at] == ' ' || line[at] == '\t') == blanks) ++at;
    };
    // For "/web x//y z" the three skips move `at` to 4, 5 and 9, so the four bytes "x//y" are
    // returned. Without a second word, start equals the length and the result is empty.
    skip(false);
    skip(true);
    const size_t start = at;
    skip(false);
    return std::string(line + start, at - start);
}

// atoi without its overflow: out-of-range amounts stop at the int limits.
int ToAmount(const std::string& text) {
    // Text without a leading number gives 0. With a 64-bit long, "3000000000" fits the long and is
    // cut to INT_MAX below; with a 32-bit long, strtol itself stops at the limit.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

// Tries plain text, the "/web" address, the rules and finally the command table, in that order.
// The result is a message position, 0 or -1, while the id goes to `command`, which may be null.
// `args` is not cleared here and two acts append to it, so callers should pass empty strings.
int CGameState::ParseChatCommand(const char* line, int* command, std::array<std::string, 3>& args) {
    int ignored = 0;
    int& out = command ? *command : ignored;
    if (!line) {
        out = kChatNoCommand;
        return -1;
    }
    CTokenizer words;
    words.Tokenize(line);
    const int count = words.Count();
    if (count == 0) {
        out = kChatNoCommand;
        return -1;
    }
    // Only the command word is lowered; the arguments keep the case they were typed in.
    StrLowerMbcs(words[0]);
    const std::string& first = words[0];
    // Tests the line as typed, so a blank before the slash makes it plain text: command 0, with
    // the message starting at index 0.
    if (line[0] != '/') {
        out = 0;
        return 0;
    }

    const size_t lineLength = std::strlen(line);
    // Has to come before the rules, which see only the split words. Without an address the line
    // goes on to them, where "/web" needs two words.
    if (first == "/web") {
        if (std::string address = SecondTypedWord(line); !address.empty()) {
            out = kWebCommand;
            args[0] = std::move(address);
            return 0;
        }
    }
    tal::GameStateHost& host = tal::GetGameStateHost();
    for (const Rule& rule : kRules) {
        const size_t wordLength = MatchRule(rule, first);
        if (wordLength == 0) continue;
        // A wrong word count moves on to later rules and then to the table. That is how "/ex"
        // alone yields 15 from the table, while "/ex" with a name yields 18 here.
        if (count < rule.minWords || (rule.maxWords != 0 && count > rule.maxWords)) continue;

        out = rule.command;
        switch (rule.act) {
            case ChatAct::None:
                break;
            case ChatAct::MessageIndex: {
                // "/b  hi" starts at 2, passes two blanks and returns 4. With no message the
                // result is the line's length.
                size_t at = wordLength;
                while (at < lineLength && line[at] == ' ') ++at;
                return static_cast<int>(at);
            }
            case ChatAct::EffectVolume:
                // Without an argument the current volume is filled in, so args[0] is set either
                // way.
                args[0] = count >= 2 ? words[1] : std::to_string(host.GetEffectVolume());
                break;
            case ChatAct::StreamVolume:
                args[0] = count >= 2 ? words[1] : std::to_string(host.GetStreamVolume());
                break;
            case ChatAct::LineAfterWord:
                // Drops exactly one separator and keeps the rest as typed: "/gc  hi" gives " hi".
                // The length test keeps the offset inside the line.
                args[0] = wordLength + 1 < lineLength ? std::string(line + wordLength + 1) : std::string();
                break;
            case ChatAct::AppendWords:
                // Every word gets a blank after it, the last included: "/red a b" appends "a b ".
                for (int i = 1; i < count; ++i) args[0] += words[i] + " ";
                break;
            case ChatAct::CopyWords:
                for (int i = 1; i < count && i <= rule.param; ++i) args[static_cast<size_t>(i - 1)] = words[i];
                break;
            case ChatAct::JoinWords:
                // Blanks go only between words, so "/item a  b" gives "a b".
                for (int i = 1; i < count; ++i) args[0] += (i > 1 ? " " : "") + words[i];
                break;
            case ChatAct::MapMove:
                args[0] = words[1];
                args[1] = count == 4 ? words[2] : "0";
                args[2] = count == 4 ? words[3] : "0";
                break;
            case ChatAct::StatUp:
                // The request goes out during parsing: "/str+ 5" asks for stat code 13 with amount
                // 5. `args` stays untouched.
                host.RequestStatUp(rule.param, ToAmount(words[1]));
                break;
            case ChatAct::Greet:
                // "/hi there all" puts "there" in args[0] and "there all " in the chat text. A
                // bare "/hi" changes neither.
                if (count >= 2) {
                    args[0] = words[1];
                    std::string text;
                    for (int i = 1; i < count; ++i) text += words[i] + " ";
                    host.SetChatText(text);
                }
                break;
            case ChatAct::Invite:
                // Takes everything after the first blank of the typed line, so a name containing
                // blanks stays whole. The command is reported even when only the message is shown.
                if (const char* blank = std::strchr(line, ' '))
                    args[0] = blank + 1;
                else
                    host.SetChatText(MsgStr(rule.param));
                break;
            case ChatAct::SetCamera:
                args[0] = words[1];
                args[1] = words[2];
                if (count == 4) args[2] = words[3];
                break;
        }
        return rule.result;
    }

    // The result is -1 whether or not the word is known; only the id tells the two apart.
    out = FindChatCommand(first.c_str());
    return -1;
}
