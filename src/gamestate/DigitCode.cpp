// The display code that windows show for character ids.
#include "gamestate/CGameState.h"

namespace {

// One-to-one; the same wherever the code is shown or copied.
constexpr char kDigitCode[10] = {'7', '3', '0', '9', '5', '1', '8', '2', '6', '4'};

}  // namespace

std::string CGameState::NumberToDigitCode(uint32_t number) {
    std::string code;
    for (uint32_t power = 1000000000u; power > 0; power /= 10) {
        const uint32_t digit = number / power % 10;
        if (code.empty() && digit == 0) continue;
        if (power == 100 && !code.empty()) code += '-';
        code += kDigitCode[digit];
    }
    return code;
}
