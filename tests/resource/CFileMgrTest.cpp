/*
 * Checks where file contents come from and how they are read. CFileMgr searches archives and the
 * data folder in an order that a setting can change, and a source that fails is passed over in
 * favour of the next one. CFile puts a position on top of one whole file image and can also write,
 * while CMemMapFile hands out pointers to ranges of a large file. The tests build real archives
 * and disk files in a temporary folder and give the same name different contents, so the text that
 * comes back tells which source was used.
 */
#include "DvxWriter.h"
#include "resource/CFile.h"
#include "resource/CFileMgr.h"
#include "support/TempDir.h"
#include "support/TextBytes.h"

#include "foundation/UserNotice.h"

#include <gtest/gtest.h>

namespace {

using tal::test::TextBytes;
using tal::tools::DvxEntry;

// Turns a read into a string that can be compared, with a marker text when no source has the file.
// The string is built from the reported size, so spare bytes behind the image do not show.
std::string Image(CFileMgr& mgr, const std::string& name, bool diskOnly = false) {
    uint32_t size = 0;
    FileImage image = mgr.ReadFile(name, size, diskOnly);
    if (!image) return "<none>";
    return std::string(reinterpret_cast<const char*>(image.get()), size);
}


void WriteArchive(const tal::test::TempDir& dir, const std::string& file, const std::vector<DvxEntry>& entries) {
    std::string error;
    // A fatal assertion returns from this helper only, so a test goes on after a failed write and
    // then fails at its own AddArchive check.
    ASSERT_TRUE(tal::tools::WriteDvx(dir.Path() + "/" + file, entries, 0x200, error)) << error;
}

TEST(MakeDataPath, Table) {
    // A path with a drive letter is kept as it is, others get the data folder in front, and a run
    // of forward slashes shrinks to one.
    const std::pair<const char*, const char*> cases[] = {
        {"sprite\\x.spr", "data\\sprite\\x.spr"},
        {"C:\\dir\\f.txt", "C:\\dir\\f.txt"},
        {"a//b", "data\\a/b"},
        {"a////b", "data\\a/b"},
        {"", "data\\"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MakeDataPath(in), out) << in;
}

TEST(CFileMgr, ReadOrderFollowsArchivesDiskAndTheSetting) {
    tal::test::TempDir dir(true);
    // both.txt is in the two archives but not on disk, and all.txt is in one archive and on disk,
    // so each rule of the order has its own probe.
    WriteArchive(dir, "data.dvx", {{"data\\both.txt", TextBytes("data"), 0x03}, {"data\\all.txt", TextBytes("data"), 0x01}});
    WriteArchive(dir, "event.dvx", {{"data\\both.txt", TextBytes("event"), 0x05}});
    dir.Write("data/all.txt", "disk");
    dir.Write("data/disk.txt", "disk");
    CFileMgr mgr;
    ASSERT_TRUE(mgr.AddArchive("data.dvx"));
    ASSERT_TRUE(mgr.AddArchive("event.dvx"));

    EXPECT_EQ(Image(mgr, "data\\both.txt"), "event");  // newest archive first
    EXPECT_EQ(Image(mgr, "DATA\\ALL.TXT"), "data");     // archives before the disk
    EXPECT_EQ(Image(mgr, "data\\disk.txt"), "disk");
    EXPECT_EQ(Image(mgr, "data\\all.txt", true), "disk");
    EXPECT_EQ(Image(mgr, "data\\both.txt", true), "<none>");  // diskOnly never reads archives
    mgr.SetDataFolderFirst(true);
    EXPECT_EQ(Image(mgr, "data\\all.txt"), "disk");
    // The setting puts the disk first but does not shut out the archives: a file missing on disk
    // still comes from the newest one.
    EXPECT_EQ(Image(mgr, "data\\both.txt"), "event");
    // Exists ignores the setting and finds either source.
    EXPECT_TRUE(mgr.Exists("data\\both.txt", false));
    EXPECT_FALSE(mgr.Exists("data\\both.txt", true));
    EXPECT_TRUE(mgr.Exists("data\\disk.txt", true));
    EXPECT_FALSE(mgr.Exists("data\\nothing.txt", false));
}

TEST(CFileMgr, ArchiveImagesCarryEightSpareZeroBytes) {
    tal::test::TempDir dir(true);
    WriteArchive(dir, "data.dvx", {{"data\\a.bin", TextBytes("abc"), 0x01}});
    CFileMgr mgr;
    ASSERT_TRUE(mgr.AddArchive("data.dvx"));
    uint32_t size = 0;
    FileImage image = mgr.ReadFile("data\\a.bin", size, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(size, 3u);
    // Indexes 3 to 10 lie past the reported size of 3, so they may be read but are not part of the
    // content.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(image[3 + i], 0);
}

TEST(CFileMgr, ZeroByteDiskFileIsNotFound) {
    tal::test::TempDir dir(true);
    dir.Write("data/empty.txt", "");
    CFileMgr mgr;
    EXPECT_EQ(Image(mgr, "data\\empty.txt"), "<none>");
}

TEST(CFileMgr, BadArchiveStaysInTheListAndReadsFallThrough) {
    tal::test::TempDir dir(true);
    WriteArchive(dir, "data.dvx", {{"data\\a.txt", TextBytes("good"), 0x01}});
    dir.Write("bad.dvx", "not an archive at all, but long enough for a header...........");
    CFileMgr mgr;
    ASSERT_TRUE(mgr.AddArchive("data.dvx"));
    EXPECT_FALSE(mgr.AddArchive("bad.dvx"));
    EXPECT_FALSE(mgr.AddArchive("missing.dvx"));
    // Archives that fail to open are counted too. Both are newer than data.dvx, so the read below
    // has to pass over them first.
    EXPECT_EQ(mgr.ArchiveCount(), 3u);
    EXPECT_EQ(Image(mgr, "data\\a.txt"), "good");
}

TEST(CFileMgr, DamagedEntryFallsThroughToTheNextSource) {
    tal::test::TempDir dir(true);
    std::vector<uint8_t> bytes = tal::tools::BuildDvx({{"data\\a.txt", std::vector<uint8_t>(200, 'x'), 0x01}});
    bytes[50] ^= 0xFF;  // inside the entry's zlib stream
    dir.Write("data.dvx", bytes);
    dir.Write("data/a.txt", "disk");
    CFileMgr mgr;
    // Adding the archive succeeds because the damage shows up only when the entry is unpacked.
    ASSERT_TRUE(mgr.AddArchive("data.dvx"));
    EXPECT_EQ(Image(mgr, "data\\a.txt"), "disk");
}

TEST(CFile, ReadSeekAndTakeStayInsideTheImage) {
    tal::test::TempDir dir(true);
    dir.Write("data/f.bin", "0123456789");
    CFile f;
    ASSERT_TRUE(f.Open("f.bin", 0));
    EXPECT_EQ(f.Name(), "data\\f.bin");
    char buf[8] = {};
    EXPECT_TRUE(f.Read(buf, 4));
    EXPECT_EQ(std::string(buf, 4), "0123");
    // Six bytes remain after position 4, so a request for seven is refused whole instead of being
    // cut short.
    EXPECT_FALSE(f.Read(buf, 7));  // past the end: fails, position kept
    EXPECT_EQ(f.Position(), 4u);
    EXPECT_EQ(f.Take(7), nullptr);
    EXPECT_EQ(f.Position(), 4u);
    // The offset is unsigned and wraps: 4 + 0xFFFFFFFE is 2 modulo 2^32. The second argument 1
    // counts from the current position, 2 from the end and 0 from the start.
    EXPECT_TRUE(f.Seek(0xFFFFFFFEu, 1));  // back two bytes
    EXPECT_EQ(f.Position(), 2u);
    EXPECT_TRUE(f.Seek(0xFFFFFFFFu, 2));
    EXPECT_EQ(f.Position(), 9u);
    EXPECT_FALSE(f.Seek(20, 0));  // beyond the end: clamped, fails
    EXPECT_EQ(f.Position(), 10u);
    EXPECT_TRUE(f.Seek(8, 0));
    const uint8_t* p = f.Take(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[1], '9');
}

TEST(CFile, ModesAndWriting) {
    tal::test::TempDir dir(true);
    dir.Write("data/f.bin", "x");
    CFile f;
    // The file exists, so it is the mode value 2 that is refused.
    EXPECT_FALSE(f.Open("f.bin", 2));
    EXPECT_FALSE(f.Open("missing.bin", 0));
    ASSERT_TRUE(f.Open("out\\w.txt", CFile::kModeWrite) == false);  // folder missing: an error box
    dir.Write("out/keep", "");
    ASSERT_TRUE(f.Open("out\\w.txt", CFile::kModeWrite));
    EXPECT_TRUE(f.Write("hello", 5));
    f.Close();
    // The name is used for writing as given, without the data folder that reading puts in front.
    EXPECT_EQ(dir.Read("out/w.txt"), "hello");
}

TEST(CFile, WriteFailureShowsTheNameInAnErrorBox) {
    tal::test::TempDir dir(true);
    std::vector<std::string> boxes;
    tal::SetErrorMsgHandler([&](const std::string& text, int) {
        boxes.push_back(text);
        return 1;
    });
    CFile f;
    EXPECT_FALSE(f.Open("no\\such\\folder\\x.txt", CFile::kModeWrite));
    // The handler holds a reference to the local vector, so it must be removed before the test
    // returns. The check above is non-fatal so that this line is still reached.
    tal::SetErrorMsgHandler(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"no\\such\\folder\\x.txt"});
}

TEST(CMemMapFile, SmallViewsAndReadingModeServeWholeRanges) {
    tal::test::TempDir dir(true);
    std::string content;
    for (int i = 0; i < 20000; ++i) content.push_back(static_cast<char>(i * 31));
    dir.Write("big.bin", content);
    for (uint32_t maxView : {CMemMapFile::kMaxViewSize, 4096u, 0u}) {
        CMemMapFile f;
        ASSERT_TRUE(f.Open("big.bin"));
        f.SetMaxViewSize(maxView);
        // 4095 makes the ten bytes cross a 4096-byte boundary, and 19990 ends exactly at the last
        // byte of the file.
        for (uint32_t offset : {0u, 4000u, 4095u, 12000u, 19990u}) {
            const uint8_t* p = f.GetData(offset, 10);
            ASSERT_NE(p, nullptr) << maxView << " " << offset;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 10), content.substr(offset, 10));
        }
        // A request larger than the view size is served in reading mode.
        const uint8_t* all = f.GetData(0, 20000);
        ASSERT_NE(all, nullptr);
        // char may be signed, so the cast keeps bytes above 127 equal to the unsigned ones in the
        // view.
        EXPECT_EQ(all[19999], static_cast<uint8_t>(content[19999]));
        EXPECT_EQ(f.GetData(19995, 10), nullptr);  // past the end
    }
}

}  // namespace
