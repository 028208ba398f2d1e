/*
 * Lists the records of the game state's chat-ban log that match one account and were given by the
 * player's own character, and offers commands on that account through a pop-up list. Message 34
 * sets the account; a press on the command controls opens the pop-up, and a choice arriving as
 * message 39 goes to RunCommand. That method checks the player's right, then opens a count window
 * or sends straight to the game mode. The text is rebuilt from the log at each drawing, while
 * OnProcess watches the log's size.
 */
#include "ui/windows/common/UIProhibitListWnd.h"

#include "3dlib/renderer/ScreenScale.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "gamestate/ChatBanLog.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UICntWnd.h"

#include <cstdio>

namespace {

constexpr int kTitleMsg = 714;
constexpr int kEntryMsgs[] = {719, 720, 721};
constexpr int kImposePromptMsg = 390;
constexpr int kShortenPromptMsg = 389;
constexpr int kComboWindow = 26;
constexpr int kComboAdd = 31;
constexpr int kComboSelect = 40;
constexpr int kComboTarget = 83;
constexpr int kComboWidth = 130;
constexpr int kComboHeight = 48;
constexpr int kTextSize = 12;
// "%d분", "%d년 %d월 %d일", "%d시 %d분 %d초"
constexpr const char* kRecordFormat =
    "ProhibitTime : %d\xBA\xD0   LogTime : %d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF   %d\xBD\xC3 %d\xBA\xD0 %d\xC3\xCA";

bool IsOperator() { return IsYellowAccount(GetGameState().m_identity.accountId); }
bool IsAdministrator() { return IsAdminAccount(GetGameState().m_identity.accountId); }

}  // namespace

void UIProhibitListWnd::OnCreate(int w, int) {
    MakeCloseButton(nullptr, w);
    // An invisible area of 120 by 18 shares the bitmap button's id, so a press on either one
    // reaches OpenCommands.
    auto* area = new UINoneVisibleButton;
    area->Create(120, 18);
    area->windowId = kCommandId;
    area->Move(350, 59);
    AddChild(area);
    UIBitmapButton* button = AddBitmapButton(
        *this, kCommandId, 0, 44, LetteredPictures(std::string(kUiFolder) + "basic_interface\\txtbox_btn_"), {16, 16});
    button->SetToolTip("Command");
    button->UIWindow::Move(270 - button->width, 44);
}

void UIProhibitListWnd::OnProcess() {
    const auto count = static_cast<uint32_t>(GetGameState().m_chatBanLog.size());
    if (count == shownCount) return;
    // The new size is remembered at once, so one change of the log asks for one repaint.
    shownCount = count;
    Invalidate();
}

std::vector<std::string> UIProhibitListWnd::ShownLines() const {
    const CGameState& state = GetGameState();
    std::vector<std::string> lines;
    char text[256];
    for (const ChatBanRecord& record : state.m_chatBanLog) {
        // The record keeps who gave the ban, not the server it was given on:
        // the bans this character gave stand for this server's.
        if (record.targetId != accountId || tal::ChatBanName(record.giverName) != state.GetCharName()) continue;
        const std::string& server = state.m_serverName;
        // The two heading lines are written along with the first matching record, so an account
        // without any yields no lines and a window with no text below its title.
        if (lines.empty()) {
            std::snprintf(text, sizeof text, "AID : %d        CharacterName : %s", static_cast<int>(record.targetId),
                          tal::ChatBanName(record.targetName).c_str());
            lines.emplace_back(text);
            std::snprintf(text, sizeof text, "ServerName : %s", server.c_str());
            lines.emplace_back(text);
        }
        // The date word holds the year from bit 16 up, the month in the next lower byte and the
        // day in the lowest; the time word packs hour, minute and second the same way. A date word
        // of 0x07D8030F prints as 2008, 3 and 15.
        std::snprintf(text, sizeof text, kRecordFormat, static_cast<int>(record.banTime),
                      static_cast<int>(record.dateWord >> 16), static_cast<int>(record.dateWord >> 8 & 0xFF),
                      static_cast<int>(record.dateWord & 0xFF), static_cast<int>(record.timeWord >> 16),
                      static_cast<int>(record.timeWord >> 8 & 0xFF), static_cast<int>(record.timeWord & 0xFF));
        lines.emplace_back(text);
    }
    return lines;
}

void UIProhibitListWnd::OnDraw() {
    const std::string title = MsgStr(kTitleMsg);
    const int top = DrawTitleBar(true, title.c_str());
    DrawBody(top, 0, nullptr);
    if (CBitmapRes* corner = tal::ui::GetUiBitmap(std::string(kUiFolder) + "sysboxs_ld.bmp"))
        DrawBitmap(0, height - corner->height, corner, true);
    if (CBitmapRes* corner = tal::ui::GetUiBitmap(std::string(kUiFolder) + "sysboxs_rd.bmp"))
        DrawBitmap(width - corner->width, height - corner->height, corner, true);
    const std::vector<std::string> lines = ShownLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The headings sit at 25 and 41; records start at 65 and step by 18, so the line at i = 3
        // lands at 83.
        const int ty = i == 0 ? 25 : i == 1 ? 41 : 65 + 18 * static_cast<int>(i - 2);
        TextOut(10, ty, lines[i].c_str(), 0, 0, kTextSize, 0, false, false);
    }
}

void UIProhibitListWnd::OpenCommands() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* combo = windows.MakeWindow(kComboWindow);
    if (!combo) return;
    // The order of kEntryMsgs matters, because RunCommand compares the chosen index with kImpose,
    // kLift and kShorten.
    for (int message : kEntryMsgs) {
        const std::string text = MsgStr(message);
        combo->SendMsg(this, kComboAdd, reinterpret_cast<intptr_t>(text.c_str()));
    }
    combo->SendMsg(this, kComboSelect, 0);
    combo->Resize(kComboWidth, kComboHeight);
    combo->SendMsg(this, kComboTarget, kWindowId);
    int sx = 160, sy = 44;
    ToScreen(sx, sy);
    combo->Move(sx, sy);
}

bool UIProhibitListWnd::RunCommand(int index) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Imposing and shortening both need an amount, so they open a count window that is given the
    // game-mode message. The result is true even when that window could not be opened: it tells of
    // the player's right, not of success.
    if ((index == kImpose && IsOperator()) || (index == kShorten && IsAdministrator())) {
        const int modeMessage = index == kImpose ? kModeImpose : kModeShorten;
        const std::string prompt = MsgStr(index == kImpose ? kImposePromptMsg : kShortenPromptMsg);
        UICntWnd* count = UICntWnd::Open(modeMessage, prompt, 1);
        // Half the width beyond 640 is added to keep the offset of a centred 640-wide layout: a
        // 1024-wide screen gives 200 + 192 = 392.
        if (count) count->Move(200 + (windows.GetScreenWidth() - 640) / 2, tal::ScaleToScreenHeight(200));
        return true;
    }
    if (index == kLift && IsAdministrator()) {
        // Lifting reuses the shorten message with a fixed amount, so no count is asked for.
        if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kModeShorten, kLiftAll, 0, 0, 0);
        return true;
    }
    return false;
}

int UIProhibitListWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    switch (msg) {
        case 34:
            accountId = static_cast<uint32_t>(a);
            Invalidate();
            return 0;
        case 6:
            if (a == kCloseId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            if (a == kCommandId) OpenCommands();
            return 0;
        case 39:
            RunCommand(static_cast<int>(a));
            return 0;
        default:
            return 0;
    }
}
