/*
 * Checks the file helpers against real files in a temporary folder: lookups that ignore case and
 * slash direction, names converted between the code page and UTF-8, and writers that replace,
 * append or refuse. Tests that use relative paths pass true to TempDir, which makes its folder the
 * current directory; the others build full paths from Path(). Expected contents are read back
 * through TempDir and not through the helper under test.
 */
#include "platform/Fs.h"
#include "platform/MappedFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace tal::platform {
namespace {

TEST(Fs, GamePathsIgnoreCaseAndBackslashes) {
    test::TempDir dir(true);
    dir.Write("Data/Sprite/Hero.SPR", "x");
    EXPECT_EQ(ResolveGamePath("data\\sprite\\hero.spr"), "Data/Sprite/Hero.SPR");
    EXPECT_TRUE(PathExists("DATA\\SPRITE\\HERO.spr"));
    // Missing parts are kept as given, after the parts that exist.
    EXPECT_EQ(ResolveGamePath("data\\sprite\\New.spr"), "Data/Sprite/New.spr");
    EXPECT_FALSE(PathExists("data\\sprite\\new.spr"));
}

TEST(Fs, NonAsciiNamesAreConvertedFromTheCodePage) {
    test::TempDir dir(true);
    dir.Write("data/\xEA\xB0\x80.txt", "k");  // UTF-8 name on the disk
    std::vector<uint8_t> bytes;
    // The two escapes spell one character in two encodings, so the read succeeds only if the name
    // is converted before the folder is searched.
    ASSERT_TRUE(ReadWholeFile("data\\\xB0\xA1.txt", bytes));  // CP949 name in the game
    EXPECT_EQ(bytes, std::vector<uint8_t>{'k'});
}

TEST(Fs, ListFolderMatchesPatterns) {
    test::TempDir dir(true);
    dir.Write("f/a.bmp", "");
    dir.Write("f/B.BMP", "");
    dir.Write("f/c.txt", "");
    auto names = ListFolder("f\\", "*.bmp");
    // Sorting keeps the test free of the order the folder is read in. Capitals sort before small
    // letters by byte, so B.BMP comes first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.BMP", "a.bmp"}));
    EXPECT_TRUE(ListFolder("missing", "*.*").empty());
    dir.Write("f/noext", "");
    dir.Write("f/\xEA\xB0\x80.bmp", "");
    // The pattern *.* also matches a name without a dot, and names come back in the code page.
    // Strings compare as unsigned bytes, so the name starting with B0 sorts last.
    names = ListFolder("F", "*.*");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.BMP", "a.bmp", "c.txt", "noext", "\xB0\xA1.bmp"}));
    EXPECT_TRUE(PathExists("f\\\xB0\xA1.bmp"));
}

TEST(Fs, WriteFileAtomicallyReplaces) {
    for (const Durability durability : {Durability::kSynced, Durability::kCache}) {
        test::TempDir dir;
        std::string p = dir.Path() + "/store";
        ASSERT_TRUE(WriteFileAtomically(p, "one", 0644, durability));
        ASSERT_TRUE(WriteFileAtomically(p, "two", 0644, durability));
        EXPECT_EQ(dir.Read("store"), "two");
        EXPECT_EQ(ListFolder(dir.Path(), "*").size(), 1u) << "no temp file left";
    }
}

// A link planted where the temp file goes is replaced, never written through,
// and a private file is made private from its first byte.
TEST(Fs, WriteFileAtomicallyFollowsNoLinkAndKeepsTheMode) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string p = dir.Path() + "/store";
    dir.Write("victim", "keep");
    // The link takes the very name the writer gives its temp file: the path, .tmp and the process
    // id. If that naming changes, this line must follow, or the test checks nothing.
    fs::create_symlink(dir.Path() + "/victim", p + ".tmp" + std::to_string(::getpid()));
    ASSERT_TRUE(WriteFileAtomically(p, "secret", 0600));
    EXPECT_EQ(dir.Read("victim"), "keep");
    EXPECT_EQ(dir.Read("store"), "secret");
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // symlink_status looks at the link itself; a plain exists would follow it to the victim file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(p + ".tmp" + std::to_string(::getpid()))));
}

