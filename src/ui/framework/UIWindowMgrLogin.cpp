// The login screen's background: a grid of tiles, a row of tape strips, the
// game-grade mark, a rating label and a block of strips, composed every frame
// between the scene and the windows; the player can drag the pieces.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenOverlays.h"
#include "app/CMode.h"
#include "app/CMouse.h"
#include "app/ClientInfo.h"
#include "platform/TextRasterizer.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>

namespace {


constexpr const char* kGradePicture = TAL_UI_FOLDER "T_GameGrade.tga";
// "T_배경%d-%d.bmp", "T2_배경%d-%d.bmp", "T_테입%d.tga"
constexpr const char* kTileFormat = TAL_UI_FOLDER "T_\xB9\xE8\xB0\xE6%d-%d.bmp";
constexpr const char* kTileFormat2 = TAL_UI_FOLDER "T2_\xB9\xE8\xB0\xE6%d-%d.bmp";
constexpr const char* kTapeFormat = TAL_UI_FOLDER "T_\xC5\xD7\xC0\xD4%d.tga";
constexpr const char* kStripFormat = TAL_UI_FOLDER "T_R%d.tga";
constexpr const char* kRatingLabel = TAL_UI_FOLDER "T_RatingLabel.tga";
constexpr const char* kMaskText = "XXXXXXX-XXXXXXX-XXXXXXX-XXXXXXX-XXXXXXX";
constexpr float kRhw = 0.0999f;

CTexture* LoginTexture(const char* name) { return CTexMgr::GetInstance().GetTexture(name, 0, 1); }

// A picture stretched over its rectangle.
void Quad(CTexture* texture, int left, int top, int right, int bottom) {
    CMode::DrawTexturedQuad({left, top, right, bottom}, 0, kRhw, 0xFFFFFFFF, texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

// Both numbers are always passed. A format with a single %d, such as the tape's, uses the first
// and ignores the second, which printf formatting allows.
void QuadNamed(const char* format, int a, int b, int left, int top, int right, int bottom) {
    char name[128];
    std::snprintf(name, sizeof name, format, a, b);
    Quad(LoginTexture(name), left, top, right, bottom);
}

}  // namespace

// Puts the pieces back at their starting offsets and clears the selection state. Service type 0
// then has its strip block raised by 25 pixels.
void UIWindowMgr::InitLoginBackground() {
    m_loginBg = LoginBackground{};
    if (GetClientInfo().serviceType == 0) m_loginBg.stripY = -25;
}

// Each hit overwrites the one before, so the order of the tests is the priority: the tape wins
// over piece 5, then the strips, the label and the grade mark. On a 1024x768 screen with no
// offsets, cw and ch are both 256, and the point (100, 100) lies within 25.6 to 460.8 and 76.8 to
// 307.2, which selects the strips.
bool UIWindowMgr::PickLoginPiece(int mx, int my) {
    const LoginBackground& b = m_loginBg;
    const double cw = static_cast<int16_t>(m_screenWidth / 4), ch = static_cast<int16_t>(m_screenHeight / 3);
    auto between = [](double lo, double v, double hi) { return lo < v && v < hi; };
    uint8_t piece = 0;
    if (between(b.gradeX, mx, b.gradeX + b.gradeW) && between(b.gradeY, my, b.gradeY + b.gradeH)) piece = 3;
    if (between(b.labelX + 3.3 * cw, mx, b.labelX + 3.9 * cw) && between(b.labelY + 2.4 * ch, my, b.labelY + 2.8 * ch))
        piece = 2;
    if (between(b.stripX + 0.1 * cw, mx, b.stripX + 1.8 * cw) && between(b.stripY + 0.3 * ch, my, b.stripY + 1.2 * ch))
        piece = 1;
    if (GetClientInfo().serviceType != 0 && m_loginServiceOption > 0 &&
        between(b.spareX + 2.2 * cw, mx, b.spareX + 3.5 * cw) && between(b.spareY, my, b.spareY + 3 * ch))
        piece = 5;
    // Only the height is tested, so the tape can be picked across the whole width of the screen.
    if (between(b.tapeY + 2.7 * ch, my, b.tapeY + 3 * ch)) piece = 4;
    // A miss stores 0, which makes the following drags do nothing.
    m_loginBg.selected = piece;
    return piece != 0;
}

// Moves whichever piece the last PickLoginPiece selected, by the mouse's movement and not to its
// position.
void UIWindowMgr::DragLoginPiece(int dx, int dy) {
    LoginBackground& b = m_loginBg;
    switch (b.selected) {
    case 1:
        b.stripX = static_cast<int16_t>(b.stripX + dx);
        b.stripY = static_cast<int16_t>(b.stripY + dy);
        break;
    case 2:
        b.labelX = static_cast<int16_t>(b.labelX + dx);
        b.labelY = static_cast<int16_t>(b.labelY + dy);
        break;
    case 3:
        b.gradeX += dx;
        b.gradeY += dy;
        break;
    case 4:
        // A step that would take the tape above its starting place is dropped whole, not clamped:
        // at tapeY 3 a dy of -5 leaves 3.
        if (b.tapeY + dy >= 0) b.tapeY = static_cast<int16_t>(b.tapeY + dy);
        break;
    case 5:
        // The limit at 0 holds for service type 0 only; other types can move this piece either
        // way.
        if (GetClientInfo().serviceType != 0 || b.spareX + dx >= 0) b.spareX = static_cast<int16_t>(b.spareX + dx);
        break;
    default:
        break;
    }
}

// Also handles the dragging, so it has to run each frame. Mouse input comes before the drawing so
// that a moved piece shows in the same frame, and the grade mark's size is settled first because
// picking tests against it.
void UIWindowMgr::DrawLoginBackground() {
    LoginBackground& b = m_loginBg;
    const int W = m_screenWidth, H = m_screenHeight;
    const int cw = static_cast<int16_t>(W / 4), ch = static_cast<int16_t>(H / 3);

    CTexture* grade = LoginTexture(kGradePicture);
    // A loaded picture keeps the full size asked for; the placeholder of a missing one does not.
    if (grade && grade->fullSize == 1 && grade->usedWidth > 0) {
        b.gradeW = static_cast<int>(grade->usedWidth);
        b.gradeH = static_cast<int>(grade->usedHeight);
    }
    // A coordinate of 0 counts as not placed yet. The mark then goes 10 pixels from the right and
    // top edges: with W 1024 and a width of 100, gradeX becomes 914.
    if (b.gradeX == 0) b.gradeX = W - b.gradeW - 10;
    if (b.gradeY == 0) b.gradeY = 10;

    const CMouse& mouse = GetMouse();
    if (!GetCapture()) {
        // State 1 picks and state 2 drags what was picked; neither happens while the capture is
        // held.
        if (mouse.GetLBtn() == 1) PickLoginPiece(mouse.GetXPos(), mouse.GetYPos());
        if (mouse.GetLBtn() == 2) DragLoginPiece(mouse.GetXDelta(), mouse.GetYDelta());
    }

    const bool second = GetClientInfo().serviceType != 0 && m_loginServiceOption == 0;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            QuadNamed(second ? kTileFormat2 : kTileFormat, r, c, (c - 1) * cw, (r - 1) * ch, c * cw, r * ch);

    const int tapeTop = static_cast<int>(2.5 * ch + b.tapeY), tapeBottom = static_cast<int>(3.0 * ch + b.tapeY);
    // Kept for DrawMaskText, which decides by it whether to show its text.
    b.tapeTop = static_cast<int16_t>(tapeTop);
    for (int k = 1; (k - 1) * cw < 4 * cw; ++k) QuadNamed(kTapeFormat, k, 0, (k - 1) * cw, tapeTop, k * cw, tapeBottom);

    Quad(grade, b.gradeX, b.gradeY, b.gradeX + b.gradeW, b.gradeY + b.gradeH);

    const int labelLeft = static_cast<int>(b.labelX + 3.1 * cw), labelTop = static_cast<int>(b.labelY + 2.4 * ch);
    Quad(LoginTexture(kRatingLabel), labelLeft, labelTop, labelLeft + cw, labelTop + static_cast<int>(0.5 * ch));

    // The left column takes the odd pictures and the right one the even. With ch 256 and stripY 0
    // the tops are 25.6 and 281.6, and 537.6 ends the loop at the limit of 512. Pictures 1 and 2
    // are a full ch high, 3 and 4 half of that.
    for (int column = 0; column < 2; ++column) {
        const int left = static_cast<int>(b.stripX + column * cw + 0.05 * cw);
        int number = column + 1;
        for (double top = b.stripY + 0.1 * ch; top < b.stripY + 2.0 * ch; number += 2) {
            const double rowHeight = number <= 2 ? ch : 0.5 * ch;
            QuadNamed(kStripFormat, number, 0, left, static_cast<int>(top), left + cw,
                      static_cast<int>(top + rowHeight));
            top += ch;
        }
    }
}

void UIWindowMgr::DrawMaskText() {
    const int H = m_screenHeight;
    // The text appears only once the tape has been pulled down far enough. On a 768-pixel-high
    // screen the tape starts at 640, and tapeTop must reach 688, a drag of 48 pixels.
    // DrawLoginBackground must have set tapeTop first.
    if (m_loginBg.tapeTop + 80 < H) return;
    tal::platform::TextSize size;
    MeasureScreenText(&size, kMaskText, 0, 0, 12, 0);
    const int x = m_screenWidth - size.width - 100, y = H - 20;
    // Four black copies, each one pixel off, form an outline; the white text has to come last to
    // lie on top of them.
    for (auto [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) TextOutOnScreen(x + ox, y + oy, kMaskText, 0);
    TextOutOnScreen(x, y, kMaskText, 0xFFFFFF);
}
