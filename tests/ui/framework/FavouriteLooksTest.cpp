// The favourite looks file: records of the current character by its name,
// slots above 3 skipped, held values after a refused record, and damaged text.
#include "ui/framework/FavouriteLooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Record(const std::string& name, int slot, int robe = 0, int top = 0) {
    return "characterName:" + name + "\nslotNum:" + std::to_string(slot) +
           "\nheadPaletteNum:3\nheadStyle:7\nbodyStyle:1\nbodyPaletteNum:2\ntopAccNum:" + std::to_string(top) +
           "\nmidAccNum:0\nbottomAccNum:0\nRobe:" + std::to_string(robe) + "\n*\n";
}

TEST(FavouriteLooksTest, RecordsOfTheCharacter) {
    const std::string text = Record("Corvath", 0) + Record("Mirelda", 1, 5) + Record("Mirelda", 4) +
                             Record("Mirelda", 3, 0, 12);
    const auto looks = tal::ui::ParseFavouriteLooks(text, "Mirelda");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].slot, 1);
    EXPECT_EQ(looks[0].robe, 5);
    EXPECT_EQ(looks[0].headStyle, 7);
    EXPECT_EQ(looks[0].headPalette, 3);
    EXPECT_EQ(looks[1].slot, 3);
    EXPECT_EQ(looks[1].accessoryView[0], 12);
    EXPECT_EQ(looks[1].accessoryItem[0], 0);
}

TEST(FavouriteLooksTest, KeysInAnyOrderAndCarriageReturns) {
    const std::string text = "Robe:9\r\nslotNum:2\r\ncharacterName:xMireldax\r\n*\r\n";
    const auto looks = tal::ui::ParseFavouriteLooks(text, "Mirelda");
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].robe, 9);
    EXPECT_EQ(looks[0].slot, 2);
}

TEST(FavouriteLooksTest, AnAcceptedRecordResetsTheSlot) {
    // The second record has no slot line: the held slot is 4 after the first.
    const std::string text = Record("Mirelda", 0) + "characterName:Mirelda\nRobe:3\n*\n";
    EXPECT_EQ(tal::ui::ParseFavouriteLooks(text, "Mirelda").size(), 1u);
}

TEST(FavouriteLooksTest, DamagedText) {
    const struct {
        const char* what;
        std::string text;
        size_t looks;
    } cases[] = {
        {"empty", "", 0},
        {"no record end", "characterName:Mirelda\nslotNum:1\n", 0},
        {"cut in a key", "characterName:Mirelda\nslot", 0},
        {"colon at the end", "characterName:Mirelda\nslotNum:", 0},
        {"garbage number", "characterName:Mirelda\nslotNum:zz\n*", 1},
        {"negative slot", "characterName:Mirelda\nslotNum:-1\n*", 0},
        {"huge number", "characterName:Mirelda\nslotNum:99999999999999999999\n*", 0},
        {"long name", "characterName:" + std::string(300, 'M') + "Mirelda\nslotNum:1\n*", 0},
        {"text ends at a zero byte", std::string("characterName:Mirelda\nslotNum:1\n\0*", 34), 0},
        {"only stars", "****", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tal::ui::ParseFavouriteLooks(c.text, "Mirelda").size(), c.looks) << c.what;
}

}  // namespace
