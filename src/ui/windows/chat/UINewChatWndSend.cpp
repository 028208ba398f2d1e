// The chat window's input line: Enter, the typed line's way to the game
// mode, the whisper-target list and the receiving group.
#include "ui/windows/chat/UINewChatWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/ChatModeRule.h"
#include "ui/framework/TextStep.h"

#include <algorithm>
#include <array>

namespace {

// Turns what stands in the input line into a request to the current game mode, and keeps the
// whisper names and the receiving group that go with it. SendTypedLine picks the text, empties the
// input, and then checks and routes the line, so a line refused late is already gone from the
// edit. The name list and the group list share one pop-up window, and listMode_ tells
// ChooseFromList which of them was opened last. whisperSelected is an index into whisperNames in
// which the count itself means the blank entry, so a change to the list has to keep that index in
// step.
constexpr uint32_t kChatSendRed = 0x0000FF;
constexpr uint32_t kChatSendNameRefusal = 0x64FFFF;
constexpr int kChatSendPopup = 26;
constexpr int kChatSendMsgAddRow = 31;
constexpr int kChatSendMsgSelectRow = 40;
constexpr int kChatSendMsgReceiver = 83;

bool ChatSendHasItemLink(const std::string& text) { return UIChatEditCtrl::HasItemLink(text) != 0; }

}  // namespace

void UINewChatWnd::Refuse(int message, uint32_t colour) {
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour, 0, 0);
}

// The text comes from one of three sources: the typed line, the item tags' composed line, or the
// edit's own composed text. A composed text replaces the typed one. The line is then a whisper, an
// emotion or a chat command, tested in that order.
void UINewChatWnd::SendTypedLine() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!edit || (!windows.m_chatMode && ChatModeInEffect(windows))) return;
    std::string typed = edit->GetText();
    // Only the first line counts. Without a line break find returns npos, and the minimum keeps
    // the full size.
    typed.resize(std::min(typed.size(), typed.find('\n')));
    const auto reject = [&] {
        edit->SetText("");
        Refuse(3042, kChatSendRed);
    };
    // Link markup comes from the item tags and the link buttons, never typed.
    if (ChatSendHasItemLink(typed)) return reject();
    std::string line = typed;
    if (edit->itemTags && !edit->itemTags->composed.empty()) {
        line = edit->itemTags->composed;
        edit->itemTags->composed.clear();
        edit->itemTags->RemoveAllTags();
        // The two composed sources exclude each other: with text from the item tags already taken,
        // a composed text in the edit as well refuses the line.
        if (!edit->GetComposedText().empty()) return reject();
    }
    if (!edit->GetComposedText().empty()) line = edit->GetComposedText();
    if (UIChatEditCtrl::HasNaviLink(typed)) return reject();
    // The sent line's 256-byte field.
    line = tal::CutToBytes(line, kMaxLine);
    edit->HistoryForward();
    edit->SetText("");
    focusEdit_ = edit;
    windows.SetFocus(edit);
    // A composed text left here would replace the next typed line at the check above.
    edit->composedText.clear();
    // Sending an empty line still clears the input and returns the focus to it. Past this point
    // line[0] exists.
    if (line.empty()) return;

    CGameState& state = GetGameState();
    if (GetClientInfo().serviceType == 1 && !CGameState::IsAsciiText(line.c_str())) return Refuse(190, kChatSendRed);
    CMode* mode = GetModeMgr().GetCurMode();
    if (!mode) return;
    // A link to an item the player does not hold is refused (with its chat line).
    if (const CTagMgr* tags = CTagMgr::GetInstance(); tags && tags->HasForeignItemLink(line)) return;

    const std::string target = whisperEdit ? whisperEdit->GetText() : std::string();
    // A leading slash wins over the whisper target: with a target set, "hello" goes out as a
    // whisper but "/hello" goes on to the command parser. The request carries just the name; the
    // text waits in m_pendingWhisperText, which must be set first.
    if (!target.empty() && line[0] != '/') {
        windows.m_pendingWhisperText = line;
        mode->SendMsg(kMsgWhisper, reinterpret_cast<intptr_t>(target.c_str()), 0, 0, 0);
        return;
    }
    if (state.IsEmotionText(line)) return;
    int command = 0;
    std::array<std::string, 3> args;
    const int offset = state.ParseChatCommand(line.c_str(), &command, args);
    // Checked before the block list changes, so a refused command 18 leaves the list as it was.
    if ((command == 55 || command == 26 || command == 18) && ChatSendHasItemLink(line))
        return Refuse(2812, kChatSendNameRefusal);
    // The block list is updated here, and the command still goes on to the game mode below.
    if (command == 18) CWhisperBlockMgr::Get().Add(args[0]);
    if (command == 19) CWhisperBlockMgr::Get().Remove(args[0]);
    if (command == 17) CWhisperBlockMgr::Get().Clear();
    // An offset of -1 leaves the chat text alone. The minimum matters because substr throws when
    // it starts past the end: offset 5 in a 3-byte line becomes 3 and gives an empty text.
    if (offset != -1) windows.SetChatText(line.substr(std::min(line.size(), static_cast<size_t>(offset))));
    // Normal chat carries its text as the first argument.
    if (command == 0 && args[0].empty() && offset != -1) args[0] = windows.m_chatText;
    // args is a local array passed by address, so the pointer is good only until this call
    // returns.
    mode->SendMsg(kMsgChatCommand, command, reinterpret_cast<intptr_t>(&args), 0, 0);
}

