/*
 * Lets the player enter a chat room's title, password, privacy and member limit, and sends them to
 * the current mode as a request. OnCreate builds the controls and defaults, SendMsg turns clicks
 * and list choices into field values, and PressOk gathers, checks and sends them before closing
 * the form. FormId and RequestMessage are asked wherever the form names itself or sends, so a
 * derived form can reuse all of this under its own id. The two drop-down lists share one combo
 * window, and listShown tells whose answer arrives.
 */
#include "ui/windows/common/UIChatRoomMakeWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kMakeEmptyTitleMsg = 13;
constexpr int kMakeBadWordMsg = 14;
constexpr int kMakeNoPasswordMsg = 15;
constexpr int kMakeShortPasswordMsg = 16;
constexpr int kMakeNotAsciiMsg = 190;
constexpr int kMakeStatusRefusedMsg = 661;
constexpr uint32_t kMakeRed = 0x0000FF;
constexpr uint32_t kMakeLabelColour = 0xF2F2F2;
// The last entry is the default: OnCreate shows its label and sets memberLimit to 20 separately,
// so the two must be changed together.
constexpr int kMakeLimits[] = {2, 3, 5, 10, 15, 20};
constexpr const char* kDropStem = TAL_UI_FOLDER "basic_interface\\txtbox_btn_";

UIStaticText* MakeLabel(UIWindow& parent, int bx, int by, const std::string& text) {
    auto* label = new UIStaticText;
    label->Create(68, 14);
    label->Move(bx, by);
    // The colour is unpacked from the low byte upwards, as red, green, blue.
    label->SetTextColor(kMakeLabelColour & 0xFF, kMakeLabelColour >> 8 & 0xFF, kMakeLabelColour >> 16 & 0xFF);
    label->SetText(text, 0);
    parent.AddChild(label);
    return label;
}

UIEditCtrl* MakeEdit(UIWindow& parent, int bx, int by, int w, int chars) {
    auto* edit = new UIEditCtrl;
    edit->Create(w, 16);
    edit->Move(bx, by);
    edit->maxLength = chars;
    edit->SetTextColor(242, 242, 242, -1);
    parent.AddChild(edit);
    return edit;
}

}  // namespace

