// The memo file: how its lines read into notes, which map names may name a
// file, and that appending and deleting keep every stored note but the one
// deleted, written through a temporary file.
#include "platform/Fs.h"
#include "support/TempDir.h"
#include "ui/windows/navigation/MiniMapMemos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace memo_test {

using tal::minimap::MemoNote;

// The bounds handed to the parser are inclusive: x of 516 and y of 559 are still read as a note,
// and y of 560 ends the reading.
constexpr int kMemoTestW = 516;
constexpr int kMemoTestH = 559;

struct ShownNote {
    int x, y;
    std::string text;
    int line;
    // The defaulted comparison lets whole vectors be checked at once, so a missing, extra or
    // misplaced note fails as well as a wrong field.
    bool operator==(const ShownNote&) const = default;
};

std::vector<ShownNote> Shown(const std::string& bytes) {
    std::vector<ShownNote> out;
    for (const MemoNote& n : tal::minimap::ParseMemoNotes(bytes, kMemoTestW, kMemoTestH))
        out.push_back({n.x, n.y, n.text, n.line});
    return out;
}

// Note i gets x of firstX + i, y of 40 + i and the text n followed by i. The first x must be above
// 0, as an x of 0 would end the reading.
std::string Lines(int count, int firstX) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += tal::minimap::FormatMemoLine(firstX + i, 40 + i, "n" + std::to_string(i));
    return bytes;
}

TEST(MiniMapMemos, LinesReadIntoNotes) {
    // The part before the run of z is 8 bytes long. A line is cut at 1023 bytes, so 1023 - 8 =
    // 1015 of the 2000 z remain and the rest is dropped without counting as a line.
    const std::string longLine = "7\t8\tfar " + std::string(2000, 'z') + "\r\n";
    std::string thirtyNine;
    // These 38 lines give no note but still count towards the 39 that are read, so the line added
    // after them is the last one seen and has number 38.
    for (int i = 0; i < 38; ++i) thirtyNine += "lonely\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<ShownNote> notes;
    };
    // Each word is kept with a space before it, which is why the expected texts begin with one. In
    // the case of the 30 bytes, two words make 22 and the third makes 33, so the fourth is left
    // out.
    const Case cases[] = {
        {"tabs, commas and spaces all separate words", "120\t300\tbuy,potions here\r\n",
         {{120, 300, " buy potions here", 0}}},
        {"a note without text", "5\t6\t\r\n", {{5, 6, "", 0}}},
        {"words stop after the one that passes 30 bytes",
         "10 20 aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd\r\n",
         {{10, 20, " aaaaaaaaaa bbbbbbbbbb cccccccccc", 0}}},
        {"a line of one token is skipped", "lonely\r\n9\t9\tafter\r\n", {{9, 9, " after", 1}}},
        {"x of 0 ends the reading", "5\t5\ta\r\n0\t7\tb\r\n9\t9\tc\r\n", {{5, 5, " a", 0}}},
        {"text where a number belongs reads 0 and ends it", "abc\t5\tx\r\n", {}},
        {"y beyond the window ends it", "5\t560\ta\r\n", {}},
        {"x at the window's width is inside", "516\t559\tedge\r\n", {{516, 559, " edge", 0}}},
        {"negative and huge positions end it", "-3\t5\ta\r\n", {}},
        {"numbers beyond int end it", "99999999999999\t5\ta\r\n", {}},
        {"an over-long line is cut, its rest is no line", longLine + "9\t9\tnext\r\n",
         {{7, 8, " far " + std::string(1023 - 8, 'z'), 0}, {9, 9, " next", 1}}},
        {"only 39 lines are read", thirtyNine + "3\t3\tlast read\r\n4\t4\tunread\r\n", {{3, 3, " last read", 38}}},
        {"a last line without its end", "11\t12\tend", {{11, 12, " end", 0}}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.bytes), c.notes) << c.what;
}

TEST(MiniMapMemos, TwentyOfTwentyFiveNotesAreShown) {
    const std::vector<ShownNote> notes = Shown(Lines(25, 10));
    ASSERT_EQ(notes.size(), 20u);
    EXPECT_EQ(notes.front(), (ShownNote{10, 40, " n0", 0}));
    // The twentieth note has i = 19, which gives x of 10 + 19 = 29 and y of 40 + 19 = 59.
    EXPECT_EQ(notes.back(), (ShownNote{29, 59, " n19", 19}));
}

