#pragma once
// The quick slots (id 159): two more slots of the first set, kept by the
// game state as its records 36 and 37. They work like shortcut-bar slots
// without pages, hot keys or a set swap. The window keeps copies of the two
// records and reads, draws, uses and drags only those.
#include "gamestate/HotkeyState.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

struct ItemInfo;
struct UIDragRecord;
struct UIWndInfo;
class CSkillInfo;

class UIQuikSlotWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 159;
    static constexpr int kSlots = 2;
    // Where a drag out of these slots says it began.
    static constexpr int kDragSource = 16;
    // Right of this no slot answers; from kHandleX on the window is dragged.
    static constexpr int kSlotsRight = 58;
    static constexpr int kHandleX = 60;
    static constexpr int kIconTop = 5;

    // Messages.
    static constexpr int kMsgRebuild = 23;
    static constexpr int kMsgLayout = 34;
    static constexpr int kMsgUse = 41;
    // The shortcut list came from the server.
    static constexpr int kMsgListArrived = 143;

    // The icon's x of slot 0 or 1; -1 for any other.
    static int GetSlotX(int slot);
    // The slot under a window-local point, or -1.
    int HitTestSlot(int px, int py) const;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void StoreInfo() override;
    void OnCreate(int, int) override {}
    void OnProcess() override;
    void OnDraw() override;
    void PostDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The copy of slot 0 or 1 (an empty record for any other).
    ShortcutSlot GetCopy(int slot) const;
    // The balloon text of a slot; empty for an empty one.
    std::string TipText(int slot) const;
    int HoveredColumn() const { return hoveredColumn_; }

private:
    void AttachLayout(UIWndInfo* record);
    void Rebuild();
    void UseSlot(int slot);
    void UseItem(const ItemInfo& item);
    void DropSkill(int slot, const UIDragRecord& drag);
    void DropItem(int slot, const UIDragRecord& drag);
    void ToggleSkillDescription(int skillId, int px);
    // Cool-down clocks over the slots (UIQuikSlotWndClocks.cpp).
    void RemoveClockAt(int slot);
    void RemoveSkillClock(int skillId, int slot);
    void MoveSkillClock(int skillId, int from, int to);
    void AddMissingClocks();

    std::array<ShortcutSlot, kSlots> copies_{};
    UIWndInfo* layout_ = nullptr;
    int hoveredColumn_ = -1;
    // The skill the description window was last opened with from here.
    int describedSkill_ = 0;
};
