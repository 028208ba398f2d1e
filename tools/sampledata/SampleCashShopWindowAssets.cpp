/*
 * Draws the cash shop window's pictures pixel by pixel and adds them, with the Lua script of its
 * banner, to a map from archive path to file bytes. Small painters for a bordered box, a tab, an
 * arrow, a dot and a sign each return one encoded bitmap, and AddSampleCashShopWindowAssets calls
 * them with the size and colours of each look. The painters share no state but the key colour, so
 * the order of the calls is free. The file names are not, since the script names two of the
 * pictures.
 */
#include "SampleCashShopWindowAssets.h"

#include "SampleMap.h"

#include <cstdlib>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/cashshop/"
const std::string kShopUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/cashshop/";
// Painted where a picture has no shape of its own: the cut corners of the tabs and the ground
// around the dots, the sold-out mark, the tonic and the cap.
constexpr uint32_t kShopKey = 0xFF00FF;

// The banner script: two pictures, each with its web page.
constexpr const char* kBannerScript = R"(-- The cash shop's banner: each picture with the page it opens.
function set_cashshop_banner()
  add_cashshop_banner("banner_lanterns.bmp", "https://example.org/talvenor/lantern-week")
  add_cashshop_banner("banner_tonics.bmp", "https://example.org/talvenor/tonic-sale")
end
)";

// The border is counted in w and h: a 7 x 3 box has a single row of face, 5 pixels wide.
std::vector<uint8_t> Box(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : face;
    });
}

// The backdrop: title strip, banner place, tab row, goods pane, the cart's
// column with its balances, and the search and page row.
std::vector<uint8_t> ShopBackdrop(bool limited) {
    // The first test that matches a pixel wins, so the title strip also covers the top of the side
    // rims. limited changes nothing but the goods pane's colour.
    return EncodeBmp24(723, 540, [limited](int x, int y) -> uint32_t {
        if (y < 17) return 0x4A5A7C;
        if (x == 0 || x == 722 || y == 539) return 0x3C3430;
        // x 3 to 533 and y 18 to 68 make 531 x 51, the size that Banner draws.
        if (x >= 3 && x < 534 && y >= 18 && y < 69) return 0x2C2C3C;
        if (x >= 6 && x < 532 && y >= 104 && y < 492) return limited ? 0xF6ECE0 : 0xF4F0E8;
        if (x >= 533 && x < 720 && y >= 20 && y < 88) return 0x5A6A8C;
        if (x >= 533 && x < 720 && y >= 90 && y < 112) return 0x7A6A5A;
        if (x >= 536 && x < 718 && y >= 464 && y < 512) return 0xE8E4DC;
        if (x >= 536 && x < 656 && y >= 514 && y < 536) return 0x6A5A4A;
        if (x >= 10 && x < 310 && y >= 516 && y < 536) return 0xFFFFFF;
        return 0xDCD6CC;
    });
}

std::vector<uint8_t> Tab(uint32_t face) {
    return EncodeBmp24(56, 22, [face](int x, int y) -> uint32_t {
        // Cuts three pixels from each upper corner: (0,0), (1,0) and (0,1) on the left and their
        // mirror images on the right.
        if ((x < 2 && y < 2 - x) || (x > 53 && y < x - 53)) return kShopKey;
        return x == 0 || y == 0 || x == 55 ? 0x3C3430 : face;
    });
}

std::vector<uint8_t> Arrow(bool left, bool twice, uint32_t ink) {
    return EncodeBmp24(14, 14, [=](int x, int y) -> uint32_t {
        const int dy = std::abs(y - 7);
        // A triangle six columns deep with its tip on row 7. For left and tip 4, row 7 fills x 4
        // to 9 and row 12 only x 9; the right-hand form is the mirror image.
        auto in = [&](int tip) { return left ? x >= tip + dy && x <= tip + 5 : x <= tip - dy && x >= tip - 5; };
        // The tips of a doubled arrow lie five apart, so its triangles share one column: 1 to 6
        // and 6 to 11.
        const bool lit = twice ? (left ? in(1) || in(6) : in(12) || in(7)) : (left ? in(4) : in(9));
        return lit ? ink : 0xDCD6CC;
    });
}

