// The favourite looks file: records of the current character by its exact
// name, slots 0..2 only, nothing of a dropped record carried into the next,
// damaged and hostile text, and the file written back for one character
// without losing the others'.
#include "ui/framework/FavouriteLooks.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace favourite_test {

std::string Record(const std::string& name, int slot, int robe = 0, int top = 0) {
    return "characterName:" + name + "\nslotNum:" + std::to_string(slot) +
           "\nheadPaletteNum:3\nheadStyle:7\nbodyStyle:1\nbodyPaletteNum:2\ntopAccNum:" + std::to_string(top) +
           "\nmidAccNum:0\nbottomAccNum:0\nRobe:" + std::to_string(robe) + "\n*\n";
}

std::vector<int> Slots(const std::vector<FavouriteLook>& looks) {
    std::vector<int> slots;
    for (const FavouriteLook& look : looks) slots.push_back(look.slot);
    return slots;
}

FavouriteLook Look(int slot, int headStyle, int top = 0, int robe = 0) {
    FavouriteLook look;
    look.slot = slot;
    look.headPalette = 4;
    look.headStyle = headStyle;
    look.bodyStyle = 1;
    look.bodyPalette = 6;
    look.accessoryView[0] = top;
    look.accessoryView[2] = 17;
    look.robe = robe;
    return look;
}

TEST(FavouriteLooksTest, RecordsOfTheCharacter) {
    // Slot 3 and 4 records are not slots of the page.
    const std::string text = Record("Corvath", 0) + Record("Mirelda", 1, 5) + Record("Mirelda", 4) +
                             Record("Mirelda", 3, 0, 12) + Record("Mirelda", 2, 0, 12);
    const auto looks = tal::ui::ParseFavouriteLooks(text, "Mirelda");
    ASSERT_EQ(Slots(looks), (std::vector<int>{1, 2}));
    EXPECT_EQ(looks[0].robe, 5);
    EXPECT_EQ(looks[0].headStyle, 7);
    EXPECT_EQ(looks[0].headPalette, 3);
    EXPECT_EQ(looks[0].bodyStyle, 1);
    EXPECT_EQ(looks[0].bodyPalette, 2);
    EXPECT_EQ(looks[1].accessoryView[0], 12);
    EXPECT_EQ(looks[1].accessoryItem[0], 0);
}

TEST(FavouriteLooksTest, KeysInAnyOrderAndCarriageReturns) {
    const std::string text = "Robe:9\r\nslotNum:2\r\ncharacterName:Mirelda\r\n*\r\n";
    const auto looks = tal::ui::ParseFavouriteLooks(text, "Mirelda");
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].robe, 9);
    EXPECT_EQ(looks[0].slot, 2);
    // A name that contains the character's, or is part of it, is another character.
    for (const char* other : {"xMireldax", "Mirel", "Mirelda2", ""})
        EXPECT_TRUE(tal::ui::ParseFavouriteLooks(text, other).empty()) << other;
}

TEST(FavouriteLooksTest, AnAcceptedRecordResetsTheSlot) {
    // The second record has no slot line: the slot of the first is not carried over.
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
        {"garbage number", "characterName:Mirelda\nslotNum:zz\n*", 0},
        {"number with trailing garbage", "characterName:Mirelda\nslotNum:1x\n*", 0},
        {"negative slot", "characterName:Mirelda\nslotNum:-1\n*", 0},
        {"huge number", "characterName:Mirelda\nslotNum:99999999999999999999\n*", 0},
        {"huge robe", "characterName:Mirelda\nslotNum:1\nRobe:12345678901\n*", 0},
        {"long name", "characterName:" + std::string(300, 'M') + "Mirelda\nslotNum:1\n*", 0},
        {"text ends at a zero byte", std::string("characterName:Mirelda\nslotNum:1\n\0*", 34), 0},
        {"only stars", "****", 0},
        {"blanks after numbers", "characterName:Mirelda\nslotNum:1 \nRobe:-4\t\n*", 1},
        {"unknown keys ignored", "characterName:Mirelda\ncolour:zz\nslotNum:0\n*", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tal::ui::ParseFavouriteLooks(c.text, "Mirelda").size(), c.looks) << c.what;
}

