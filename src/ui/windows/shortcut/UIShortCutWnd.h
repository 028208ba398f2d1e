#pragma once
// The shortcut bar (id 36): 1-4 rows of nine slots over two sets of 36
// records that the game state keeps. The bar shows the active set through
// its page offset, turns clicks, drags and hot keys into slot changes and
// mode requests, and draws the running cool-downs over the skills it shows.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIBitmapButton;
class UICheckBox;
struct ShortcutSlot;
struct UIDragRecord;
struct UIWndInfo;

class UIShortCutWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 36;
    static constexpr int kSlots = 36;
    static constexpr int kColumns = 9;
    static constexpr int kMostRows = 4;
    static constexpr int kRowHeight = 33;
    static constexpr int kColumnWidth = 29;
    static constexpr int kWidth = 290;

    // Controls.
    static constexpr int kSwapCheck = 534;
    static constexpr int kMinusButton = 202;
    static constexpr int kPlusButton = 201;

    // Messages.
    static constexpr int kMsgControl = 6;
    static constexpr int kMsgApplyRows = 14;
    static constexpr int kMsgRebuild = 23;
    static constexpr int kMsgLayout = 34;
    static constexpr int kMsgUseSlot = 41;
    static constexpr int kMsgTurnPage = 143;

    // Instant variables the bar reads and writes.
    static constexpr int kVarSkill2036Count = 4;
    static constexpr int kVarUseBlocked = 5;
    static constexpr int kVarActiveSet = 10;

    // Mode requests.
    static constexpr int kReqEndDrag = 18;
    static constexpr int kReqEquip = 19;
    static constexpr int kReqUseItem = 27;
    static constexpr int kReqEquipAmmo = 87;
    static constexpr int kReqUseSkill = 113;

    // Where a drag out of the bar comes from.
    static constexpr int kDragSourceBar = 7;
    static constexpr int kDragSourceStorage = 6;

    UIShortCutWnd();
    ~UIShortCutWnd() override;

    bool WantsRefresh() override { return true; }
    void Move(int newX, int newY) override;
    void DragAndDrop(int px, int py, void* dragRecord) override;
    void StoreInfo() override;
    void SetShow(int flag) override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void PostDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The column under a window-local point, or -1; sets the hovered row and
    // the game state's hit row on the way.
    int HitTestSlot(int px, int py);

    int RowCount() const { return rowCount_; }
    int HoveredColumn() const { return hoverColumn_; }
    int HoveredRow() const { return hoverRow_; }
    // The record slot 0..35 shows, null outside.
    const ShortcutSlot* SlotRecord(int slot) const;
    // The text the tool tip of a slot shows (empty: none).
    std::string SlotToolTip(int slot);
    UICheckBox* SwapCheck() const { return swapCheck_; }
    UIBitmapButton* MinusButton() const { return minus_; }
    UIBitmapButton* PlusButton() const { return plus_; }

    // The active set: instant variable 10.
    static int ActiveSet();

private:
    void OnControl(int control);
    void ApplyRows(bool force);
    void AttachLayout(UIWndInfo* info);
    void Rebuild();
    void SwapSet();
    void TurnPage(int steps, int set);
    void UseSlot(int column, int row);
    void UseItem(const ShortcutSlot& record);
    void DropSkill(const UIDragRecord& drag, int column);
    void DropItem(const UIDragRecord& drag, int column);
    // Cool-down clocks: every shown skill gets one per running entry; the
    // fans of the shown rows are queued after the canvas.
    void AddMissingClocks();
    void QueueFans();

    UICheckBox* swapCheck_ = nullptr;
    UIWndInfo* layout_ = nullptr;
    UIBitmapButton* minus_ = nullptr;
    UIBitmapButton* plus_ = nullptr;
    std::array<const ShortcutSlot*, kSlots> slots_{};
    int hoverColumn_ = -1;
    int hoverRow_ = -1;
    int rowCount_ = 1;
};
