#pragma once
// Window 318: the shop for goods bought with the account's cash, part of
// which may be paid with free points. One tab of goods at a time in pages of
// cells, an eight-entry cart bought with one request, a search over the
// ordinary tabs, both balances, the cart total and a turning banner.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class UIBmpRadioBtn;
class UIBmpTextButton;
class UICashShopWnd_Banner;
class UICashShopWnd_Cart;
class UICashShopWnd_Item;
class UIEditCtrl;
class UIEditCtrl_Custom;
struct UIDragRecord;

class UICashShopWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 318;
    static constexpr int kWidth = 723, kHeight = 540;
    static constexpr int kColumns = 3;
    static constexpr int kPerPage = 9, kLimitedPerPage = 6;
    // Controls (message 6).
    static constexpr int kCloseId = 186, kTabId = 200, kBuyId = 209, kChargeId = 269, kPrevId = 301,
                         kNextId = 302, kSearchId = 306, kEmptyCartId = 371, kFirstId = 372, kLastId = 373,
                         kRefreshId = 400;
    // Messages.
    static constexpr int kMsgEnter = 0, kMsgControl = 6, kMsgRebuild = 23, kMsgToCart = 31, kMsgSetUp = 34,
                         kMsgDropDone = 38, kMsgOpened = 120, kMsgBalances = 122, kMsgTotal = 155, kMsgTab = 164;
    // Game-mode messages.
    static constexpr int kModeLimitedList = 320, kModeEndDrag = 18;

    UICashShopWnd();
    ~UICashShopWnd() override;

    bool WantsRefresh() override { return true; }
    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void RefreshCells();
    // The goods shown now, in order.
    std::vector<ItemInfo> ShownGoods() const { return {goods.begin(), goods.end()}; }

    std::list<ItemInfo> goods;
    UICashShopWnd_Banner* banner = nullptr;
    std::map<int, UIBmpRadioBtn*> tabButtons;
    int currentTab = 0;
    int perPage = kPerPage;
    int columns = kColumns;
    int currentPage = 0;
    int pageCount = 0;
    UIEditCtrl* searchEdit = nullptr;
    UIBmpTextButton* refreshButton = nullptr;
    int32_t cash = 0;
    int32_t points = 0;
    int64_t cartTotal = 0;
    UIEditCtrl_Custom* pointsEdit = nullptr;
    std::vector<UICashShopWnd_Item*> cells;
    UICashShopWnd_Cart* cart = nullptr;
    // A tab the server named (0x0B6E) outranks the one kept for the player.
    bool serverChoseTab = false;

private:
    void OnControl(UIWindow* sender, int control);
    void ChooseTab(UIWindow* sender);
    // Buttons, current tab and list; the registry only for the player's own choice.
    void ShowTab(int tab);
    void Rebuild();
    void Search();
    void Buy();
    void SetBalances(int32_t newCash, int32_t newPoints, bool opening);
    void CompleteDrop();
    void DrawAmounts();
};
