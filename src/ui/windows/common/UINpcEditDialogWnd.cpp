/*
 * Asks the player for a number on an NPC's behalf. OnCreate builds the edit and OK button, message
 * 28 stores the NPC's id, and OK parses the text, deletes the window and hands id and number to
 * the current mode. MakeEditAndOk also serves the text input window, which passes its own length
 * and edit id. Message 28 has to come after creation, because MakeEditAndOk sets npcId back to -1.
 */
#include "ui/windows/common/UINpcEditDialogWnd.h"

#include "gamestate/GameStateHost.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/NpcDialogCommon.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using namespace tal::ui::npc;

constexpr int kNumberEditX = 15;
constexpr int kNumberEditY = 22;
constexpr int kNumberEditShade = 232;
constexpr int kNumberServiceBrazil = 12;

}  // namespace

UINpcEditDialogWnd::~UINpcEditDialogWnd() = default;

void UINpcEditDialogWnd::MakeEditAndOk(int w, int h, int maxChars, int editId) {
    edit = new UIEditCtrl;
    edit->Create(std::max(w - 77, 1), 16);
    edit->Move(kNumberEditX, kNumberEditY);
    edit->maxLength = maxChars;
    edit->windowId = editId;
    edit->SetBackColor(kNumberEditShade, kNumberEditShade, kNumberEditShade);
    AddChild(edit);
    AddBitmapButton(*this, kOkControl, w - 55, h - 32, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    defaultControlId = kOkControl;
    npcId = -1;
}

void UINpcEditDialogWnd::OnCreate(int w, int h) {
    MakeEditAndOk(w, h, kNumberMaxChars, kNoControl);
    edit->SetText("0");
    UIWindowMgr::GetInstance().SetFocus(edit);
    edit->SelectAll();
}

void UINpcEditDialogWnd::OnDraw() {
    ClearToColorKey();
    DrawSysBox(0, 0, width, height);
    const bool brazil = tal::GetGameStateHost().GetServiceType() == kNumberServiceBrazil;
    const char* caption = brazil ? "Insira o Numero" : "Input number ";
    TextOut(15, 6, caption, 0, 0, 12, 0, false, false);
}

int32_t UINpcEditDialogWnd::ParseNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    int64_t value = 0;
    // Twelve characters go past 32 bits: hold the value at the nearer end.
    constexpr int64_t kCap = int64_t{1} << 32;
    // Capping after each digit keeps the product far inside 64 bits. "99999999999" stops at
    // 4294967296 and the clamp below returns 2147483647, while " -12x" stops at the x and returns
    // -12.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), kCap);
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int UINpcEditDialogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (RefusedForMail()) return 0;
    if (msg == 28) {
        // Going through uint32_t drops any sign extension: an id with all 32 bits set is kept as
        // 4294967295 and not as -1.
        npcId = static_cast<int64_t>(static_cast<uint32_t>(a));
        return 0;
    }
    if (msg == 6 && a == kOkControl) {
        if (!edit) return 0;
        const std::string text = edit->GetText();
        // Empty text leaves the window open, but text without digits, such as "-", goes out as 0.
        if (text.empty()) return 0;
        // Id and number are copied to locals before the window is deleted, so the request reads no
        // member of it.
        const int64_t npc = npcId;
        const int32_t value = ParseNumber(text);
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        CurrentModeMsg(kNumberRequest, static_cast<intptr_t>(npc), value);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
