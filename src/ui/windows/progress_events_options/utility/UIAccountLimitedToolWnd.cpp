/*
 * Runs a dialogue with the server in which the window's controls follow the answers, not the
 * clicks. At first only the name edit and the search button work; the answer to a search fills in
 * the item id and unlocks the rest. Add and delete read that id back from the text on screen, send
 * a packet and change nothing themselves. Answer then writes the outcome to the log and sets which
 * controls stay usable. A form that fails its own checks is not sent: the reason is logged and the
 * refused edit gets the focus.
 */
#include "ui/windows/progress_events_options/utility/UIAccountLimitedToolWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "network/CConnection.h"
#include "platform/LocalTime.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kEditLength = 24;
constexpr int kToolTitleMsg = 3650;
constexpr int kMsgAdded = 3660;
constexpr int kMsgAddDone = 2515;
constexpr int kMsgAddRefused = 2516;
constexpr int kMsgDeleteRefused = 2518;
constexpr int kMsgDeleted = 2519;
constexpr uint32_t kGrey = 0x969696;
constexpr uint32_t kSeparator = 0x99938A;

struct EditPlace {
    int w, x, y;
};
// Indexed as FormTexts is, so a verdict's edit number leads straight to its control: the name, the
// count, then month, day, hour and minute of the start at y 99 and of the end at y 121.
constexpr EditPlace kEditPlaces[10] = {{200, 90, 25}, {60, 90, 77},   {35, 90, 99},   {35, 135, 99}, {35, 240, 99},
                                       {35, 285, 99}, {35, 90, 121},  {35, 135, 121}, {35, 240, 121}, {35, 285, 121}};

UIBitmapButton* MakeToolButton(UIWindow& owner, const char* name, int id, int bx, int by, bool enabled) {
    const std::string base = std::string(TAL_UI_FOLDER) + name;
    ButtonPictures pictures = StemPictures(base);
    // The disabled picture is added to the stem's pictures by name, so btn_AddItem uses
    // btn_AddItem_c.bmp.
    pictures.disabled = base + "_c.bmp";
    UIBitmapButton* button = AddBitmapButton(owner, id, bx, by, pictures, kPressableSize);
    button->disabled = !enabled;
    return button;
}

}  // namespace

void UIAccountLimitedToolWnd::OnCreate(int, int) {
    MakeCloseButton("");
    for (size_t i = 0; i < edits.size(); ++i) {
        auto* edit = new UIEditCtrl;
        edit->maxLength = kEditLength;
        edit->SetBackColor(242, 242, 242);
        edit->Create(kEditPlaces[i].w, 17);
        edit->Move(kEditPlaces[i].x, kEditPlaces[i].y);
        // Only the name can be typed at first. The other edits wait until a search has been
        // answered.
        edit->disabled = i == 0 ? 0 : 1;
        AddChild(edit);
        edits[i] = edit;
    }
    itemIdText = new UIStaticText;
    itemIdText->Create(200, 17);
    itemIdText->Move(90, 47);
    itemIdText->SetTextColor(0x96, 0x96, 0x96);
    AddChild(itemIdText);
    searchButton = MakeToolButton(*this, "btn_search", kSearchId, width - 70, 22, true);
    addButton = MakeToolButton(*this, "btn_AddItem", kAddId, 15, 151, false);
    deleteButton = MakeToolButton(*this, "btn_deleteItem", kDeleteId, 260, 151, false);
    defaultControlId = kAddId;
    const int h = addButton->height;
    logView = new UITextViewer;
    // The view starts 156 below the top plus the button's height, and the two heights add up so
    // that it ends 10 above the window's lower edge.
    logView->Setup(10, h + 156, width - 20, height - h - 166, 1);
    logView->textColour = kGrey;
    AddChild(logView);
}

void UIAccountLimitedToolWnd::OnDraw() {
    const int top = DrawTitleBar(false, MsgStr(kToolTitleMsg).c_str());
    DrawBody(top, 0, nullptr);
    const int labelY[5] = {28, 50, 80, 102, 124};
    for (int i = 0; i < 5; ++i) TextOut(5, labelY[i], MsgStr(3651 + i).c_str(), 0, 0, 12, 0, false, false);
    for (int rowY : {102, 124}) {
        TextOut(127, rowY, "/", 0, 0, 12, 0, false, false);
        TextOut(172, rowY, "(MM/DD)", 0, 0, 12, 0, false, false);
        TextOut(278, rowY, ":", 0, 0, 12, 0, false, false);
        TextOut(322, rowY, "(HH:MM)", 0, 0, 12, 0, false, false);
    }
    FillBox(3, 70, width - 6, 2, kSeparator);
    FillBox(3, 144, width - 6, 2, kSeparator);
}

// The form has no year edit, so both dates are read in this one year. If the clock cannot be
// turned into local fields, the year is 1970.
int UIAccountLimitedToolWnd::FormYear() const {
    if (yearOverride) return yearOverride;
    tal::platform::LocalFields now;
    return tal::platform::ToLocalFields(tal::platform::TimeNow(), now) ? now.year : 1970;
}

