/*
 * Drives the cash shop: it copies a tab of CGameState into goods, shows a page of them in a fixed
 * set of cells and sends the cart as a purchase request. ShowTab, Search and the page buttons all
 * lead to RefreshCells, which works from goods and currentPage. Messages enter through SendMsg,
 * and control presses go on to OnControl. The cart's total arrives by kMsgTotal, and Buy checks
 * that copy against the balances set by SetBalances. CompleteDrop carries out a drop and closes
 * the drag on each way out.
 */
#include "ui/windows/items/cashshop/UICashShopWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/CConnection.h"
#include "platform/OpenUrl.h"
#include "script/MsgStr.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/cashshop/CashShopParts.h"
#include "ui/windows/items/cashshop/CashShopRules.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Banner.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Cart.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Item.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kShopMsgTabFirst = 3290;
constexpr int kShopMsgLimitedTab = 3656;
constexpr int kShopMsgCharge = 3299;
constexpr int kShopMsgBuy = 3300;
constexpr int kShopMsgChargePage = 3301;
constexpr int kShopMsgSearchHint = 3302;
constexpr int kShopMsgRefresh = 3306;
constexpr int kShopMsgNoResult = 1069;
constexpr int kShopMsgPointsOverTotal = 1860;
constexpr int kShopMsgShort = 1254;
constexpr int kShopMsgAskWithPoints = 3772;
constexpr int kShopMsgAsk = 3771;
constexpr int kShopMsgSoldOut = 3664;
constexpr int kShopSelect = 13;
constexpr int kShopCountPurposeFromCart = 20;

constexpr int kTabRowX = 8, kTabRowY = 74, kTabStep = 58, kTabWidth = 56, kTabHeight = 22;
constexpr int kGridX = 8, kGridY = 107, kGridStepX = 175, kGridStepY = 127, kTallStepY = 192;
constexpr int kBannerX = 3, kBannerY = 18, kBannerW = 531, kBannerH = 51;
constexpr int kCartX = 535, kCartY = 112;
constexpr int kSearchEditX = 14, kSearchEditY = 520, kSearchEditW = 291, kSearchEditH = 14;
constexpr int kPointsEditX = 628, kPointsEditY = 482, kPointsEditW = 62, kPointsEditH = 14;

bool HasButton(int tab) { return tab != 8 && tab != tal::cashshop::kSearchTab; }

// Only a change of colour repaints: the edit is looked at every frame.
void TintEdit(UIEditCtrl& edit, int r, int g, int b) {
    if (edit.textColour != GdiColour(r, g, b)) edit.SetTextColor(r, g, b, -1);
}

int32_t IdOfText(const std::string& text) {
    ItemInfo probe;
    probe.itemId = text;
    return probe.GetItemId();
}

}  // namespace

UICashShopWnd::UICashShopWnd() = default;

UICashShopWnd::~UICashShopWnd() = default;