// Files a player might be handed: each damaged record is dropped on its own,
// and the sound records around it come through with their own fields only.
TEST(FavouriteLooksTest, HostileFiles) {
    const std::string name23(23, 'Q');
    const struct {
        const char* what;
        std::string text;
        std::string charName;
        std::vector<int> slots;  // the character's looks that come through
        int lastRobe;            // robe of the last of them
    } cases[] = {
        {"name of 23 bytes fits", Record(name23, 1, 2), name23, {1}, 2},
        {"name of 24 bytes", Record(name23 + "Q", 1, 2) + Record(name23, 2), name23, {2}, 0},
        {"name with a colon", Record("Mir:elda", 0, 2) + Record("Mirelda", 1), "Mirelda", {1}, 0},
        {"name with a star", "characterName:Mire*lda\nslotNum:0\n*\n" + Record("Mirelda", 2), "Mire*lda", {}, 0},
        {"star inside a name ends nothing", "characterName:Mire*lda\nslotNum:0\nRobe:8\n*\n" + Record("Mirelda", 2),
         "Mirelda", {2}, 0},
        {"cut record then a sound one", "characterName:Mirelda\nslotNum:0\nRobe:9\n" + Record("Mirelda", 1),
         "Mirelda", {1}, 0},
        {"missing star: no field leaks", "characterName:Mirelda\nslotNum:0\nRobe:9\ncharacterName:Mirelda\nslotNum:2\n*",
         "Mirelda", {2}, 0},
        {"bad slot then a record without a robe", "characterName:Mirelda\nslotNum:7\nRobe:9\n*\n"
                                                  "characterName:Mirelda\nslotNum:0\n*\n",
         "Mirelda", {0}, 0},
        {"record without a slot line", "characterName:Mirelda\nRobe:9\n*\n", "Mirelda", {}, 0},
        {"record without a name", "slotNum:1\nRobe:9\n*\n", "Mirelda", {}, 0},
        {"only line feeds and stars", "\n\n*\r\n*\n\r", "Mirelda", {}, 0},
    };
    for (const auto& c : cases) {
        const auto looks = tal::ui::ParseFavouriteLooks(c.text, c.charName);
        EXPECT_EQ(Slots(looks), c.slots) << c.what;
        if (!looks.empty()) {
            EXPECT_EQ(looks.back().robe, c.lastRobe) << c.what;
        }
    }
}

TEST(FavouriteLooksTest, RecordTextAndRefusedNames) {
    EXPECT_EQ(tal::ui::FormatFavouriteRecord("Mirelda", Look(2, 5, 12, 3)),
              "characterName:Mirelda\r\nslotNum:2\r\nheadPaletteNum:4\r\nheadStyle:5\r\nbodyStyle:1\r\n"
              "bodyPaletteNum:6\r\ntopAccNum:12\r\nmidAccNum:0\r\nbottomAccNum:17\r\nRobe:3\r\n*\r\n");
    const std::string others = Record("Corvath", 0, 1) + Record("Brannoc", 2, 4);
    for (const std::string& bad : std::vector<std::string>{"Mir:elda", "Mir*elda", "Mir\r\nslotNum:0", "Mir\nelda",
                                                            std::string(24, 'M'), std::string()}) {
        const std::string text = tal::ui::RewriteFavourites(others, bad, {Look(0, 5)});
        const auto kept = tal::ui::ParseFavouriteRecords(text);
        ASSERT_EQ(kept.size(), 2u) << bad;
        EXPECT_EQ(kept[0].name, "Corvath");
        EXPECT_EQ(kept[1].name, "Brannoc");
        EXPECT_EQ(kept[1].look.robe, 4);
    }
}

class FavouriteFileTest : public ::testing::Test {
protected:
    tal::test::TempDir dir_{true};
    std::string File() const { return dir_.Read("savedata/LikeListInfoFile.lua"); }
};

