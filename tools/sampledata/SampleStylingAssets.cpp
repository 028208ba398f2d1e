/*
 * Writes the styling shop's two Lua scripts and draws its pictures into one map of archive paths.
 * The goods script is generated from kSampleStylingTables and priced by SampleStylingPrice, then
 * followed by a second script that replaces the accessory tables; the fixed function script reads
 * the resulting global StylingShopGoods whenever it is called. Pictures come from small painters
 * that map a coordinate and a state to a colour, and reach the map through Put or the shared
 * labelled button helper.
 */
#include "SampleStylingAssets.h"
#include "SampleStylingTabAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace tal::tools {
// Named, not anonymous: the sample tools build in unity units.
namespace styling_assets {

// "data/texture/유저인터페이스/styleshop/"
const std::string kStyleUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/styleshop/";
constexpr uint32_t kKey = 0xFF00FF;

constexpr int kCouponItem = 11701;
constexpr int kCouponBoxItem = 7110;
// The first goods of each accessory table is the sample item table's cap;
// the others are ids of their own table's range.
constexpr int kSampleCap = 2205;

// Matches BodyStyle and FelynBodyStyle but not the BodyPalette tables. SampleStylingPrice makes
// the same test on the name, so a renamed table must still satisfy both.
bool IsCostume(const std::string& table) { return table.find("BodyStyle") != std::string::npos; }
bool IsAccessory(const std::string& table) { return table.find("Accessory") != std::string::npos; }

std::vector<uint8_t> Solid(int w, int h, uint32_t fill, uint32_t border) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? border : fill;
    });
}

// Names are relative to the styleshop folder. The bytes are taken by value and moved in, and a
// picture already stored under that name is replaced.
void Put(std::map<std::string, std::vector<uint8_t>>& files, const std::string& name, std::vector<uint8_t> bytes) {
    files[kStyleUi + name] = std::move(bytes);
}

// The shop's backdrop: the title strip left to the frame, the tab column
// and the page area, the money strip at the foot.
std::vector<uint8_t> Backdrop() {
    return EncodeBmp24(400, 250, [](int x, int y) -> uint32_t {
        // The first match wins, so the order shapes the picture: the key strip cuts off the side
        // borders above row 17, and the tab column runs down past the money strip, which therefore
        // starts at x = 38.
        if (y < 17) return kKey;
        if (x == 0 || x == 399 || y == 249) return 0x4A3C38;
        if (x < 38) return 0xD8CCC4;
        if (y >= 222) return 0xE8DCD4;
        return 0xF6F0EA;
    });
}

// A little arrow, pointing left or right, light when hovered.
std::vector<uint8_t> Arrow(bool left, bool lit) {
    return EncodeBmp24(14, 20, [=](int x, int y) -> uint32_t {
        // Rows 9 and 10 both give 0, which makes the arrow symmetric with a tip two rows high. The
        // left arrow spans x = 2 to 11 there and shrinks to 10 and 11 at dy = 8; the right one
        // mirrors it. Rows 0 and 19 have dy = 9 and stay blank.
        const int dy = y < 10 ? 9 - y : y - 10;
        const int tip = left ? 2 + dy : 11 - dy;
        const bool in = left ? x >= tip && x <= 11 : x <= tip && x >= 2;
        if (!in || dy > 8) return kKey;
        return lit ? 0xC87850 : 0x8C5A46;
    });
}

