// Name plates: the lines a name card gives in the long and the short style,
// masked where they hold a forbidden word, the sizes, the picture's .gif
// preference and the monster marks.
#include "ui/controls/UINameBalloonText.h"

#include "3dlib/CDCBitmap.h"
#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "ui/controls/UIVerticalNameBalloonText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Sets up the shared state the plates read: code page, picture caches, the forbidden words and the
// service type. The pictures are flat colours whose sizes the tests use in their sums: 20 x 40 for
// the boss mark, 24 x 24 for the others.
class UINameBalloonTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetServiceCodePage(949);
        UIWindowMgr::ResetInstance();
        // Loaded files and cached bitmaps are both dropped, so that no picture from an earlier
        // test answers for the ones written below.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        CMannerFilter::GetInstance().ClearWords();
        CMannerFilter::GetInstance().AddWord("grol");
        // The client info outlives the test and the tests change its service type, so TearDown
        // puts this value back.
        serviceBefore = GetClientInfo().serviceType;
        const auto flat = [](int w, int h, uint32_t argb) {
            return tal::test::WriteBmp24(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb));
        };
        dir.Write(ui + "montype_boss.bmp", flat(20, 40, 0xFF800000));
        dir.Write(ui + "crest.bmp", flat(24, 24, 0xFF008000));
        dir.Write(ui + "banner.bmp", flat(24, 24, 0xFF000080));
        // Any picture file reads, whatever its ending says.
        dir.Write(ui + "banner.gif", flat(24, 24, 0xFF008080));
    }
    void TearDown() override {
        GetClientInfo().serviceType = serviceBefore;
        CMannerFilter::GetInstance().ClearWords();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        UIWindowMgr::ResetInstance();
    }

    tal::test::TempDir dir{true};
    const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
    int serviceBefore = 0;
};

TEST_F(UINameBalloonTextTest, NameCardsGiveTheirLines) {
    // The fourth text holds the forbidden word, which must come out as four stars with the rest of
    // the text kept.
    const CActorNameCard full{"Orla#7", "Lantern", "Frost guild", "grol keeper", "Elder", "Crowned", 0};
    const struct {
        int service;
        CActorNameCard card;
        bool cutAtHash;
        Lines lines;
    } cases[] = {
        {3, {"Orla", "", "", "", "", "", 0}, false, {"Orla"}},
        {3, full, true, {"Crowned", "[Elder] Orla (Lantern)", "Frost guild [**** keeper]"}},
        {3, full, false, {"Crowned", "[Elder] Orla#7 (Lantern)", "Frost guild [**** keeper]"}},
        // The short style of the home service: title, masked fourth text, name.
        {0, full, true, {"Crowned", "**** keeper", "Orla"}},
    };
    // The service type has to be set before SetNameCard, which picks the long or the short style
    // by it.
    for (const auto& c : cases) {
        GetClientInfo().serviceType = c.service;
        UINameBalloonText plate;
        plate.Create(8, 8);
        plate.SetNameCard(c.card, c.cutAtHash, 0);
        EXPECT_EQ(plate.lines, c.lines) << c.card.name;
        const NamePlateStyle style = NamePlateStyleOf(c.service);
        int widest = 0;
        // The width is measured again with the plate's own GetTextWidth and the style's letter
        // height and weight, so the check does not depend on the font of the machine.
        for (const std::string& line : plate.lines)
            widest = std::max(widest, plate.GetTextWidth(line.c_str(), 0, 0, style.height, style.bold, false));
        // The widest line gets 8 pixels of margin, and a short name still gives a plate 32 wide.
        EXPECT_EQ(plate.textWidth, std::max(32, widest + 8));
        EXPECT_EQ(plate.width, plate.textWidth);
        // Each line takes its letter height and 2 more, with 6 for the whole plate: letters 12
        // high in three lines give 14 x 3 + 6 = 48.
        EXPECT_EQ(plate.height, (style.height + 2) * static_cast<int>(c.lines.size()) + 6);
    }
}

TEST_F(UINameBalloonTextTest, PicturesMarksAndSingleNames) {
    GetClientInfo().serviceType = 3;
    UINameBalloonText plate;
    plate.Create(8, 8);
    plate.SetNameCard({"Orla", "", "", "", "", "", 0}, false, UINameBalloonText::kBoss);
    EXPECT_EQ(plate.width, 20 + plate.textWidth) << "the boss mark beside the name";
    // The mark's 40 rows are more than the single line needs, so the picture sets the height.
    EXPECT_EQ(plate.height, 40);
    plate.SetNameCard({"Orla", "", "", "", "", "", 5}, false, UINameBalloonText::kBoss);
    EXPECT_EQ(plate.width, plate.textWidth) << "a card with a value shows no mark";

    const std::string folder = TAL_UI_FOLDER;
    // The plate asks for its pictures under TAL_UI_FOLDER while the fixture wrote them under
    // kUiDiskFolder; both must lead to the same files.
    plate.SetPicture(folder + "crest.bmp", 0);
    EXPECT_EQ(plate.pictureName, folder + "crest.bmp") << "no .gif of it: the .bmp";
    // With 0 as the second argument the 24-pixel picture adds 1 column; with 1, below, it adds 5
    // columns and makes the height 24 + 4.
    EXPECT_EQ(plate.width, plate.textWidth + 25);
    plate.SetPicture(folder + "banner.bmp", 1);
    EXPECT_EQ(plate.pictureName, folder + "banner.gif") << "the .gif is preferred";
    // The sum starts from textWidth again: a new picture replaces the one before and does not add
    // to it.
    EXPECT_EQ(plate.width, plate.textWidth + 29);
    EXPECT_EQ(plate.height, 28);
    plate.SetPicture(folder + "missing.bmp", 0);
    // A picture that cannot be found clears the name, so the banner set before does not stay.
    EXPECT_TRUE(plate.pictureName.empty());

    plate.SetSingleName("Tamsin Vell");
    EXPECT_EQ(plate.lines, Lines{"Tamsin Vell"});
    // One line by the rule of the name cards: (12 + 2) x 1 + 6 = 20.
    EXPECT_EQ(plate.height, 12 + 8);
    plate.OnDraw();
    int textPixels = 0;
    for (uint32_t i = 0; i < plate.canvas->width * plate.canvas->height; ++i)
        textPixels += (plate.canvas->pixels[i] & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(textPixels, 0) << "the name is drawn in white";

    UIVerticalNameBalloonText upright;
    upright.Create(8, 8);
    upright.SetSingleName("Orla");
    // The upright plate is one letter column wide, 12 + 8, and grows downwards with the name.
    EXPECT_EQ(upright.width, 12 + 8);
    EXPECT_GT(upright.height, upright.width) << "the name stands upright";
    EXPECT_FALSE(upright.IsHitTestable());
}

}  // namespace