// Children are made first because Rebuild at the end fills the cells. Nothing is written to the
// registry here.
void UICashShopWnd::OnCreate(int, int) {
    using namespace tal::cashshop;
    MakeBaseButton();
    MakeCloseButton("");
    banner = new UICashShopWnd_Banner;
    banner->Create(kBannerW, kBannerH);
    banner->Move(kBannerX, kBannerY);
    AddChild(banner);
    // Counts the buttons made, not the tabs, so tab 9 sits right after tab 7, at x = 8 + 8 * 58 =
    // 472.
    int slot = 0;
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (!HasButton(tab)) {
            tabButtons[tab] = nullptr;
            continue;
        }
        auto* button = new UIBmpRadioBtn;
        button->Create(kTabWidth, kTabHeight);
        char name[48];
        std::snprintf(name, sizeof name, "img_shop_tap%d_off.bmp", tab);
        button->SetBitmapName(ShopPicture(name), 0);
        button->SetBitmapName(ShopPicture(name), 1);
        std::snprintf(name, sizeof name, "img_shop_tap%d_on.bmp", tab);
        button->SetBitmapName(ShopPicture(name), 2);
        std::snprintf(name, sizeof name, "img_shop_tap%d_disable.bmp", tab);
        button->SetBitmapName(ShopPicture(name), 3);
        button->windowId = kTabId;
        button->Move(kTabRowX + slot++ * kTabStep, kTabRowY);
        // Tabs 0 to 7 take texts 3290 to 3297; the limited tab's text lies outside that run.
        button->caption = MsgStr(tab == kLimitedTab ? kShopMsgLimitedTab : kShopMsgTabFirst + tab);
        button->SendMsg(nullptr, kShopSelect, tab == currentTab ? 1 : 0);
        AddChild(button);
        tabButtons[tab] = button;
    }
    MakeButton(*this, kPrevId, 206, 500, "bt_arrowL_off.bmp", "bt_arrowL_off.bmp", "bt_arrowL_on.bmp");
    MakeButton(*this, kNextId, 318, 500, "bt_arrowR_off.bmp", "bt_arrowR_off.bmp", "bt_arrowR_on.bmp");
    MakeButton(*this, kFirstId, 188, 500, "bt_arrowL2_off.bmp", "bt_arrowL2_off.bmp", "bt_arrowL2_on.bmp");
    MakeButton(*this, kLastId, 336, 500, "bt_arrowR2_off.bmp", "bt_arrowR2_off.bmp", "bt_arrowR2_on.bmp");
    MakeTextButton(*this, kChargeId, 540, 24, "btn_charge_normal.bmp", "btn_charge_press.bmp", MsgStr(kShopMsgCharge));
    refreshButton = MakeTextButton(*this, kRefreshId, 454, 497, "btn_refresh_normal.bmp", "btn_refresh_press.bmp",
                                   MsgStr(kShopMsgRefresh));
    searchEdit = new UIEditCtrl;
    searchEdit->Create(kSearchEditW, kSearchEditH);
    searchEdit->Move(kSearchEditX, kSearchEditY);
    searchEdit->keepText = 1;
    // The hint is ordinary text in the field, so Search and OnProcess compare with it to tell
    // whether something was typed.
    searchEdit->SetText(MsgStr(kShopMsgSearchHint).c_str());
    searchEdit->SetTextColor(177, 177, 177, -1);
    AddChild(searchEdit);
    MakeButton(*this, kSearchId, kSearchEditX + kSearchEditW + 4, kSearchEditY - 3, "btn_searchbar_normal.bmp",
               "btn_searchbar_over.bmp", "btn_searchbar_press.bmp");
    MakeTextButton(*this, kBuyId, 660, 514, "btn_buy_normal.bmp", "btn_buy_press.bmp", MsgStr(kShopMsgBuy));
    pointsEdit = new UIEditCtrl_Custom;
    pointsEdit->Create(kPointsEditW, kPointsEditH);
    pointsEdit->Move(kPointsEditX, kPointsEditY);
    pointsEdit->alignment = UIEditCtrl_Custom::kRight;
    pointsEdit->maxLength = 10;
    pointsEdit->SetBackColor(206, 214, 235);
    pointsEdit->SetText("0");
    AddChild(pointsEdit);
    // The cells are made once and reused for all tabs and pages; RefreshCells resizes, moves and
    // fills them.
    for (int j = 0; j < kPerPage; ++j) {
        auto* cell = new UICashShopWnd_Item;
        cell->Create(UICashShopWnd_Item::kWidth, UICashShopWnd_Item::kHeight);
        cell->Move((j % kColumns) * kGridStepX + kGridX, (j / kColumns) * kGridStepY + kGridY);
        cell->SetShow(0);
        AddChild(cell);
        cells.push_back(cell);
    }
    cart = new UICashShopWnd_Cart;
    cart->Create(UICashShopWnd_Cart::kWidth, UICashShopWnd_Cart::kHeight);
    cart->Move(kCartX, kCartY);
    AddChild(cart);
    // The first tab is not the player's choice: the kept one stays kept.
    refreshButton->SetEnabled(currentTab == kLimitedTab);
    Rebuild();
    tal::ui::GameModeMsg(kModeLimitedList);
}

int UICashShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        if (sender && sender == searchEdit) OnControl(nullptr, kSearchId);
        return 0;
    case kMsgControl:
        OnControl(sender, static_cast<int>(a));
        return 0;
    case kMsgRebuild:
        Rebuild();
        return 0;
    case kMsgToCart:
        if (cart) return cart->SendMsg(this, UICashShopWnd_Cart::kMsgAdd, a, 1);
        return 0;
    case kMsgSetUp:
        if (banner) banner->SetUp();
        return 0;
    case kMsgDropDone:
        CompleteDrop();
        return 0;
    case kMsgOpened:
    case kMsgBalances:
        SetBalances(static_cast<int32_t>(a), static_cast<int32_t>(b), msg == kMsgOpened);
        return 0;
    case kMsgTotal:
        // Buy uses this copy, so the cart has to send its total after a change.
        cartTotal = static_cast<int64_t>(a);
        Invalidate();
        return 0;
    case kMsgTab: {
        const int tab = static_cast<int>(a);
        // Tab 0 counts as no choice, and the search tab can't be asked for. Tab 8 is accepted
        // though it has no button, which leaves all buttons unselected.
        if (tab == 0 || tab == currentTab || tab < 0 || tab >= tal::cashshop::kSearchTab) return 0;
        // Keeps SetBalances from replacing this tab with the kept one.
        serverChoseTab = true;
        ShowTab(tab);
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UICashShopWnd::OnControl(UIWindow* sender, int control) {
    switch (control) {
    case kCloseId:
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return;
    case kTabId:
        ChooseTab(sender);
        return;
    case kBuyId:
        Buy();
        return;
    case kChargeId:
        // Only a web address leaves the game, and only to the desktop's browser.
        tal::platform::OpenWebPage(MsgStr(kShopMsgChargePage));
        return;
    case kPrevId:
        currentPage = std::max(currentPage - 1, 0);
        break;
    case kNextId:
        // With no goods pageCount is 0 and this gives -1; RefreshCells then fills no cell, and the
        // previous-page button returns to 0.
        currentPage = currentPage + 1 < pageCount ? currentPage + 1 : pageCount - 1;
        break;
    case kFirstId:
        currentPage = 0;
        break;
    case kLastId:
        currentPage = pageCount - 1;
        break;
    case kSearchId:
        Search();
        return;
    case kEmptyCartId:
        cartTotal = 0;
        if (cart) cart->Clear();
        Invalidate();
        return;
    case kRefreshId:
        tal::ui::GameModeMsg(kModeLimitedList);
        return;
    default:
        return;
    }
    RefreshCells();
}

// Handles a press by the player, and is the place where the tab is saved. ShowTab doesn't save, so
// a tab picked by the server or restored on opening leaves the kept value alone.
void UICashShopWnd::ChooseTab(UIWindow* sender) {
    for (const auto& [tab, button] : tabButtons) {
        if (!button || button != sender || tab == currentTab) continue;
        ShowTab(tab);
        break;
    }
    if (refreshButton) refreshButton->SetEnabled(currentTab == tal::cashshop::kLimitedTab);
    tal::cashshop::WriteSavedTab(currentTab);
}

void UICashShopWnd::ShowTab(int tab) {
    for (const auto& [key, button] : tabButtons)
        if (button) button->SendMsg(nullptr, kShopSelect, key == tab ? 1 : 0);
    currentTab = tab;
    Rebuild();
}

void UICashShopWnd::Rebuild() {
    goods.clear();
    // The search tab passes too: Search stores its results in CGameState, so a rebuild during a
    // search brings them back.
    if (currentTab >= 0 && currentTab < tal::cashshop::kTabCount)
        for (const ItemInfo& entry : GetGameState().m_cashShopTabs[static_cast<size_t>(currentTab)])
            if (entry.index != 0) goods.push_back(entry);
    perPage = currentTab == tal::cashshop::kLimitedTab ? kLimitedPerPage : kPerPage;
    currentPage = 0;
    // Rounds up: with pages of nine, ten goods would make (10 + 8) / 9 = 2 pages, and no goods
    // make none.
    pageCount = (static_cast<int>(goods.size()) + perPage - 1) / perPage;
    RefreshCells();
}

void UICashShopWnd::RefreshCells() {
    for (UICashShopWnd_Item* cell : cells) cell->SetShow(0);
    const bool tall = currentTab == tal::cashshop::kLimitedTab;
    if (currentPage >= 0) {
        auto it = goods.begin();
        const size_t skip = static_cast<size_t>(currentPage) * static_cast<size_t>(perPage);
        for (size_t i = 0; i < skip && it != goods.end(); ++i) ++it;
        for (int j = 0; it != goods.end() && j < static_cast<int>(cells.size()) && j < perPage; ++j, ++it) {
            UICashShopWnd_Item* cell = cells[static_cast<size_t>(j)];
            cell->Resize(UICashShopWnd_Item::kWidth, tall ? UICashShopWnd_Item::kTallHeight : UICashShopWnd_Item::kHeight);
            // Limited goods use taller cells, so their rows lie 192 apart: the second row starts
            // at 107 + 192 = 299 instead of 234.
            cell->Move((j % columns) * kGridStepX + kGridX, (j / columns) * (tall ? kTallStepY : kGridStepY) + kGridY);
            // The cell gets the address of the entry inside goods, which lasts until Rebuild or
            // Search next replaces the list.
            cell->SendMsg(this, UICashShopWnd_Item::kMsgFill, reinterpret_cast<intptr_t>(&*it), currentTab);
        }
    }
    Invalidate();
}

void UICashShopWnd::Search() {
    const std::string text = searchEdit ? searchEdit->GetText() : std::string();
    if (text.empty() || text == MsgStr(kShopMsgSearchHint)) return;
    CGameState& state = GetGameState();
    const std::vector<ItemInfo> found = tal::cashshop::SearchOrdinaryTabs(state, text);
    // Old results go even if nothing was found; goods and currentTab stay as they are then, so the
    // player keeps the page seen before.
    state.ClearCashTab(tal::cashshop::kSearchTab);
    for (const ItemInfo& item : found) state.AddCashTabItem(tal::cashshop::kSearchTab, item);
    if (found.empty()) {
        tal::cashshop::OkBox(MsgStr(kShopMsgNoResult));
        return;
    }
    goods.assign(found.begin(), found.end());
    currentTab = tal::cashshop::kSearchTab;
    currentPage = 0;
    pageCount = (static_cast<int>(goods.size()) + perPage - 1) / perPage;
    // No button stands for the search tab. As currentTab is now 10, pressing a tab button, the
    // former one included, counts as a change.
    for (const auto& [key, button] : tabButtons)
        if (button) button->SendMsg(nullptr, kShopSelect, 0);
    RefreshCells();
}

// Checks the points, then the money, then asks, and sends only after a yes. The cart isn't emptied
// here; that is left to SetBalances.
void UICashShopWnd::Buy() {
    if (!cart || cart->entries.empty() || !pointsEdit) return;
    using namespace tal::cashshop;
    int32_t used = 0;
    switch (ReadFreePoints(pointsEdit->GetText(), points, cartTotal, used)) {
    case PointsCheck::kOk: break;
    case PointsCheck::kOverBalance: OkBox(MsgStr(kShopMsgShort)); return;
    case PointsCheck::kNotDigits:
    case PointsCheck::kOverTotal: OkBox(MsgStr(kShopMsgPointsOverTotal)); return;
    }
    // A cart of 1000 with 300 points used asks with the numbers 700 and 300.
    const std::string question =
        used > 0 ? tal::FormatMessageText(MsgStr(kShopMsgAskWithPoints), {cartTotal - used, used})
                 : tal::FormatMessageText(MsgStr(kShopMsgAsk), {cartTotal});
    // Added in 64 bits, as cash and points together can pass the 32-bit range. With cash 500 and
    // 300 points, a total of 1000 is refused.
    if (cartTotal > static_cast<int64_t>(cash) + used) {
        OkBox(MsgStr(kShopMsgShort));
        return;
    }
    // The window can be closed while the question is open; the handle then answers null, and no
    // member may be touched.
    UIWindowHandle self(this);
    if (!YesNoBox(question) || !self.Get()) return;
    const std::vector<uint8_t> request = BuildPurchaseRequest(cart->entries, used);
    if (!request.empty()) CTalConnection::GetInstance().Send(static_cast<int>(request.size()), request.data());
}

void UICashShopWnd::SetBalances(int32_t newCash, int32_t newPoints, bool opening) {
    int kept = 0;
    // The kept tab is used on opening alone, and not if the server has chosen one; the registry
    // isn't read in the other cases.
    if (opening && !serverChoseTab && tal::cashshop::ReadSavedTab(kept) && kept != currentTab) {
        ShowTab(kept);
        if (refreshButton) refreshButton->SetEnabled(currentTab == tal::cashshop::kLimitedTab);
    }
    cash = newCash;
    points = newPoints;
    if (pointsEdit) pointsEdit->SetText(UIWindowMgr::IntToStr(0, 0).c_str());
    // Each balance update empties the cart, by the same path as the empty-cart control, so that
    // the cart and its total change together.
    OnControl(this, kEmptyCartId);
}

void UICashShopWnd::OnProcess() {
    if (searchEdit) {
        const std::string hint = MsgStr(kShopMsgSearchHint);
        const std::string text = searchEdit->GetText();
        if (text != hint) {
            // The hint returns only once the empty field has lost focus, so it can't appear while
            // the player is about to type.
            if (text.empty() && !searchEdit->HasFocus()) {
                searchEdit->SetText(hint.c_str());
                TintEdit(*searchEdit, 177, 177, 177);
            } else {
                TintEdit(*searchEdit, 0, 0, 0);
            }
        }
    }
    // ReadFreePoints rejects empty text, so a blank field would block a purchase without points.
    if (pointsEdit && pointsEdit->GetText().empty()) pointsEdit->SetText("0");
    if (banner) banner->OnProcess();
}

void UICashShopWnd::DragAndDrop(int px, int py, void* dragRecord) {
    // While the exchange window is open, drops go to the base handling and this code leaves the
    // cart alone.
    if (UIWindowMgr::GetInstance().GetWindow(tal::cashshop::kExchangeWindowId)) {
        UIWindow::DragAndDrop(px, py, dragRecord);
        return;
    }
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag) return;
    if (drag->sourceKind != tal::cashshop::kCartDrag) {
        tal::ui::GameModeMsg(kModeEndDrag);
        return;
    }
    // Above one, the player is asked how many, and the drag stays open until kMsgDropDone brings
    // CompleteDrop; a single piece completes at once.
    if (drag->count > 1)
        tal::ui::AskItemCount(this, kShopCountPurposeFromCart, drag->count);
    else
        CompleteDrop();
}

