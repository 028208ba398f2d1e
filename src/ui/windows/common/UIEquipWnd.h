#pragma once
// What a character wears: ten positions around a figure of the character,
// the ammunition in the middle and three tabs (normal, costume, titles). Id
// 10 is the player's own and takes drops, double clicks and drags; id 139
// shows another character's equipment and only displays it.
#include "script/ItemInfo.h"
#include "ui/framework/CharacterPreview.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <functional>

struct UIDragRecord;
struct UIWndInfo;
class UIBasicButton;
class UIBitmapButton;
class UICheckBox;
class UIListBoxTitle;
class UITabControl;

class UIEquipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 10;
    static constexpr int kViewedWindowId = 139;
    static constexpr int kOwnView = 0;
    static constexpr int kViewedView = 1;
    static constexpr int kNormalTab = 0;
    static constexpr int kCostumeTab = 1;
    static constexpr int kTitleTab = 2;
    static constexpr int kAmmunitionSlot = 15;
    static constexpr int kBaseHeight = 167;
    static constexpr int kTitleBarHeight = 17;
    static constexpr int kPublishId = 198;
    static constexpr int kDismountId = 233;
    static constexpr int kCartItemsId = 234;
    static constexpr int kTitleListId = 465;
    static constexpr int kSetButtonId = 493;

    // The set panel lives with the item windows; they install its maker
    // (setKind 1 normal, 2 costume). Without one the window only grows.
    using SetPanelMaker = std::function<UIWindow*(int setKind)>;
    static void SetSetPanelMaker(SetPanelMaker maker);
    // Set while the player keeps the set panel open; it outlives the window.
    static bool& SetPanelFlag();

    explicit UIEquipWnd(int viewKind = kOwnView);

    bool WantsRefresh() override { return true; }
    void StoreInfo() override;
    void OnProcess() override {}
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void DragAndDrop(int px, int py, void* dragRecord) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    const PreviewLooks* GetPreviewLooks() const override { return &looks; }

    void RefreshChild();
    ItemInfo GetItemAtSlot(int slot) const;
    // The worn item under a point (an empty record elsewhere) and its position (-1).
    ItemInfo HitTestIcon(int px, int py, int* slot = nullptr) const;
    ItemInfo HitTestRow(int px, int py, int* slot = nullptr) const;
    static bool HasNoCartOrMount();
    void FillTitleList();
    void RequestDismount(int choice);
    void UpdatePreviewLook();
    void DrawEquippedItems();
    bool IsIgnoredRidingLayer(int layer) const;
    void Drop(const UIDragRecord& drag);

    int32_t viewKind = kOwnView;
    std::array<int32_t, 3> highlights{-1, -1, -1};
    int32_t fullHeight = kBaseHeight;
    UIWndInfo* savedInfo = nullptr;
    uint32_t createdAt = 0;
    int32_t bottomStrip = 0;
    int32_t curTab = kNormalTab;
    int32_t top = 20;
    PreviewLooks looks;
    UICheckBox* publishBox = nullptr;
    UIBitmapButton* dismountButton = nullptr;
    UIBitmapButton* cartItemsButton = nullptr;
    UITabControl* tabs = nullptr;
    UIListBoxTitle* titleList = nullptr;
    UIBasicButton* setButton = nullptr;
    UIWindow* setPanel = nullptr;
    int32_t setPanelKind = 1;
    bool setPanelOpen = false;

    // Links the item into the focused chat or megaphone edit; other focus links nothing.
    static void InsertItemTag(const ItemInfo& item);

private:
    void ToggleMinimise();
    void PlaceCartButtons();
    void ToggleSetPanel(bool fromButton);
    void ChangeTab(int tab);
    void OnDismountButton();
    void OnCartItemsButton();
    void AttachLayout(intptr_t record);
    void SendTitleChoice(int32_t titleId);
    void ShowRowBalloon(int px, int py);
    void UpdateHighlights(int px, int py);
};