TEST(Fs, OnlyRelativePathsWithoutUpwardPartsStayInsideTheFolder) {
    // A part is refused only when it is exactly two dots, so a..b.rsw passes, while x/.. fails
    // although it ends inside. A colon is refused in either position, after a drive letter or
    // before a stream name.
    const struct {
        const char* path;
        bool inside;
    } cases[] = {{"sample.rsw", true},         {"data\\frost_fild01.rsw", true}, {"a..b.rsw", true},
                 {"..rsw", true},              {"", false},                     {"../../probe.rsw", false},
                 {"..\\probe.rsw", false},     {"data\\..\\..\\probe.rsw", false}, {"x/..", false},
                 {"/etc/probe.rsw", false},    {"\\probe.rsw", false},          {"c:probe.rsw", false},
                 {"probe.rsw:stream", false}};
    for (const auto& c : cases) EXPECT_EQ(StaysInsideFolder(c.path), c.inside) << c.path;
}

TEST(Fs, CurrentDirectoryAndFileSizes) {
    test::TempDir dir(true);
    EXPECT_EQ(CurrentDirectory(), dir.Path());
    dir.Write("sub/five.txt", "12345");
    dir.Write("empty", "");
    const struct {
        const char* path;
        bool ok;
        uint64_t size;
    } cases[] = {{"SUB\\Five.txt", true, 5}, {"empty", true, 0}, {"sub", false, 0}, {"missing", false, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        uint64_t size = 99;
        EXPECT_EQ(FileSize(c.path, size), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.path;
        }
    }
}

TEST(Fs, OpenForAppendKeepsWhatIsThere) {
    test::TempDir dir(true);
    WriteFile file;
    ASSERT_TRUE(file.OpenForAppend("log.txt"));
    ASSERT_TRUE(file.Write("one\n", 4));
    file.Close();
    ASSERT_TRUE(file.OpenForAppend("LOG.TXT"));
    ASSERT_TRUE(file.Seek(0, 0));  // appends land at the end all the same
    ASSERT_TRUE(file.Write("two\n", 4));
    file.Close();
    EXPECT_EQ(dir.Read("log.txt"), "one\ntwo\n");
    EXPECT_FALSE(file.OpenForAppend("missing\\log.txt"));
    EXPECT_FALSE(file.IsOpen());
}

TEST(Fs, CreateNewNeverTouchesAFileThatExists) {
    test::TempDir dir(true);
    dir.Write("Replay/Old.trf", "kept");
    WriteFile file;
    // The second spelling is a free name on a case-sensitive disk, so an exclusive create alone
    // would succeed; the existing file must be found by the lookup that ignores case.
    for (const char* taken : {"Replay\\Old.trf", "replay\\OLD.TRF"}) {
        EXPECT_FALSE(file.CreateNew(taken)) << taken;
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(dir.Read("Replay/Old.trf"), "kept");
    ASSERT_TRUE(file.CreateNew("Replay\\New.trf"));
    ASSERT_TRUE(file.Write("new", 3));
    file.Close();
    EXPECT_EQ(dir.Read("Replay/New.trf"), "new");
    EXPECT_FALSE(file.CreateNew("Missing\\New.trf"));
}

TEST(MappedFile, MapsAndReads) {
    test::TempDir dir(true);
    std::string content(10000, 'a');
    content[9999] = 'z';
    dir.Write("m.bin", content);
    MappedFile f;
    ASSERT_TRUE(f.Open("M.BIN"));
    EXPECT_EQ(f.Size(), 10000u);
    const uint8_t* view = f.Map(0, 10000);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[9999], 'z');
    f.Unmap(view, 10000);
    char c = 0;
    EXPECT_TRUE(f.ReadAt(9999, &c, 1));
    EXPECT_EQ(c, 'z');
    // Two bytes from offset 9999 would end at 10001, past the 10000 in the file: a read that
    // cannot be filled fails as a whole.
    EXPECT_FALSE(f.ReadAt(9999, &c, 2));
}

}  // namespace
}  // namespace tal::platform