// ---- Enter ------------------------------------------------------------------------------------

void UINewChatWnd::ToggleInput() {
    // Closing needs both an open line and the chat mode rule in effect. Without the rule, a line
    // that is already open takes the second branch, where it is emptied and focused again.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.m_chatMode && ChatModeInEffect(windows)) {
        // A typed line keeps the input open: Enter sends it first.
        if (edit && edit->GetText().empty()) {
            // The mode changes before the layout, since the layout places the line by whether it
            // is open. The branch below keeps the same order.
            windows.m_chatMode = 0;
            LayoutInputLine();
            if (windows.GetFocus() == edit) windows.SetFocus(nullptr);
            windows.SetActiveRoot(nullptr);
        }
    } else {
        windows.m_chatMode = 1;
        LayoutInputLine();
        if (edit) {
            windows.SetFocus(edit);
            edit->SetText("");
        }
        if (!ChatModeInEffect(windows)) SetSizeLevel(sizeLevel_);
        windows.SetActiveRoot(this);
    }
    if (edit && edit->itemTags) edit->itemTags->RemoveAllTags();
}

void UINewChatWnd::ClearInput() {
    // Text in an edit that does not have the focus is left alone.
    if (edit && UIWindowMgr::GetInstance().GetFocus() == edit) edit->SetText("");
}

// ---- Whisper targets --------------------------------------------------------------------------

void UINewChatWnd::ShowWhisperName(size_t index) {
    // An index past the end falls back to the blank entry: with 3 names, 7 becomes 3 and the edit
    // shows nothing. The edit gets the names together with the cursor so that both refer to the
    // same list.
    whisperSelected = std::min(index, whisperNames.size());
    if (!whisperEdit) return;
    whisperEdit->names = whisperNames;
    whisperEdit->SetText(whisperSelected < whisperNames.size() ? whisperNames[whisperSelected].c_str() : "");
    whisperEdit->nameCursor = static_cast<int32_t>(whisperSelected);
}

void UINewChatWnd::AddWhisperName(const std::string& name) {
    if (std::find(whisperNames.begin(), whisperNames.end(), name) != whisperNames.end()) return;
    // Taken before the name is added, because the blank entry moves up by one. With 2 names and
    // the blank at 2, index 2 would become the new name, so the selection goes to 3.
    const bool blankSelected = whisperSelected >= whisperNames.size();
    whisperNames.push_back(tal::CutToBytes(name, kMaxName));
    if (blankSelected) whisperSelected = whisperNames.size();
    if (whisperEdit) whisperEdit->names = whisperNames;
}

void UINewChatWnd::SetWhisperTarget(const std::string& name) {
    const std::string bounded = tal::CutToBytes(name, kMaxName);
    auto it = std::find(whisperNames.begin(), whisperNames.end(), bounded);
    if (it == whisperNames.end()) {
        whisperNames.push_back(bounded);
        // push_back may move the storage, so the iterator is taken anew.
        it = whisperNames.end() - 1;
    }
    // With whisperEdit as the sender, ChooseFromList reads the index as a name even if the group
    // list was the last one opened.
    SendMsg(whisperEdit, kMsgListChoice, it - whisperNames.begin());
}

