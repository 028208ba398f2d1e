/*
 * Checks how tip text is cut into tips and which file a store reads them from. ParseTips is tested
 * on plain strings, while the other tests write files into a temporary directory and ask a store
 * for tips by index or as a whole guild list. A '#' closes a tip and an LF separates its lines, so
 * text after the last '#' never becomes a tip.
 */
#include "script/CTipStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Tips = std::vector<CTipStore::Tip>;

TEST(CTipStore, ParseTips) {
    struct {
        const char* name;
        std::string text;
        Tips expected;
    } cases[] = {
        {"two tips, LF after a '#' opens an empty line", "A\nB#\nC#", {{"A", "B"}, {"", "C"}}},
        {"'#' at a line start ends an empty last line", "A\n#", {{"A", ""}}},
        {"unfinished last tip is dropped", "A#B\nC", {{"A"}}},
        {"CR stays in a line", "A\r\nB\r#", {{"A\r", "B\r"}}},
        {"empty text", "", {}},
        {"only separators", "##", {{""}, {""}}},
        {"bytes of every value", std::string("\x00\xff#", 3), {{std::string("\x00\xff", 2)}}},
    };
    for (const auto& c : cases) EXPECT_EQ(CTipStore::ParseTips(c.text), c.expected) << c.name;
}

TEST(CTipStore, FileChoiceByService) {
    struct {
        const char* name;
        int service;
        bool firstLanguage;
        const char* file;
        std::string bytes;
        Tips expected;
    } cases[] = {
        // Home-folder files read as text: CR LF becomes LF.
        {"home service", 0, false, "tipOfTheday.txt", "A\r\nB#", {{"A", "B"}}},
        {"service 19, first language", 19, true, "tipoftheday.txt", "K#", {{"K"}}},
        {"service 19, English", 19, false, "tipOfTheday_Eng.txt", "E#", {{"E"}}},
        // Data files keep their bytes.
        {"other services", 3, false, "data/tipofday.txt", "A\r\nB#", {{"A\r", "B"}}},
    };
    for (const auto& c : cases) {
        tal::test::TempDir dir(true);
        // The case's file is the one tip file written here, so the expected tip can appear just
        // when the service and language flag select that name.
        dir.Write(c.file, c.bytes);
        TipSources sources;
        sources.serviceType = c.service;
        const bool first = c.firstLanguage;
        sources.firstLanguage = [first] { return first; };
        CTipStore store(sources);
        EXPECT_EQ(store.GetTipOfTheDay(0), c.expected.front()) << c.name;
        EXPECT_TRUE(store.LoadTipsOfTheDay()) << c.name;
    }
}

TEST(CTipStore, GuildTipsFromTheHomeFolderOrTheDataFolder) {
    tal::test::TempDir dir(true);
    dir.Write("GuildTip.txt", "A\nB#\nC#");
    dir.Write("data/GuildTip.txt", "D#");
    Tips home, other;
    CTipStore(TipSources{}).GetGuildTips(home);
    // The LF after the first '#' belongs to the second tip, which therefore starts with an empty
    // line before "C".
    EXPECT_EQ(home, (Tips{{"A", "B"}, {"", "C"}}));
    TipSources sources;
    sources.serviceType = 1;
    sources.localizePath = [](const std::string& path) { return path; };
    CTipStore(sources).GetGuildTips(other);
    EXPECT_EQ(other, (Tips{{"D"}}));
}

TEST(CTipStore, IndexOutsideTheListAnswersTheFirstTip) {
    tal::test::TempDir dir(true);
    dir.Write("tipOfTheday.txt", "one#two#");
    CTipStore store;
    // With two tips the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int index : {-1, 2, 1 << 30}) EXPECT_EQ(store.GetTipOfTheDay(index), CTipStore::Tip{"one"}) << index;
    EXPECT_EQ(store.GetTipOfTheDay(1), CTipStore::Tip{"two"});
}

TEST(CTipStore, MissingFileIsNotTriedAgain) {
    tal::test::TempDir dir(true);
    CTipStore store;
    EXPECT_TRUE(store.GetTipOfTheDay(0).empty());
    // The file arrives after the first failed attempt; the store must remember that failure and
    // keep answering with an empty tip.
    dir.Write("tipOfTheday.txt", "late#");
    EXPECT_TRUE(store.GetTipOfTheDay(0).empty());
    EXPECT_FALSE(store.LoadTipsOfTheDay());
}

}  // namespace
