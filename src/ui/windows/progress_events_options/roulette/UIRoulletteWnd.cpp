/*
 * Shows the roulette board and turns clicks on it into two server requests, one to spin and one to
 * collect the prize. What is shown comes from the manager: OnDraw, OnProcess and the mouse
 * handlers read its fields, and UpdateButtons runs inside OnDraw to place or park the buttons for
 * the current phase. In sprite mode OnProcess lays an animated sprite over a hovered button and
 * feeds a press on it back through SendMsg. SendMsg is where requests are sent, and there
 * spinReady and resultShown decide whether one goes out.
 */
#include "ui/windows/progress_events_options/roulette/UIRoulletteWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UISpriteButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"

#include <algorithm>
#include <string>

namespace {

#define ROULETTE_FOLDER TAL_UI_FOLDER "basic_interface\\roullette\\"
constexpr const char* kBoardPicture = ROULETTE_FOLDER "roulletteBG.bmp";
constexpr const char* kArrowPicture = ROULETTE_FOLDER "stageArrow.bmp";
constexpr uint16_t kSpinRequest = 0x0A1F;
constexpr uint16_t kPrizeRequest = 0x0A21;
constexpr int kTitleMsg = 2641;
constexpr int kBusyMsg = 2640;
constexpr int kStartTipMsg = 2684;
constexpr int kPrizeTipMsg = 2683;
constexpr int kOptionsMsg = 2600;
constexpr uint32_t kBusyColour = 0x6464FF;
constexpr int kStartX = 339, kPrizeX = 203, kButtonY = 398;
constexpr int kArrowX = 480;

CRoulletteMgr& Roulette() { return CRoulletteMgr::GetInstance(); }

// Made parked off the window until UpdateButtons moves it in. The normal picture also serves for
// hover, so hovering shows through the arrow and the sprites rather than the button.
UIBitmapButton* RouletteButton(UIWindow& owner, int id, const char* normal, const char* pressed) {
    return AddBitmapButton(owner, id, UIRoulletteWnd::kParked, UIRoulletteWnd::kParked, {normal, normal, pressed},
                           kPressableSize);
}

UISpriteButton* RouletteSprite(UIWindow& owner, const char* sprite, const char* act, int w, int h) {
    auto* button = new UISpriteButton;
    button->sprName = sprite;
    button->actName = act;
    button->action = 0;
    button->frame = 0;
    button->animate = 1;
    button->Create(w, h);
    button->Move(UIRoulletteWnd::kParked, UIRoulletteWnd::kParked);
    owner.AddChild(button);
    return button;
}

// Accepts null, since the sprites exist only if sprite mode was on when the window was created.
void Park(UIWindow* control) {
    if (control) control->Move(UIRoulletteWnd::kParked, UIRoulletteWnd::kParked);
}

// The id goes out low byte first, so 0x0A1F becomes 1F 0A. The buffer has room for one byte after
// the id, so extraLength must be 0 or 1; at 0 extra is not read and may be null.
void SendRequest(uint16_t id, const uint8_t* extra, int extraLength) {
    uint8_t packet[3] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8), 0};
    if (extraLength > 0) packet[2] = extra[0];
    CTalConnection::GetInstance().Send(2 + extraLength, packet);
}

}  // namespace

bool UIRoulletteWnd::SpriteMode() { return GetGameState().m_options.display.spriteMode == 2; }

void UIRoulletteWnd::OnCreate(int, int) {
    MakeCloseButton("");
    startButton = RouletteButton(*this, kStartId, ROULETTE_FOLDER "StartRoullette_a.bmp",
                                 ROULETTE_FOLDER "StartRoullette_b.bmp");
    // Decided once, at creation: turning the option on later adds no sprites to an open window, so
    // OnProcess tests startSprite as well as the mode.
    if (SpriteMode()) {
        startSprite = RouletteSprite(*this, "roullette\\Start.spr", "roullette\\Start.act", 99, 99);
        prizeSprite = RouletteSprite(*this, "roullette\\GetWinPrize.spr", "roullette\\GetWinPrize.act", 99, 99);
        arrowSprite = RouletteSprite(*this, "roullette\\stageArrow.spr", "roullette\\stageArrow.act", 35, 40);
    }
    prizeButton = RouletteButton(*this, kPrizeId, ROULETTE_FOLDER "GetWinPrize_a.bmp",
                                 ROULETTE_FOLDER "GetWinPrize_b.bmp");
    const int ys[3] = {134, 218, 302};
    for (size_t i = 0; i < balanceTexts.size(); ++i) {
        auto* text = new UIStaticText;
        text->Create(25, 12);
        text->Move(575, ys[i]);
        text->SetTextColor(0, 0, 0);
        AddChild(text);
        balanceTexts[i] = text;
    }
    // A newly opened board accepts a spin; SendMsg clears the flag when it sends one.
    Roulette().spinReady = true;
}

