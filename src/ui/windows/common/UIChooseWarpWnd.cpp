/*
 * Collects warp destinations that arrive one at a time as message 27 and sends back the one
 * picked. Each message appends a row to the list and the raw name to destinations, so a selected
 * row number is also the index of its name. OK and cancel both end in Answer, which closes the
 * window and hands the game mode the name with the skill id from message 59. Message 123 replays
 * recorded names through message 27, so a restored list is built by the same path.
 */
#include "ui/windows/common/UIChooseWarpWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>

namespace {

using namespace tal::ui::npc;

constexpr int kWarpTitleMsg = 213;
constexpr int kWarpRandomMsg = 212;
constexpr int kWarpCancelMsg = 218;
constexpr int kWarpListShade = 240;
constexpr size_t kWarpReservedRows = 6;

}  // namespace

UIChooseWarpWnd::UIChooseWarpWnd() { destinations.reserve(kWarpReservedRows); }
UIChooseWarpWnd::~UIChooseWarpWnd() = default;

void UIChooseWarpWnd::OnCreate(int w, int h) {
    auto* title = new UIStaticText;
    title->Create(std::max(w - 30, 1), 15);
    title->Move(12, 9);
    title->SetFont(0, 12, 0, 0);
    title->SetText(MsgStr(kWarpTitleMsg), 0);
    AddChild(title);
    list = new UIListBox;
    // The lower bounds keep the list at a usable size in a tiny window; a 280 x 120 box gets a 256
    // x 65 list.
    list->Create(std::max(w - 24, 20), std::max(h - 55, 30));
    list->Move(12, 26);
    list->windowId = kOkControl;
    list->backRed = list->backGreen = list->backBlue = kWarpListShade;
    AddChild(list);
    AddBitmapButton(*this, kOkControl, w - 92, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    AddBitmapButton(*this, kCancelControl, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    defaultControlId = kOkControl;
}

// Only the shown text is translated here; the raw name stays in destinations and is what the
// answer carries. The two special words match by exact case.
std::string UIChooseWarpWnd::RowTextOf(const std::string& destination) {
    if (destination == "Random") return MsgStr(kWarpRandomMsg);
    if (destination == "cancel") return MsgStr(kWarpCancelMsg);
    return GetGameState().GetMapInfoByName(CGameState::ToRswName(destination));
}

int UIChooseWarpWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            OnButton(a, b, c, d);
            return 0;
        case 18:
        case 19:
            if (list) list->SendMsg(sender, msg, a, b, c, d);
            return 0;
        case 27: {
            if (!a) return 0;
            // The name is copied, so the sender's text need only last for the call.
            const std::string destination(reinterpret_cast<const char*>(a));
            if (list) list->AddString(RowTextOf(destination).c_str());
            destinations.push_back(destination);
            return 0;
        }
        case 59:
            skillId = static_cast<int32_t>(a);
            return 0;
        case 123:
            Restore(a, b);
            return 0;
        default:
            return UINpcDialogWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIChooseWarpWnd::Answer(const std::string& destination) {
    // The skill id is read before DeleteWindow, since members must not be touched once the window
    // may be gone.
    const int32_t skill = skillId;
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    GameModeMsg4(kWarpRequest, reinterpret_cast<intptr_t>(destination.c_str()), skill);
}

void UIChooseWarpWnd::OnButton(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    if (a == kOkControl) {
        if (!list || list->selectedRow < 0 || list->selectedRow >= static_cast<int>(destinations.size())) return;
        // Answer gets its own copy of the name, because the entry in destinations can go away with
        // the window before the name is sent.
        Answer(std::string(destinations[static_cast<size_t>(list->selectedRow)]));
    } else if (a == kCancelControl) {
        Answer("cancel");
    }
}

// Records the raw names and not the row texts, so a restore can look the texts up again.
std::vector<uint8_t> UIChooseWarpWnd::GetStateData() {
    tal::ui::WindowStateWriter writer(kStateBegin);
    for (const std::string& destination : destinations) writer.Text(kStateDestination, destination);
    return writer.Finish();
}

void UIChooseWarpWnd::Restore(intptr_t pointer, intptr_t length) {
    const std::span<const uint8_t> given = tal::ui::StatePayload(pointer, length);
    const std::vector<uint8_t> payload(given.begin(), given.end());
    std::vector<std::string> recorded;
    tal::ui::WalkWindowState(payload, kStateBegin, [&](const tal::ui::StateRecord& record) {
        if (record.tag == kStateDestination) recorded.push_back(record.Text());
    });
    for (const std::string& destination : recorded)
        SendMsg(nullptr, 27, reinterpret_cast<intptr_t>(destination.c_str()));
}