std::vector<uint8_t> Dot(bool on) {
    return EncodeBmp24(8, 8, [on](int x, int y) -> uint32_t {
        // Doubled distances keep the sums whole, as the middle lies between pixels 3 and 4. At
        // (1,1) they give 25 + 25 = 50, just over 49, so that corner is left out.
        const int dx = 2 * x - 7, dy = 2 * y - 7;
        if (dx * dx + dy * dy > 49) return kShopKey;
        return on ? 0xF0C040 : 0x808890;
    });
}

// A banner of 531 x 51: stripes in two colours and a row of lamps.
std::vector<uint8_t> Banner(uint32_t a, uint32_t b, uint32_t lamp) {
    return EncodeBmp24(531, 51, [=](int x, int y) -> uint32_t {
        // Lamps of radius 10 stand at x 30, 90 and so on to 510. They are tested before the
        // diagonal stripes and therefore lie on top of them.
        const int cx = (x % 60) - 30, cy = y - 22;
        if (cx * cx + cy * cy < 100) return lamp;
        return ((x + y) / 12) % 2 ? a : b;
    });
}

std::vector<uint8_t> Sign(bool plus, int step) {
    return EncodeBmp24(9, 9, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 8 || y == 8) return 0x5A5040;
        if (y == 4 && x >= 2 && x <= 6) return 0x202020;
        if (plus && x == 4 && y >= 2 && y <= 6) return 0x202020;
        // Each step darkens all three channels by 0x10: step 2 gives 0xC8C0B0.
        return 0xE8E0D0 - 0x101010 * step;
    });
}

}  // namespace

void AddSampleCashShopWindowAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The length is measured up to the terminating zero, so the zero itself is not written.
    files["data/LuaFiles514/Lua Files/DataInfo/tb_cashshop_banner.lua"] =
        std::vector<uint8_t>(kBannerScript, kBannerScript + std::char_traits<char>::length(kBannerScript));
    files[kShopUi + "img_shop_bg.bmp"] = ShopBackdrop(false);
    files[kShopUi + "img_shop_bg2.bmp"] = ShopBackdrop(true);
    // Number 8 gets no picture here, and 9 has an off face of its own.
    for (int tab : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
        const std::string stem = kShopUi + "img_shop_tap" + std::to_string(tab);
        files[stem + "_off.bmp"] = Tab(tab == 9 ? 0xD8B890 : 0xC8C8D8);
        files[stem + "_on.bmp"] = Tab(0xFFFFFF);
        files[stem + "_disable.bmp"] = Tab(0xA0A0A0);
    }
    files[kShopUi + "bt_arrowL_off.bmp"] = Arrow(true, false, 0x3C3430);
    files[kShopUi + "bt_arrowL_on.bmp"] = Arrow(true, false, 0xA04020);
    files[kShopUi + "bt_arrowR_off.bmp"] = Arrow(false, false, 0x3C3430);
    files[kShopUi + "bt_arrowR_on.bmp"] = Arrow(false, false, 0xA04020);
    files[kShopUi + "bt_arrowL2_off.bmp"] = Arrow(true, true, 0x3C3430);
    files[kShopUi + "bt_arrowL2_on.bmp"] = Arrow(true, true, 0xA04020);
    files[kShopUi + "bt_arrowR2_off.bmp"] = Arrow(false, true, 0x3C3430);
    files[kShopUi + "bt_arrowR2_on.bmp"] = Arrow(false, true, 0xA04020);
    const struct {
        const char* stem;
        int w, h;
        uint32_t face;
    } buttons[] = {
        {"btn_charge", 70, 20, 0xC08A2C}, {"btn_refresh", 70, 20, 0x7A6A3C}, {"btn_buy", 54, 20, 0x3C7A5A},
        {"btn_add", 72, 18, 0x5A7AA0},
    };
    for (const auto& b : buttons) {
        files[kShopUi + b.stem + "_normal.bmp"] = Box(b.w, b.h, b.face, 0x2C2420);
        // A pressed face is 0x20 darker in each channel: 0xC08A2C becomes 0xA06A0C. A channel
        // below 0x20 would borrow from the next one, so a new face colour has to stay at or above
        // that.
        files[kShopUi + b.stem + "_press.bmp"] = Box(b.w, b.h, b.face - 0x202020, 0x2C2420);
    }
    // The size repeats btn_add's entry in the table above; the two have to change together.
    files[kShopUi + "btn_add_disable.bmp"] = Box(72, 18, 0xB0B0B0, 0x707070);
    files[kShopUi + "btn_searchbar_normal.bmp"] = Box(20, 20, 0x8C9CB8, 0x3C4458);
    files[kShopUi + "btn_searchbar_over.bmp"] = Box(20, 20, 0xA0B0CC, 0x3C4458);
    files[kShopUi + "btn_searchbar_press.bmp"] = Box(20, 20, 0x6C7C98, 0x3C4458);
    files[kShopUi + "img_shop_itemBg.bmp"] = Box(172, 126, 0x8C7A6A, 0x5A4A3C);
    files[kShopUi + "img_shop_item_bg2.bmp"] = Box(172, 189, 0x9C7A5A, 0x5A4A3C);
    files[kShopUi + "img_shop_itemBg2.bmp"] = Box(172, 54, 0xF4ECDC, 0xB0A080);
    files[kShopUi + "img_shop_cart_bg.bmp"] = Box(185, 350, 0xE0D8C8, 0x8C7A6A);
    files[kShopUi + "img_shop_soldout.bmp"] = EncodeBmp24(60, 20, [](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == 59 || y == 19 || (x + y) % 9 == 0 ? 0xC02020 : kShopKey;
    });
    files[kShopUi + "shop_scroll_up.bmp"] = Box(7, 7, 0x8C7A6A, 0x5A4A3C);
    files[kShopUi + "shop_scroll_down.bmp"] = Box(7, 7, 0x8C7A6A, 0x5A4A3C);
    files[kShopUi + "shop_bar_up.bmp"] = Box(7, 3, 0x6A5A4A, 0x6A5A4A);
    files[kShopUi + "shop_bar_mid.bmp"] = Box(7, 4, 0x7A6A5A, 0x7A6A5A);
    files[kShopUi + "shop_bar_down.bmp"] = Box(7, 3, 0x6A5A4A, 0x6A5A4A);
    files[kShopUi + "btn_close.bmp"] = EncodeBmp24(9, 9, [](int x, int y) -> uint32_t {
        return x == y || x == 8 - y ? 0x802020 : 0xE8E0D0;
    });
    // One number picks both the file's suffix and how dark Sign paints the face, so normal is the
    // lightest and press the darkest.
    for (int step = 0; step < 3; ++step) {
        const char* look = step == 0 ? "normal" : step == 1 ? "over" : "press";
        files[kShopUi + "btn_plus_" + look + ".bmp"] = Sign(true, step);
        files[kShopUi + "btn_minus_" + look + ".bmp"] = Sign(false, step);
    }
    files[kShopUi + "btn_ad_off.bmp"] = Dot(false);
    files[kShopUi + "btn_ad_on.bmp"] = Dot(true);
    // This name and the next have to match those in kBannerScript.
    files[kShopUi + "banner_lanterns.bmp"] = Banner(0x283860, 0x304070, 0xF0C040);
    files[kShopUi + "banner_tonics.bmp"] = Banner(0x285838, 0x306840, 0xC060D0);
    // The goods' pictures for the cells (the blade has its own already).
    const std::string collection = kShopUi.substr(0, kShopUi.size() - 9) + "collection/";
    // Cutting the nine characters of "cashshop/" from kShopUi puts collection/ beside that folder.
    // The bottle's round body begins at row 31, where the neck ends, so the two join.
    files[collection + "_dewberry_tonic.bmp"] = EncodeBmp24(60, 80, [](int x, int y) -> uint32_t {
        const int dx = x - 30, dy = y - 50;
        if (dx * dx + dy * dy < 400) return 0x9030A0;
        return x >= 26 && x <= 34 && y >= 12 && y < 32 ? 0x806040 : kShopKey;
    });
    files[collection + "_frost_cap.bmp"] = EncodeBmp24(60, 80, [](int x, int y) -> uint32_t {
        const int dx = x - 30, dy = y - 50;
        if (y <= 50 && dx * dx + dy * dy < 500) return 0x4070C0;
        return y > 50 && y < 58 && x > 6 && x < 54 ? 0xE0E8F0 : kShopKey;
    });
    files[collection + "_reed_almanac.bmp"] = Box(50, 70, 0x6A4A2A, 0x3A2A1A);
}

}  // namespace tal::tools
