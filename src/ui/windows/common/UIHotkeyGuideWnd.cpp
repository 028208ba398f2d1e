// The shortcut guide's controls, key lookup, highlight and messages.
#include "ui/windows/common/UIHotkeyGuideWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kGuideHotKeyTab = 1;
constexpr int kGuideEscKey = 27;
constexpr int kGuideOptionMsg = 265;
constexpr int kGuideButtonWidth = 118;
constexpr int kGuideSettingsCaptionMsg = 3148;
constexpr int kGuideSettingsPageMsg = 22;

}  // namespace

void UIHotkeyGuideWnd::OnCreate(int w, int) {
    MakeBaseButton();
    MakeCloseButton("", w);
    keyTable = BuildKeyTable();

    actions.clear();
    CGameState& state = GetGameState();
    for (const ActionRow& row : kActions) {
        HotkeyAction action{row.labelMsg, 0, 0};
        if (row.labelMsg == kGuideOptionMsg) {
            action.firstKey = kGuideEscKey;
        } else {
            // A failed script call answers 0 and 0: the action shows "Non".
            const HotKeyDefinition key = state.GetHotKey(kGuideHotKeyTab, row.hotKeyIndex);
            action.firstKey = key.first;
            action.secondKey = key.second;
        }
        actions.push_back(action);
    }

    actionButtons.clear();
    for (size_t n = 0; n < actions.size(); ++n) {
        auto* button = new UIBasicButton;
        button->SetCaption(kGuideButtonWidth, MsgStr(actions[n].labelMsg).c_str());
        const int column = static_cast<int>(n) / 6, row = static_cast<int>(n) % 6;
        button->Move(26 + 246 * column, 310 + 30 * row);
        button->windowId = actions[n].labelMsg;
        AddChild(button);
        actionButtons.push_back(button);
    }

    const std::string folder = std::string(TAL_UI_FOLDER) + "hotkey_guide\\";
    auto* settings = AddBitmapButton<UIBmpTextButton>(
        *this, kKeySettingsId, 763, 462,
        {folder + "bt_keysettings_normal.bmp", folder + "bt_keysettings_over.bmp", folder + "bt_keysettings_press.bmp"});
    settings->SetCaption(MsgStr(kGuideSettingsCaptionMsg));
}

void UIHotkeyGuideWnd::OnProcess() {
    UIBasicButton* held = nullptr;
    for (UIBasicButton* button : actionButtons)
        if (button->state == 2) {
            held = button;
            break;
        }
    if (held) {
        if (held->windowId == highlightedAction) return;
        highlightedKeys.clear();
        for (const HotkeyAction& action : actions) {
            if (action.labelMsg != held->windowId) continue;
            // A second key alone lights nothing: the first is what the action is bound to.
            if (action.firstKey != 0) {
                highlightedKeys.push_back(action.firstKey);
                if (action.secondKey != 0) highlightedKeys.push_back(action.secondKey);
            }
            break;
        }
        highlightedAction = held->windowId;
        Invalidate();
        return;
    }
    if (highlightedAction != kNoAction) {
        highlightedKeys.clear();
        highlightedAction = kNoAction;
        Invalidate();
    }
}

void UIHotkeyGuideWnd::Close() { UIWindowMgr::GetInstance().DeleteWindow(kWindowId); }

int UIHotkeyGuideWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        Close();
    } else if (msg == 6 && a == kKeySettingsId) {
        if (UIWindow* settings = UIWindowMgr::GetInstance().MakeWindow(kHotKeyWnd))
            settings->SendMsg(this, kGuideSettingsPageMsg, 1);
        Close();
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