// A round button of 18 x 18 with a mark: a star, a circle arrow or a turn arrow.
std::vector<uint8_t> RoundButton(char mark, int state) {
    // State 0 is the resting face, 1 the hovered one, and any other value the pressed or switched
    // on one.
    const uint32_t face = state == 0 ? 0xB89C8C : state == 1 ? 0xD0B4A4 : 0x8C7062;
    return EncodeBmp24(18, 18, [=](int x, int y) -> uint32_t {
        const int dx = x - 9, dy = y - 9;
        // Squared distances avoid roots: up to 49 is the face, 50 to 64 the dark rim, and beyond
        // that the key colour.
        const int r2 = dx * dx + dy * dy;
        if (r2 > 64) return kKey;
        if (r2 > 49) return 0x5A4A44;
        bool lit = false;
        if (mark == '*')
            lit = (dx == 0 && dy >= -4 && dy <= 4) || (dy == 0 && dx >= -4 && dx <= 4) || (dx == dy && dx * dx <= 9);
        // A ring between radius 3 and 4 with its upper right quarter left open, which makes it
        // read as a circle arrow.
        if (mark == 'o') lit = r2 >= 9 && r2 <= 16 && !(dx > 0 && dy < 0);
        // A level shaft plus a head that opens from the tip: dx = -4 is lit at dy = 0, dx = -3 at
        // dy = 1 and -1, and so on to dx = -1. The next line mirrors it.
        if (mark == '<') lit = (dy == 0 && dx >= -4 && dx <= 4) || (dx + 4 == (dy < 0 ? -dy : dy) * 1 && dx <= -1);
        if (mark == '>') lit = (dy == 0 && dx >= -4 && dx <= 4) || (4 - dx == (dy < 0 ? -dy : dy) * 1 && dx >= 1);
        return lit ? 0xFFF4E8 : face;
    });
}

// The strokes are placed from the width so that one painter serves both box sizes; at w = 17 they
// lie where x - y is 4 or 5 and where x + y is 15 or 16. The border is tested first and is never
// drawn over. Grey has no effect on an unchecked box.
std::vector<uint8_t> Check(bool checked, bool grey, int w, int h) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0x6A5A54;
        if (checked && (x - y == w / 4 || x - y == w / 4 + 1) && x >= 3) return grey ? 0x9C9C9C : 0xB03C3C;
        if (checked && (x + y == w - 2 || x + y == w - 1) && x <= w / 2) return grey ? 0x9C9C9C : 0xB03C3C;
        return 0xFFFFFF;
    });
}

// The hair colours of the grid: a swatch of 20 x 14 each.
uint32_t HairColour(int k) {
    static constexpr uint32_t kColours[] = {0x2C2420, 0x6A4028, 0xB07838, 0xE0C070, 0xB03C30, 0xE08CA0,
                                            0x4060B0, 0x50A060, 0x8C60B0, 0xC8C8C8, 0xF0F0E8, 0x308890};
    // The index wraps, so k = 12 gives the first colour again; a negative k becomes a large
    // unsigned number and still lands inside the table.
    return kColours[static_cast<size_t>(k) % std::size(kColours)];
}

std::vector<uint8_t> Swatch(int k, int state) {
    // The states follow the order of the file names in AddSampleStylingAssets: off, hovered, on.
    // The frame is two pixels wide and leaves 16 x 10 of hair colour.
    const uint32_t frame = state == 2 ? 0xFFD040 : state == 1 ? 0xA08878 : 0x5A4A44;
    return EncodeBmp24(20, 14, [=](int x, int y) -> uint32_t {
        if (x <= 1 || y <= 1 || x >= 18 || y >= 12) return frame;
        return HairColour(k);
    });
}

}  // namespace styling_assets

// Positions count from 1 as in Lua, and a missing table or goods gives position 0. The first
// costume has the goods number 0, which GetGoods also returns for a missing entry, so the position
// is the surer test of presence. With duplicate goods the first entry wins. Unknown styles count
// as colourable, since an entry must say coloring = false to be refused. The header's extern
// declaration gives this const array external linkage.
const char kSampleStylingFunctions[] = R"(
local function goodsOf(name)
  return StylingShopGoods[name]
end

function StylingShop_GetSizeInTable(name)
  local t = goodsOf(name)
  if t == nil then return 0 end
  return #t
end

function StylingShop_GetGoods(name, position)
  local t = goodsOf(name)
  if t == nil or t[position] == nil then return 0 end
  return t[position].goods
end

local function find(name, goods)
  local t = goodsOf(name)
  if t == nil then return 0, nil end
  for i, g in ipairs(t) do
    if g.goods == goods then return i, g end
  end
  return 0, nil
end

function StylingShop_GetSeqnumber_by_goods(name, goods)
  local i = find(name, goods)
  return i
end

function StylingShop_GetIsFelyn_by_goods(name, goods)
  local _, g = find(name, goods)
  return g ~= nil and g.felyn == true
end

function StylingShop_GetIsColoring_by_goods(style)
  local _, g = find("FelynHeadStyle", style)
  return g == nil or g.coloring ~= false
