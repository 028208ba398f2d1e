/*
 * Feeds small byte strings to CCommonObject::ReadLines through files in a temporary folder and
 * checks the entries, the failure result and how long the returned pointers last. The mode table
 * goes through Read, which turns the entries into strings, because the pointers depend on buffers
 * the reader holds. The other two tests call the reader directly, since they look at the list and
 * the buffer count themselves.
 */
#include "script/CCommonObject.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Each entry as text; null entries as "<null>".
std::vector<std::string> Read(const std::string& bytes, int mode, bool* ok = nullptr) {
    tal::test::TempDir dir(true);
    // The file goes under data/ while ReadLines gets the bare name: the reader looks in that
    // folder by itself.
    dir.Write("data/table.txt", bytes);
    CCommonObject reader;
    std::vector<const char*> lines;
    bool result = reader.ReadLines(lines, "table.txt", mode);
    if (ok) *ok = result;
    // The copy is needed because the reader, and with it the text behind the pointers, is gone
    // once Read returns.
    std::vector<std::string> out;
    for (const char* line : lines) out.push_back(line ? line : "<null>");
    return out;
}

using Lines = std::vector<std::string>;

struct Case {
    const char* name;
    std::string bytes;
    int mode;
    Lines expected;
};

TEST(CCommonObject, ReadLinesModes) {
    // On the row a#b#c, mode 0 keeps only the fields closed by a hash (a, b), mode 1 also the text
    // after the last hash (c), and mode 2 adds a null after each closed field but none after c.
    // The explicit length 6 keeps a leading zero byte in the file; read as a C string, that field
    // is then empty.
    const Case cases[] = {
        {"fields of mode 0", "a#b#c\r\n", 0, {"a", "b"}},
        {"trailing text in mode 1", "a#b#c\r\n", 1, {"a", "b", "c"}},
        {"null after each field in mode 2", "a#b#c\r\n", 2, {"a", "<null>", "b", "<null>", "c"}},
        {"comment line", "a#\r\n//x#\r\nb#\r\n", 0, {"a", "b"}},
        {"comment after a field", "a#//x#y#\r\nb#\r\n", 1, {"a", "b"}},
        {"empty field", "##\r\n", 0, {"", ""}},
        {"no final line end keeps the last text", "a#b", 1, {"a", "b"}},
        {"no final line end in mode 0 drops it as any line", "a#b", 0, {"a"}},
        {"no final line end in mode 2", "a#b", 2, {"a", "<null>", "b"}},
        {"line ended by LF alone", "a#b\nc#d\n", 1, {"a", "b", "c", "d"}},
        {"LF alone in mode 2", "a#b\nc#\n", 2, {"a", "<null>", "b", "c", "<null>"}},
        {"comment line ended by LF", "a#\n//x#\nb#\n", 1, {"a", "b"}},
        {"empty file", "", 1, {}},
        {"lone hash", "#", 0, {""}},
        {"comment at the very end", "a#//", 1, {"a"}},
        {"single slash at the end is text", "a#/", 1, {"a", "/"}},
        {"bytes of every value", std::string("\x00\xff#\x01\r\n", 6), 1, {"", "\x01"}},
        {"only CRs", "\r\r\r", 2, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.bytes, c.mode), c.expected) << c.name;
}

TEST(CCommonObject, MissingFileFailsWithAnEmptyList) {
    tal::test::TempDir dir(true);
    CCommonObject reader;
    // The old entry shows that a failed read empties the caller's list instead of leaving it
    // alone.
    std::vector<const char*> lines = {"stale"};
    EXPECT_FALSE(reader.ReadLines(lines, "absent.txt", 0));
    EXPECT_TRUE(lines.empty());
}

TEST(CCommonObject, EntriesOfEarlierReadsStayValid) {
    tal::test::TempDir dir(true);
    dir.Write("data/t.txt", "first#\r\n");
    CCommonObject reader;
    std::vector<const char*> a, b;
    ASSERT_TRUE(reader.ReadLines(a, "t.txt", 0));
    dir.Write("data/t.txt", "second#\r\n");
    ASSERT_TRUE(reader.ReadLines(b, "t.txt", 0));
    // The same file was rewritten and read again, yet a[0] keeps its text: the second read took a
    // buffer of its own, hence the count of 2.
    EXPECT_STREQ(a[0], "first");
    EXPECT_STREQ(b[0], "second");
    EXPECT_EQ(reader.BufferCount(), 2u);
    // After this call the pointers in a and b must not be read any more.
    reader.FreeBuffers();
    EXPECT_EQ(reader.BufferCount(), 0u);
    // The reader serves new reads after letting the old files go.
    std::vector<const char*> c;
    ASSERT_TRUE(reader.ReadLines(c, "t.txt", 0));
    EXPECT_STREQ(c[0], "second");
    EXPECT_EQ(reader.BufferCount(), 1u);
}

}  // namespace
