/*
 * Feeds complete command lines to the parser and compares every field of the result, then checks
 * clearing the token and joining the program's arguments into such a line. Parsing returns a plain
 * value, so the cases share no state and their order does not matter. Fields that a line does not
 * give must keep their defaults, such as clientinfo.xml for the file name.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, Words) {
    // Longer than the 499 characters that the parser keeps, so that the cut shows.
    const std::string token600(600, 'k');
    // A mark of 0 means that no "letter:kind" word was read. Account and kind are cut to 23
    // characters, so 40 go in and 23 come out. Words match by case: "1TAL1" is no launch word,
    // though the -t: token after it is still read. An account file name ends at the first blank,
    // so "/account: x" names nothing and leaves both the flag and the default file alone. Replay
    // empties the launcher fields even though a token follows it.
    const struct {
        const char* name;
        std::string line;
        bool launchWord, replay, tokenPresent;
        std::string token, account;
        char mark;
        std::string kind;
        bool pc, accountFile;
        std::string file;
    } cases[] = {
        {"launcher", "1tal1 -t:secret tester01 A:Live", true, false, true, "secret", "tester01", 'A', "Live",
         false, false, "clientinfo.xml"},
        {"replay clears the launcher fields", "1tal1 Replay -t:secret tester01 A:Live", true, true, false, "", "", 0,
         "", false, false, "clientinfo.xml"},
        {"600-character token keeps 499", "2ven2 -t:" + token600 + " tester01 A:Live", true, false, true,
         token600.substr(0, 499), "tester01", 'A', "Live", false, false, "clientinfo.xml"},
        {"-t: kind wins over 1qm1", "1qm1 4qa4 -t:x tester01 B:Kind", true, false, true, "x", "tester01", 'B', "Kind",
         false, false, "clientinfo.xml"},
        {"1qm1 with the test word", "1qm1 4qa4", true, false, false, "", "", 0, "QmQuarin", false, false,
         "clientinfo.xml"},
        {"1qm1 alone", "5ko5 1qm1", true, false, false, "", "", 0, "Dev", false, false, "clientinfo.xml"},
        {"token without further fields", "1tal1 -t:only", true, false, true, "only", "", 0, "", false, false,
         "clientinfo.xml"},
        {"over-long account and kind", "1tal1 -t:t " + std::string(40, 'a') + " M:" + std::string(40, 'b'), true,
         false, true, "t", std::string(23, 'a'), 'M', std::string(23, 'b'), false, false, "clientinfo.xml"},
        {"account file ends at a blank", "6nor6 /account:mine.xml pc", true, false, false, "", "", 0, "", true, true,
         "mine.xml"},
        {"empty account file", "6nor6 /account: x", true, false, false, "", "", 0, "", false, false,
         "clientinfo.xml"},
        {"no launch word", "tal 1TAL1 -t:x", false, false, true, "x", "", 0, "", false, false, "clientinfo.xml"},
        {"empty", "", false, false, false, "", "", 0, "", false, false, "clientinfo.xml"},
    };
    for (const auto& c : cases) {
        const LaunchArguments a = ParseCommandLine(c.line);
        EXPECT_EQ(a.launchWordFound, c.launchWord) << c.name;
        EXPECT_EQ(a.replay, c.replay) << c.name;
        EXPECT_EQ(a.launcherTokenPresent, c.tokenPresent) << c.name;
        EXPECT_EQ(a.launcherToken, c.token) << c.name;
        EXPECT_EQ(a.launcherAccount, c.account) << c.name;
        EXPECT_EQ(a.launcherMark, c.mark) << c.name;
        EXPECT_EQ(a.serverKindWord, c.kind) << c.name;
        EXPECT_EQ(a.pcFlag, c.pc) << c.name;
        EXPECT_EQ(a.accountFile, c.accountFile) << c.name;
        EXPECT_EQ(a.clientInfoFile, c.file) << c.name;
    }
}

TEST(CommandLine, TokenIsClearedOnDemand) {
    LaunchArguments a = ParseCommandLine("1tal1 -t:secret x y");
    a.ClearToken();
    EXPECT_TRUE(a.launcherToken.empty());
}

TEST(CommandLine, JoinsArguments) {
    // Writable arrays, because argv holds char pointers and string literals are constant.
    char a0[] = "talvenor", a1[] = "1tal1", a2[] = "-t:x";
    char* argv[] = {a0, a1, a2};
    // The program's own name, argument 0, is left out, so a count of 1 gives an empty line.
    EXPECT_EQ(JoinArguments(3, argv), "1tal1 -t:x");
    EXPECT_EQ(JoinArguments(1, argv), "");
}

}  // namespace
