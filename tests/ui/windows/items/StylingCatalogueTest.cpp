// The styling catalogue over Lua data: answers kept between frames, and the
// sizes, positions, prices and item ids that data may not carry refused and
// logged once. The preview's arrows step through it.
#include "StylingTestSupport.h"
#include "foundation/Log.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace styling_test {

// Checks the catalogue's answers against small Lua tables, and then the preview that steps through
// those tables. The log sink appends to one static list, which lets a test count the refusals a
// bad table causes. The catalogue keeps what Lua told it, so a test that runs a script to change
// the tables calls Clear before asking again. The last tests look at table names per job and at
// the preview's own controls.
std::vector<std::string>& LoggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

class StylingCatalogueTest : public StylingFixture {
protected:
    void SetUp() override {
        StylingFixture::SetUp();
        // Emptied after the base SetUp and before the sink is set, so the count starts at zero for
        // each test and leaves out lines logged during setup.
        LoggedLines().clear();
        tal::SetLogSink([](const std::string& line) { LoggedLines().push_back(line); });
    }
    void TearDown() override {
        // The sink is removed before the base TearDown, so lines logged while taking things down
        // are not collected.
        tal::SetLogSink(nullptr);
        StylingFixture::TearDown();
    }
};

TEST_F(StylingCatalogueTest, AnswersAreKeptSoASteadyShopAsksLuaNothing) {
    StylingCatalogue& catalogue = GetStylingCatalogue();
    EXPECT_EQ(catalogue.SizeInTable("HeadStyle"), 3);
    EXPECT_EQ(catalogue.SeqNumberOf("HeadStyle", 2), 2);
    const StylingPayment pay = catalogue.Payment("HeadPalette", 2);
    EXPECT_EQ(pay.price, 700);
    // The counter is read after each question has been asked once. The loop then asks the same
    // three questions ten times, and 30 answers must leave it unchanged.
    const uint64_t calls = catalogue.LuaCalls();
    for (int frame = 0; frame < 10; ++frame) {
        catalogue.SizeInTable("HeadStyle");
        catalogue.SeqNumberOf("HeadStyle", 2);
        catalogue.Payment("HeadPalette", 2);
    }
    EXPECT_EQ(catalogue.LuaCalls(), calls);
    // Goods 3 is paid for with an item and not with money: the price is 0, and either 11701 or
    // 7110 is named as payment.
    const StylingPayment coupon = catalogue.Payment("HeadStyle", 3);
    EXPECT_EQ(coupon.price, 0);
    EXPECT_EQ(coupon.item, 11701);
    EXPECT_EQ(coupon.alternative, 7110);
    EXPECT_EQ(catalogue.SizeInTable("NoSuchTable"), 0);
    EXPECT_TRUE(catalogue.IsColouringAllowed(2)) << "asked of the Felyn hair styles only";
    EXPECT_FALSE(catalogue.IsColouringAllowed(1));
}

