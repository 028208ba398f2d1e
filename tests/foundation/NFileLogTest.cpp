/*
 * Drives a file log inside a temporary directory under a hand-set local clock and checks the files
 * it leaves behind. The order within a test matters: old files and the clock are set up first,
 * because opening the log is the moment it picks the file to continue and deletes outdated ones.
 * Expected paths are worked out from the same local time the clock holds, so names and stamps must
 * agree on the day. Each test builds its own log, and what it wrote is read back while the log is
 * still open.
 */
#include "foundation/NFileLog.h"

#include "foundation/StringUtils.h"
#include "platform/LocalTime.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Stepping back in whole days from 12:34:56 lands on the intended date even if daylight saving
// moves the local hour by one.
constexpr int64_t kDay = 86400;
// 3 MiB, or 3145728 bytes. A file of exactly this size counts as full, while one byte less still
// takes another line.
constexpr uintmax_t kLimit = 0x300000;

using tal::test::LocalSeconds;

// "logs/game(20240315).txt" and its numbered follow-ons.
std::string LogFile(int64_t time, int index = 0, const std::string& stem = "game") {
    tal::platform::LocalFields f;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(tal::platform::ToLocalFields(time, f));
    std::string name = FormatString("logs/%s(%04d%02d%02d)", stem.c_str(), f.year, f.month, f.day);
    // The first file of a day carries no number, and index 3 gives "-0003". Four digits are only a
    // minimum width, so 10000 would print all five.
    return index == 0 ? name + ".txt" : name + FormatString("-%04d.txt", index);
}

// getline drops the newline and yields no empty entry after the last one, so the result has one
// entry for each finished line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class NFileLogTest : public ::testing::Test {
protected:
    // The logs are given relative folders such as "logs" while the checks look below dir.Path(),
    // so the tests hold only while relative paths resolve inside this directory.
    tal::test::TempDir dir{true};
    // Must stay above the clock: members are initialised in declaration order, and the clock
    // starts from this value.
    const int64_t noon = LocalSeconds(2024, 3, 15, 12, 34, 56);
    tal::test::ManualCalendarClock clock{noon};

    // Creates the file empty and then stretches it, because resize_file needs an existing file.
    // This gives a file of full size without composing megabytes of text.
    void MakeFile(const std::string& relative, uintmax_t size) {
        dir.Write(relative, "");
        fs::resize_file(fs::path(dir.Path()) / relative, size);
    }
    bool Exists(const std::string& relative) const { return fs::exists(fs::path(dir.Path()) / relative); }
};

TEST_F(NFileLogTest, WritesOneStampedLineWithTheBareSourceName) {
    // The location keeps what follows the last slash or backslash, on any platform. A path ending
    // in a separator, or a null one, leaves just the number in brackets, and the number may be
    // negative.
    const struct {
        const char* source;
        int line;
        const char* location;
    } cases[] = {
        {"C:\\work\\client\\Hero.cpp", 42, "Hero.cpp(42)"},
        {"/work/main/src/foundation/Log.cpp", 7, "Log.cpp(7)"},
        {"Bare.cpp", -3, "Bare.cpp(-3)"},
        {"ends\\with\\", 1, "(1)"},
        {nullptr, 5, "(5)"},
    };
    NFileLog log("logs", "game", true);
    EXPECT_TRUE(log.IsReady());
    std::string expected;
    for (const auto& c : cases) {
        NFileLog::Write(&log, c.source, c.line, "hp %d of %s", 7, "hero");
        // The location is padded to 30 columns: "Hero.cpp(42)" has 12 characters, so 18 blanks
        // follow before the separating space. The text accumulates because the cases all append to
        // one file.
        expected += FormatString("%-30s [2024-03-15 12:34:56.000] hp 7 of hero\n", c.location);
        // Each line is on the disk as soon as the write returns.
        EXPECT_EQ(dir.Read(LogFile(noon)), expected) << c.location;
    }
}

