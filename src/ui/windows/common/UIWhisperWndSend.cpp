// The whisper window's input: a typed line whispered to the partner or run
// as a chat command; lines shown in the history; the history saved to a log.
#include "ui/windows/common/UIWhisperWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "app/MainWindow.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/ChatLogFile.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kRefusalColour = 0x0000FF;
constexpr uint32_t kSavedColour = 0x00FF00;
constexpr int kLinkMarkupMsg = 3042;
constexpr int kAsciiOnlyMsg = 190;
constexpr int kModeWhisper = 11;
constexpr int kModeChatCommand = 42;
constexpr int kBlockCommand = 18;
constexpr int kUnblockCommand = 19;
constexpr int kCloseCommand = 24;
constexpr int kSaveChatCommand = 51;
constexpr int kChatWindow = 1;
constexpr int kChatFocusEdit = 54;

void Refuse(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kRefusalColour, 0, 0); }

}  // namespace

void UIWhisperWnd::SendTyped() {
    if (!edit) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The line takes Enter only while it holds the keys. Enter reaches every
    // frame window when nothing holds them: it then opens the chat line, and
    // what was typed here stays for later.
    if (windows.GetFocus() != edit) return;
    const std::string typed = edit->GetText();
    // Link markup comes from the item tags, never typed.
    if (UIChatEditCtrl::HasItemLink(typed)) {
        edit->SetText("");
        return Refuse(kLinkMarkupMsg);
    }
    std::string line = typed;
    if (!edit->GetComposedText().empty())
        line = edit->GetComposedText();
    else if (edit->itemTags && !edit->itemTags->composed.empty())
        line = edit->itemTags->composed;
    if (edit->itemTags) {
        edit->itemTags->composed.clear();
        edit->itemTags->RemoveAllTags();
    }
    edit->HistoryForward();
    edit->SetText("");
    edit->composedText.clear();
    // Enter on the empty line hands the keys to the chat line.
    if (typed.empty()) return HandKeysToChatLine();
    windows.SetFocus(edit);
    if (GetClientInfo().serviceType == 1 && !CGameState::IsAsciiText(typed.c_str())) return Refuse(kAsciiOnlyMsg);

    if (!partnerName.empty() && typed[0] != '/') {
        // The line comes back through message 37 once the server confirms it.
        windows.SetChatText(line);
        windows.m_pendingWhisperText = line;
        if (CMode* mode = GetModeMgr().GetCurMode())
            mode->SendMsg(kModeWhisper, reinterpret_cast<intptr_t>(partnerName.c_str()), 0, 0, 0);
        return;
    }
    RunCommand(typed);
}

void UIWhisperWnd::HandKeysToChatLine() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetFocus(nullptr);
    UIWindow* chat = windows.GetWindow(kChatWindow);
    tal::ui::ChatWindowAccess* line = windows.ChatAccess();
    if (!chat || !line) return;
    // An open line only takes the keys; a closed one opens as Enter opens it.
    if (windows.m_chatMode)
        chat->SendMsg(this, kChatFocusEdit);
    else
        line->ToggleInput();
}

void UIWhisperWnd::RunCommand(const std::string& text) {
    CGameState& state = GetGameState();
    // Emotions do nothing in a whisper window.
    if (state.IsEmotionText(text)) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    int command = 0;
    std::array<std::string, 3> args;
    const int offset = state.ParseChatCommand(text.c_str(), &command, args);
    if (offset != -1) windows.SetChatText(text.substr(std::min(text.size(), static_cast<size_t>(offset))));
    if (command == kBlockCommand) CWhisperBlockMgr::Get().Add(args[0]);
    if (command == kUnblockCommand) CWhisperBlockMgr::Get().Remove(args[0]);
    if (command == kCloseCommand) {
        windows.RemoveWindow(this);
        return;
    }
    if (command == kSaveChatCommand) {
        SaveLog();
        return;
    }
    if (command == 0 && args[0].empty() && offset != -1) args[0] = windows.m_chatText;
    if (CMode* mode = GetModeMgr().GetCurMode())
        mode->SendMsg(kModeChatCommand, command, reinterpret_cast<intptr_t>(&args), 0, 0);
}

void UIWhisperWnd::AddLine(const char* text, int colourKind) {
    if (!text || !history) return;
    std::string line = text;
    CMannerFilter::GetInstance().MaskIfForbidden(line);
    const uint32_t colour = colourKind == kOwnLineKind ? kOwnColour : kPartnerColour;
    if (line.find("<ITEML>") != std::string::npos)
        history->InsertLine(line.c_str(), colour, "");
    else
        history->AddWrappedText(line.c_str(), colour, "");
    history->AddLine(line.c_str(), colour, "");
    Invalidate();
}

std::string UIWhisperWnd::SaveLog() {
    if (!history) return {};
    const std::string folder = tal::ui::LogFolder(GetStartDirectory(), "Whisper");
    if (folder.empty()) return {};
    const std::string path = tal::ui::WriteNumberedLog(folder, partnerName, history->rows);
    if (path.empty()) return {};
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, path + " is Saved.", kSavedColour, 0, 0);
    return path;
}