end

function StylingShop_GetPayment_by_goods(name, goods)
  local _, g = find(name, goods)
  if g == nil then return 0, 0, 0 end
  return g.price, g.coupon, g.couponBox
end
)";

// Each generated row takes its position i from 1, the same position that SampleStylingPrice
// expects. A goodsPerTable of 0 leaves every table but the costume tables empty.
std::string BuildSampleStylingTables(int goodsPerTable) {
    using namespace styling_assets;
    std::string s = "StylingShopGoods = {\n";
    int tableIndex = 0;
    for (const SampleStylingTable& row : kSampleStylingTables) {
        const std::string table = row.name;
        ++tableIndex;
        s += "  " + table + " = {\n";
        const int count = IsCostume(table) ? 2 : goodsPerTable;
        for (int i = 1; i <= count; ++i) {
            int goods = IsCostume(table) ? i - 1 : i;
            // The table index keeps the accessory ids apart: TopAccessory is the fourth table, so
            // its second goods is 20000 + 4000 + 2 = 24002, while MidAccessory has 25002 in that
            // place.
            if (IsAccessory(table)) goods = i == 1 ? kSampleCap : 20000 + 1000 * tableIndex + i;
            // Holds for HeadStyle and FelynHeadStyle. SampleStylingPrice returns 0 at this same
            // position, so the row costs a coupon and no florins; both places must change
            // together.
            const bool coupon = table.find("HeadStyle") != std::string::npos && i == 3;
            const bool uncoloured = table == "FelynHeadStyle" && i == 1;
            char line[200];
            std::snprintf(line, sizeof line,
                          "    { goods = %d, price = %d, coupon = %d, couponBox = %d, felyn = %s%s },\n", goods,
                          SampleStylingPrice(table, i), coupon ? kCouponItem : 0, coupon ? kCouponBoxItem : 0,
                          row.felyn ? "true" : "false", uncoloured ? ", coloring = false" : "");
            s += line;
        }
        s += "  },\n";
    }
    return s + "}\n";
}

void AddSampleStylingAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    using namespace styling_assets;
    const std::string lua = "data/LuaFiles514/Lua Files/StylingShop/";
    // The length comes from strlen, so the terminating null stays out of the script.
    files[lua + "StylingShopInfo_F.lub"] =
        std::vector<uint8_t>(kSampleStylingFunctions, kSampleStylingFunctions + std::strlen(kSampleStylingFunctions));
    // The accessory tables sell the goods of the showcase's sample items.
    const std::string tables = BuildSampleStylingTables(3) + SampleStylingAccessoryTables();
    // The order matters: the generated script assigns the whole of StylingShopGoods, and the
    // accessory script then replaces three tables inside it. The other way round, the accessory
    // goods would be lost. Three goods per table is also the least that includes the coupon row.
    files[lua + "StylingShopInfo.lub"] = std::vector<uint8_t>(tables.begin(), tables.end());

    Put(files, "bg_styling.bmp", Backdrop());
    Put(files, "bg_styling_color.bmp", Solid(110, 64, 0xECE2DA, 0xB8A89C));
    Put(files, "line_dotted_2px.bmp",
        EncodeBmp24(2, 200, [](int, int y) -> uint32_t { return y % 4 < 2 ? 0xB8A89C : kKey; }));
    Put(files, "line_dotted_1px_light.bmp",
        EncodeBmp24(190, 1, [](int x, int) -> uint32_t { return x % 3 == 0 ? 0xD8CCC4 : kKey; }));
    Put(files, "shadow_chr_off.bmp", EncodeBmp24(56, 16, [](int x, int y) -> uint32_t {
            const int dx = x - 28, dy = y - 8;
            // An ellipse with half axes 28 and 8 in whole numbers: at dx = 0 the test allows dy *
            // dy up to 28 * 28 * 16 / 196 = 64.
            return dx * dx * 16 + dy * dy * 196 <= 28 * 28 * 16 ? 0xC8BEB6 : kKey;
        }));
    Put(files, "shadow_chr_on.bmp", EncodeBmp24(56, 16, [](int x, int y) -> uint32_t {
            const int dx = x - 28, dy = y - 8;
            return dx * dx * 16 + dy * dy * 196 <= 28 * 28 * 16 ? 0xF0C890 : kKey;
        }));
    Put(files, "arrow_chr_l_upper_out.bmp", Arrow(true, false));
    Put(files, "arrow_chr_l_upper_over.bmp", Arrow(true, true));
    Put(files, "arrow_chr_r_upper_out.bmp", Arrow(false, false));
    Put(files, "arrow_chr_r_upper_over.bmp", Arrow(false, true));
    Put(files, "btn_favorite_off.bmp", RoundButton('*', 0));
    Put(files, "btn_favorite_off_over.bmp", RoundButton('*', 1));
    Put(files, "btn_favorite_on.bmp", RoundButton('*', 2));
    const std::array<const char*, 3> press{"out", "over", "press"};
    for (int state = 0; state < 3; ++state) {
        // One index picks both the file name and the face colour, so the names must stay in the
        // order of RoundButton's states.
        Put(files, std::string("btn_refresh_") + press[size_t(state)] + ".bmp", RoundButton('o', state));
        Put(files, std::string("btn_rotatearrow_l_") + press[size_t(state)] + ".bmp", RoundButton('<', state));
        Put(files, std::string("btn_rotatearrow_r_") + press[size_t(state)] + ".bmp", RoundButton('>', state));
    }
    const std::array<const char*, 3> tabs{"_off", "_off_over", "_on"};
    // These names carry the styleshop folder themselves because they do not pass through Put.
    AddSampleLabelledButton(files, "styleshop/tab_hair", tabs, 34, 48, "HAIR", 0x8C5A46);
    AddSampleLabelledButton(files, "styleshop/tab_accessories", tabs, 34, 48, "ACC", 0x5A6A8C);
    // The middle picture is named _on_over here, not _off_over, so the shared tabs array does not
    // fit.
    AddSampleLabelledButton(files, "styleshop/tab_2ndcostume", {"_off", "_on_over", "_on"}, 34, 48, "COS", 0x6A8C5A);
    AddSampleLabelledButton(files, "styleshop/tab_favorite", tabs, 34, 48, "MINE", 0x8C7A3C);
    AddSampleLabelledButton(files, "styleshop/btn_buy", {"_out", "_over", "_down"}, 74, 20, "BUY", 0x3C7A5A);
    Put(files, "btn_buy_disable.bmp", Solid(74, 20, 0xB4B0AC, 0x8C8884));
    Put(files, "checkbox_off.bmp", Solid(21, 17, 0xF0E6DE, 0xB8A89C));
    Put(files, "checkbox_mini_off.bmp", Solid(17, 13, 0xF0E6DE, 0xB8A89C));
    Put(files, "checkbox.bmp", Solid(19, 15, 0xF0E6DE, 0xB8A89C));
    Put(files, "check_able.bmp", Check(true, false, 17, 13));
    Put(files, "check_disable.bmp", Check(true, true, 17, 13));
    Put(files, "Notcheck.bmp", Check(false, false, 17, 13));
    Put(files, "checkbox_mini_on.bmp", Check(true, false, 13, 11));
    Put(files, "checkbox_mini_non.bmp", Check(false, false, 13, 11));
    Put(files, "icon_florin.bmp", EncodeBmp24(20, 20, [](int x, int y) -> uint32_t {
            const int dx = x - 10, dy = y - 10;
            const int r2 = dx * dx + dy * dy;
            if (r2 > 64) return kKey;
            return r2 > 36 ? 0xA07820 : (dx == 0 || dy == 0 ? 0xC89830 : 0xF0C848);
        }));
    // Twelve swatches, one for each entry of HairColour's table; file numbers start at 1, so k = 0
    // becomes color01.
    for (int k = 0; k < 12; ++k) {
        const std::array<const char*, 3> names{"color%02d_off.bmp", "color%02d_off_over.bmp", "color%02d_on.bmp"};
        for (int state = 0; state < 3; ++state) {
            char name[40];
            // The format comes from the names array, so each entry there must hold exactly one
            // integer conversion.
            std::snprintf(name, sizeof name, names[size_t(state)], k + 1);
            Put(files, name, Swatch(k, state));
        }
    }
}

}  // namespace tal::tools