TEST_F(NFileLogTest, OverlongInputIsCutNeverOverflowed) {
    NFileLog log("logs", "game", true);
    const std::string longSource(1000, 's');
    const std::string longMessage(5000, 'm');
    // The location is cut to 259 characters, so the "(1)" that would follow the name is lost with
    // the rest of it. The message keeps 2047 of its 5000 characters, and the line still ends in a
    // newline.
    NFileLog::Write(&log, longSource.c_str(), 1, "%s", longMessage.c_str());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
    // A null format still produces a line, with its stamp and an empty message.
    NFileLog::Write(&log, "a.cpp", 2, nullptr);
#pragma GCC diagnostic pop
    auto lines = Lines(dir.Read(LogFile(noon)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longSource.substr(0, 259) + " [2024-03-15 12:34:56.000] " + longMessage.substr(0, 2047));
    EXPECT_EQ(lines[1], FormatString("%-30s [2024-03-15 12:34:56.000] ", "a.cpp(2)"));
}

TEST_F(NFileLogTest, OpeningContinuesTheLastFileOfTheDayUntilItIsFull) {
    const struct {
        std::vector<uintmax_t> existing;  // sizes of files 0, 1, ...
        int written;                      // the file the first line goes to
    } cases[] = {
        {{}, 0},
        {{10}, 0},
        {{kLimit - 1}, 0},
        {{kLimit}, 1},
        {{kLimit, 10}, 1},
        {{kLimit, kLimit}, 2},
        {{10, kLimit + 5}, 2},  // only the last file is looked at
    };
    for (const auto& c : cases) {
        // Each case needs an empty folder, or the files of the case before would decide where the
        // log opens.
        fs::remove_all(fs::path(dir.Path()) / "logs");
        for (size_t i = 0; i < c.existing.size(); ++i) MakeFile(LogFile(noon, int(i)), c.existing[i]);
        NFileLog log("logs", "game", true);
        NFileLog::Write(&log, "a.cpp", 1, "first");
        // Runs one index past the existing files, so a file the log newly created is examined too.
        for (size_t i = 0; i <= c.existing.size(); ++i) {
            const uintmax_t before = i < c.existing.size() ? c.existing[i] : 0;
            const uintmax_t now = Exists(LogFile(noon, int(i))) ? fs::file_size(fs::path(dir.Path()) / LogFile(noon, int(i))) : 0;
            // Just the file that took the line may have grown. With sizes {kLimit, 10}, file 1
            // grows from 10 while file 0 stays as it was, so the comparison is true for index 1
            // alone.
            EXPECT_EQ(now > before, int(i) == c.written) << "case " << &c - cases << " file " << i;
        }
    }
}

TEST_F(NFileLogTest, LinePassingTheLimitEndsTheFileAndTheNextStartsANumberedOne) {
    MakeFile(LogFile(noon, 0), kLimit);
    // Ten bytes of room are fewer than any stamped line needs, so the next write is bound to pass
    // the limit.
    MakeFile(LogFile(noon, 1), kLimit - 10);
    NFileLog log("logs", "game", true);
    NFileLog::Write(&log, "a.cpp", 1, "fills file one");
    // The line goes whole into file one rather than being split, and file two does not appear
    // until there is another line for it.
    EXPECT_GT(fs::file_size(fs::path(dir.Path()) / LogFile(noon, 1)), kLimit);
    EXPECT_FALSE(Exists(LogFile(noon, 2)));
    NFileLog::Write(&log, "a.cpp", 2, "opens file two");
    EXPECT_EQ(Lines(dir.Read(LogFile(noon, 2))).size(), 1u);
    EXPECT_NE(dir.Read(LogFile(noon, 2)).find("opens file two"), std::string::npos);
}

TEST_F(NFileLogTest, FirstLineAfterMidnightGoesToFileZeroOfTheNewDay) {
    const int64_t late = LocalSeconds(2024, 3, 15, 23, 59, 59);
    clock.Set(late);
    // Two full files push the day's numbering to 2, so a log that carried its number over midnight
    // would be caught below.
    MakeFile(LogFile(late, 0), kLimit);
    MakeFile(LogFile(late, 1), kLimit);
    NFileLog log("logs", "game", true);
    NFileLog::Write(&log, "a.cpp", 1, "last of the day");
    EXPECT_TRUE(Exists(LogFile(late, 2)));

    // One second after 23:59:59 is 00:00:00 on 16 March, which changes both the date in the file
    // name and the stamp.
    clock.Advance(1);
    NFileLog::Write(&log, "a.cpp", 2, "first of the next");
    const std::string text = dir.Read(LogFile(clock.Now(), 0));
    EXPECT_NE(text.find("[2024-03-16 00:00:00.000] first of the next"), std::string::npos);
    EXPECT_FALSE(Exists(LogFile(clock.Now(), 1)));
}

TEST_F(NFileLogTest, OpeningDeletesOnlyThisLogsFilesOlderThanHalfAYear) {
    // The boundary lies between 180 days, which is kept, and 181, which is deleted. Numbered files
    // go as well, and the stem and extension match regardless of case.
    const struct {
        std::string name;
        bool kept;
    } cases[] = {
        {LogFile(noon - 181 * kDay), false},
        {LogFile(noon - 400 * kDay, 3), false},
        {"logs/GAME(20000101).TXT", false},
        {LogFile(noon - 180 * kDay), true},
        {LogFile(noon - 179 * kDay), true},
        {LogFile(noon), true},
        // Same stem, not a log file of ours: kept whatever their names sort as.
        {"logs/game", true},
        {"logs/game#notes.txt", true},
        {"logs/game (copy).txt", true},
        {"logs/game(20000101).bak", true},
        {"logs/game(20000101)-old.txt", true},
        {"logs/game(2000010).txt", true},
        {"logs/game(20000101)-00001.txt", true},
        {"logs/gamer(20000101).txt", true},
        {"logs/other(20000101).txt", true},
    };
    // The files are all written moments before the log opens, so those that vanish must have been
    // chosen by the date in their names and not by file time.
    for (const auto& c : cases) dir.Write(c.name, "x");
    NFileLog log("logs", "game", true);
    for (const auto& c : cases) EXPECT_EQ(Exists(c.name), c.kept) << c.name;
}

TEST_F(NFileLogTest, PurgeOlderThanTakesTheFolderAsGivenAndRefusesOddCounts) {
    dir.Write("old/game(20240314).txt", "yesterday");
    dir.Write("old/game(20240315).txt", "today");
    const struct {
        int days;
        bool yesterdayKept;
    } cases[] = {{366, true}, {-1, true}, {-100000, true}, {365, true}, {1, true}, {0, false}};
    // The files are written once, so the count that deletes has to come last. Yesterday's file is
    // one day old, which is not older than 1 but is older than 0. A count of -1 taken literally
    // would move the cutoff to tomorrow and remove today's file too.
    for (const auto& c : cases) {
        NFileLog::PurgeOlderThan("old", "game", c.days);
        EXPECT_EQ(Exists("old/game(20240314).txt"), c.yesterdayKept) << c.days;
        EXPECT_TRUE(Exists("old/game(20240315).txt")) << c.days;
    }
    // A folder that does not exist must be passed over quietly; reaching the end of the test is
    // the check.
    NFileLog::PurgeOlderThan("missing", "game", 0);
}

TEST_F(NFileLogTest, WriteIfEnabledFollowsTheSwitchAndNullLogsAreIgnored) {
    NFileLog log("logs", "game", false);
    EXPECT_FALSE(NFileLog::IsEnabled(&log));
    NFileLog::WriteIfEnabled(&log, "a.cpp", 1, "dropped");
    // A dropped line does not even create the day's file.
    EXPECT_FALSE(Exists(LogFile(noon)));
    // Write pays no attention to the switch; WriteIfEnabled is the one that obeys it.
    NFileLog::Write(&log, "a.cpp", 2, "written");
    NFileLog::SetEnabled(&log, true);
    EXPECT_TRUE(NFileLog::IsEnabled(&log));
    NFileLog::WriteIfEnabled(&log, "a.cpp", 3, "now written");
    auto lines = Lines(dir.Read(LogFile(noon)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("written"), std::string::npos);
    EXPECT_NE(lines[1].find("now written"), std::string::npos);

    // There is nothing to inspect for these three calls: they pass by returning.
    NFileLog::Write(nullptr, "a.cpp", 1, "x");
    NFileLog::WriteIfEnabled(nullptr, "a.cpp", 1, "x");
    NFileLog::SetEnabled(nullptr, true);
    EXPECT_FALSE(NFileLog::IsEnabled(nullptr));
}

TEST_F(NFileLogTest, LineThatCannotBeWrittenIsLostAndTheFolderMadeAgain) {
    NFileLog log("logs", "game", true);
    fs::remove_all(fs::path(dir.Path()) / "logs");
    // The failed write restores the folder but does not try the line again, so exactly one line is
    // lost and the next one finds its place.
    NFileLog::Write(&log, "a.cpp", 1, "lost");
    EXPECT_TRUE(fs::is_directory(fs::path(dir.Path()) / "logs"));
    EXPECT_FALSE(Exists(LogFile(noon)));
    NFileLog::Write(&log, "a.cpp", 2, "kept");
    auto lines = Lines(dir.Read(LogFile(noon)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

TEST_F(NFileLogTest, ADayWithTooManyFilesIsNotReadyButStillWrites) {
    fs::create_directories(fs::path(dir.Path()) / "logs");
    // The last number alone needs to be full, since opening looks at no other file. The rest stay
    // empty to keep ten thousand files cheap.
    for (int i = 0; i < 10000; ++i) MakeFile(LogFile(noon, i), i == 9999 ? kLimit : 0);
    NFileLog log("logs", "game", true);
    EXPECT_FALSE(log.IsReady());
    NFileLog::Write(&log, "a.cpp", 1, "past the numbers");
    // Swaps the four characters of ".txt" for a five-digit number. Running out of numbers shows in
    // IsReady, yet the line is not lost.
    EXPECT_TRUE(Exists(LogFile(noon).substr(0, LogFile(noon).size() - 4) + "-10000.txt"));
}

TEST_F(NFileLogTest, LinesFromTwoThreadsStayWhole) {
    NFileLog log("logs", "game", true);
    auto work = [&log](char tag) {
        // The temporary string lives until the whole call has finished, so its c_str() stays valid
        // while Write formats it.
        for (int i = 0; i < 200; ++i) NFileLog::Write(&log, "t.cpp", i, "%s", std::string(100, tag).c_str());
    };
    std::thread a(work, 'a');
    std::thread b(work, 'b');
    a.join();
    b.join();
    auto lines = Lines(dir.Read(LogFile(noon)));
    ASSERT_EQ(lines.size(), 400u);
    for (const std::string& line : lines) {
        // The message is the last thing on a line, so a line mixed from both threads would show
        // both letters, or a stamp, in its last 100 characters.
        const std::string tail = line.substr(line.size() - 100);
        EXPECT_TRUE(tail == std::string(100, 'a') || tail == std::string(100, 'b')) << line;
    }
}

}  // namespace
