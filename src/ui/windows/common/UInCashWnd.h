#pragma once
// Window 184: the older cash-point shop. Ten category tabs and a search tab
// of the game state's cash lists, a page of eight goods on the left, the cart
// (the game state's purchase list) on the right; buying sends the cart
// itself. The selected tab is kept in the registry.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

struct UIDragRecord;
struct UIWndInfo;
class UIEditCtrl2;
class UIScrollBar;
class UIStaticText;

class UInCashWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 184;
    static constexpr int kLeftPaneRight = 444;  // the last x of the goods pane
    static constexpr int kAddDraggedItem = 38;
    static constexpr int kMsgOpen = 120;
    static constexpr int kMsgNewTab = 121;
    static constexpr int kMsgBought = 122;
    static constexpr int kMsgRebuild = 60;
    static constexpr int kFirstTabId = 374;
    static constexpr int kSearchTabId = 383;
    static constexpr int kSearchTab = 10;
    static constexpr int kLimitedTab = 8;
    static constexpr int kPageSize = 8;
    static constexpr int kMaxCart = 8;
    static constexpr int kMaxBuyBytes = 2048;
    static constexpr int kCartRowKind = 4;  // drag source kinds
    static constexpr int kShopItemKind = 6;
    static constexpr uint16_t kCloseRequest = 0x084A;
    static constexpr uint16_t kBuyRequest = 0x0848;
    static constexpr uint16_t kRefreshRequest = 0x09C3;
    enum ButtonId {
        kFirstPageId = 372, kPrevPageId = 301, kNextPageId = 302, kLastPageId = 373, kBuyId = 209,
        kEmptyCartId = 371, kCloseButtonId = 186, kFindId = 350, kRefreshId = 400,
    };

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    bool WantsRefresh() override { return true; }
    void StoreInfo() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnWheel(int delta) override;
    void DragAndDrop(int px, int py, void* dragRecord) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The answer of the message the drop sends.
    int Drop(int px, int py, const UIDragRecord& drag);
    // The goods page (two columns of four) and the visible rows of the cart.
    void DrawLists();
    // The item under a window point, recording the drag source; null for none
    // (the window hit test keeps its own meaning).
    const ItemInfo* HitTestItem(int px, int py);
    // The buy request of the cart and the free cash spent; empty when it
    // holds nothing or would pass kMaxBuyBytes.
    static std::vector<uint8_t> BuildBuyRequest(const std::vector<ItemInfo>& cart, int32_t freeCash);
    // The tab kept in the registry, within 0..10.
    static int ReadSavedTab();
    static void WriteSavedTab(int tab);

    std::vector<ItemInfo> goods;      // the shown items of the selected tab
    UIEditCtrl2* freeCashEdit = nullptr;
    UIEditCtrl2* searchEdit = nullptr;
    std::vector<ItemInfo> selection;  // the cart rows
    UIWndInfo* savedInfo = nullptr;   // the place kept across openings
    std::vector<UIWindow*> buttons;   // in the order of the button table
    UIScrollBar* scrollBar = nullptr;
    UIStaticText* searchLabel = nullptr;
    int32_t firstSelection = 0;       // the first visible cart row
    int32_t dragSource = 0;           // page position, or ~cart entry
    int32_t pageCount = 1;
    int32_t page = 1;                 // of the goods, from 1
    int32_t selectedTab = 0;
    int32_t cash = 0;
    int32_t total = 0;
    int32_t dragCategory = 0;
    int32_t freeCash = 0;
    int32_t rowHeight = 106;
    int32_t rowTop = 56;
    int32_t tabTop = 32;

private:
    void SelectTab(int tab);
    void RebuildGoods();
    void RebuildCart();
    void EmptyCart();
    void Search();
    void Buy();
    void SendClose();
    void SendRefresh();
    void ScrollCart(int firstRow);
    void RemoveFromCart(const ItemInfo& entry);
    void AddDraggedItem(UIDragRecord& drag);
};
