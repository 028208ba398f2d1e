/*
 * Feeds chat lines to the parser and checks the three things it hands back: the command number,
 * the result and up to three argument strings. Most lines go through tables of cases; the rest
 * check what the parser asks of the host, such as stat requests and the chat text. The command
 * table must be built beforehand, since words without a rule of their own are looked up there.
 * Further tests cover the greeting of friends, the text checks for names and the option bit
 * helpers, which need no parser.
 */
#include "gamestate/CGameState.h"
#include "gamestate/ChatOptionHost.h"
#include "gamestate/GameStateTestSupport.h"
#include "gamestate/OptionBits.h"
#include "script/MsgStr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tal::test {
namespace {

class ChatLineParserTest : public GameStateTest {
protected:
    // The base set-up comes first, and the table is built before any line is parsed. The volumes
    // are two different numbers, so that "/v" and "/bv" without a value show which one they read:
    // 77 and 55.
    void SetUp() override {
        GameStateTest::SetUp();
        chatHost.effectVolume = 77;
        chatHost.streamVolume = 55;
        GetGameState().BuildChatCommandTable();
    }
    ChatOptionHost chatHost;
};

struct ParseCase {
    const char* what;
    const char* line;
    int command;
    // For the message commands this is the byte offset where the message starts: "/b   hello
    // world" gives 5, two for the command and three blanks. A Korean letter takes two bytes, so
    // its line gives 4 where "/B hi" gives 3. Other commands give -1 or 0.
    int result;
    // Left as {} in a row, this means three empty strings, so the check also fails when an
    // argument is filled that should not be.
    std::array<std::string, 3> args;
};

// Command 0 is plain chat and 3 is a line that matches no command. A blank before the slash makes
// the line chat, while an empty, blank or comment-only line gives 3. Several rules ask for an
// exact number of words, the command included: "/deal bob" is 25, but "/deal bob tom" has one word
// too many and falls through to 3. "/mm" takes its two numbers only from a line of four words and
// fills in "0" otherwise.
TEST_F(ChatLineParserTest, ParsesLines) {
    // Arguments come about in two ways. Some are the rest of the line after one blank, so "/ex
    // some name" keeps its second blank. Others are put together from words: "/item Red  Potion"
    // loses the double blank, and "/red Ab cd" ends with a blank because one follows each word.
    // "//" starts a comment, except in the address given to "/web". A count outside the rule can
    // shorten the result: "/setcamera" with four numbers keeps two.
    const ParseCase cases[] = {
        {"plain_chat", "hello there", 0, 0, {}},
        {"blank_before_command_is_chat", " /b hi", 0, 0, {}},
        {"only_blanks", "   ", 3, -1, {}},
        {"empty", "", 3, -1, {}},
        {"only_comment", "// hi", 3, -1, {}},
        {"b_alone", "/b", 1, 2, {}},
        {"b_with_message", "/b   hello world", 1, 5, {}},
        {"b_capital", "/B hi", 1, 3, {}},
        {"b_korean", "/\xA4\xD0 hi", 1, 4, {}},
        {"kill", "/kill x", 4, 6, {}},
        {"ex_alone_from_table", "/ex", 15, -1, {}},
        {"ex_with_name", "/ex  some name", 18, -1, {" some name"}},
        {"ex_korean", "/\xC2\xF7\xB4\xDC name", 18, -1, {"name"}},
        {"gc_alone", "/gc", 3, -1, {}},
        {"gc_message", "/gc hello all", 57, -1, {"hello all"}},
        {"guildchat_message", "/guildchat hi", 57, -1, {"hi"}},
        {"clanchat_message", "/clanchat hi", 212, -1, {"hi"}},
        {"deal_one_name", "/deal bob", 25, -1, {"bob"}},
        {"deal_two_names_falls_through", "/deal bob tom", 3, -1, {}},
        {"mm_three_words", "/mm valdmoor 100", 49, -1, {"valdmoor", "0", "0"}},
        {"mm_four_words", "/mm valdmoor 100 120", 49, -1, {"valdmoor", "100", "120"}},
        {"mm_five_words", "/mm a 1 2 3", 49, -1, {"a", "0", "0"}},
        {"red_alone", "/red", 20, -1, {}},
        {"red_two_words", "/red Ab cd", 20, -1, {"Ab cd "}},
        {"item_joined", "/item Red  Potion", 48, -1, {"Red Potion"}},
        {"cmt_exact", "/cmt a b c", 63, -1, {"a", "b", "c"}},
        {"cmt_short_falls_through", "/cmt a b", 3, -1, {}},
        {"shift_five_words", "/shift a b c d", 94, -1, {"a", "b", "c"}},
        {"shift_alone", "/shift", 94, -1, {}},
        {"v_with_value", "/v 10", 12, -1, {"10"}},
        {"v_alone", "/v", 12, -1, {"77"}},
        {"bv_alone", "/bv", 13, -1, {"55"}},
        {"invite_two_blanks", "/invite  bob", 182, -1, {" bob"}},
        {"guildinvite", "/guildinvite bob smith", 209, -1, {"bob smith"}},
        {"account_limited_lower", "/accountlimitedtool", 250, -1, {}},
        {"account_limited_korean", "/\xB0\xE8\xC1\xA4\xC7\xD1\xC1\xA4", 250, -1, {}},
        {"showname", "/showname", 106, 0, {}},
        {"web", "/web page", 206, 0, {"page"}},
        {"web_address_keeps_slashes", "/WEB  https://pages.example/a//b c", 206, 0, {"https://pages.example/a//b"}},
        {"web_alone_falls_through", "/web", 3, -1, {}},
        {"navi_four_words", "/navi a b c", 207, -1, {"a", "b"}},
        {"navi2_four_words", "/navi2 a b c", 208, -1, {"a", "b", "c"}},
        {"setcamera_three", "/setcamera 1 2", 226, -1, {"1", "2"}},
        {"setcamera_four", "/setcamera 1 2 3", 226, -1, {"1", "2", "3"}},
        {"setcamera_five", "/setcamera 1 2 3 4", 226, -1, {"1", "2"}},
        {"mineffect_message_text", "/\xC3\xD6\xBC\xD2\xC8\xAD", 227, -1, {}},
        {"limited_sale_message_text", "/\xC7\xD1\xC1\xA4\xC6\xC7\xB8\xC5", 214, -1, {}},
        {"prison_alone", "/prison", 249, -1, {}},
        {"prison_name", "/prison bob", 249, -1, {"bob"}},
        {"table_word", "/sit", 22, -1, {}},
        {"unknown_word", "/nosuchcommand x", 3, -1, {}},
        {"slash_alone", "/", 3, -1, {}},
        {"garbage_bytes", "/\xFF\xFE\x01 \x80", 3, -1, {}},
        {"lone_lead_byte", "/\xB0", 3, -1, {}},
    };
    for (const ParseCase& c : cases) {
        // New strings for each line, because some rules append to what is already there.
        std::array<std::string, 3> args;
        // No case expects -99, so a parser that leaves the number unset is noticed.
        int command = -99;
        const int result = GetGameState().ParseChatCommand(c.line, &command, args);
        EXPECT_EQ(command, c.command) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(args, c.args) << c.what;
    }
}

TEST_F(ChatLineParserTest, LongAndBrokenLinesStayInBounds) {
    struct Case {
        const char* what;
        std::string line;
        int command;
        int result;
        std::array<std::string, 3> args;
    };
    // 3000 letters are well past the 1023 that a single word can hold.
    const std::string longName(3000, 'n');
    // The limit applies to words and not to the rest of a line: "/deal" takes a word and gets 1023
    // letters, while "/ex" takes the remainder and keeps all 3000. A command word of 2001
    // characters matches nothing and gives 3. With only blanks after "/b", the offset points to
    // the end of the line, 2 + 2000.
    const Case cases[] = {
        {"command_word_beyond_word_limit", "/" + std::string(2000, 'b') + " x", 3, -1, {}},
        {"message_after_many_blanks", "/b" + std::string(2000, ' '), 1, 2 + 2000, {}},
        {"long_name_kept_whole", "/ex " + longName, 18, -1, {longName}},
        {"long_argument_word_cut", "/deal " + longName, 25, -1, {std::string(1023, 'n')}},
        {"comment_cuts_the_name", "/ex //name", 15, -1, {}},
        {"control_bytes", "/\x01\x02\x7F\x1B", 3, -1, {}},
    };
    for (const Case& c : cases) {
        std::array<std::string, 3> args;
        int command = -99;
        const int result = GetGameState().ParseChatCommand(c.line.c_str(), &command, args);
        EXPECT_EQ(command, c.command) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(args, c.args) << c.what;
    }
}

TEST_F(ChatLineParserTest, NullLineAndNullCommandPointer) {
    std::array<std::string, 3> args;
    int command = 0;
    // A null line is handled like an empty one: -1, with command 3 stored.
    EXPECT_EQ(GetGameState().ParseChatCommand(nullptr, &command, args), -1);
    EXPECT_EQ(command, 3);
    // The command pointer may be null; the message offset is still returned.
    EXPECT_EQ(GetGameState().ParseChatCommand("/b hi", nullptr, args), 3);
}

// The parser does not clear the arguments, so "x" becomes "xa " with the joined word and its
// blank. A caller that uses the same strings again has to empty them first.
TEST_F(ChatLineParserTest, ArgumentRulesAppendToWhatTheCallerHolds) {
    std::array<std::string, 3> args{"x", "", ""};
    int command = 0;
    GetGameState().ParseChatCommand("/red a", &command, args);
    EXPECT_EQ(args[0], "xa ");
}

TEST_F(ChatLineParserTest, StatCommandsAskTheGameMode) {
    std::array<std::string, 3> args;
    int command = 0;
    CGameState& state = GetGameState();
    // The result 0 goes with a request passed to the host, which keeps it as the stat code and the
    // amount.
    EXPECT_EQ(state.ParseChatCommand("/str+ 5", &command, args), 0);
    EXPECT_EQ(command, 135);
    state.ParseChatCommand("/LUK+ 2", &command, args);
    state.ParseChatCommand("/vit+ 99999999999", &command, args);
    state.ParseChatCommand("/dex+ abc", &command, args);
    // The four requests stand in call order. An amount too large for an int stops at 2147483647,
    // and one without digits counts as 0.
    EXPECT_EQ(chatHost.statRequests, (std::vector<std::string>{"13 5", "18 2", "15 2147483647", "17 0"}));
    // Without an amount the line falls through to command 3 and no fifth request is made.
    state.ParseChatCommand("/agi+", &command, args);
    EXPECT_EQ(command, 3);
    EXPECT_EQ(chatHost.statRequests.size(), 4u);
}

TEST_F(ChatLineParserTest, GreetingAndInvitationsSetTheChatText) {
    std::array<std::string, 3> args;
    int command = 0;
    CGameState& state = GetGameState();
    // A marker text shows that "/hi" alone leaves the chat text as it is.
    chatHost.chatText = "untouched";
    state.ParseChatCommand("/hi", &command, args);
    EXPECT_EQ(command, 149);
    EXPECT_EQ(chatHost.chatText, "untouched");
    EXPECT_EQ(args[0], "");

    // The first word becomes the argument. The chat text is rebuilt from all the words with one
    // blank after each, which removes the double blank and leaves one at the end.
    state.ParseChatCommand("/hi all  my friends", &command, args);
    EXPECT_EQ(args[0], "all");
    EXPECT_EQ(chatHost.chatText, "all my friends ");

    // Emptied because "all" is still held from the greeting, and the next check expects an empty
    // name.
    args = {};
    state.ParseChatCommand("/invite", &command, args);
    EXPECT_EQ(command, 182);
    EXPECT_EQ(args[0], "");
    // An invitation without a name puts a message text into the chat text: 2532 for "/invite" and
    // 2533 for "/guildinvite".
    EXPECT_EQ(chatHost.chatText, MsgStr(2532));
    state.ParseChatCommand("/guildinvite", &command, args);
    EXPECT_EQ(command, 209);
    EXPECT_EQ(chatHost.chatText, MsgStr(2533));
}

TEST_F(ChatLineParserTest, GreetFriendsWhispersEveryFriend) {
    CGameState& state = GetGameState();
    // The friends are part of the shared game state, so the list is emptied before the test and
    // again after it.
    state.m_partyLists.friends.clear();
    state.GreetFriends("hey");
    EXPECT_TRUE(chatHost.whispers.empty());
    for (const char* name : {"Ann", "Bo"}) {
        PartyMemberInfo info;
        info.name = name;
        state.m_partyLists.friends.push_back(info);
    }
    state.GreetFriends("hey");
    state.GreetFriends(nullptr);
    // The host notes the chat text as it stands at each whisper, so the greeting must be set
    // before the first one. A null text is replaced by "*^_^*".
    EXPECT_EQ(chatHost.whispers, (std::vector<std::string>{"Ann: (Hi) hey", "Bo: (Hi) hey", "Ann: (Hi) *^_^*",
                                                            "Bo: (Hi) *^_^*"}));
    state.m_partyLists.friends.clear();
}

TEST(ChatTextChecks, Table) {
    struct Case {
        const char* text;
        bool ascii, edgeBlank, control;
    };
    // An empty text counts as having an edge blank, and so does null, so such a name is turned
    // down by the same check. A blank in the middle does not count. 0x7F is both ASCII and a
    // control character; bytes from 0x80 up, as in the Korean row, are neither.
    const Case cases[] = {
        {"", true, true, false},
        {"name", true, false, false},
        {" name", true, true, false},
        {"name ", true, true, false},
        {"na me", true, false, false},
        {"na\tme", true, false, true},
        {"na\x7Fme", true, false, true},
        {"\xB0\xA1name", false, false, false},
        {"\x1F", true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGameState::IsAsciiText(c.text), c.ascii) << c.text;
        EXPECT_EQ(CGameState::HasEdgeBlank(c.text), c.edgeBlank) << c.text;
        EXPECT_EQ(CGameState::HasControlChar(c.text), c.control) << c.text;
    }
    EXPECT_TRUE(CGameState::HasEdgeBlank(nullptr));
}

TEST(OptionBits, TestsAndChanges) {
    // Bits 0, 5 and 28 are set, and the neighbours 1 and 27 are clear, so a mask shifted by one
    // would fail.
    const uint32_t word = (1u << 0) | (1u << 5) | (1u << 28);
    EXPECT_TRUE(IsOptionBit0(word));
    EXPECT_TRUE(IsOptionBit5(word));
    EXPECT_TRUE(IsOptionBit28(word));
    EXPECT_FALSE(IsOptionBit1(word));
    EXPECT_FALSE(IsOptionBit27(word));
    EXPECT_FALSE(IsOptionWordZero(word));
    EXPECT_TRUE(IsOptionWordZero(0));
    EXPECT_TRUE(IsOptionBit5Changed(word, 0));
    // The words differ in bits 0 and 28 but agree in bit 5, so bit 5 counts as unchanged.
    EXPECT_FALSE(IsOptionBit5Changed(word, 1u << 5));
    EXPECT_TRUE(IsOptionBit26Changed(0, 1u << 26));
    EXPECT_FALSE(IsOptionBit26Changed(1u << 25, 0));

    // 0x41 is bit 6 (0x40) plus bit 0, so clearing bit 6 must leave 0x01. Both helpers return the
    // pointer they were given, and clearing through null returns null.
    int value = 0x41;
    EXPECT_EQ(ClearOptionBit6(&value), &value);
    EXPECT_EQ(value, 0x01);
    EXPECT_EQ(SetOptionBit6(&value), &value);
    EXPECT_EQ(value, 0x41);
    EXPECT_EQ(ClearOptionBit6(nullptr), nullptr);
}

TEST(OptionBits, EachTestReadsItsOwnBit) {
    struct Bit {
        bool (*test)(uint32_t);
        int bit;
    };
    // A new test function needs a row here to be covered. The numbers run from 0 to 28 with gaps,
    // for instance at 3 and 17.
    const Bit bits[] = {{IsOptionBit0, 0},   {IsOptionBit1, 1},   {IsOptionBit2, 2},   {IsOptionBit4, 4},
                        {IsOptionBit5, 5},   {IsOptionBit6, 6},   {IsOptionBit11, 11}, {IsOptionBit12, 12},
                        {IsOptionBit13, 13}, {IsOptionBit14, 14}, {IsOptionBit15, 15}, {IsOptionBit16, 16},
                        {IsOptionBit18, 18}, {IsOptionBit19, 19}, {IsOptionBit20, 20}, {IsOptionBit21, 21},
                        {IsOptionBit22, 22}, {IsOptionBit23, 23}, {IsOptionBit24, 24}, {IsOptionBit25, 25},
                        {IsOptionBit26, 26}, {IsOptionBit27, 27}, {IsOptionBit28, 28}};
    for (const Bit& b : bits) {
        EXPECT_TRUE(b.test(1u << b.bit)) << b.bit;
        // With every other bit set the answer must still be false, which catches a mask that is
        // too wide.
        EXPECT_FALSE(b.test(~(1u << b.bit))) << b.bit;
    }
    struct Change {
        bool (*test)(uint32_t, uint32_t);
        int bit;
    };
    const Change changes[] = {{IsOptionBit0Changed, 0},   {IsOptionBit1Changed, 1},   {IsOptionBit2Changed, 2},
                              {IsOptionBit4Changed, 4},   {IsOptionBit5Changed, 5},   {IsOptionBit6Changed, 6},
                              {IsOptionBit13Changed, 13}, {IsOptionBit15Changed, 15}, {IsOptionBit19Changed, 19},
                              {IsOptionBit20Changed, 20}, {IsOptionBit21Changed, 21}, {IsOptionBit23Changed, 23},
                              {IsOptionBit24Changed, 24}, {IsOptionBit25Changed, 25}, {IsOptionBit26Changed, 26}};
    for (const Change& c : changes) {
        const uint32_t bit = 1u << c.bit;
        // The bit is the only difference in this pair and the next, once set in the second word
        // and once in the first. The last two pairs must give false: equal words, and words that
        // differ in every other bit.
        EXPECT_TRUE(c.test(0, bit)) << c.bit;
        EXPECT_TRUE(c.test(~0u, ~bit)) << c.bit;
        EXPECT_FALSE(c.test(bit, bit)) << c.bit;
        EXPECT_FALSE(c.test(0, ~bit)) << c.bit;
    }
}

}  // namespace
}  // namespace tal::test