// With a result on show the arrow goes up one row, or stays if this is the last row or stayOnRow
// is set. Otherwise the balances are tried from the third to the first: with 25, 12 and 0 the
// third is empty, the second reaches 10, and the answer is 2.
int UIRoulletteWnd::GetArrowRowOffset() const {
    const CRoulletteMgr& r = CRoulletteMgr::GetInstance();
    if (r.resultShown) return r.stage + 1 < CRoulletteMgr::kStageCount && !r.stayOnRow ? 1 : 0;
    if (r.displayValues[2] > 0) return 0;
    if (r.displayValues[1] >= 10) return 2;
    if (r.displayValues[0] >= 10) return 4;
    return 0;
}

// Later moves override earlier ones, so the order matters: Start is placed when a balance
// suffices, parked during a spin, then put back beside the prize button once a result is shown.
void UIRoulletteWnd::UpdateButtons() {
    const CRoulletteMgr& r = Roulette();
    const bool lastRow = r.stage == CRoulletteMgr::kStageCount - 1;
    const bool canPlay = r.displayValues[2] > 0 || r.displayValues[1] >= 10 || r.displayValues[0] >= 10;
    if (!lastRow && canPlay) startButton->Move(kStartX, kButtonY);
    if (r.spinning) {
        Park(startButton);
        if (SpriteMode()) Park(arrowSprite);
    }
    if (r.resultShown) {
        prizeButton->Move(kPrizeX, kButtonY);
        // On the last row there is no higher row to go on to, so Start is not brought back.
        if (!lastRow) startButton->Move(kStartX, kButtonY);
    } else {
        Park(prizeButton);
        if (SpriteMode()) Park(prizeSprite);
    }
}

void UIRoulletteWnd::ParkSprites() {
    Park(startSprite);
    Park(prizeSprite);
    Park(arrowSprite);
}

// Hover and press are polled from the controls' state: 1 on a button is a hover, 2 on a sprite is
// a press. The state is changed once it has been handled, so the same hover or press is not taken
// again on the next pass.
void UIRoulletteWnd::OnProcess() {
    const CRoulletteMgr& r = Roulette();
    const bool arrowUp = r.resultShown && !r.stayOnRow;
    // Without sprites the arrow is painted straight onto the window, and the return below keeps
    // the null sprite pointers from being used.
    if (!SpriteMode() || !startSprite) {
        if (startButton->state == 1 && r.spinReady) {
            if (!r.spinning)
                DrawBitmap(kArrowX, 337 - (r.stage + GetArrowRowOffset()) * 40, tal::ui::GetUiBitmap(kArrowPicture),
                           true);
            if (arrowUp) DrawBitmap(kArrowX, 297 - r.stage * 40, tal::ui::GetUiBitmap(kArrowPicture), true);
            startButton->SetState(0);
        }
        return;
    }
    if (startButton->state == 1 && r.spinReady) {
        if (!r.spinning) {
            startSprite->Move(kStartX, kButtonY);
            startSprite->SetToolTip(MsgStr(kStartTipMsg).c_str());
            arrowSprite->Move(kArrowX, 337 - (r.stage + GetArrowRowOffset()) * 40);
        }
        // Below the last row this is the same spot the offset gives: for stage 2, 337 - (2 + 1) *
        // 40 and 297 - 2 * 40 are both 217.
        if (arrowUp) arrowSprite->Move(kArrowX, 297 - r.stage * 40);
        startButton->SetState(0);
    }
    // The sprite covers the button and takes the press in its place, so the command is passed on
    // under the button's id and the button is put in state 2 by hand.
    if (startSprite->state == 2) {
        startSprite->SetState(3);
        Park(startSprite);
        startSprite->toolTip.clear();
        SendMsg(this, 6, kStartId);
        startButton->SetState(2);
    }
    if (prizeButton->state == 1) {
        prizeSprite->Move(kPrizeX, kButtonY);
        prizeSprite->SetToolTip(MsgStr(kPrizeTipMsg).c_str());
        prizeButton->SetState(0);
    }
    if (prizeSprite->state == 2) {
        prizeSprite->SetState(3);
        Park(prizeSprite);
        prizeSprite->toolTip.clear();
        SendMsg(this, 6, kPrizeId);
        prizeButton->SetState(2);
    }
    // This comes after the moves above, so a sprite placed in this same pass is taken away again
    // unless the cursor type is 2 and no spin is running.
    CMode* mode = GetModeMgr().GetCurMode();
    if (!mode || mode->GetCursorType() != 2 || r.spinning) {
        ParkSprites();
        Invalidate();
    }
    if (r.resultShown) prizeSprite->Invalidate();
    if (!r.spinning) {
        startSprite->Invalidate();
        arrowSprite->Invalidate();
    }
}

