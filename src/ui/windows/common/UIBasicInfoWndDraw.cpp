// Window 0's two pictures: the compact strip with its two text lines and the
// full panel with levels, money and weight; the percentages they show.
#include "ui/windows/common/UIBasicInfoWnd.h"

#include "app/ClientInfo.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kBasicBlack = 0x000000;
constexpr uint32_t kBasicWhite = 0xFFFFFF;
constexpr uint32_t kBasicRed = 0x0000FF;
constexpr int kBasicTitleMsg = 238;
constexpr int kBasicBrazilService = 12;

uint32_t BasicChip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipColor(column, row, r, g, b);
    // Blue goes into the high byte and red into the low one, matching the constants above: r 255,
    // g 128, b 0 gives 0x0080FF.
    return static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r);
}

bool BasicSmallJobFont(int job) { return (job >= 4046 && job <= 4049) || (job >= 4239 && job <= 4244); }

int BasicTextWidth(UIWindow& w, const std::string& text, int face, int size) {
    return w.GetTextWidth(text.c_str(), static_cast<int>(text.size()), face, size, false, false);
}

}  // namespace

double UIBasicInfoWnd::ExperiencePercent(int64_t experience, int64_t needed, bool atMaximum) {
    if (atMaximum) return 100.0;
    const int64_t have = std::max<int64_t>(experience, 0);
    // One more than the experience keeps the divisor above 0: 500 with nothing needed is 500 /
    // 501, which gives 99.8.
    const int64_t of = needed <= 0 ? have + 1 : needed;
    // Truncating instead of rounding keeps an unfinished level from showing as 100.0: 9999 of
    // 10000 gives 999 tenths, so 99.9.
    const double tenths = std::trunc(static_cast<double>(have) / static_cast<double>(of) * 1000.0);
    return tenths * 0.1;
}

int32_t UIBasicInfoWnd::weightWarnPercent = kDefaultWeightWarn;

void UIBasicInfoWnd::SetWeightWarnPercent(int32_t percent) {
    // Zero or a negative value leaves the percentage in force as it was.
    if (percent > 0) weightWarnPercent = percent;
}

int UIBasicInfoWnd::GaugePercent(int32_t value, int32_t maximum) {
    if (maximum == 0) return -1;
    // Widened before multiplying, because a value of 30,000,000 times 100 no longer fits in 32
    // bits. The division drops the fraction.
    return static_cast<int>(static_cast<int64_t>(value) * 100 / maximum);
}

bool UIBasicInfoWnd::IsWeightWarning(int32_t weight, int32_t maximum, int32_t warnPercent) {
    // A maximum of 0 counts as 1, which avoids dividing by zero. The percentage is whole: at a
    // warning of 50, 1499 of 3000 gives 49 and stays black, while 1500 turns red.
    return static_cast<int64_t>(weight) * 100 / std::max(1, maximum) >= warnPercent;
}

int UIBasicInfoWnd::WeightTipPercent(int32_t weight, int32_t maximum) {
    return maximum == 0 ? 0 : static_cast<int>(static_cast<int64_t>(weight) * 100 / maximum);
}

// A null job name becomes an empty text, and a line longer than the buffer is cut. The Brazilian
// form shows the percentage without its decimal, 66.6 as 66. The short form takes precedence over
// the service type, but DrawCompact does not ask for it with the Brazilian service.
std::string UIBasicInfoWnd::LevelLine(bool shortForm, int serviceType, int baseLevel, const char* jobName,
                                      int jobLevel, double percent) {
    char text[160];
    const char* job = jobName ? jobName : "";
    if (shortForm)
        std::snprintf(text, sizeof text, "Lv%2d / %s / Lv%2d / Exp%.1lf%%", baseLevel, job, jobLevel, percent);
    else if (serviceType == kBasicBrazilService)
        std::snprintf(text, sizeof text, "Nv. %2d / %s / Nv. %2d / Exp. %lld %%", baseLevel, job, jobLevel,
                      static_cast<long long>(percent));
    else
        std::snprintf(text, sizeof text, "Lv.%2d / %s / Lv.%2d / Exp. %.1lf %%", baseLevel, job, jobLevel, percent);
    return text;
}

void UIBasicInfoWnd::OnDraw() {
    ClearToColorKey();
    if (height == compactHeight)
        DrawCompact();
    else
        DrawFull();
}

