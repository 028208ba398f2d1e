/*
 * Shows the party's sharing options as pairs of radios and sends the chosen ones to the current
 * mode. OnCreate derives the mode from the height and copies the settings from the game state into
 * values; RadioClicked changes only that copy, and Ok sends it. Refresh overwrites the copy with
 * the game state again. The mode's number is also the vertical offset of the item groups in
 * OnCreate and OnDraw, so a change to one has to be matched in the other.
 */
#include "ui/windows/common/UIPartySettingWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <string>

namespace {

constexpr int kPartyTitleMsg = 291;
constexpr int kPartyFormTitleMsg = 2054;
constexpr int kPartyExpLabelMsg = 292;
constexpr int kPartyFormNameLabelMsg = 2057;
constexpr int kPartyPickupLabelMsg = 293;
constexpr int kPartyDistributionLabelMsg = 738;
constexpr int kPartyLeaderOnlyMsg = 294;
constexpr int kPartyHashNameMsg = 2839;
constexpr int kPartyLinkNameMsg = 2812;
constexpr int kPartyEmptyNameMsg = 2073;
constexpr int kPartyModeMsgPartyName = 285;
constexpr int kPartyModeMsgForm = 168;
constexpr int kPartyModeMsgOptions = 259;
constexpr uint32_t kPartyRefusalColour = 255;
constexpr uint32_t kPartyLeaderOnlyColour = 0xFFFF64;
constexpr int kPartyLeaderOnlyKind = 9;
// Captions of each group's two radios.
constexpr int kPartyCaptions[3][2] = {{287, 288}, {289, 290}, {739, 740}};

// Without a current mode the message is dropped silently.
void PartyModeMsg(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    if (CMode* current = GetModeMgr().GetCurMode()) current->SendMsg(msg, a, b, c, 0);
}

void PartyRedLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kPartyRefusalColour); }

// A member count of zero means no party, and the result is then false: outside a party the player
// may change the options.
bool InPartyNotLeader(const CGameState& state) {
    return state.GetPartyMemberCount() != 0 && state.m_effectWindowWords.partyWord == 0;
}

}  // namespace

void UIPartySettingWnd::OnCreate(int w, int h) {
    const CGameState& state = GetGameState();
    const auto& options = state.m_partyLists.settings;
    // A stored 2 has no radio of its own in the first group, so it is taken as 0 and the first
    // radio is marked.
    values = {options[0] == 2 ? 0 : options[0], options[1], options[2]};
    // Height 245 gives mode 70, 220 gives 50 and any other height gives 5. With 70 the pickup
    // radios land at y 107 and 127 and the distribution radios at 172 and 192; with 5 they land at
    // 42, 62, 107 and 127.
    mode = h == 245 ? kModeParty : h == 220 ? kModeForm : kModeNoParty;
    const int radioH = GetClientInfo().serviceType == 12 ? 17 : 12;

    // Relies on values being filled already, since the initial mark comes from it. The pointer
    // kept in radios is how RadioClicked later finds the group that a click belongs to.
    auto makeRadio = [&](size_t group, int index, int ry, bool enabled) {
        auto* radio = new UIRadioBtn;
        radio->Create(160, radioH);
        radio->UIWindow::Move(20, ry);
        radio->value = index;
        radio->SetText(MsgStr(kPartyCaptions[group][index]).c_str());
        radio->state = values[group] == index ? 1 : 0;
        radio->enabled = enabled ? 1 : 0;
        AddChild(radio);
        radios[group][static_cast<size_t>(index)] = radio;
    };
    if (mode == kModeParty) {
        // The experience pair is made only in a party. In the other modes radios[0] stays null,
        // which is why the loops over radios test each pointer.
        const bool leader = state.m_effectWindowWords.partyWord != 0;
        makeRadio(0, 0, 42, leader);
        makeRadio(0, 1, 62, leader);
    }
    if (mode == kModeForm) {
        nameEdit = new UIEditCtrl;
        nameEdit->Create(100, 20);
        nameEdit->UIWindow::Move(20, 38);
        nameEdit->maxLength = kMaxNameChars;
        nameEdit->SetBackColor(230, 230, 230);
        AddChild(nameEdit);
    }
    // The item options are open to a player without a party and to the leader; other members see
    // them disabled.
    const bool itemsEnabled = state.GetPartyMemberCount() == 0 || state.m_effectWindowWords.partyWord != 0;
    makeRadio(1, 0, mode + 37, itemsEnabled);
    makeRadio(1, 1, mode + 57, itemsEnabled);
    makeRadio(2, 0, mode + 102, itemsEnabled);
    makeRadio(2, 1, mode + 122, itemsEnabled);
    MakeOkCancel(true);
    MakeCloseButton("Alt+P");
    (void)w;
    if (nameEdit) UIWindowMgr::GetInstance().SetFocus(nameEdit);
}

