#pragma once
// The hot-key settings window (id 156): the bindings of the data scripts'
// four key lists, page by page; the player picks an entry and presses its new
// key (Escape clears it). Every change stays a pending edit, checked against
// the other bindings, until OK hands the edits to the scripts and has them
// write the player's key file; Cancel drops them. While the window exists the
// window manager sends it every key press.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <map>
#include <string>

class UITabControl;
class UICheckBox;
class UIBitmapButton;

// One binding: the key, its modifier (0 none, 9 Tab, 16 Shift, 17 Ctrl,
// 18 Alt), the key's display text and what the key does; an entry without a
// description is not shown.
struct HotKeyInfo {
    int key1 = 0;
    int key2 = 0;
    std::string keyDes;
    std::string desc;
};

class UIHotKeyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 156;
    static constexpr int kTabCount = 4;
    static constexpr int kRowsPerColumn = 18;
    static constexpr int kRowsPerPage = 36;
    static constexpr int kTabBarHeight = 20;
    static constexpr int kMargin = 3;
    static constexpr int kRowHeight = 20;
    static constexpr int kKeyCellWidth = 80;
    static constexpr int kDescCellWidth = 135;

    // Controls.
    static constexpr int kOkControl = 169;
    static constexpr int kCancelControl = 170;
    static constexpr int kCloseControl = 186;
    static constexpr int kChatModeControl = 198;
    static constexpr int kLeftArrowControl = 301;
    static constexpr int kRightArrowControl = 302;
    static constexpr int kResetControl = 348;

    // Key classes the window manager gives a key press (the message number).
    enum KeyClass { kClassEscape = 0, kClassIgnore = 1, kClassAlone = 2, kClassRefused = 3, kClassBindable = 4 };

    static constexpr int kMsgTab = 22;
    static constexpr int kHotKeyGuideWnd = 303;
    static constexpr int kSpecialTab = 2;
    static constexpr int kSpecialSlot = 31;

    UIHotKeyWnd() = default;
    ~UIHotKeyWnd() override;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The row on the page under a window-local point, -1 for none.
    int HitTestRow(int px, int py) const;
    // A key press: key code, modifier code and the window manager's class.
    void OnHotKey(int key, int modifier, int keyClass);
    // The class of a key for the one entry (tab 2, slot 31) that takes only
    // keys a chat line cannot swallow.
    static int ClassifySpecialSlotKey(int key, int modifier, int keyClass);

    // The number of entries a tab shows, and the scripts' slot of one.
    static int EntryCount(int tab);
    static int EntrySlot(int tab, int entry);
    // The scripts' current binding of a slot.
    static HotKeyInfo ScriptBinding(int tab, int slot);
    // The pending edit when there is one with a description, else the scripts' binding.
    HotKeyInfo ShownBinding(int tab, int slot) const;

    // The slot of the selected entry, -1 without one.
    int SelectedSlot() const;
    int SelectedEntry() const { return selectedRow < 0 ? -1 : selectedRow + kRowsPerPage * (page - 1); }

    int32_t selectedRow = -1;
    int32_t titleHeight = 17;
    int32_t bottomBarHeight = 0;
    // Per tab: scripts' slot -> the binding it will get on OK.
    std::array<std::map<int, HotKeyInfo>, kTabCount> pending;
    UIWindowHandle balloon;
    UITabControl* tabs = nullptr;
    int32_t curTab = 0;
    UICheckBox* chatModeBox = nullptr;
    int32_t page = 1;
    int32_t pageCount = 0;
    bool paging = false;
    UIBitmapButton* leftArrow = nullptr;
    UIBitmapButton* rightArrow = nullptr;

private:
    void ChooseTab(UIWindow* sender, int tab);
    void SetPaging(int tab);
    void TurnPage(int delta);
    void UpdateArrows();
    void Save();
    void ResetToDefaults();
    void SetChatMode(bool on);
    void DropEdits();
    // The hint balloon: its text in a colour, placed above the selected row.
    void ShowHint(int message, uint32_t colour);
    void HideHint();
    // 0: go on; 1: stop (the key is the entry's own, or the player kept the other binding).
    int CheckConflict(int key, int modifier);
    static HotKeyInfo Cleared(const std::string& desc);
    void DrawEntry(int row, const HotKeyInfo& info);
    void DrawPageText();
    void DrawFrameLines();
};
