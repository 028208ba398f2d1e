// Log files named after other players' names: the name made harmless, the
// first free numbered name, never an existing file.
#include "app/CMode.h"
#include "platform/Fs.h"
#include "support/TempDir.h"
#include "ui/windows/common/ChatLogFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tal::ui::SafeLogName;

TEST(ChatLogFile, NamesOthersChoseBecomeHarmless) {
    struct Case {
        std::string name;
        std::string safe;
    } cases[] = {
        {"a:b", "a_b"},
        {"\"*/:<>?\\|", "_________"},
        {"Mirelda", "Mirelda"},
        {"tab\there", "tab_here"},
        {"..\\..\\up", ".__.__up"},
        {"trail. .", "trail___"},
        {"CON", "_CON"},
        {"CLOCK$", "_CLOCK$"},
        {"com0.log", "_com0.log"},
        {"lpt1.txt", "_lpt1.txt"},
        {"console", "console"},
        {"", "_"},
        {std::string("cut\0here", 8), "cut"},
        {std::string(80, 'x'), std::string(tal::ui::kMaxLogNameBytes, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeLogName(c.name), c.safe) << c.name;
    // A double-byte pair at the bound goes whole or not at all.
    const std::string pairs = std::string(63, 'x') + "\xB0\xA1";
    EXPECT_EQ(SafeLogName(pairs), std::string(63, 'x'));
    // The cut follows the service's code page: in 932 a byte of 0xA1..0xDF is
    // a character alone, so the pairs after it keep their places.
    const std::string kana = "\xB1";
    std::string mixed = kana, kept = kana;
    for (int i = 0; i < 32; ++i) mixed += "\x82\xA0";
    for (int i = 0; i < 31; ++i) kept += "\x82\xA0";
    SetServiceCodePage(932);
    EXPECT_EQ(SafeLogName(mixed), kept);
    SetServiceCodePage(949);
}

TEST(ChatLogFile, EverySaveTakesANewFile) {
    tal::test::TempDir dir{true};
    const std::string folder = tal::ui::LogFolder(tal::platform::CurrentDirectory(), "Whisper");
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(tal::platform::IsDirectory("Whisper"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(tal::ui::WriteNumberedLog(folder, "a:b", {"one", "two"}).empty());
    std::vector<std::string> names = tal::platform::ListFolder("Whisper", "*.*");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a_b.txt", "a_b001.txt", "a_b002.txt"}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(tal::platform::ReadWholeFile("Whisper\\a_b001.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one\r\ntwo\r\n");
    // A name that would leave the folder stays in it.
    const std::string path = tal::ui::WriteNumberedLog(folder, "..\\escape", {"x"});
    EXPECT_NE(path.find("Whisper\\.__escape.txt"), std::string::npos) << path;
}

}  // namespace