TEST_F(StylingCatalogueTest, HostileDataIsRefusedAndLoggedOnce) {
    // The script replaces StylingShopGoods as a whole, so the fixture's tables are gone in this
    // test. Each of the first five price rows has one bad field, and row 6 is sound. The two
    // functions are wrapped, with the old ones kept in locals: only "Minus" and goods 77 get a
    // false answer, and other calls pass through. The price 2000000000 still fits a signed 32-bit
    // integer, so it takes a limit on prices to refuse it.
    Run(R"(
StylingShopGoods = {
  Huge = {}, Minus = {},
  Prices = {
    { goods = 1, price = -5, coupon = 0, couponBox = 0 },
    { goods = 2, price = 2000000000, coupon = 0, couponBox = 0 },
    { goods = 3, price = 10, coupon = -7, couponBox = 0 },
    { goods = 4, price = 0, coupon = 0, couponBox = -1 },
    { goods = -9, price = 10, coupon = 0, couponBox = 0 },
    { goods = 6, price = 10, coupon = 0, couponBox = 0 },
  },
}
for i = 1, 5000 do StylingShopGoods.Huge[i] = { goods = i, price = 1, coupon = 0, couponBox = 0 } end
local size = StylingShop_GetSizeInTable
function StylingShop_GetSizeInTable(name)
  if name == "Minus" then return -3 end
  return size(name)
end
local seq = StylingShop_GetSeqnumber_by_goods
function StylingShop_GetSeqnumber_by_goods(name, goods)
  if goods == 77 then return 70000 end
  return seq(name, goods)
end
)");
    StylingCatalogue& catalogue = GetStylingCatalogue();
    // Drops answers kept from before the script ran, which would otherwise hide the new tables.
    catalogue.Clear();
    EXPECT_EQ(catalogue.SizeInTable("Huge"), 0) << "more goods than a table may list";
    EXPECT_EQ(catalogue.SizeInTable("Minus"), 0);
    struct Case {
        int32_t goods;
        int32_t price, item, alternative;
    };
    // One bad field voids the whole payment: goods 3 has a fair price of 10, but its coupon of -7
    // turns the price to 0 too. Goods 6 shows that a sound row after bad ones is still read.
    const Case cases[] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {6, 10, 0, 0}};
    for (const Case& c : cases) {
        const StylingPayment pay = catalogue.Payment("Prices", c.goods);
        EXPECT_EQ(pay.price, c.price) << c.goods;
        EXPECT_EQ(pay.item, c.item) << c.goods;
        EXPECT_EQ(pay.alternative, c.alternative) << c.goods;
    }
    // Position 5 holds goods -9, so the caller's own value, 42, comes back. Position 6 holds 6.
    EXPECT_EQ(catalogue.GoodsAt("Prices", 5, 42), 42) << "a negative goods keeps the value";
    EXPECT_EQ(catalogue.GoodsAt("Prices", 6), 6);
    EXPECT_EQ(catalogue.SeqNumberOf("Prices", 77), 0) << "a position past the table";
    const size_t logged = LoggedLines().size();
    // Eight refusals: the sizes of Huge and Minus (2), the payments of goods 1 to 4 (4), the goods
    // -9 (1) and the position 70000 (1).
    EXPECT_EQ(logged, 8u);
    // Clear forgets the answers but not which refusals were logged: both questions below are asked
    // afresh, yet the count stays at 8.
    catalogue.Clear();
    catalogue.SizeInTable("Minus");
    catalogue.Payment("Prices", 1);
    EXPECT_EQ(LoggedLines().size(), logged) << "each refusal is logged once";
}

TEST_F(StylingCatalogueTest, StepsWrapThroughATableAndLeaveEmptyOnesAlone) {
    Run(R"(
StylingShopGoods.One = { { goods = 9, price = 1, coupon = 0, couponBox = 0 } }
StylingShopGoods.Empty = {}
)");
    // The new tables are added beside the fixture's own, so HeadStyle with its goods 1, 2 and 3 is
    // still there.
    GetStylingCatalogue().Clear();
    struct Case {
        const char* table;
        int32_t from;
        int32_t next, prev;
    };
    // Stepping wraps at both ends: from 3 the next is 1, and from 1 the previous is 3. A table of
    // one goods leads back to 9 itself, while an empty or missing table leaves the 4 as it was.
    const Case cases[] = {
        {"HeadStyle", 2, 3, 1}, {"HeadStyle", 3, 1, 2}, {"HeadStyle", 1, 2, 3},
        {"HeadStyle", 50, 1, 3},  // not listed: first to the right, last to the left
        {"One", 9, 9, 9},         {"Empty", 4, 4, 4},   {"Missing", 4, 4, 4},
    };
    for (const Case& c : cases) {
        int32_t value = c.from;
        UIDisplayCharacter::NextGoods(c.table, value);
        EXPECT_EQ(value, c.next) << c.table << " " << c.from;
        // NextGoods wrote its result into value, so the start is restored before the step the
        // other way.
        value = c.from;
        UIDisplayCharacter::PrevGoods(c.table, value);
        EXPECT_EQ(value, c.prev) << c.table << " " << c.from;
    }
}

