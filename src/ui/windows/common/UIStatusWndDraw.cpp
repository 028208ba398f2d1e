// Window 11's picture: the value columns over the labelled body, and the
// tool tips of its sixteen areas.
#include "ui/windows/common/UIStatusWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr uint32_t kStatusBlack = 0x000000;
constexpr uint32_t kStatusWhite = 0xFFFFFF;
constexpr int kStatusTitleMsg = 105;

struct StatusTip {
    int x, y, message;
};
// Three columns, with rows 16 apart. The message numbers do not run in row order (3124 stands
// second in the middle column), so each has to stay with its own position.
constexpr StatusTip kStatusTips[] = {
    {25, 22, 3112},  {25, 38, 3113},  {25, 54, 3114},  {25, 70, 3115},  {25, 86, 3116},  {25, 102, 3117},
    {128, 22, 3118}, {128, 38, 3124}, {128, 54, 3120}, {128, 70, 3121}, {128, 86, 3123}, {128, 102, 3122},
    {210, 22, 3119}, {210, 38, 3125}, {210, 54, 3126}, {210, 70, 3127},
};

// Draws text so that it ends at the given right edge: a text 20 wide with right edge 192 starts at
// 172. Face and size must be the same for measuring and drawing, or the column edge would shift
// with the text.
void StatusRight(UIWindow& w, int right, int ty, const char* text, int face, int size) {
    const int tw = w.GetTextWidth(text, 0, face, size, false, false);
    w.TextOut(right - tw, ty, text, 0, face, size, kStatusBlack, false, false);
}

}  // namespace

// Returns the first tip whose area holds the point. The anchor is written on a hit alone; with a
// result of 0 it keeps the caller's values.
int UIStatusWnd::ToolTipAt(int px, int py, int& anchorX, int& anchorY) {
    for (const StatusTip& tip : kStatusTips) {
        // The area reaches from 16 left to 11 right of the tip's point and from 6 to 18 below it,
        // edges included. The first tip covers x 9 to 36 and y 28 to 40, and the next row starts
        // at 44, so rows do not overlap.
        if (px < tip.x - 16 || px > tip.x + 11 || py < tip.y + 6 || py > tip.y + 18) continue;
        anchorX = tip.x;
        anchorY = tip.y;
        return tip.message;
    }
    return 0;
}

void UIStatusWnd::OnMouseHover(int px, int py) {
    int ax = 0, ay = 0;
    const int message = ToolTipAt(px, py, ax, ay);
    if (message == 0) return;
    // Moves from the tip's point up and left before the change to screen coordinates; the first
    // tip's (25, 22) becomes (9, 9) in the window.
    int sx = ax - tipInset, sy = ay - 13;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(MsgStr(message), sx, sy, 0xFFFFFFFFu, 1);
}

void UIStatusWnd::OnDraw() {
    ClearToColorKey();
    if (CBitmapRes* title = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\titlebar_fix.bmp"))
        DrawBitmap(0, 0, title, true);
    const std::string caption = MsgStr(kStatusTitleMsg);
    // The white copy lies one pixel right and down and is drawn first, so that the black caption
    // on top keeps a light edge.
    TextOut(17, 4, caption.c_str(), 0, 0, 12, kStatusWhite, false, false);
    TextOut(16, 3, caption.c_str(), 0, 0, 12, kStatusBlack, false, false);
    // Folded, the window is as high as its title strip and has no body to draw.
    if (height == titleHeight) return;
    DrawBody();
}

void UIStatusWnd::DrawBody() {
    if (CBitmapRes* body = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\statwin_bg.bmp"))
        DrawBitmap(0, titleHeight, body, true);
    const IdentityState& id = GetGameState().m_identity;
    // The index is not checked here; the callers below pass fixed parameter numbers.
    auto param = [&id](int n) { return id.statusParams[static_cast<size_t>(n)]; };
    char text[64];
    for (size_t k = 0; k < 6; ++k) {
        // Text rows run from 22 to 102 in steps of 16, in line with the raise buttons, which sit
        // one pixel lower.
        const int ty = 16 + 6 + 16 * static_cast<int>(k);
        const int32_t value = id.statusBase[k], bonus = id.statusBonus[k];
        std::snprintf(text, sizeof text, "%d", value);
        TextOut(54 - tipInset, ty, text, 0, 1, 14, kStatusBlack, false, false);
        // A bonus of zero leaves its place blank instead of showing "+0".
        if (bonus != 0) {
            std::snprintf(text, sizeof text, "%d", bonus);
            // A base value of three digits takes more room, so the bonus then starts further
            // right, in smaller type and two pixels lower to sit near the same baseline.
            if (value < 100) {
                TextOut(51, ty, "+", 0, 1, 14, kStatusBlack, false, false);
                TextOut(58, ty, text, 0, 1, 14, kStatusBlack, false, false);
            } else {
                TextOut(56, ty + 2, "+", 0, 1, 10, kStatusBlack, false, false);
                TextOut(62, ty + 2, text, 0, 1, 12, kStatusBlack, false, false);
            }
        }
        // The raise cost ends at x 103, right of the button column.
        std::snprintf(text, sizeof text, "%d", id.statusSent[k]);
        StatusRight(*this, 114 - buttonInset, ty, text, 1, 14);
    }
    // The remaining values fill two columns that end at x 192 and x 273. Paired values are put
    // into one string first so that the pair is aligned as a whole.
    std::snprintf(text, sizeof text, "%d + %d", param(41), param(42));
    StatusRight(*this, 192, 21, text, 1, 14);
    std::snprintf(text, sizeof text, "%d + %d", param(44), param(43));
    StatusRight(*this, 192, 37, text, 1, 14);
    std::snprintf(text, sizeof text, "%d", param(49));
    StatusRight(*this, 192, 53, text, 1, 14);
    std::snprintf(text, sizeof text, "%d", param(52));
    StatusRight(*this, 192, 69, text, 1, 14);

    std::snprintf(text, sizeof text, "%d + %d", param(45), param(46));
    StatusRight(*this, 273, 21, text, 1, 14);
    std::snprintf(text, sizeof text, "%d + %d", param(47), param(48));
    StatusRight(*this, 273, 37, text, 1, 14);
    std::snprintf(text, sizeof text, "%d + %d", param(50), param(51));
    StatusRight(*this, 273, 53, text, 1, 14);
    // Parameter 53 is a delay, so a smaller value shows as a higher speed: 500 gives 150.
    std::snprintf(text, sizeof text, "%d", AttackSpeed(param(53)));
    StatusRight(*this, 273, 69, text, 1, 14);
    std::snprintf(text, sizeof text, "%d", param(9));
    StatusRight(*this, 273, 85, text, 1, 14);
    // The name goes straight to StatusRight and not through the 64-byte buffer, so its length is
    // not cut there.
    const std::string& guild = GetGuildRoster().guildName;
    if (!guild.empty()) StatusRight(*this, 273, 101, guild.c_str(), 0, 12);
}
