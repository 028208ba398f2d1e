#pragma once
// What the pointer carries while an item or skill is dragged: the game mode
// fills it when the drag begins and hands it to the window it is dropped on.
#include <cstdint>
#include <string>

class UIWindow;
struct ItemInfo;

// One random option of the dragged item.
struct UIDragOption {
    int16_t id = 0;
    int16_t value = 0;
    uint8_t param = 0;
};

struct UIDragRecord {
    // Where the drag began.
    static constexpr int kInventory = 1;
    static constexpr int kCashGoods = 4;
    static constexpr int kCashSelection = 6;
    static constexpr int kEquipSet5 = 17;
    static constexpr int kEquipSet6 = 18;

    static constexpr int kCardSlots = 4;
    static constexpr int kMaxOptions = 5;

    int32_t sourceKind = 0;  // 0: nothing is dragged
    int32_t itemIndex = 0;   // the server's index of the dragged item, or the skill id
    int32_t amountFlag = 0;  // 1: exactly one piece, no count to ask for
    int32_t setSlot = 0;     // the source slot, or the location of an equipped item
    int32_t count = 0;       // how many pieces the drop moves
    int32_t skillLevel = 0;
    uint8_t identified = 0;
    uint8_t isSkill = 0;     // 1: a skill is dragged, not an item
    std::string itemName;    // the item's id text, or the skill's name
    UIWindow* dropTarget = nullptr;  // the window the drag was dropped on

    int32_t itemType = 0;
    int32_t price = 0;
    int32_t dealPrice = 0;   // the price the deal totals use
    int32_t cards[kCardSlots] = {};
    int32_t refineLevel = 0;
    int32_t entryKey = 0;    // the entry of a barter offer
    std::string displayName;   // the name shown for the item
    std::string resourceName;  // the item's picture, for the cursor
    uint8_t optionCount = 0;   // 0 to kMaxOptions
    UIDragOption options[kMaxOptions] = {};
    // Not part of a drag: a stack move clears it and the game mode sets it again.
    uint8_t requestReady = 1;

    bool IsActive() const { return sourceKind != 0; }
    // Forgets the drag; the request-ready flag stays.
    void Clear() {
        const uint8_t ready = requestReady;
        *this = UIDragRecord();
        requestReady = ready;
    }
};

namespace tal::ui {

// A request to the game mode; 0 outside it.
int GameModeMsg(int msg, intptr_t a = 0, intptr_t b = 0);

// Opens the item-count window and asks it for a count for the purpose.
int AskItemCount(UIWindow* sender, int purpose, intptr_t limit = 0);

// The game mode's drags as the windows reach them. The game mode installs
// itself while it exists; without it nothing can be dragged.
class DragHost {
public:
    virtual ~DragHost() = default;
    virtual UIDragRecord& GetDragRecord() = 0;
    // (drag kind, item, count, source slot or location); nothing for an item of index 0.
    virtual void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) = 0;
    virtual void BeginDragSkill(int kind, int skillId, const std::string& name, int level, int slot) = 0;
    // A barter offer or cart entry: the item's id text, type, refine level
    // and count, and the offer's key. Hosts without barters ignore it.
    virtual void BeginDragBarterItem(int kind, const ItemInfo& item, int count, int entryKey) {
        (void)kind, (void)item, (void)count, (void)entryKey;
    }
    // True, with the drag cancelled and a notice shown, when the dragged item
    // is one the game mode holds back from moving.
    virtual bool CheckDraggedSpecialItem() { return false; }
};

void SetDragHost(DragHost* host);
DragHost* GetDragHost();
// The game mode's record; null without a game mode.
UIDragRecord* GameModeDragRecord();
// The host's check of the dragged item; false without a game mode.
bool CheckDraggedSpecialItem();

}  // namespace tal::ui
