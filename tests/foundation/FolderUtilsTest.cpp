/*
 * Checks the folder helpers and the clipboard helper against real files in a temporary folder.
 * Paths are given with backslashes and often in another letter case than on disk, and the results
 * are then checked with native paths relative to that folder. The clipboard test records what
 * reaches a handler of its own.
 */
#include "foundation/FolderUtils.h"
#include "platform/Clipboard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(ListFolder, AppendsWhatTheSearchFinds) {
    tal::test::TempDir dir(true);
    dir.Write("skin/A.bmp", "");
    dir.Write("skin/b.BMP", "");
    dir.Write("skin/c.txt", "");
    dir.Write("skin/sub.bmp/x", "");  // folders count too

    std::list<std::string> list{"kept"};
    ListFolder(list, "skin\\", "*.bmp");
    // The order of the search results is not fixed, so they are sorted first; capitals come before
    // small letters.
    std::vector<std::string> sorted(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"A.bmp", "b.BMP", "kept", "sub.bmp"}));

    // The folder and the pattern form one path: its last part is the pattern.
    std::vector<std::string> vec;
    ListFolderToVector(vec, "SKIN", "\\c.*");
    EXPECT_EQ(vec, (std::vector<std::string>{"c.txt"}));
    ListFolderToVector(vec, "sk", "in\\*.txt");
    // The second search adds to the vector instead of replacing it, so the same name stands there
    // twice.
    EXPECT_EQ(vec, (std::vector<std::string>{"c.txt", "c.txt"}));

    // A missing folder and a pattern without a match both leave the container as it was.
    ListFolderToVector(vec, "missing\\", "*.*");
    ListFolder(list, "skin\\", "*.none");
    EXPECT_EQ(vec.size(), 2u);
    EXPECT_EQ(list.size(), 4u);
}

TEST(MakeFolderPath, CreatesEveryMissingFolder) {
    tal::test::TempDir dir(true);
    dir.Write("file", "");
    dir.Write("Have/x", "");
    const std::pair<std::string, bool> cases[] = {
        {"a\\b\\c", true},      {"have\\New\\", true}, {"a\\b\\c", true},  // already there
        {"", false},            {"\\rooted", false},   {"file\\sub", false},
    };
    for (const auto& [path, ok] : cases) EXPECT_EQ(MakeFolderPath(path), ok) << path;
    EXPECT_TRUE(fs::is_directory("a/b/c"));
    EXPECT_TRUE(fs::is_directory("Have/New"));
    // "have\\New\\" was made inside the existing "Have"; a second folder differing only in case
    // would split the tree.
    EXPECT_FALSE(fs::exists("have"));
}

TEST(DeleteFolderTree, RemovesEverythingButFollowsNoLink) {
    tal::test::TempDir dir(true);
    dir.Write("tmp/skin/a.bmp", "a");
    dir.Write("tmp/skin/noext", "n");
    dir.Write("tmp/skin/deep/er/b.bmp", "b");
    dir.Write("tmp/skin/locked/c", "c");
    dir.Write("outside/keep", "k");
    ::chmod("tmp/skin/a.bmp", 0444);
    ::chmod("tmp/skin/locked", 0555);
    // The link target is relative to tmp/skin, so it leads to the outside folder. Together with
    // the read-only file and the folder without write permission, it covers the entries a plain
    // recursive delete could stumble over.
    ASSERT_EQ(::symlink("../../outside", "tmp/skin/link"), 0);

    DeleteFolderTree("TMP\\Skin");
    EXPECT_FALSE(fs::exists("tmp/skin"));
    EXPECT_TRUE(fs::exists("tmp"));
    EXPECT_EQ(dir.Read("outside/keep"), "k");

    ASSERT_EQ(::symlink("../outside", "tmp/top"), 0);
    DeleteFolderTree("tmp\\top");  // the tree itself a link: the link goes, its target stays
    // symlink_status looks at the link itself, so a link left dangling would not pass as deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status("tmp/top")));
    EXPECT_EQ(dir.Read("outside/keep"), "k");

    DeleteFolderTree("tmp\\missing");  // nothing to do, nothing reported
    DeleteFolderTree("");              // never the working folder
    DeleteFolderTree("\\");            // nor the root
    EXPECT_TRUE(fs::exists("outside/keep"));
}

std::string g_clip;
int g_clipCalls = 0;

bool TakeClip(const std::string& utf8) {
    g_clip = utf8;
    ++g_clipCalls;
    return true;
}

TEST(CopyTextToClipboard, ConvertsToUtf8ForTheHandler) {
    EXPECT_FALSE(CopyTextToClipboard("text"));  // nothing takes it yet
    g_clipCalls = 0;
    tal::platform::SetClipboardHandler(TakeClip);
    // Empty text is refused before the handler is called, as the count shows.
    EXPECT_FALSE(CopyTextToClipboard(""));
    EXPECT_EQ(g_clipCalls, 0);
    // The two bytes are one character in the default code page and become three in UTF-8; the next
    // call names code page 1252 instead.
    EXPECT_TRUE(CopyTextToClipboard("id \xB0\xA1"));
    EXPECT_EQ(g_clip, "id \xEA\xB0\x80");
    EXPECT_TRUE(CopyTextToClipboard("caf\xE9", 1252));
    EXPECT_EQ(g_clip, "caf\xC3\xA9");
    tal::platform::SetClipboardHandler(nullptr);
    EXPECT_FALSE(CopyTextToClipboard("text"));
}

}  // namespace