void UIAccountLimitedToolWnd::LogLine(const std::string& text) {
    if (!logView) return;
    // The message carries a bare pointer into text, which callers often pass as a temporary, so it
    // is good only during this call.
    logView->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), kLogWrap);
    if (logView->verticalActive) logView->SendMsg(this, 7, logView->GetRowCount());
    Invalidate();
}

// The edit must be a real index from 0 to 9, as it is used unchecked. Add rules out the -1 of an
// accepted form before it calls this.
void UIAccountLimitedToolWnd::Refuse(int edit, int message) {
    LogLine(MsgStr(message));
    UIEditCtrl* field = edits[static_cast<size_t>(edit)];
    UIWindowMgr::GetInstance().SetFocus(field);
    field->SelectAll();
}

tal::tool::FormTexts UIAccountLimitedToolWnd::Texts() const {
    tal::tool::FormTexts texts;
    for (size_t i = 0; i < edits.size(); ++i) texts[i] = edits[i]->GetText();
    return texts;
}

// The id has no field of its own; the text set by a search answer is its only store. Empty text
// gives 0.
uint32_t UIAccountLimitedToolWnd::ItemId() const {
    return static_cast<uint32_t>(std::strtoul(itemIdText->GetFullText().c_str(), nullptr, 10));
}

void UIAccountLimitedToolWnd::Send(const std::vector<uint8_t>& packet) {
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

void UIAccountLimitedToolWnd::Search() {
    const std::string name = edits[0]->GetText();
    if (name.empty()) return Refuse(0, tal::tool::kMsgEmptyName);
    // No packet comes back for a name too long for the request's field, and then nothing is sent.
    if (const auto packet = tal::tool::BuildSearchRequest(name)) Send(*packet);
}

void UIAccountLimitedToolWnd::Add() {
    const tal::tool::FormVerdict verdict = tal::tool::CheckAddForm(Texts(), FormYear());
    if (verdict.edit >= 0) return Refuse(verdict.edit, verdict.message);
    Send(tal::tool::BuildAddRequest(ItemId(), verdict.count, verdict.start, verdict.end));
}

void UIAccountLimitedToolWnd::Delete() { Send(tal::tool::BuildDeleteRequest(ItemId())); }

void UIAccountLimitedToolWnd::SetNumbersEnabled(bool on) {
    for (size_t i = 1; i < edits.size(); ++i) edits[i]->disabled = on ? 0 : 1;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // An edit that is being disabled must not keep the focus, so the window takes it over.
    if (!on)
        for (size_t i = 1; i < edits.size(); ++i)
            if (windows.GetFocus() == edits[i]) windows.SetFocus(this);
}

// The kind tells which step is answered: 0 a search, with the item id as the code; 1 an add, where
// code 0 means done; 2 a delete, where code 1 means refused and other codes count as deleted.
void UIAccountLimitedToolWnd::Answer(int kind, intptr_t code) {
    switch (kind) {
        case 0:
            itemIdText->SetText(std::to_string(static_cast<long long>(code)), 0);
            addButton->disabled = false;
            deleteButton->disabled = false;
            SetNumbersEnabled(true);
            break;
        case 1:
            if (code == 0) {
                // Slot 0 belongs to the name and stays unused, so that n and edits share their
                // indexes.
                int n[10] = {};
                for (size_t i = 1; i < edits.size(); ++i) n[i] = std::atoi(edits[i]->GetText().c_str());
                LogLine(tal::FormatMessageText(MsgStr(kMsgAdded), {edits[0]->GetText(), n[1], n[2], n[3], n[4], n[5],
                                                                   n[6], n[7], n[8], n[9]}));
                LogLine(MsgStr(kMsgAddDone));
                deleteButton->disabled = false;
                // The numbers of an added entry stay locked until another search is answered.
                SetNumbersEnabled(false);
            } else if (code == 1 || code == 3) {
                LogLine(MsgStr(kMsgAddRefused));
                addButton->disabled = true;
                deleteButton->disabled = true;
            }
            break;
        case 2:
            if (code == 1) {
                LogLine(MsgStr(kMsgDeleteRefused));
                break;
            }
            // This line must come before the edits are cleared, since it takes the item's name
            // from the first one.
            LogLine(tal::FormatMessageText(MsgStr(kMsgDeleted), {edits[0]->GetText()}));
            for (UIEditCtrl* edit : edits) edit->SetText("");
            itemIdText->SetText("", 0);
            SetNumbersEnabled(false);
            addButton->disabled = true;
            deleteButton->disabled = true;
            UIWindowMgr::GetInstance().SetFocus(this);
            break;
        default:
            break;
    }
    InvalidateTree();
}

int UIAccountLimitedToolWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6) {
        switch (a) {
            case kCloseId:
                // The server closes the window when it has taken the close.
                if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kCloseModeMsg, 0, 0, 0, 0);
                return 0;
            case kSearchId: Search(); return 0;
            case kAddId:
                // The button's state is tested here because the id alone does not show that a
                // search has filled in an item to add.
                if (!addButton->disabled) Add();
                return 0;
            case kDeleteId:
                if (!deleteButton->disabled) Delete();
                return 0;
            default: break;
        }
    }
    if (msg == kMsgAnswer) {
        Answer(static_cast<int>(a), b);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
