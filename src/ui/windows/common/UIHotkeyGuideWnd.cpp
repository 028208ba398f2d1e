// The shortcut guide's controls, key lookup, highlight and messages.
#include "ui/windows/common/UIHotkeyGuideWnd.h"

#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// ReadKeys looks up the index column of kActions in this hot-key list.
constexpr int kGuideHotKeyTab = 1;
constexpr int kGuideEscKey = 27;
// The row with this label takes Esc directly and never goes through ReadKeys, so the bindings can
// neither change nor clear it.
constexpr int kGuideOptionMsg = 265;
constexpr int kGuideButtonWidth = 118;
constexpr int kGuideSettingsCaptionMsg = 3148;
constexpr int kGuideSettingsPageMsg = 22;

}  // namespace

// The bindings are read a single time and shared by all rows, since reading them asks the scripts
// about each bound key. The actions list and actionButtons are filled in the same order, so one
// index means the same action in both.
void UIHotkeyGuideWnd::OnCreate(int w, int) {
    MakeBaseButton();
    MakeCloseButton("", w);
    keyTable = BuildKeyTable();

    actions.clear();
    const std::vector<Binding> bindings = ReadBindings();
    for (const ActionRow& row : kActions) {
        if (row.labelMsg == kGuideOptionMsg)
            actions.push_back({row.labelMsg, kGuideEscKey, 0});
        else
            actions.push_back(ReadKeys(row, bindings));
    }

    actionButtons.clear();
    for (size_t n = 0; n < actions.size(); ++n) {
        auto* button = new UIBasicButton;
        button->SetCaption(kGuideButtonWidth, MsgStr(actions[n].labelMsg).c_str());
        // Six actions to a column: index 7 gives column 1, row 1, so its button stands at x 272, y
        // 340. OnDraw splits the index the same way to put the key text beside the button.
        const int column = static_cast<int>(n) / 6, row = static_cast<int>(n) % 6;
        button->Move(26 + 246 * column, 310 + 30 * row);
        // OnProcess finds the held action by comparing this id with labelMsg, so two rows with the
        // same label message could not be told apart.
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

namespace {

constexpr int kGuideListCount = 4;
constexpr int kGuideBarSetOption = 10;

// The behaviour the bindings run on a key and its modifier, -1 for none.
int GuideBehaviourOf(CGameState& state, int key, int modifier) {
    int behaviour = -1;
    if (!CallLuaFunction(state.GetLuaMgr(), "GetBehaviorOfHotKey", "ddd>d", state.GetKeyedOption(kGuideBarSetOption),
                         key, modifier, &behaviour))
        return -1;
    return behaviour;
}

}  // namespace

// An empty result tells ReadKeys that nothing can be checked, and it then takes the keys found by
// index as they are.
std::vector<UIHotkeyGuideWnd::Binding> UIHotkeyGuideWnd::ReadBindings() {
    std::vector<Binding> bindings;
    CGameState& state = GetGameState();
    CLuaMgr* lua = state.GetLuaMgr();
    if (!lua || !lua->IsFunction("GetBehaviorOfHotKey")) return bindings;
    for (int list = 0; list < kGuideListCount; ++list) {
        const int count = state.GetHotKeyListSizeDiff(list);
        for (int entry = 0; entry < count; ++entry) {
            const int slot = state.GetHotKeySlot(list, entry);
            // A negative slot ends the scan of this list, not just this entry.
            if (slot < 0) break;
            const HotKeyDefinition key = state.GetHotKey(list, slot);
            // A behaviour of -1 is stored as well. It does no harm, because ReadKeys matches only
            // rows whose own behaviour is 0 or more.
            if (key.first != 0) bindings.push_back({key.first, key.second, GuideBehaviourOf(state, key.first, key.second)});
        }
    }
    return bindings;
}

HotkeyAction UIHotkeyGuideWnd::ReadKeys(const ActionRow& row, const std::vector<Binding>& bindings) {
    // A failed script call answers 0 and 0: the action shows "Non".
    const HotKeyDefinition key = GetGameState().GetHotKey(kGuideHotKeyTab, row.hotKeyIndex);
    HotkeyAction action{row.labelMsg, key.first, key.second};
    // Lists laid out otherwise than the index expects would show the keys
    // of another action: what the keys really run decides, and an action no
    // behaviour runs has no key.
    if (bindings.empty()) return action;
    // The keys found by index are tried first, so they win over another binding of the same
    // behaviour that comes earlier in the lists.
    for (const Binding& bound : bindings)
        if (row.behaviour >= 0 && bound.firstKey == key.first && bound.secondKey == key.second &&
            bound.behaviour == row.behaviour)
            return action;
    // From here the index has proved wrong. The first binding in list order that runs the
    // behaviour supplies the keys; without one both stay 0 and KeyText answers "Non".
    action.firstKey = action.secondKey = 0;
    for (const Binding& bound : bindings)
        if (row.behaviour >= 0 && bound.behaviour == row.behaviour) {
            action.firstKey = bound.firstKey;
            action.secondKey = bound.secondKey;
            break;
        }
    return action;
}

// Polls the action buttons for one in state 2, which counts as held, and asks for a repaint only
// when the highlighted action changes.
void UIHotkeyGuideWnd::OnProcess() {
    UIBasicButton* held = nullptr;
    for (UIBasicButton* button : actionButtons)
        if (button->state == 2) {
            held = button;
            break;
        }
    if (held) {
        // Still the same action: its keys are lit already.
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
        // Recorded even when the action has no keys, so that later calls return early instead of
        // repainting each time.
        highlightedAction = held->windowId;
        Invalidate();
        return;
    }
    // Runs once after the button is let go; kNoAction then keeps later calls idle.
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
        // The settings window gets its message while the guide, passed as the sender, is still
        // open.
        if (UIWindow* settings = UIWindowMgr::GetInstance().MakeWindow(kHotKeyWnd))
            settings->SendMsg(this, kGuideSettingsPageMsg, 1);
        Close();
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