void UICashShopWnd::CompleteDrop() {
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    // The drag is read again, since it can end or change its count while the player is answering.
    if (!drag || !cart || !drag->IsActive() || drag->count < 1) {
        tal::ui::GameModeMsg(kModeEndDrag);
        return;
    }
    const int32_t id = IdOfText(drag->itemName);
    if (drag->sourceKind == tal::cashshop::kCartDrag) {
        if (const ItemInfo* entry = cart->Find(id)) {
            // Copied because the message changes the cart, and entry points into it.
            const ItemInfo held = *entry;
            // With 5 in the cart, dragging 2 adds -2 and leaves 3; dragging 5 removes the entry.
            if (held.count > drag->count)
                cart->SendMsg(this, UICashShopWnd_Cart::kMsgAdd, reinterpret_cast<intptr_t>(&held), -drag->count);
            else
                cart->SendMsg(this, UICashShopWnd_Cart::kMsgRemove, id);
        }
    } else if (drag->sourceKind == tal::cashshop::kGoodsDrag) {
        // Looks through the goods now listed, so a drag from a tab since left adds nothing unless
        // its id is listed here too.
        auto goodsOf = [&]() -> const ItemInfo* {
            for (const ItemInfo& g : goods)
                if (g.GetItemId() == id) return &g;
            return nullptr;
        };
        int amount = drag->count;
        const ItemInfo* wanted = goodsOf();
        if (currentTab == tal::cashshop::kLimitedTab && wanted) {
            // For limited goods words[2] holds the number left; at 0 the drop ends with the
            // sold-out box.
            if (wanted->words[2] <= 0) {
                tal::cashshop::OkBox(MsgStr(kShopMsgSoldOut));
                tal::ui::GameModeMsg(kModeEndDrag);
                return;
            }
            // Cuts the amount to what is left beside the cart: 5 left, 3 in the cart and 4 dragged
            // give 5 - 3 = 2.
            if (const ItemInfo* inCart = cart->Find(id); inCart && wanted->words[2] < inCart->count + amount)
                amount = wanted->words[2] - inCart->count;
        }
        if (wanted) {
            const ItemInfo held = *wanted;
            cart->SendMsg(this, UICashShopWnd_Cart::kMsgAdd, reinterpret_cast<intptr_t>(&held), amount);
        }
    }
    tal::ui::GameModeMsg(kModeEndDrag);
}
