// The older cash shop's pictures in the sample data: its backdrop with the
// goods and cart panes, the ten labelled tabs, the page arrows, its buy,
// empty and close buttons, and the small icon that calls it.
#include "SampleInterface.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kCashUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

std::vector<uint8_t> CashBackdrop() {
    return EncodeBmp24(640, 540, [](int x, int y) -> uint32_t {
        if (y < 17) return 0x5A6A8C;                                       // the title strip
        if (x == 0 || x == 639 || y == 539) return 0x3C3430;
        const bool goods = x >= 64 && x <= 443 && y >= 50 && y <= 472;
        const bool cart = x >= 446 && x <= 620 && y >= 50 && y <= 472;
        if (goods || cart) {
            const int row = (y - 56) % 106;
            if (y >= 56 && row == 105) return 0xC8C0B4;                    // row rules
            if (goods && x == 251) return 0xC8C0B4;                       // the column rule
            return goods ? 0xF4F0E8 : 0xECF0F4;
        }
        return y >= 480 ? 0xB8B0A4 : 0xDCD6CC;
    });
}

// A page arrow of 12 x 12: a dark triangle, doubled for the first and last page.
std::vector<uint8_t> CashPageArrow(bool left, bool twice) {
    return EncodeBmp24(12, 12, [=](int x, int y) -> uint32_t {
        const int dy = y < 6 ? 5 - y : y - 6;
        auto in = [&](int tip) { return left ? x >= tip + dy && x <= tip + 5 : x <= tip - dy && x >= tip - 5; };
        const bool lit = twice ? (left ? in(1) || in(6) : in(10) || in(5)) : (left ? in(3) : in(8));
        return lit ? 0x3C3430 : 0xDCD6CC;
    });
}

}  // namespace

void AddSampleCashShop(std::map<std::string, std::vector<uint8_t>>& files) {
    files[kCashUi + "basic_interface/NC_BackGround3.bmp"] = CashBackdrop();
    // 신규, 인기, 한정, 임대장비, 영구장비, 버프, 회복, 기타, 특가, 검색
    const std::pair<const char*, const char*> tabs[] = {
        {"\xEC\x8B\xA0\xEA\xB7\x9C", "NEW"},
        {"\xEC\x9D\xB8\xEA\xB8\xB0", "HOT"},
        {"\xED\x95\x9C\xEC\xA0\x95", "LIMIT"},
        {"\xEC\x9E\x84\xEB\x8C\x80\xEC\x9E\xA5\xEB\xB9\x84", "RENT"},
        {"\xEC\x98\x81\xEA\xB5\xAC\xEC\x9E\xA5\xEB\xB9\x84", "GEAR"},
        {"\xEB\xB2\x84\xED\x94\x84", "BUFF"},
        {"\xED\x9A\x8C\xEB\xB3\xB5", "HEAL"},
        {"\xEA\xB8\xB0\xED\x83\x80", "ETC"},
        {"\xED\x8A\xB9\xEA\xB0\x80", "SALE"},
        {"\xEA\xB2\x80\xEC\x83\x89", "FOUND"},
    };
    for (const auto& [name, label] : tabs)
        AddSampleLabelledButton(files, std::string("basic_interface/") + name, {"b", "a", "a"}, 56, 40, label, 0x6A7A9C);
    files[kCashUi + "NC_FirstPage.bmp"] = CashPageArrow(true, true);
    files[kCashUi + "NC_PrevPage.bmp"] = CashPageArrow(true, false);
    files[kCashUi + "NC_NextPage.bmp"] = CashPageArrow(false, false);
    files[kCashUi + "NC_LastPage.bmp"] = CashPageArrow(false, true);
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    AddSampleLabelledButton(files, "btn_buy", plain, 42, 20, "BUY", 0x3C7A5A);
    AddSampleLabelledButton(files, "btn_close", plain, 42, 20, "CLOSE", 0x6A5A5A);
    AddSampleLabelledButton(files, "btn_refresh", plain, 42, 20, "STOCK", 0x7A6A3C);
    AddSampleLabelledButton(files, "basic_interface/cash_call", {"_1", "_2", "_3"}, 43, 43, "CASH", 0xB08A2C);
}

}  // namespace tal::tools
