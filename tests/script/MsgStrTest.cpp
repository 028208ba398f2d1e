/*
 * Checks the message table: which text a number gets from the built-in table or from
 * data/msgStringTable.txt, and what stands in when there is none. LoadMsgStringTable fills one
 * table shared by the process, with 0 for the home service and 1 here for another; MsgStr and the
 * GetMsgString functions then read it. Tests that need a file write it into a fresh working folder
 * before loading, and the fixture's TearDown loads the built-in table again.
 */
#include "foundation/MessageFormat.h"
#include "platform/CodePage.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// MsgStr answers bytes in code page 949, while the literals here are UTF-8.
std::string Utf8(int number) { return tal::platform::ToUtf8(949, MsgStr(number)); }

// Each test leaves the built-in table of the home service behind.
class MsgStrTest : public ::testing::Test {
protected:
    // The load runs in an empty folder, so no file a test wrote can mix in. The tag source has to
    // go too: the charset test's lambda refers to a local that is dead by now.
    void TearDown() override {
        tal::test::TempDir empty(true);
        SetMsgCharsetTagSource(nullptr);
        LoadMsgStringTable(0);
    }
};

TEST_F(MsgStrTest, BuiltInTextsInCodePage949) {
    EXPECT_EQ(Utf8(0), "동의 하십니까?");
    EXPECT_EQ(Utf8(581), "무명");
    EXPECT_EQ(Utf8(2020),
              " 청소년 보호법에 따라, 잠시 후 0시 부터 6시 까지 만 16세 미만 고객님들의 게임 이용이 제한됩니다.");
    EXPECT_EQ(Utf8(3481), "순위를 가져오고 있습니다...");
    EXPECT_EQ(Utf8(3478), "트위터에 메세지 전송을 실패 했습니다.");
    EXPECT_EQ(Utf8(33), "/h or /help: 명령어 일람");
}

// Every number the client shows has a text of its own, also without a
// message file (home service), and the formats take what their callers give.
TEST_F(MsgStrTest, EveryMessageTheClientShowsHasABuiltInText) {
    tal::test::TempDir empty(true);
    LoadMsgStringTable(0);
    const struct {
        int number;
        const char* signature;  // the conversions its caller fills
    } used[] = {
        {170, ""},  {171, ""},  {187, ""},  {446, ""},  {447, ""},  {448, ""},  {450, ""},   {451, ""},
        {452, ""},  {453, ""},  {454, ""},  {459, ""},  {460, ""},  {461, ""},  {544, ""},   {545, ""},
        {546, ""},  {547, ""},  {549, ""},  {550, ""},  {551, ""},  {552, ""},  {553, ""},   {554, ""},
        {581, ""},  {591, "s"}, {713, "d"}, {756, ""},  {1041, "s"}, {1042, "s"}, {1682, ""}, {1686, ""},
        {1687, ""}, {2020, ""}, {2348, "dddddd"}, {2349, "dd"}, {2532, ""}, {2533, ""}, {2680, ""},
        {2976, ""}, {2985, ""}, {3194, ""}, {3280, ""}, {3286, ""}, {3287, ""}, {3388, ""}, {3481, ""},
        {3550, ""}, {3551, ""}, {3570, ""}, {3571, ""}, {1578, ""}, {2844, ""}, {3233, ""}, {3234, ""},
        {3235, ""}, {3240, ""}, {3478, ""},
    };
    // An empty signature is a check as well: a text with a conversion its caller does not fill
    // would fail here.
    for (const auto& u : used) {
        SCOPED_TRACE(u.number);
        EXPECT_STRNE(GetMsgStringEntry(u.number), "NO MSG");
        EXPECT_EQ(MsgFormatSignature(GetMsgStringEntry(u.number)), u.signature);
    }
    EXPECT_EQ(tal::FormatMessageText(MsgStr(1041), {"Mirelda"}), "Mirelda has logged in.");
}

TEST_F(MsgStrTest, TimeFormatsTakeTheirIntegers) {
    // Single digits are padded by the format itself: month 3 becomes 03 and second 0 becomes 00.
    EXPECT_EQ(tal::platform::ToUtf8(949, tal::FormatMessageText(MsgStr(2348), {2024, 3, 9, 23, 5, 0})),
              "셧다운제도에 의해 고객님의 게임제한 시간은 2024-03-09 23:05:00에 게임이 종료될 예정입니다.");
    EXPECT_EQ(tal::platform::ToUtf8(949, tal::FormatMessageText(MsgStr(2349), {2, 7})),
              "고객님의 계정은 선택적 셧다운이 적용된 계정이며, 잔여시간은 02시간 07분입니다. 게임 이용에 "
              "참고해주시기 바랍니다.");
}

TEST_F(MsgStrTest, NumbersOutsideTheTableAndWithoutText) {
    // The table runs from 0 to 3808. Outside it MsgStr adds the number to the answer; a number
    // inside it without a text gives the bare "NO MSG". GetMsgStringEntry leaves the number out in
    // either case.
    EXPECT_EQ(MsgStr(3809), "NO MSG : 3809");
    EXPECT_EQ(MsgStr(-1), "NO MSG : -1");
    EXPECT_EQ(MsgStr(2984), "NO MSG");
    EXPECT_STREQ(GetMsgStringEntry(99999), "NO MSG");
}

