#pragma once
// What the pointer carries while an item is dragged: the game mode fills it
// when the drag begins and hands it to the window it is dropped on.
#include <cstdint>
#include <string>

class UIWindow;

struct UIDragRecord {
    // Where the drag began.
    static constexpr int kInventory = 1;
    static constexpr int kCashGoods = 4;
    static constexpr int kCashSelection = 6;
    static constexpr int kEquipSet5 = 17;
    static constexpr int kEquipSet6 = 18;

    int32_t sourceKind = 0;
    int32_t itemIndex = 0;   // the server's index of the dragged item, or the skill id
    int32_t amountFlag = 0;  // 1: exactly one piece, no count to ask for
    int32_t setSlot = 0;     // the source slot, or the location of an equipped item
    int32_t count = 0;       // how many pieces the drop moves
    int32_t skillLevel = 0;
    uint8_t identified = 0;
    uint8_t isSkill = 0;     // 1: a skill is dragged, not an item
    std::string itemName;    // the item's or the skill's name
    UIWindow* dropTarget = nullptr;  // the window the drag was dropped on
};

namespace tal::ui {

// A request to the game mode; 0 outside it.
int GameModeMsg(int msg, intptr_t a = 0, intptr_t b = 0);

// Opens the item-count window and asks it for a count for the purpose.
int AskItemCount(UIWindow* sender, int purpose, intptr_t limit = 0);

}  // namespace tal::ui