// Paints the box below the title bar, then the level line at y 20 and the HP and SP line at 36.
// The level line is settled first because its x is also where the second line starts.
void UIBasicInfoWnd::DrawCompact() {
    CGameState& state = GetGameState();
    const IdentityState& id = state.m_identity;
    const int w = width, h = height;
    const uint32_t frame = BasicChip(14, 6), fill = BasicChip(2, 2);
    DrawRoundBoxFrame(0, 17, w, h - 17, frame);
    FillBox(0, 17, w, 5, frame);
    FillBox(1, 17, w - 2, h - 19, fill);
    // One more row, a pixel narrower at each end, follows the round corners: at height 55 the fill
    // above covers rows 17 to 52, this one row 53, and the frame keeps row 54.
    FillBox(2, h - 2, w - 4, 1, fill);
    DrawTitleBar(false, "");

    const int job = state.GetDisplayJob();
    const int baseLevel = id.statusParams[11], jobLevel = id.statusParams[55];
    const double percent =
        ExperiencePercent(id.baseExp, id.baseExpNext, baseLevel == state.GetBaseLevelLimit(job));
    const int service = GetClientInfo().serviceType;
    int face = 1, size = 14;
    if (service == 0 && BasicSmallJobFont(job)) face = 0, size = 11;
    const char* jobName = state.GetJobName(job, -1);
    std::string line = LevelLine(false, service, baseLevel, jobName, jobLevel, percent);
    int tx = 9;
    // The long line starts at 9 and must end inside the window. In a window 280 wide, a line of
    // 275 needs 284, so the short form is used; at 250 wide it is centred at 15. If even that is
    // too wide, it starts at 3.
    if (service != kBasicBrazilService && BasicTextWidth(*this, line, face, size) + 9 > w) {
        line = LevelLine(true, service, baseLevel, jobName, jobLevel, percent);
        const int centred = (w - BasicTextWidth(*this, line, face, size)) / 2;
        tx = centred < 0 ? 3 : centred;
    }
    TextOut(tx, 20, line.c_str(), 0, face, size, kBasicBlack, false, false);
    lastLevelLine = line;
    lastLevelX = tx;

    const bool dotted = tx == 9;
    const int32_t hp = id.statusParams[5], maxHp = id.statusParams[6];
    const int32_t sp = id.statusParams[7], maxSp = id.statusParams[8];
    int at = tx;
    char text[64];
    // With a maximum of 0 the HP part and its separator are both left out, and SP moves to the
    // start of the line.
    if (maxHp != 0) {
        std::snprintf(text, sizeof text, dotted ? "HP. %d / %d" : "HP %d / %d", hp, maxHp);
        // Exactly 25 percent is still black; red starts below it.
        const bool low = static_cast<float>(hp) * 100.0f / static_cast<float>(maxHp) < 25.0f;
        TextOut(at, 36, text, 0, 1, 14, low ? kBasicRed : kBasicBlack, false, false);
        at += BasicTextWidth(*this, text, 1, 14);
        TextOut(at, 36, " | ", 0, 1, 14, kBasicBlack, false, false);
        at += BasicTextWidth(*this, " | ", 1, 14);
    }
    if (maxSp >= 0) {
        std::snprintf(text, sizeof text, dotted ? "SP. %d / %d" : "SP %d / %d", sp, maxSp);
        // SP is drawn even with a maximum of 0, so the division needs its own guard; such a line
        // stays black.
        const bool low =
            maxSp != 0 && static_cast<float>(sp) * 100.0f / static_cast<float>(maxSp) < 25.0f;
        TextOut(at, 36, text, 0, 1, 14, low ? kBasicRed : kBasicBlack, false, false);
    }
}