TEST_F(MsgStrTest, OtherServicesReadTheMessageFile) {
    tal::test::TempDir dir(true);
    // A text ends at '#', and a line starting with "//" is skipped without using up a number, so
    // "b" is message 1 and not 2.
    dir.Write("data/msgStringTable.txt", "a#\r\n//x#\r\nb#\r\n");
    LoadMsgStringTable(1);
    EXPECT_EQ(MsgStr(0), "a");
    EXPECT_EQ(MsgStr(1), "b");
    EXPECT_EQ(MsgStr(2), "NO MSG");
    // 581 has a built-in text, but this service does not fall back to it.
    EXPECT_EQ(MsgStr(581), "NO MSG");
    EXPECT_STREQ(GetMsgStringRaw(1), "b");
    EXPECT_STREQ(GetMsgStringRaw(2), "NO MSG");
}

TEST_F(MsgStrTest, MissingFileLeavesEveryMessageWithoutText) {
    tal::test::TempDir dir(true);
    LoadMsgStringTable(1);
    EXPECT_EQ(MsgStr(0), "NO MSG");
    EXPECT_EQ(MsgStr(3808), "NO MSG");
}

TEST_F(MsgStrTest, LastNumberOfTheTable) {
    tal::test::TempDir dir(true);
    std::string file;
    // 3809 lines, so the last one lands on 3808, the highest valid number.
    for (int n = 0; n <= 3808; ++n) file += "m" + std::to_string(n) + "#\r\n";
    dir.Write("data/msgStringTable.txt", file);
    LoadMsgStringTable(1);
    EXPECT_EQ(MsgStr(3808), "m3808");
    EXPECT_EQ(MsgStr(3809), "NO MSG : 3809");
}

TEST_F(MsgStrTest, HomeServiceTakesNumbersWithoutBuiltInTextFromTheFile) {
    tal::test::TempDir dir(true);
    std::string file;
    for (int n = 0; n <= 600; ++n) file += "file" + std::to_string(n) + "#\r\n";
    dir.Write("data/msgStringTable.txt", file);
    LoadMsgStringTable(0);
    // The file has a text for 581 too, yet the built-in one wins; 582 has none built in and takes
    // the file's. The file stops at 600, which leaves 601 without text.
    EXPECT_EQ(Utf8(581), "무명");
    EXPECT_EQ(MsgStr(582), "file582");
    EXPECT_EQ(MsgStr(601), "NO MSG");
}

TEST_F(MsgStrTest, FileTextsWhoseSpecifiersDifferAreRefused) {
    tal::test::TempDir dir(true);
    std::string file;
    // 2349 empty entries, numbers 0 to 2348, bring the next line to number 2349.
    for (int n = 0; n < 2349; ++n) file += "#\r\n";
    file += "%s hours %n minutes %s#\r\n";  // 2349 takes two integers
    file += "plain#\r\n";                      // 2350
    for (int n = 2351; n < 3143; ++n) file += "#\r\n";
    file += " joins the set.#\r\n";  // 3143 ("%s%s"): a text that takes nothing is safe to keep
    dir.Write("data/msgStringTable.txt", file);
    LoadMsgStringTable(1);
    // The file's conversions do not match the two integers callers pass; formatting with them
    // would read integers as string pointers, so the text is dropped.
    EXPECT_EQ(MsgStr(2349), "NO MSG");
    EXPECT_EQ(MsgStr(2350), "plain");
    EXPECT_EQ(MsgStr(3143), " joins the set.");
}

TEST_F(MsgStrTest, FormatSignature) {
    struct {
        const char* text;
        const char* letters;
    } cases[] = {
        {"%s : %d", "sd"}, {"100%%", ""}, {"%1.2d-%1.2d", "dd"}, {"%-*s", "ds"},
        {"%ld %lld %hx", "ddx"}, {"trailing %", ""}, {"%5", ""}, {"", ""},
    };
    // One letter for each argument taken: "%%" takes none, '*' takes an integer of its own (so
    // "%-*s" is "ds"), length modifiers are left out, and an unfinished conversion at the end
    // counts for nothing.
    for (const auto& c : cases) EXPECT_EQ(MsgFormatSignature(c.text), c.letters) << c.text;
    EXPECT_EQ(MsgStrChecked(2349, "dd"), MsgStr(2349));
    // The text exists, but a signature other than the caller's is answered like a missing number.
    EXPECT_EQ(MsgStrChecked(2349, "s"), "NO MSG : 2349");
}

TEST_F(MsgStrTest, CharsetTagGoesInFrontExceptOfCommandWords) {
    int calls = 0;
    SetMsgCharsetTagSource([&calls] {
        ++calls;
        return std::string("|81");
    });
    EXPECT_EQ(MsgStr(1000), "|81Creator");
    EXPECT_EQ(MsgStr(1000), "|81Creator");
    // Two tagged texts but one call: the tag is fetched once and kept.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Utf8(33), "/h or /help: 명령어 일람");
    EXPECT_EQ(MsgStr(2984), "NO MSG");
}

}  // namespace