// Positions count from the lower right corner, so width and height must be set by now: in a window
// of 280 by 180, OK sits at 188, 156 and Cancel at 234, 156.
void UIPartySettingWnd::MakeOkCancel(bool enterIsOk) {
    AddBitmapButton(*this, kOkId, width - 92, height - 24, StemPictures(TAL_UI_FOLDER "btn_ok"));
    AddBitmapButton(*this, kCancelId, width - 46, height - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"));
    if (enterIsOk) defaultControlId = kOkId;
}

void UIPartySettingWnd::OnDraw() {
    const std::string title = MsgStr(mode == kModeForm ? kPartyFormTitleMsg : kPartyTitleMsg);
    const int bar = DrawTitleBar(true, title.c_str());
    DrawBody(bar, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    auto label = [this](int message, int ty) {
        const std::string text = MsgStr(message);
        TextOut(10, ty, text.c_str(), 0, 0, 12, 0x000000, false, false);
    };
    if (mode == kModeParty) label(kPartyExpLabelMsg, 22);
    if (mode == kModeForm) label(kPartyFormNameLabelMsg, 22);
    label(kPartyPickupLabelMsg, mode + 17);
    label(kPartyDistributionLabelMsg, mode + 82);
}

void UIPartySettingWnd::OnLBtnDown(int px, int py) {
    // Presses below the top strip are dropped here and never reach the frame's own handling.
    if (py <= 16) UIFrameWnd::OnLBtnDown(px, py);
}

void UIPartySettingWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

void UIPartySettingWnd::AttachLayout(UIWndInfo* record) {
    // The pointer is kept, not the contents, and StoreInfo writes through it later, so the record
    // must stay alive as long as it is attached. A null record detaches the layout and leaves the
    // window where it is.
    layout = record;
    if (!record) return;
    const UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The whole rectangle has to fit. On a screen 800 wide, a record at x 530 with width 280 would
    // end at 810, so it goes back to 280, 246.
    const bool onScreen = record->x >= 0 && record->y >= 0 && record->x + record->width <= windows.GetScreenWidth() &&
                          record->y + record->height <= windows.GetScreenHeight();
    if (record->width != kLayoutW || record->height != kLayoutH || !onScreen)
        record->x = kLayoutX, record->y = kLayoutY, record->width = kLayoutW, record->height = kLayoutH;
    Move(record->x, record->y);
}

void UIPartySettingWnd::RadioClicked(UIWindow* sender) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // A member who is not the leader gets a notice, and neither values nor the marks change.
    if (InPartyNotLeader(GetGameState())) {
        windows.SendMsg(3);
        windows.SendMsg(1, MsgStr(kPartyLeaderOnlyMsg), kPartyLeaderOnlyColour, kPartyLeaderOnlyKind);
        return;
    }
    for (size_t group = 0; group < radios.size(); ++group) {
        auto& pair = radios[group];
        // Only the pair that holds the sender is touched. Both of its radios are then set, so that
        // one is marked and the other cleared; nothing is sent before OK.
        if (pair[0] != sender && pair[1] != sender) continue;
        values[group] = pair[0] == sender ? 0 : 1;
        for (UIRadioBtn* radio : pair)
            if (radio) radio->SendMsg(this, UIRadioBtn::kMsgSetState, radio == sender ? 1 : 0);
    }
}

void UIPartySettingWnd::Refresh() {
    // The mode is set only in OnCreate, so a window made outside a party cannot turn into the
    // party layout and is deleted instead.
    if (mode == kModeNoParty) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return;
    }
    Invalidate();
    const auto& options = GetGameState().m_partyLists.settings;
    // Choices the player has not confirmed with OK are replaced by the game state's settings.
    values = {options[0], options[1], options[2]};
    for (size_t group = 0; group < radios.size(); ++group)
        for (int index = 0; index < 2; ++index)
            if (UIRadioBtn* radio = radios[group][static_cast<size_t>(index)])
                radio->SendMsg(this, UIRadioBtn::kMsgSetState, values[group] == index ? 1 : 0);
}

void UIPartySettingWnd::Ok() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const CGameState& state = GetGameState();
    if (mode == kModeParty || mode == kModeNoParty) windows.DeleteWindow(kWindowId);
    if (state.GetPartyMemberCount() == 0) {
        if (mode == kModeForm) {
            const std::string name = nameEdit ? nameEdit->GetText() : std::string();
            // Each refused name returns with the form still open, so that it can be corrected.
            if (name.find('#') != std::string::npos) return PartyRedLine(kPartyHashNameMsg);
            if (name.find("<ITEML>") != std::string::npos || name.find("</ITEML>") != std::string::npos)
                return PartyRedLine(kPartyLinkNameMsg);
            if (name.empty()) return PartyRedLine(kPartyEmptyNameMsg);
            // The name goes out before the message that carries the item options. In kModeNoParty
            // this block is skipped and only the options are sent.
            PartyModeMsg(kPartyModeMsgPartyName, reinterpret_cast<intptr_t>(name.c_str()));
            windows.DeleteWindow(kWindowId);
            windows.DeleteWindow(kFormWindowId);
        }
        PartyModeMsg(kPartyModeMsgForm, 0, values[1], values[2]);
        return;
    }
    if (state.m_effectWindowWords.partyWord == 0) return;
    const auto& options = state.m_partyLists.settings;
    // All three values go out together as soon as one differs: settings 0, 1, 0 with the first
    // radio pair switched send 1, 1, 0. Unchanged values send nothing.
    if (values[0] != options[0] || values[1] != options[1] || values[2] != options[2])
        PartyModeMsg(kPartyModeMsgOptions, values[0], values[1], values[2]);
}

int UIPartySettingWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kOkId) {
                Ok();
            } else if (a == kCancelId || a == kCloseId) {
                // Windows 53 and 207 share this handler, so both ids are deleted whichever of them
                // was pressed.
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                UIWindowMgr::GetInstance().DeleteWindow(kFormWindowId);
            } else if (a == kRadioId) {
                RadioClicked(sender);
            } else {
                // Unknown controls leave the switch and go on to UIFrameWnd.
                break;
            }
            return 0;
        case kMsgLayout:
            AttachLayout(reinterpret_cast<UIWndInfo*>(a));
            return 0;
        case kMsgRefresh:
            Refresh();
            return 0;
        default:
            break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
