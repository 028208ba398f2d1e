#pragma once
// The item description window (12) and its three relatives: the worn item
// beside it (234), a card taken from a slot (82) and that card's neighbour
// beside 82 (250). The illustration, the name, the description lines, the
// random options and the card row of one item record.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBasicButton;
class UIBitmapButton;
class UIResizer;
class UISpriteButton;
class UITextViewer;
struct UIWndInfo;

class UIItemCollectionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 12;
    static constexpr int kComparisonId = 234;
    static constexpr int kCardId = 82;
    static constexpr int kCardComparisonId = 250;
    static constexpr int kMaxHeight = 450;
    static constexpr int kCardRowHeight = 29;
    static constexpr int kRowHeight = 18;
    static constexpr int kBaseRows = 4;
    static constexpr int kViewControl = 235;
    static constexpr int kReadControl = 272;
    static constexpr int kAutoReadControl = 273;
    static constexpr int kLookControl = 339;
    static constexpr int kRoundToolTipWindow = 276;
    static constexpr int kCardIllustWindow = 47;
    static constexpr int kBookWindow = 106;
    static constexpr int kPreviewWindow = 294;
    static constexpr int kParamChangeWindow = 50;

    explicit UIItemCollectionWnd(int windowId = kWindowId);
    ~UIItemCollectionWnd() override;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void Move(int newX, int newY) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Keeps the height within [175 + O with the card row, 120 + O without, 450].
    void SetHeight(int newHeight);
    // The card cell under a window point, or -1; the cell's screen point.
    int HitTestCardSlot(int px, int py, int& screenX, int& screenY) const;
    void DisableCloseButton();
    // Message 24: shows an item (the same one again, uncompared, closes).
    void ShowItem(const ItemInfo& shown, bool compare, bool noComparison);
    // Message 29: the pet kept in the egg, filled by the packet handler.
    void ShowPetInfo();
    // The slot limit the card row offers for the shown item.
    int CardSlotLimit() const;
    bool IsComparison() const { return kind == kComparisonId || kind == kCardComparisonId; }
    int MinimumHeight() const { return (cardRow ? 175 : 120) + optionsHeight; }
    int MainHeight() const;
    static bool SameItem(const ItemInfo& a, const ItemInfo& b);

    ItemInfo item;
    bool hasItem = false;
    UITextViewer* viewer = nullptr;
    UIBitmapButton* viewButton = nullptr;
    UISpriteButton* readButton = nullptr;
    UISpriteButton* autoReadButton = nullptr;
    uint32_t autoReadClock = 0;
    std::string illustPath;
    int kind = kWindowId;
    int optionGroupCount = 0;
    UIWndInfo* layout = nullptr;
    UIResizer* resizer = nullptr;
    UIWindow* closeButton = nullptr;
    bool cardRow = false;
    struct PetInfo {
        int16_t level = -1;
        int16_t hunger = 0;
        int16_t intimacy = 0;
        std::string name;
        int16_t accessory = 0;
        uint8_t renamed = 0;
    } pet;
    UIBasicButton* lookButton = nullptr;
    std::vector<std::vector<std::string>> optionGroups;
    int optionsHeight = 0;

private:
    void OnButton(intptr_t control);
    void OpenBook(int control);
    void AttachLayout(UIWndInfo* record);
    void PlaceButtons(bool compare, bool hidden);
    void FillOptionGroups();
    void FillViewer();
    void GrowToRows();
    void PlaceLookButton();
    void DrawCardRow(int top);
};

class UIItemCollection_ComparisonWnd : public UIItemCollectionWnd {
public:
    UIItemCollection_ComparisonWnd() : UIItemCollectionWnd(kComparisonId) {}
};
