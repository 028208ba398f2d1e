/*
 * Two input lines with recall lists, browsed by the messages 18 (up) and 19 (down). In both, a
 * cursor indexes the list, and a cursor equal to the list's size stands for the place past the
 * newest entry. The chat line keeps a draft while browsing; the whisper field stores its name when
 * the focus leaves and keeps no draft. With the focus, the live text is in the active language
 * input, so several methods choose their source by HasFocus().
 */
#include "ui/controls/UIChatEditCtrl.h"

#include "app/CLanguage.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kMsgUp = 18;
constexpr int kMsgDown = 19;

}  // namespace

UIChatEditCtrl::UIChatEditCtrl() { history.reserve(kHistoryLines); }

// Out of line: the tag control's type is complete here.
UIChatEditCtrl::~UIChatEditCtrl() = default;

int UIChatEditCtrl::HasItemLink(const std::string& s) {
    return s.find("<ITEML>") != std::string::npos || s.find("</ITEML>") != std::string::npos ? 1 : 0;
}

int UIChatEditCtrl::HasNaviLink(const std::string& s) {
    return s.find("<NAVIL>") != std::string::npos || s.find("</NAVIL>") != std::string::npos ? 1 : 0;
}

// With three lines and the cursor at 3, Up saves the draft and shows entry 2; Down then returns to
// 3 and shows the draft. Changes made to a recalled line are not kept when browsing on.
void UIChatEditCtrl::Recall(int step) {
    if (history.empty()) return;
    const int size = static_cast<int>(history.size());
    if (step < 0) {
        if (historyCursor >= size) pendingLine = GetText();
        if (historyCursor > 0) --historyCursor;
        historyCursor = std::min(historyCursor, size - 1);
        SetText(history[static_cast<size_t>(historyCursor)].c_str());
    } else {
        if (historyCursor >= size) return;
        ++historyCursor;
        SetText(historyCursor < size ? history[static_cast<size_t>(historyCursor)].c_str() : pendingLine.c_str());
    }
    OnSetFocus();
}

// Sending a recalled line overwrites its entry: with five lines and the cursor at 2, entry 2 is
// replaced and entry 3 appears next. An empty line is not stored.
int UIChatEditCtrl::HistoryForward() {
    const int length = HasFocus() ? ActiveLanguage().GetInputLength() : static_cast<int>(text.size());
    if (length == 0) return 0;
    if (historyCursor >= static_cast<int>(history.size())) {
        if (history.size() >= kHistoryLines) {
            history.erase(history.begin());
            // The cursor follows the shortened list, so that after the push and the increment it
            // again stands past the newest line.
            historyCursor = static_cast<int32_t>(history.size());
        }
        if (HasFocus()) SyncFromInput();
        history.push_back(text);
    } else {
        history[static_cast<size_t>(historyCursor)] = GetText();
    }
    ++historyCursor;
    const int size = static_cast<int>(history.size());
    SetText(historyCursor < size ? history[static_cast<size_t>(historyCursor)].c_str() : "");
    return 0;
}

void UIChatEditCtrl::AddItemTag(const ItemInfo& item) {
    if (!itemTags) itemTags = std::make_unique<UIItemTagOnChat>();
    const std::string name = item.GetDisplayName();
    if (!itemTags->CanAddTag(name, width)) return;
    itemTags->SetSourceText(GetText(), width);
    const std::string withCaption = itemTags->MakeTagCaption(name);
    CLanguage& input = ActiveLanguage();
    if (HasFocus()) {
        // The text with the caption replaces the whole line, hence the clearing first.
        input.ClearInput();
        input.AppendText(withCaption);
    } else {
        text = withCaption;
        LimitLength();
        anchor = caret = static_cast<int32_t>(text.size());
    }
    itemTags->AddItemTag(item, kTagColour);
}

void UIChatEditCtrl::OnDraw() {
    UIEditCtrl::OnDraw();
    if (!itemTags) return;
    // The tags are matched against the text as it now stands; once none is left the tag control is
    // freed, and AddItemTag makes a new one when needed.
    itemTags->SetSourceText(text, width);
    itemTags->BuildText();
    if (itemTags->syncedTagCount == 0) itemTags.reset();
}

void UIChatEditCtrl::OnLBtnDown(int px, int py) {
    if (disabled) return;
    UIWindowMgr::GetInstance().SetFocus(this);
    // The window hears the click too (it activates its input line).
    if (parent) parent->OnLBtnDown(px + x, py + y);
}

int UIChatEditCtrl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgUp || msg == kMsgDown) {
        Recall(msg == kMsgUp ? -1 : 1);
        return 0;
    }
    return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
}

// ---- Whisper names ---------------------------------------------------------------------------

void UIWhisperEditCtrl::SetText(const char* newText) {
    UIEditCtrl::SetText(newText);
    // An emptied field puts the cursor past the newest name, so the next Up starts there.
    if (!newText || !*newText) nameCursor = static_cast<int32_t>(names.size());
}

int UIWhisperEditCtrl::OnKillFocus() {
    // Comes before the base handler because RememberName picks its source by HasFocus().
    RememberName();
    return UIEditCtrl::OnKillFocus();
}

// The cursor stays on the name just stored, so Up shows the one before it: storing C after A and B
// puts the cursor at 2, and Up shows B. A name already listed is not added again and leaves the
// cursor alone.
void UIWhisperEditCtrl::RememberName() {
    const int length = HasFocus() ? ActiveLanguage().GetInputLength() : static_cast<int>(text.size());
    if (length == 0) {
        nameCursor = static_cast<int32_t>(names.size());
        return;
    }
    const std::string typed = GetText();
    if (std::find(names.begin(), names.end(), typed) != names.end()) return;
    // Thirty names at most, also while an older name is shown (the cursor
    // then rests on the newest name, and every later name would pile up).
    if (names.size() >= kNames) names.erase(names.begin());
    names.push_back(typed);
    nameCursor = static_cast<int32_t>(names.size()) - 1;
    const int size = static_cast<int>(names.size());
    UIEditCtrl::SetText(nameCursor < size ? names[static_cast<size_t>(nameCursor)].c_str() : "");
}

int UIWhisperEditCtrl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgUp && msg != kMsgDown) return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
    if (names.empty()) return 0;
    const int size = static_cast<int>(names.size());
    if (msg == kMsgUp) {
        if (nameCursor > 0) --nameCursor;
        nameCursor = std::min(nameCursor, size - 1);
        UIEditCtrl::SetText(names[static_cast<size_t>(nameCursor)].c_str());
    } else {
        if (nameCursor >= size) return 0;
        ++nameCursor;
        UIEditCtrl::SetText(nameCursor < size ? names[static_cast<size_t>(nameCursor)].c_str() : "");
    }
    OnSetFocus();
    return 0;
}
