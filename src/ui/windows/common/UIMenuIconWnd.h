#pragma once
// Window 307: the menu bar under the basic information window. Folded it is
// one menu button; unfolded, twenty icons that open the main windows or send
// a request. Any part of the client may mark an icon new (message 6, control
// 271); a marked icon shows its highlighted variant until its window opens.
#include "ui/controls/UIButton.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

// An icon of the bar: a bitmap button whose tool tip names its window and
// that window's key, asked for each time the pointer moves over it.
class UIMenuIcon : public UIBitmapButton {
public:
    void OnMouseMove(int px, int py) override;
};

class UIMenuIconWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 307;
    static constexpr int kCloseId = 186;
    static constexpr int kMenuId = 495;
    static constexpr int kMarkId = 271;
    static constexpr int kMsgToggle = 60;
    static constexpr uint16_t kAttendanceRequest = 0x0A68;
    static constexpr uint8_t kAttendanceKind = 5;

    // The icons' ids.
    static constexpr int kStatus = 177, kEquip = 180, kItem = 179, kSkill = 181, kParty = 184, kGuild = 358,
                         kBattle = 361, kQuest = 346, kMap = 204, kNavigation = 415, kOption = 178, kBank = 446,
                         kRec = 384, kMail = 461, kAchievement = 458, kTip = 496, kShop = 497, kKeyboard = 355,
                         kAttendance = 525, kAgency = 529;

    // One row of the icon table.
    struct IconRow {
        const char* name;
        int iconId;
        bool hasButton;
        bool hasNewVariant;
        int toolTipMsg;
        int toolTipWindow;
    };
    static const std::vector<IconRow>& IconTable();
    // The row of an icon id; null for ids without one.
    static const IconRow* RowOf(int iconId);
    // The tool tip of an icon: its name, and its window's key when the scripts give one.
    static std::string ToolTipOf(int iconId);
    // The attendance request's bytes.
    static std::vector<uint8_t> BuildAttendanceRequest();

    UIMenuIconWnd() : UIFrameWnd(1) {}

    void Move(int newX, int newY) override;
    bool IsInputTransparent() override { return true; }
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnLBtnUp(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    UIWindow* HitTest(int px, int py) override;
    // The band under the window above that the folded bar takes for itself:
    // its whole width, as tall as the menu-new button.
    int FoldedHeight() const;

    // Closes the window, or makes it when nothing closed: true only when a
    // window was made.
    static bool ToggleWindow(int id);

    bool IsMarked(int iconId) const;

    // Whether the bar shows its icons: one flag for the whole run, so a bar
    // made again comes back as the last one was left.
    inline static uint8_t expanded = 0;

    std::map<int, UIMenuIcon*> icons;
    std::map<int, UIMenuIcon*> newVariants;
    std::list<int> newMarks;
    UIBitmapButton* menuButton = nullptr;
    UIBitmapButton* menuNewButton = nullptr;
    UIBitmapButton* closeButton = nullptr;

private:
    void SetMark(int iconId, bool on);
    void OnIconClick(int iconId);
    // Toggles the window and, when that opened it, clears the icon's mark.
    void ToggleAndUnmark(int windowId, int iconId);
};
