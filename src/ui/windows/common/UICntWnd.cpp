/*
 * Asks for a number and passes it to the current mode under a message number the opener chose.
 * Open creates and lists the window, then configures it by messages, whose handlers skip a control
 * that does not exist yet. Message 6 ends the prompt: OK reads the edit through ReadNumber and
 * sends the result first, while another control id just closes.
 */
#include "ui/windows/common/UICntWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <cctype>
#include <cstdint>
#include <limits>

void UICntWnd::OnCreate(int w, int h) {
    prompt = new UIStaticText;
    prompt->Create(w - 30, 15);
    prompt->UIWindow::Move(15, 6);
    AddChild(prompt);
    numberEdit = new UIEditCtrl;
    numberEdit->Create(80, 16);
    numberEdit->UIWindow::Move(15, 22);
    numberEdit->maxLength = kMaxDigits;
    numberEdit->SetTextColor(232, 232, 232, -1);
    AddChild(numberEdit);
    okButton = AddBitmapButton(*this, kOkId, w - 55, h - 32, StemPictures(TAL_UI_FOLDER "btn_ok"));
    defaultControlId = kOkId;
    UIWindowMgr::GetInstance().SetFocus(numberEdit);
}

void UICntWnd::OnDraw() { DrawSysBox(0, 0, width, height); }

int UICntWnd::ReadNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t value = 0;
    // The limit is one above the largest int, so that "-2147483648" survives the sign change; a
    // positive 2147483648 is brought down to 2147483647 afterwards. Capping at each digit also
    // keeps a very long number from overflowing 64 bits.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = std::min(kLimit, value * 10 + (text[at] - '0'));
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int>(value);
}

int UICntWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kOkId) {
                const int number = numberEdit ? ReadNumber(numberEdit->GetText()) : 0;
                if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(modeMessage, number, 0, 0, 0);
            }
            // Removed by pointer, since the window has no id; no member is used after this.
            UIWindowMgr::GetInstance().RemoveWindow(this);
            return 0;
        case kMsgPrompt: {
            const char* text = reinterpret_cast<const char*>(a);
            if (prompt) prompt->SetText(text ? text : "", 0);
            return 0;
        }
        case kMsgModeMessage: modeMessage = static_cast<int>(a); return 0;
        case kMsgNumber:
            if (numberEdit) {
                numberEdit->SetText(std::to_string(static_cast<int>(a)).c_str());
                // The starting number is left selected so that typing replaces it.
                numberEdit->SelectAll();
            }
            return 0;
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

UICntWnd* UICntWnd::Open(int modeMessage, const std::string& promptText, int number) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    auto* window = new UICntWnd;
    window->Create(kWidth, kHeight);
    // Keeps the place it would have on a 640 x 480 screen: x is shifted by half the extra width
    // and y is scaled. At 1024 x 768 that gives 392, 320.
    window->Move(200 + (mgr.GetScreenWidth() - 640) / 2, 200 * mgr.GetScreenHeight() / 480);
    mgr.AddWindow(window);
    window->SendMsg(nullptr, kMsgModeMessage, modeMessage);
    window->SendMsg(nullptr, kMsgPrompt, reinterpret_cast<intptr_t>(promptText.c_str()));
    window->SendMsg(nullptr, kMsgNumber, number);
    return window;
}
