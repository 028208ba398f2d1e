// The trade request box and what every invitation box shares.
#include "ui/windows/common/UIExchangeAcceptWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>

namespace {

// Runs the trade request box and the steps other invitation boxes inherit: open with a name and
// question, take ok or cancel, close, and send the answer to the game mode. SendMsg is the entry
// point and hands over to the virtual Open, Answer and Restore, so a derived box can replace a
// step and keep the rest. The window's place lives in a layout record that SendMsg attaches and
// StoreInfo writes back. GetStateData saves the name cut out of the shown text, and Restore
// reopens the box with it.
constexpr int kAcceptTradeQuestionMsg = 93;
constexpr int kAcceptTradeAnswer = 50;
constexpr int kAcceptTradeYes = 3;
constexpr int kAcceptTradeNo = 4;
constexpr int kAcceptWidth = 280;
constexpr int kAcceptHeight = 120;
constexpr int kAcceptHomeX = 200;
constexpr int kAcceptHomeY = 200;
// Any ten distinct letters serve; every box uses the same.
constexpr char kAcceptCodeLetters[] = "QWERTYUIOP";

}  // namespace

namespace tal::ui {

int AcceptModeMsg(int msg, intptr_t a, intptr_t b, intptr_t c) {
    if (!GetGameMode()) return 0;
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, b, c, 0) : 0;
}

}  // namespace tal::ui

void UIExchangeAcceptWnd::MakeButtons() {
    AddButton(kOkId, "btn_ok", 189, 96);
    AddButton(kCancelId, "btn_cancel", 234, 96);
    ShowText("deal");
}

std::string UIExchangeAcceptWnd::Bracketed(const std::string& name, int message) {
    return "(" + name + ")" + MsgStr(message);
}

// Each digit picks the letter at its index, so 305 becomes RQY. Zero gives an empty string, since
// all its digits count as leading zeros.
std::string UIExchangeAcceptWnd::LetterCode(uint32_t number) {
    std::string code;
    bool leading = true;
    for (uint32_t place = 100000000; place > 0; place /= 10) {
        const uint32_t digit = number / place;
        number %= place;
        // The top place of a number past 999,999,999 is 10 or more: no letter.
        if (digit > 9) {
            // A skipped top place still ends the leading zeros, so later ones are written:
            // 1,000,000,005 gives QQQQQQQY. For 1,234,567,890 the first quotient is 12 and the
            // remaining eight digits give RTYUIOPQ.
            leading = false;
            continue;
        }
        if (digit == 0 && leading) continue;
        leading = false;
        code += kAcceptCodeLetters[digit];
    }
    return code;
}

std::string UIExchangeAcceptWnd::SecondLine(uint32_t number, int level, int serviceType) {
    // Number 305 at level 50 gives "PN : RQY     Lv.50" for a service other than 6 and 12. Service
    // 6 keeps the leading spaces although no code precedes them.
    std::string line = serviceType == 6 ? std::string() : "PN : " + LetterCode(number);
    line += serviceType == 12 ? "     Nv." : "     Lv.";
    return line + std::to_string(level);
}

int UIExchangeAcceptWnd::BoxId() const {
    // An id outside the range from 0 up to the message box id falls back to this class's 32, so
    // CloseBox has a usable id for a box made directly.
    return windowId >= 0 && windowId < UIWindowMgr::kMessageBoxId ? windowId : kWindowId;
}

void UIExchangeAcceptWnd::CloseBox() const { UIWindowMgr::GetInstance().DeleteWindow(BoxId()); }

void UIExchangeAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    // The name is copied here, so the caller's buffer need not outlive the call. A null pointer
    // counts as an empty name.
    shownName = a ? reinterpret_cast<const char*>(a) : "";
    const auto number = static_cast<uint32_t>(b);
    const int level = static_cast<int>(c);
    ShowText(Bracketed(shownName, kAcceptTradeQuestionMsg));
    // The second line needs both a number and a level from 1 to 99. Restore passes zeros and so
    // gets the question alone.
    if (number > 0 && level >= 1 && level <= 99)
        AddText(SecondLine(number, level, GetClientInfo().serviceType), kSecondLineChars);
}

void UIExchangeAcceptWnd::Answer(bool ok) {
    // The box closes before the answer goes out. The message below uses only the argument and
    // constants; keep it free of members, as the box may be gone by then.
    CloseBox();
    tal::ui::GameModeMsg(kAcceptTradeAnswer, ok ? kAcceptTradeYes : kAcceptTradeNo);
}

int UIExchangeAcceptWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Tested ahead of the switch because the value comes from a virtual call and cannot be a case
    // label. A derived box's opening message therefore wins over an equal case below.
    if (msg == OpeningMessage()) {
        Open(a, b, c);
        return 0;
    }
    switch (msg) {
    case 6:
        if (a != kOkId && a != kCancelId) return 0;
        // The click is recorded before Answer, because Answer closes the box.
        if (RecordsClick())
            RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                              static_cast<int32_t>(d));
        Answer(a == kOkId);
        return 0;
    case kLayout:
        // Only the box with id 32 uses this layout; the others that share this code leave the
        // message to the base class.
        if (BoxId() != kWindowId) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        layout = reinterpret_cast<UIWndInfo*>(a);
        if (layout) {
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            const bool onScreen = layout->x >= 0 && layout->y >= 0 &&
                                  layout->x + layout->width <= windows.GetScreenWidth() &&
                                  layout->y + layout->height <= windows.GetScreenHeight();
            // A record of another size or partly off screen is reset to 280 by 120 at 200, 200. On
            // a screen 800 wide, an x of 600 ends at 880 and triggers this. The record itself is
            // corrected, not just the window.
            if (layout->width != kAcceptWidth || layout->height != kAcceptHeight || !onScreen) {
                layout->x = kAcceptHomeX, layout->y = kAcceptHomeY;
                layout->width = kAcceptWidth, layout->height = kAcceptHeight;
            }
            Move(layout->x, layout->y);
        }
        return 0;
    case kRestoreState:
        Restore(tal::ui::StatePayload(a, b));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIExchangeAcceptWnd::StoreInfo() {
    // The record belongs to whoever sent it with kLayout and has to stay valid while the box holds
    // the pointer; without one nothing is stored.
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

std::string UIExchangeAcceptWnd::GroupNameRecord() const {
    // The ")" and the question follow the name; counting the "(" too would
    // cut the name's last byte. Boxes with other questions can show less
    // than the suffix: nothing then.
    const size_t suffix = 1 + MsgStr(kAcceptTradeQuestionMsg).size();
    if (text.size() < 1 + suffix) return {};
    // For "(Ann)" and a question of 20 bytes the text has 25 bytes and the suffix 21, so 25 - 1 -
    // 21 = 3 bytes remain: Ann.
    return text.substr(1, text.size() - 1 - suffix);
}

std::vector<uint8_t> UIExchangeAcceptWnd::GetStateData() {
    tal::ui::WindowStateWriter out(kGroupBeginTag);
    out.Text(kGroupBeginTag + 2, GroupNameRecord());
    return out.Finish();
}

void UIExchangeAcceptWnd::Restore(std::span<const uint8_t> payload) {
    tal::ui::WalkWindowState(payload, kGroupBeginTag, [this](const tal::ui::StateRecord& record) {
        if (record.tag != kGroupBeginTag + 2) return;
        const std::string name = record.Text();
        // Open is virtual, so a derived box shows its own question for the restored name. The
        // pointer is valid only during this call, so an override has to copy the name.
        Open(reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
    });
}