TEST_F(StylingCatalogueTest, TheArrowsUseTheFelynTablesForThoseJobs) {
    EXPECT_EQ(StylingCategoryTableName(kStylingHeadStyle), "HeadStyle");
    // The job is read from the game state on each call, so changing it here is enough to switch
    // the names.
    GetGameState().m_identity.job = kFelynJob;
    // Listed for categories 1 to 7, hence the index category - 1. Only hair style, body palette
    // and body style change their name for this job; the hair palette and the three accessory
    // tables keep theirs.
    const std::string expected[] = {"HeadPalette",  "FelynHeadStyle",  "FelynBodyPalette", "TopAccessory",
                                    "MidAccessory", "BottomAccessory", "FelynBodyStyle"};
    for (int category = 1; category <= 7; ++category)
        EXPECT_EQ(StylingCategoryTableName(category), expected[category - 1]) << category;
    // For category 9 the prefix is all that comes back, with no table name after it.
    EXPECT_EQ(StylingCategoryTableName(9), "Felyn");
}

TEST_F(StylingCatalogueTest, ThePreviewsControlsTurnStepAndReset) {
    // Made without a parent window, so the test owns it and deletes it at the end.
    auto* preview = new UIDisplayCharacter;
    preview->Create(120, 122);
    EXPECT_EQ(preview->look.headStyle, 1) << "the player's look";
    EXPECT_NE(preview->favouriteButton, nullptr);
    // Directions run from 0 to 7 and wrap: a left turn takes 7 to 0, and a right turn takes 0 back
    // to 7.
    preview->look.direction = 7;
    preview->SendMsg(nullptr, 6, UIDisplayCharacter::kTurnLeft);
    EXPECT_EQ(preview->look.direction, 0);
    preview->SendMsg(nullptr, 6, UIDisplayCharacter::kTurnRight);
    EXPECT_EQ(preview->look.direction, 7);
    preview->SendMsg(nullptr, 6, UIDisplayCharacter::kNextHairStyle);
    // The body palette starts at 1, so one step back wraps to the last, 3.
    preview->SendMsg(nullptr, 6, UIDisplayCharacter::kPrevBodyPalette);
    EXPECT_EQ(preview->look.headStyle, 2);
    EXPECT_EQ(preview->look.bodyPaletteNum, 3);
    preview->ToggleTopAccessory(5, 2205);
    // Refresh restores the styles, palettes and accessory view from the player, but leaves the
    // chosen goods number and the direction alone.
    preview->SendMsg(nullptr, 6, UIDisplayCharacter::kRefresh);
    EXPECT_EQ(preview->look.headStyle, 1);
    EXPECT_EQ(preview->look.bodyPaletteNum, 1);
    EXPECT_EQ(preview->look.topAccNum, 0) << "the player's view";
    EXPECT_EQ(preview->look.topAccGoods, 2205) << "the goods stay";
    EXPECT_EQ(preview->look.direction, 7);
    preview->ToggleMidAccessory(6, 20001);
    // Unlike a refresh, toggling the same view off clears the goods number along with the view.
    preview->ToggleMidAccessory(6, 20001);
    EXPECT_EQ(preview->look.midAccNum, 0) << "the same view again takes it off";
    EXPECT_EQ(preview->look.midAccGoods, 0);
    delete preview;

    // Built with true, the preview makes no child controls and ignores their messages, so the hair
    // style stays at 1.
    auto* bare = new UIDisplayCharacter(true);
    bare->Create(120, 122);
    EXPECT_TRUE(bare->GetChildren().empty());
    bare->SendMsg(nullptr, 6, UIDisplayCharacter::kNextHairStyle);
    EXPECT_EQ(bare->look.headStyle, 1) << "no controls, no answers";
    delete bare;
}

}  // namespace styling_test
