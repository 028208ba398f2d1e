#pragma once
// Window 303: a keyboard picture with every key labelled, and eighteen
// actions with their current keys. Holding the mouse on an action lights its
// keys on the picture. The keys are read once, when the guide is made.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIBasicButton;

// Where one key is drawn on the picture.
struct HotkeyCap {
    static constexpr uint8_t kLeft = 0, kRight = 2, kCentred = 6;
    static constexpr uint8_t kImageKeyWidth = 36;
    static constexpr uint8_t kTallKeyHeight = 75;

    bool present = false;
    int32_t x = 0, y = 0;
    uint8_t alignment = kCentred;
    uint8_t width = 36;
    uint8_t inset = 0;  // from the edge the label is aligned to
    uint8_t height = 36;
};

// A key of the picture; Shift and Enter are drawn twice.
struct HotkeyKey {
    std::string label;
    HotkeyCap first;
    HotkeyCap second;
};

// One listed action: its label message (also its button's control id) and its keys, 0 for none.
struct HotkeyAction {
    int labelMsg = 0;
    int firstKey = 0;
    int secondKey = 0;
};

class UIHotkeyGuideWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 303;
    static constexpr int kCloseId = 186;
    static constexpr int kKeySettingsId = 327;
    static constexpr int kHotKeyWnd = 156;
    static constexpr int kNoAction = 3809;
    static constexpr int kActionCount = 18;

    // The action table: label message, hot-key index (-1: fixed to Esc) and
    // the hot-key behaviour that runs the action (-1: none).
    struct ActionRow {
        int labelMsg;
        int hotKeyIndex;
        int behaviour;
    };
    static const ActionRow kActions[kActionCount];

    // The 99 keys of the picture; the Hanja key's label is message 3147.
    static std::map<int, HotkeyKey> BuildKeyTable();
    // "Non", a key's label, or "second + first".
    static std::string KeyText(const std::map<int, HotkeyKey>& keys, const HotkeyAction& action);
    // A binding of the hot-key lists and the behaviour the keys run.
    struct Binding {
        int firstKey;
        int secondKey;
        int behaviour;
    };
    // Every binding of every list; none when the scripts cannot tell what a key runs.
    static std::vector<Binding> ReadBindings();
    // The keys shown for an action: the hot key of its index, unless the
    // bindings run another behaviour on those keys; then the keys bound to
    // the action's behaviour in any list, or none (always none for an action
    // without a behaviour).
    static HotkeyAction ReadKeys(const ActionRow& row, const std::vector<Binding>& bindings);

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void DrawKeyCap(const HotkeyCap& cap);
    void DrawKeyLabel(const char* text, const HotkeyCap& cap);

    std::map<int, HotkeyKey> keyTable;
    std::vector<HotkeyAction> actions;
    std::vector<UIBasicButton*> actionButtons;
    int highlightedAction = kNoAction;
    std::vector<int> highlightedKeys;

private:
    void Close();
};
