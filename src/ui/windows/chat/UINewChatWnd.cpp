#include "ui/windows/chat/UINewChatWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/controls/ChatTextConversion.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/text/CTagMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr uint32_t kBackColour = 0x202830;
constexpr uint32_t kRefusalColour = 0x0000FF;
constexpr int kMsgUnusableContent = 3042;
constexpr size_t kMaxSentLine = 255;

}  // namespace

// The input line goes with the window; the manager's defaults come back.
UINewChatWnd::~UINewChatWnd() {
    tal::ui::ClearChatTextConverter(this);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.m_chatMode = 0;
    windows.m_bCanSetChatMode = 1;
}

void UINewChatWnd::OnCreate(int w, int h) {
    history = new UIChatHisBox;
    history->Setup(2, 2, w - 4, h - kEditHeight - 6, 0);
    AddChild(history);
    edit = new UIChatEditCtrl;
    edit->Create(w - 4, kEditHeight);
    edit->maxLength = kMaxInput;
    edit->textY = 3;
    AddChild(edit);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Nothing else opens the input line yet: it starts open.
    windows.m_chatMode = 1;
    LayoutInput();
    windows.OnChatWindowCreated();
    windows.SetActiveRoot(this);
    tal::ui::SetChatTextConverter(this, [this](const std::string& text) { return ConvertChatText(text); });
}

std::string UINewChatWnd::ConvertChatText(const std::string& text) const {
    const CTagMgr* tags = CTagMgr::GetInstance();
    std::string shown = tags ? tags->ConvertNaviLink(text) : text;
    // One history box: the one tab this window has.
    if (history) shown = history->ReplaceItemLinks(shown);
    return shown;
}

// Kept as it came for a relayout; shown wrapped, or laid out with its links.
void UINewChatWnd::AddHistoryLine(const char* text, uint32_t colour) {
    if (!history) return;
    history->AddLine(text, colour, nullptr);
    if (std::string_view(text).find("<ITEML>") != std::string_view::npos)
        history->InsertLine(text, colour, nullptr);
    else
        history->AddWrappedText(text, colour, nullptr);
}

void UINewChatWnd::LayoutInput() {
    if (!edit) return;
    if (UIWindowMgr::GetInstance().m_chatMode)
        edit->Move(2, height - kEditHeight - 2);
    else
        edit->Move(-100, -100);
    Invalidate();
}

void UINewChatWnd::ToggleInput() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.m_chatMode = windows.m_chatMode ? 0 : 1;
    LayoutInput();
    if (windows.m_chatMode)
        windows.SetFocus(edit);
    else if (windows.GetFocus() == edit)
        windows.SetFocus(nullptr);
    if (edit && edit->itemTags) edit->itemTags->RemoveAllTags();
}

void UINewChatWnd::ClearInput() {
    if (edit && UIWindowMgr::GetInstance().GetFocus() == edit) edit->SetText("");
}

void UINewChatWnd::AddWhisperName(const std::string& name) {
    if (std::find(whisperNames.begin(), whisperNames.end(), name) != whisperNames.end()) return;
    const bool blankSelected = whisperSelected >= whisperNames.size();
    whisperNames.push_back(name);
    if (blankSelected) whisperSelected = whisperNames.size();
}

void UINewChatWnd::OnProcess() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Without the basic window no hot key toggles the input line, so Enter
    // goes straight to the focused input line and the line stays open.
    if (!windows.GetWindow(0)) {
        windows.m_bCanSetChatMode = 0;
        if (!windows.m_chatMode) ToggleInput();
    }
    if (focusPending_ && edit && windows.m_chatMode) {
        focusPending_ = false;
        windows.SetFocus(edit);
    }
}

void UINewChatWnd::OnDraw() { ClearDC(kBackColour); }

bool UINewChatWnd::SendInput() {
    if (!edit) return false;
    std::string typed = edit->GetText();
    typed.resize(std::min(typed.size(), typed.find('\n')));
    // Link markup is made by the tags and link buttons, never typed.
    if (UIChatEditCtrl::HasItemLink(typed) || UIChatEditCtrl::HasNaviLink(typed)) {
        RefuseInput();
        return false;
    }
    std::string text = typed;
    if (edit->itemTags && !edit->itemTags->composed.empty()) {
        text = edit->itemTags->composed;
        edit->itemTags->composed.clear();
        edit->itemTags->RemoveAllTags();
    } else if (!edit->GetComposedText().empty()) {
        text = edit->GetComposedText();
    }
    if (text.size() > kMaxSentLine) text.resize(kMaxSentLine);
    // The edit shows the next newer line of its recall list, or nothing.
    edit->HistoryForward();
    UIWindowMgr::GetInstance().SetFocus(edit);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    CMode* mode = GetModeMgr().GetCurMode();
    if (text.empty() || !mode) return false;
    // A link to an item the player does not hold is refused here (with its
    // chat line), not sent.
    if (const CTagMgr* tags = CTagMgr::GetInstance(); tags && tags->HasForeignItemLink(text)) return false;
    return mode->SendMsg(kMsgNormalChat, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0) != 0;
}

void UINewChatWnd::RefuseInput() {
    edit->SetText("");
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kMsgUnusableContent), kRefusalColour, 0, 0);
}

int UINewChatWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 0:
        if (sender && sender == edit) return SendInput() ? 1 : 0;
        return 0;
    case kMsgChatLine:
    case kMsgSecondLine:
        if (a) AddHistoryLine(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b));
        Invalidate();
        return 0;
    case kMsgMakerName:
        // Captions that waited for this maker show the name from now on.
        if (history) history->RebuildTagLine(reinterpret_cast<const char*>(a));
        Invalidate();
        return 0;
    case kMsgSetInput:
        if (edit) edit->SetText(reinterpret_cast<const char*>(a));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void RegisterChatWindows() {
    UIWindowMgr::RegisterWindowClass(UINewChatWnd::kWindowId, [] { return new UINewChatWnd; });
}
