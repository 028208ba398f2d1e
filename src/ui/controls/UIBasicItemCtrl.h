#pragma once
// Slots that show one item or one skill as an icon: the player fills them
// by dropping an item from the inventory or a skill from the skill list and
// empties them with a double click. A window that uses a slot sets its
// filters directly.
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UIBasicItemCtrl : public UIWindow {
public:
    static constexpr int kAnyFilter = -1;
    // Type groups the type filter may name instead of one type.
    static constexpr int kWeaponGroup = 21;
    static constexpr int kArmourGroup = 22;
    static constexpr int kOtherGroup = 23;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnDraw() override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;

    // The icon at (ix, iy) with its count, below it when small.
    void DrawItem(int ix, int iy, bool small);
    // What the filters make of an item.
    bool Accepts(const ItemInfo& candidate) const;
    std::string TipText() const;

    int32_t typeFilter = kAnyFilter;
    int32_t locationFilter = kAnyFilter;
    int32_t acceptedIdentified = 0;
    std::string toolTip;  // shown while the slot is empty
    ItemInfo item;
};

class UIBasicSkillCtrl : public UIWindow {
public:
    static constexpr int kDescribeWindowId = 46;
    static constexpr int kMsgShowSkill = 61;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnDraw() override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;

    std::string TipText() const;
    // The level the slot shows: its own when above 0, else the skill's.
    int ShownLevel(int recordLevel) const { return level > 0 ? level : recordLevel; }

    int32_t skillId = -1;  // -1: empty
    int32_t level = 0;
};