TEST_F(FavouriteFileTest, TwoCharactersRoundTripWithCrLf) {
    dir_.Write("savedata/keep", "");
    ASSERT_TRUE(tal::ui::SaveFavouriteLooks("Mirelda", {Look(0, 5, 12, 3), Look(2, 8)}));
    ASSERT_TRUE(tal::ui::SaveFavouriteLooks("Corvath", {Look(1, 9)}));
    const std::string written = File();
    EXPECT_EQ(written, tal::ui::FormatFavouriteRecord("Mirelda", Look(0, 5, 12, 3)) +
                           tal::ui::FormatFavouriteRecord("Mirelda", Look(2, 8)) +
                           tal::ui::FormatFavouriteRecord("Corvath", Look(1, 9)));
    EXPECT_EQ(written.find("\n"), written.find("\r\n") + 1) << "lines end with CR LF";

    // The goods of the worn headgear are asked by position and view; none for a bare head.
    std::vector<std::pair<int, int>> asked;
    auto mirelda = tal::ui::LoadFavouriteLooks("Mirelda", [&](int position, int32_t view) {
        asked.emplace_back(position, view);
        return position == 0 ? 9000 + view : 0;
    });
    ASSERT_EQ(Slots(mirelda), (std::vector<int>{0, 2}));
    EXPECT_EQ(mirelda[0].headStyle, 5);
    EXPECT_EQ(mirelda[0].accessoryView[0], 12);
    EXPECT_EQ(mirelda[0].accessoryView[2], 17);
    EXPECT_EQ(mirelda[0].robe, 3);
    EXPECT_EQ(mirelda[0].accessoryItem[0], 9012);
    EXPECT_EQ(mirelda[0].accessoryItem[1], 0);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 12}, {2, 17}, {2, 17}}));
    EXPECT_EQ(Slots(tal::ui::LoadFavouriteLooks("Corvath")), (std::vector<int>{1}));

    // Saving what was read gives the same bytes back.
    ASSERT_TRUE(tal::ui::SaveFavouriteLooks("Corvath", tal::ui::LoadFavouriteLooks("Corvath")));
    EXPECT_EQ(File(), written);

    // Mirelda drops a look: Corvath's record stays, before hers.
    ASSERT_TRUE(tal::ui::SaveFavouriteLooks("Mirelda", {mirelda[1]}));
    EXPECT_EQ(File(), tal::ui::FormatFavouriteRecord("Corvath", Look(1, 9)) +
                          tal::ui::FormatFavouriteRecord("Mirelda", Look(2, 8)));
    // The file was replaced through a temporary file that is gone again.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() + "/savedata"))
        entries += entry.path().filename() != "keep";
    EXPECT_EQ(entries, 1);
}

TEST_F(FavouriteFileTest, AFileThatCannotBeReadIsLeftAlone) {
    // Too large to be ours: nothing is written, Corvath's look survives.
    const std::string corvath = Record("Corvath", 1, 6);
    const std::string large = corvath + std::string((1u << 20) + 1, '\n');
    dir_.Write("savedata/LikeListInfoFile.lua", large);
    EXPECT_EQ(tal::ui::SaveFavouriteLooks("Mirelda", {Look(0, 5)}), false);
    EXPECT_EQ(File(), large);
    EXPECT_TRUE(tal::ui::LoadFavouriteLooks("Corvath").empty());

    // No file at all is a first save.
    std::filesystem::remove(dir_.Path() + "/savedata/LikeListInfoFile.lua");
    EXPECT_TRUE(tal::ui::SaveFavouriteLooks("Mirelda", {Look(0, 5)}));
    EXPECT_EQ(File(), tal::ui::FormatFavouriteRecord("Mirelda", Look(0, 5)));

    // A folder in the file's place cannot be read either.
    std::filesystem::remove(dir_.Path() + "/savedata/LikeListInfoFile.lua");
    std::filesystem::create_directory(dir_.Path() + "/savedata/LikeListInfoFile.lua");
    EXPECT_FALSE(tal::ui::SaveFavouriteLooks("Mirelda", {Look(0, 5)}));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() + "/savedata/LikeListInfoFile.lua"));
}

}  // namespace favourite_test