void UIRoulletteWnd::OnDraw() {
    const CRoulletteMgr& r = Roulette();
    const int top = DrawTitleBar(false, MsgStr(kTitleMsg).c_str());
    DrawBody(top, 0, kBoardPicture);
    for (size_t i = 0; i < balanceTexts.size(); ++i)
        balanceTexts[i]->SetText(std::to_string(r.displayValues[i]), 0);
    const bool playing = r.spinning || r.resultShown;
    if (r.spinning || (r.resultShown && !r.stayOnRow))
        DrawBitmap(482, 344 - r.stage * 40, tal::ui::GetUiBitmap(kArrowPicture), true);
    UpdateButtons();
    for (const CRoulletteMgr::RoullettePrize& prize : r.prizes) {
        // Row r starts r cells to the right, which makes the staircase. Rows climb by 40 pixels,
        // so row 3 is drawn at y 224.
        const int px = (prize.row + prize.column) * CRoulletteMgr::kCell + 159;
        const int py = 344 - prize.row * 40;
        if (playing && prize.row == r.stage)
            DrawItemIconWithCount(px, py, prize.item, false, false);
        else
            DrawItemIconScaled(0, px, py, prize.item, false, false);
    }
    if (r.resultShown && r.resultItem.count != 0) DrawItemIconWithCount(189, 145, r.resultItem, false, false);
    if (r.selectedItem.count != 0) DrawItemIconWithCount(60, 135, r.selectedItem, false, false);
}

void UIRoulletteWnd::PostDraw() {
    UIFrameWnd::PostDraw();
    // The running square goes over the board, after the window's own face.
    Roulette().RenderStep();
}

// Tests the grid that OnDraw draws. The row bands are 26 pixels high and 40 apart, so they cannot
// overlap and the first hit settles the row: y 310 misses row 0, which starts at 344, and falls in
// row 1, from 304 to 330. Both hit fields are reset first, so a point that misses the columns
// leaves its row with column 0.
ItemInfo UIRoulletteWnd::GetPrizeAt(int px, int py) {
    hitRow = 0;
    hitColumn = 0;
    for (int i = 0; i < CRoulletteMgr::kStageCount; ++i) {
        const int rowTop = 344 - 40 * i;
        if (py < rowTop || py > rowTop + 26) continue;
        hitRow = i;
        for (int j = 0; j <= CRoulletteMgr::kLastColumn - i; ++j) {
            const int right = (i + j) * CRoulletteMgr::kCell + 185;
            if (px < right - 27 || px > right) continue;
            hitColumn = j;
            for (const CRoulletteMgr::RoullettePrize& prize : Roulette().prizes)
                if (prize.row == i && prize.column == j) return prize.item;
            return {};
        }
        return {};
    }
    return {};
}

// GetPrizeAt must run first, because the balloon's position is worked out from the hitRow and
// hitColumn it leaves behind. The boxes of the last result and the selected prize are tested
// afterwards and replace that position.
void UIRoulletteWnd::OnMouseHover(int px, int py) {
    const CRoulletteMgr& r = Roulette();
    ItemInfo item = GetPrizeAt(px, py);
    int bx = (hitRow + hitColumn) * CRoulletteMgr::kCell + 155, by = 330 - hitRow * 40;
    if (px >= 186 && px <= 216 && py >= 143 && py <= 173) {
        bx = 186;
        by = 130;
        if (r.resultShown) item = r.resultItem;
    }
    if (px >= 60 && px <= 88 && py >= 133 && py <= 163) {
        bx = 57;
        by = 121;
        item = r.selectedItem;
    }
    // A count of 0 marks an empty slot or box, which gets no balloon.
    if (item.count == 0) return;
    ToScreen(bx, by);
    std::string text = item.GetDisplayName();
    if (item.identified && item.optionCount != 0)
        text = tal::FormatMessageText(MsgStr(kOptionsMsg), {text, item.optionCount});
    if (CMode* mode = GetModeMgr().GetCurMode())
        mode->ShowBalloonText(text, bx, by, CGameState::GetItemNameColor(item), 0);
}

void UIRoulletteWnd::OnRBtnDown(int px, int py) {
    ItemInfo item = GetPrizeAt(px, py);
    if (item.count == 0) return;
    // The description window is handed the address of a local, which is good only until this call
    // returns.
    if (UIWindow* description = UIWindowMgr::GetInstance().MakeWindow(12))
        description->SendMsg(this, 24, reinterpret_cast<intptr_t>(&item));
}

int UIRoulletteWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 60) {
        Invalidate();
        return 0;
    }
    if (msg == 6) {
        CRoulletteMgr& r = Roulette();
        switch (a) {
            case kCloseId:
                // The board cannot be closed during a spin; the player is told so instead.
                if (r.spinning) {
                    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kBusyMsg), kBusyColour);
                } else if (UIWindowMgr::GetInstance().GetWindow(kWindowId)) {
                    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                }
                return 0;
            case kStartId:
                // Cleared right after sending, so repeated clicks give one request until the flag
                // is set again.
                if (r.spinReady) {
                    SendRequest(kSpinRequest, nullptr, 0);
                    r.spinReady = false;
                }
                return 0;
            case kPrizeId:
                if (r.resultShown) {
                    // Only the low byte of b is sent. A press on the prize sprite passes no b and
                    // so sends 0.
                    const uint8_t parameter = static_cast<uint8_t>(b);
                    SendRequest(kPrizeRequest, &parameter, 1);
                }
                return 0;
            default:
                break;
        }
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