// The name must not be null, as a std::string is built from it. A name that is not in the list
// changes nothing.
void UINewChatWnd::ForgetWhisperName(const char* name) {
    auto it = std::find(whisperNames.begin(), whisperNames.end(), std::string(name));
    if (it == whisperNames.end()) return;
    const size_t index = static_cast<size_t>(it - whisperNames.begin());
    const size_t oldCount = whisperNames.size();
    whisperNames.erase(it);
    // Forgetting the selected name selects the blank entry, whose index is now oldCount - 1. A
    // later selection moves down with its entry: with 3 names and the blank at 3, removing name 0
    // gives 2, which is again the blank.
    if (whisperSelected == index)
        whisperSelected = oldCount - 1;
    else if (whisperSelected > index)
        --whisperSelected;
    ShowWhisperName(whisperSelected);
}

void UINewChatWnd::OpenWhisperList() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    listMode_ = 0;
    windows.DeleteWindow(kChatSendPopup);
    if (whisperNames.empty()) {
        windows.SendMsg(3);
        Refuse(192, kChatSendRed);
        return;
    }
    UIWindow* popup = windows.MakeWindow(kChatSendPopup);
    if (!popup) return;
    for (const std::string& name : whisperNames)
        popup->SendMsg(this, kChatSendMsgAddRow, reinterpret_cast<intptr_t>(name.c_str()));
    // The blank row comes last, so its row number equals the name count, as whisperSelected
    // expects.
    popup->SendMsg(this, kChatSendMsgAddRow, reinterpret_cast<intptr_t>(""));
    popup->SendMsg(this, kChatSendMsgSelectRow, static_cast<intptr_t>(whisperSelected));
    // Rows are 16 high and the list stops growing at 80: 2 names and the blank give 48, while 5
    // rows or more give 80. Subtracting h in the move keeps the bottom edge at the input line, so
    // the list grows upwards.
    const int h = std::min(static_cast<int>(whisperNames.size() + 1) * 16, 80);
    popup->Resize(112, h);
    popup->SendMsg(this, kChatSendMsgReceiver, kWindowId);
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    popup->Move(sx + 1, sy + height - kInputHeight - h + 1);
}

void UINewChatWnd::OpenGroupList() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    listMode_ = 1;
    windows.DeleteWindow(kChatSendPopup);
    UIWindow* popup = windows.MakeWindow(kChatSendPopup);
    if (!popup) return;
    // The order of these messages is the meaning of the rows: the chosen row number is stored
    // directly as sendMode, 0 to 3.
    for (int message : {85, 86, 437, 2361}) {
        const std::string text = MsgStr(message);
        popup->SendMsg(this, kChatSendMsgAddRow, reinterpret_cast<intptr_t>(text.c_str()));
    }
    popup->SendMsg(this, kChatSendMsgSelectRow, GetGameState().m_chatWindowMaps.sendMode);
    popup->Resize(112, 48);
    popup->SendMsg(this, kChatSendMsgReceiver, kWindowId);
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    popup->Move(sx + width - 114, sy + height - kInputHeight - 47);
}

void UINewChatWnd::ChooseFromList(UIWindow* sender, int index) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // A call from the whisper edit concerns the names whatever list was opened last; for other
    // senders listMode_ decides.
    const int mode = sender && sender == whisperEdit ? 0 : listMode_;
    if (mode == 1) {
        if (index < 0 || index > 3) return;
        GetGameState().m_chatWindowMaps.sendMode = index;
        if (edit) {
            if (index == 0) edit->SetTextColor(0, 0, 0, -1);
            if (index == 1) edit->SetTextColor(128, 0, 128, -1);
            if (index == 2) edit->SetTextColor(0, 128, 128, -1);
        }
        Invalidate();
        return;
    }
    // An index equal to the count is allowed, being the blank entry.
    if (index < 0 || static_cast<size_t>(index) > whisperNames.size()) return;
    ShowWhisperName(static_cast<size_t>(index));
    if (whisperEdit) windows.SetFocus(whisperEdit);
    // The focus ends on the chat edit, so typing can go on in the line after a name is chosen.
    if (edit) windows.SetFocus(edit);
}
