// The exchange window's and the accept boxes' pictures: the title strip, the
// two-pane body, the exchange button with its states, the greyed buttons
// under the hidden ones, and the small box. All drawn here.
#include "SampleTradeAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <array>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kTradeUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kTradeFrame = 0x5A4A3A;
constexpr uint32_t kTradePane = 0xF4EEE4;
constexpr uint32_t kTradeBody = 0xD8CCBC;

std::vector<uint8_t> TradeBody() {
    return EncodeBmp24(560, 360, [](int x, int y) -> uint32_t {
        if (x == 0 || x == 559 || y == 359) return kTradeFrame;
        const bool leftPane = x >= 4 && x < 276 && y >= 4 && y < 314;
        const bool rightPane = x >= 283 && x < 555 && y >= 4 && y < 314;
        const bool leftMoney = x >= 140 && x < 236 && y >= 310 && y < 332;
        const bool rightMoney = x >= 420 && x < 516 && y >= 310 && y < 332;
        if (leftPane || rightPane || leftMoney || rightMoney) return kTradePane;
        return kTradeBody;
    });
}

}  // namespace

void AddSampleTradeAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files.emplace(kTradeUi + "basic_interface/titlebar_fix2.bmp", EncodeBmp24(560, 17, [](int, int y) -> uint32_t {
                      return y == 16 ? kTradeFrame : 0x8C6A3C + static_cast<uint32_t>(y) * 0x020202;
                  }));
    files.emplace(kTradeUi + "basic_interface/exchange_bg2.bmp", TradeBody());
    AddSampleCommonButtons(files);
    AddSampleMessageBoxPanel(files);
}

}  // namespace tal::tools