void UIChatRoomMakeWnd::OnCreate(int, int) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (GetGameState().HasStatus29()) {
        windows.SendMsg(1, MsgStr(kMakeStatusRefusedMsg), kMakeRed, 0, 0);
        // The factory still holds the form while it is being made: it goes on the next frame.
        refused = true;
        return;
    }
    // kWindowId is the creation form's own id here, so a derived form with another id gets the
    // second caption.
    caption = MsgStr(FormId() == kWindowId ? 125 : 126);
    // Labels and values are filled in parallel, since a choice comes back only as an index into
    // both.
    limitLabels.clear();
    limitValues.clear();
    for (int limit : kMakeLimits) {
        limitLabels.push_back(std::to_string(limit) + " " + MsgStr(131));
        limitValues.push_back(limit);
    }
    kindLabels = {MsgStr(130)};
    kindValues = {0};

    titleEdit = MakeEdit(*this, 45, 24, 228, kMaxTitleChars);
    limitText = MakeLabel(*this, 48, 49, limitLabels.back());
    AddBitmapButton(*this, kLimitDropId, 119, 46, LetteredPictures(kDropStem), kPressableSize);
    kindText = MakeLabel(*this, 187, 49, kindLabels.front());
    AddBitmapButton(*this, kKindDropId, 256, 46, LetteredPictures(kDropStem), kPressableSize);
    // Index 0 is the public choice and 1 the private one; privateChosen holds the same index.
    const int radioMessages[2] = {201, 200};
    const int radioX[2] = {44, 84}, radioW[2] = {40, 52};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new UIRadioBtn;
        radio->Create(radioW[i], 12);
        radio->Move(radioX[i], 70);
        radio->SetText(MsgStr(radioMessages[i]).c_str());
        radio->labelColour = static_cast<int32_t>(kMakeLabelColour);
        AddChild(radio);
        radios[i] = radio;
    }
    passwordEdit = MakeEdit(*this, 182, 70, 90, kMaxPasswordChars);
    passwordEdit->maskChar = '*';
    AddBitmapButton(*this, kOkId, 189, 96, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    AddBitmapButton(*this, kCancelId, 234, 96, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    closeButton = MakeCloseButton(FormId() == kWindowId ? "Alt+C" : "");
    defaultControlId = kOkId;
    privateChosen = 0;
    memberLimit = 20;
    roomKind = 0;
    // The radios have to be told after privateChosen is set, as they do not read it themselves.
    TellRadios();
    windows.SetFocus(titleEdit);
}

void UIChatRoomMakeWnd::OnProcess() {
    // Carries out the deletion OnCreate put off; FormId makes it hit the right window for a
    // derived form too.
    if (refused) UIWindowMgr::GetInstance().DeleteWindow(FormId());
}

void UIChatRoomMakeWnd::OnDraw() {
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\titlebar_fix.bmp"), false);
    DrawBitmap(0, 17, tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\chatwin0_bg.bmp"), false);
    // The white copy, one pixel right and down, must come first so that the black text lies over
    // it.
    TextOut(9, 4, caption.c_str(), 0, 0, 12, 0xFFFFFF, false, false);
    TextOut(8, 3, caption.c_str(), 0, 0, 12, 0x000000, false, false);
}

void UIChatRoomMakeWnd::TellRadios() {
    for (int i = 0; i < 2; ++i)
        if (radios[i]) radios[i]->SendMsg(this, UIRadioBtn::kMsgSetState, i == privateChosen ? 1 : 0);
}

void UIChatRoomMakeWnd::ChooseRadio(UIWindow* sender) {
    // A sender that is neither radio leaves the choice as it was; both buttons are then set again,
    // so exactly one stays marked.
    for (int i = 0; i < 2; ++i)
        if (sender && sender == radios[i]) privateChosen = i;
    TellRadios();
}

int UIChatRoomMakeWnd::CheckEntries(const std::string& title, bool isPrivate, const std::string& password,
                                    int serviceType) {
    // Returns the message number of the first rule broken, or 0 when all hold. The ASCII rule
    // applies to service type 1 only, and the password is looked at only for a private room, where
    // an empty one and a short one get different messages.
    if (title.empty()) return kMakeEmptyTitleMsg;
    if (CMannerFilter::GetInstance().ContainsWord(title.c_str())) return kMakeBadWordMsg;
    if (serviceType == 1 && !CGameState::IsAsciiText(title.c_str())) return kMakeNotAsciiMsg;
    if (isPrivate && static_cast<int>(password.size()) < kMinPasswordChars)
        return password.empty() ? kMakeNoPasswordMsg : kMakeShortPasswordMsg;
    return 0;
}

ChatRoomInfo UIChatRoomMakeWnd::BuildRoom() const {
    ChatRoomInfo room;
    room.title = titleEdit ? titleEdit->GetText() : std::string();
    room.password = passwordEdit ? passwordEdit->GetText() : std::string();
    room.isPublic = privateChosen == 1 ? 0 : 1;
    // The count and the id are fixed values, not entries of the form, and are the same whichever
    // form sends the request.
    room.memberCount = 0;
    room.memberLimit = memberLimit;
    room.roomId = -1;
    return room;
}

void UIChatRoomMakeWnd::Refuse(int message) {
    UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 1, 0, 0, kMessageBoxCaption, 280, 120);
}

void UIChatRoomMakeWnd::PressOk() {
    ChatRoomInfo room = BuildRoom();
    // A refusal returns before anything is sent or closed, so the player's entries stay in the
    // form to be corrected.
    if (const int refusal = CheckEntries(room.title, privateChosen == 1, room.password, GetClientInfo().serviceType)) {
        Refuse(refusal);
        return;
    }
    // The request carries the address of a local variable, so it is valid only during this call;
    // the wipe must come after it.
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(RequestMessage(), reinterpret_cast<intptr_t>(&room), 0, 0, 0);
    // The password is not kept in the form's memory once sent.
    std::fill(room.password.begin(), room.password.end(), '\0');
    UIWindowMgr::GetInstance().DeleteWindow(FormId());
}

void UIChatRoomMakeWnd::OpenDropDown(int list) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Any list still open goes first, so a new one never receives the labels of the other.
    windows.DeleteWindow(kComboWindow);
    UIWindow* combo = windows.MakeWindow(kComboWindow);
    if (!combo) return;
    // Remembered for kMsgChosen, whose index alone does not say which list it belongs to.
    listShown = list;
    const std::vector<std::string>& labels = list == 0 ? limitLabels : kindLabels;
    for (const std::string& label : labels) combo->SendMsg(this, 31, reinterpret_cast<intptr_t>(label.c_str()));
    combo->SendMsg(this, 40);
    const int rows = static_cast<int>(labels.size());
    // Rows are 16 pixels high and at most three show: the six limits get 48 pixels, the single
    // kind 16.
    combo->Resize(74, rows >= 3 ? 48 : 16 * rows);
    combo->SendMsg(this, 83, FormId());
    int sx = 0, sy = 0;
    windows.GetAbsoluteWindowPos(this, sx, sy);
    // List 0 opens 45 pixels from the form's left edge and list 1 at 182, each under its own
    // label.
    combo->Move(sx + 44 + 137 * list + 1, sy + 64);
}

int UIChatRoomMakeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6:
        switch (a) {
        case kOkId: PressOk(); break;
        case kCancelId:
        case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(FormId()); break;
        case kRadioId: ChooseRadio(sender); break;
        case kLimitDropId: OpenDropDown(0); break;
        case kKindDropId: OpenDropDown(1); break;
        default: break;
        }
        return 0;
    case kMsgChosen: {
        const auto index = static_cast<size_t>(a);
        // A negative index would have become a huge one in the cast, so it is dropped here.
        if (a < 0) return 0;
        if (listShown == 0 && index < limitLabels.size()) {
            if (limitText) limitText->SetText(limitLabels[index], 0);
            // Index 3 of the limits, for example, sets memberLimit to 10; an index past the end
            // changes nothing.
            memberLimit = limitValues[index];
        } else if (listShown == 1 && index < kindLabels.size()) {
            if (kindText) kindText->SetText(kindLabels[index], 0);
            roomKind = kindValues[index];
        }
        Invalidate();
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