TEST(MiniMapMemos, MapNamesThatCouldLeaveTheMemoFolderAreRefused) {
    struct Case {
        std::string map;
        bool accepted;
    };
    // Two dots are refused wherever they stand, also inside a name, and 64 characters is the
    // longest name taken. The name with a zero byte is built with its length, because the plain
    // constructor would stop at that byte and test a shorter name.
    const Case cases[] = {
        {"mossgate", true},         {"frost_fild01", true},   {"", false},
        {"..", false},              {"..\\..\\etc", false},   {"a/b", false},
        {"a\\b", false},            {"c:x", false},           {"x..y", false},
        {std::string(64, 'm'), true}, {std::string(65, 'm'), false}, {std::string("tab\tname"), false},
        {std::string("nul\0x", 5), false},
    };
    for (const Case& c : cases) {
        const std::string path = tal::minimap::MemoFilePath("base", c.map);
        // A refusal shows as an empty path, which AppendMemoNote in turn refuses to write to.
        EXPECT_EQ(!path.empty(), c.accepted) << c.map;
        if (c.accepted) EXPECT_EQ(path, "base\\Memo\\$$" + c.map + ".txt");
    }
    EXPECT_EQ(tal::minimap::MemoFilePath("", "mossgate"), ".\\Memo\\$$mossgate.txt") << "no folder: the working one";
}

class MiniMapMemoFileTest : public ::testing::Test {
protected:
    std::string Path() const { return dir.Path() + "\\Memo\\$$mossgate.txt"; }
    std::string Bytes() const { return dir.Read("Memo/$$mossgate.txt"); }
    std::vector<MemoNote> Read() const {
        std::vector<MemoNote> notes;
        // The check does not stop the test, because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(tal::minimap::ReadMemoFile(Path(), kMemoTestW, kMemoTestH, notes));
        return notes;
    }
    tal::test::TempDir dir;
};

TEST_F(MiniMapMemoFileTest, AppendMakesTheFolderAndWritesOneLineEach) {
    std::vector<MemoNote> none;
    EXPECT_FALSE(tal::minimap::ReadMemoFile(Path(), kMemoTestW, kMemoTestH, none)) << "no file yet";
    ASSERT_TRUE(tal::minimap::AppendMemoNote(Path(), 120, 300, "buy potions"));
    ASSERT_TRUE(tal::minimap::AppendMemoNote(Path(), 7, 8, "two\r\nlines"));
    // The carriage return and the line feed each become one space, hence the two spaces in the
    // second note. Written as they are, they would split one note over two lines.
    EXPECT_EQ(Bytes(), "120\t300\tbuy potions\r\n7\t8\ttwo  lines\r\n");
    EXPECT_FALSE(tal::minimap::AppendMemoNote("", 1, 1, "x")) << "a refused map name writes nothing";
}

TEST_F(MiniMapMemoFileTest, DeletingTheSecondOfThreeKeepsTheOthersByteForByte) {
    dir.Write("Memo/$$mossgate.txt", "10\t20\tfirst\r\n30\t40\tsecond, note\r\n50\t60\tthird\r\n");
    const std::vector<MemoNote> notes = Read();
    ASSERT_EQ(notes.size(), 3u);
    ASSERT_TRUE(tal::minimap::DeleteMemoNote(Path(), notes[1]));
    // The text of the first note reads back with a space before it, yet none appears in the file,
    // so the remaining lines are copied as stored and not written again from the parsed notes.
    EXPECT_EQ(Bytes(), "10\t20\tfirst\r\n50\t60\tthird\r\n");
    EXPECT_TRUE(tal::platform::ListFolder(dir.Path() + "\\Memo", "*.tmp*").empty()) << "no temporary file left";
}

TEST_F(MiniMapMemoFileTest, NotesBeyondTheShownOnesSurviveADeletion) {
    // 25 notes, one that ends the reading and one after it: only 20 are shown.
    const std::string stored = Lines(21, 10) + "0\t5\tat the edge\r\n" + Lines(4, 100);
    dir.Write("Memo/$$mossgate.txt", stored);
    std::vector<MemoNote> notes = Read();
    ASSERT_EQ(notes.size(), 20u);
    ASSERT_TRUE(tal::minimap::DeleteMemoNote(Path(), notes[0]));
    const std::string first = tal::minimap::FormatMemoLine(10, 40, "n0");
    // Taking the first line's length off the front leaves exactly what must remain, the unreadable
    // line and the notes behind it included.
    EXPECT_EQ(Bytes(), stored.substr(first.size()));
    notes = Read();
    ASSERT_EQ(notes.size(), 20u);
    EXPECT_EQ(notes.back().text, " n20") << "the 21st note moves up into view";
}

TEST_F(MiniMapMemoFileTest, ADeletionOfANoteNoLongerThereChangesNothing) {
    const std::string stored = "10\t20\tfirst\r\n30\t40\tsecond\r\n";
    dir.Write("Memo/$$mossgate.txt", stored);
    MemoNote stale;
    stale.x = 31;
    stale.y = 40;
    stale.line = 1;
    EXPECT_FALSE(tal::minimap::DeleteMemoNote(Path(), stale));
    stale.x = 30;
    stale.line = 7;
    EXPECT_FALSE(tal::minimap::DeleteMemoNote(Path(), stale));
    EXPECT_EQ(Bytes(), stored);
    EXPECT_FALSE(tal::minimap::DeleteMemoNote(dir.Path() + "\\Memo\\$$other.txt", stale)) << "no file";
}

}  // namespace memo_test