// Draws the background first and the texts over it. The bottom row is laid out from the right: the
// money's width decides how much room the weight line has.
void UIBasicInfoWnd::DrawFull() {
    CGameState& state = GetGameState();
    const IdentityState& id = state.m_identity;
    const int service = GetClientInfo().serviceType;
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\basewin_bg2.bmp"))
        DrawBitmap(0, 0, back, true);
    DrawTitleBar(false, "");

    const int job = state.GetDisplayJob();
    const char* jobName = state.GetJobName(job, -1);
    const bool plainFont = service == 0 || service == 14;
    TextOut(9, 36, jobName ? jobName : "", 0, plainFont ? 0 : 1, plainFont ? 12 : 14, kBasicBlack, false, false);

    const std::string title = service == 1 ? std::string("Basic Info") : MsgStr(kBasicTitleMsg);
    // The white copy, one pixel to the right and down, has to come first so that the black title
    // lies on top of it.
    TextOut(18, 3, title.c_str(), 0, 0, 12, kBasicWhite, false, false);
    TextOut(17, 2, title.c_str(), 0, 0, 12, kBasicBlack, false, false);

    TextOut(17, 51, "HP", 0, 1, 14, kBasicBlack, false, false);
    TextOut(17, 65, "SP", 0, 1, 14, kBasicBlack, false, false);
    char text[96];
    // GaugePercent returns -1 for a maximum of 0; testing the maximum here keeps that value off
    // the screen.
    if (const int p = GaugePercent(id.statusParams[5], id.statusParams[6]); id.statusParams[6] != 0) {
        std::snprintf(text, sizeof text, "%d%%", p);
        TextOut(173, 51, text, 0, 1, 14, kBasicBlack, false, false);
    }
    if (const int p = GaugePercent(id.statusParams[7], id.statusParams[8]); id.statusParams[8] != 0) {
        std::snprintf(text, sizeof text, "%d%%", p);
        TextOut(173, 65, text, 0, 1, 14, kBasicBlack, false, false);
    }
    const bool brazil = service == kBasicBrazilService;
    std::snprintf(text, sizeof text, brazil ? "Base. %d" : "Base Lv. %d", id.statusParams[11]);
    TextOut(17, verticalOffset + 71, text, 0, 1, 14, kBasicBlack, false, false);
    std::snprintf(text, sizeof text, brazil ? "Classe. %d" : "Job Lv. %d", id.statusParams[55]);
    TextOut(17, verticalOffset + 83, text, 0, 1, 14, kBasicBlack, false, false);

    char amount[32];
    FormatThousands(id.money, amount, sizeof amount);
    std::snprintf(text, sizeof text, "Florin : %s", amount);
    const int moneyWidth = BasicTextWidth(*this, text, 1, 14);
    TextOut(width - 5 - moneyWidth, verticalOffset + 103, text, 0, 1, 14, kBasicBlack, false, false);

    const int32_t weight = id.statusParams[24], maxWeight = id.statusParams[25];
    const bool heavy = IsWeightWarning(weight, maxWeight, weightWarnPercent);
    // The weight line ends 5 pixels before the money text. In a window 280 wide with money 90
    // wide, the money starts at 185 and the weight ends at 180.
    const int weightRight = width - moneyWidth - 10;
    // Beside a long florin amount the spaced line would start left of the
    // window: a close-set one, then a smaller one, is used, kept inside it.
    struct Form {
        bool closeSet;
        int size;
    };
    std::string line;
    int left = 0, size = 14;
    // The forms are tried from the widest to the narrowest, and the first that starts at
    // kWeightMinLeft or further right is kept. If none does, the last one is used and moved to
    // that limit below.
    for (const Form form : {Form{false, 14}, Form{true, 14}, Form{true, 12}}) {
        line = WeightLine(form.closeSet, brazil, weight, maxWeight);
        size = form.size;
        left = weightRight - BasicTextWidth(*this, line, 1, size);
        if (left >= kWeightMinLeft) break;
    }
    left = std::max(left, kWeightMinLeft);
    // The smaller font is lowered by half the size difference, one pixel for size 12, to keep it
    // level with the money text.
    TextOut(left, verticalOffset + 103 + (14 - size) / 2, line.c_str(), 0, 1, size, heavy ? kBasicRed : kBasicBlack,
            false, false);
    lastWeightLine = line;
    lastWeightX = left;
    lastWeightSize = size;
}

// The spaced form pads both numbers to three characters, so 50 takes as much room as 100 in a
// fixed-width font; the close-set form drops the padding, the colon and the spaces round the
// slash.
std::string UIBasicInfoWnd::WeightLine(bool closeSet, bool brazil, int32_t weight, int32_t maximum) {
    char text[64];
    if (closeSet)
        std::snprintf(text, sizeof text, brazil ? "Peso %d/%d" : "Weight %d/%d", weight, maximum);
    else
        std::snprintf(text, sizeof text, brazil ? "Peso : %3d / %3d" : "Weight : %3d / %3d", weight, maximum);
    return text;
}
