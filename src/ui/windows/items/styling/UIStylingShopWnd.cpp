/*
 * Runs the shop as a set of tab buttons, each paired with a page in tabs, of which ShowTab leaves
 * one visible. The hidden sharedPreview carries the look from the page being left to the page
 * being opened, while the favourites page stays out of that exchange. Clicks arrive in SendMsg by
 * control id and lead to a tab change, closing or Buy, which hands the purchase to the shown page.
 * Drawing refreshes the favourite mark, and the panels report back through SetBuyButton or
 * UpdateBuyButtonForMyStyle whether buying is possible.
 */
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include "foundation/ByteWriter.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/styling/StylingPaths.h"
#include "ui/windows/items/styling/StylingTabMakers.h"
#include "ui/windows/items/styling/UI2ndCostumeWnd.h"
#include "ui/windows/items/styling/UIBasicStylingWnd.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"
#include "ui/windows/items/styling/UIStylingShopButton.h"

namespace styling_shop {

constexpr int kTitleMsg = 2813;
constexpr int kMoneyMsg = 2773;
constexpr int kConfirmMsg = 2818;
// Only this answer stops Buy; any other result of the message box lets the purchase go on.
constexpr int kAnswerNo = 173;
constexpr int kHairTipMsg = 2837, kAccessoryTipMsg = 2831, kCostumeTipMsg = 2832, kMyStyleTipMsg = 2833;

bool SecondCostumeJob() { return CGameState::IsJobGroupA(GetGameState().GetDisplayJob()); }

void SetFaces(UIBitmapButton& button, const char* normal, const char* hover, const char* pressed) {
    button.SetBitmapName(StyleshopPath(normal), 0);
    button.SetBitmapName(StyleshopPath(hover), 1);
    button.SetBitmapName(StyleshopPath(pressed), 2);
}

}  // namespace styling_shop

using namespace styling_shop;

// Null when no window has this id or it is of another type, so callers must test the result.
UIStylingShopWnd* UIStylingShopWnd::Find() {
    return dynamic_cast<UIStylingShopWnd*>(UIWindowMgr::GetInstance().GetWindow(kWindowId));
}

void UIStylingShopWnd::OnCreate(int, int) {
    MakeCloseButton("");
    AddTab("tab_hair_off.bmp", "tab_hair_off.bmp", "tab_hair_on.bmp", kBasicTab, new UIBasicStylingWnd,
           MsgStr(kHairTipMsg).c_str());
    // This has to follow AddTab, which hides each page it adds. State 2 is set by hand because the
    // first page is opened without ShowTab.
    if (UIStylingshopTabParentWnd* hair = PageOf(kBasicTab)) {
        hair->SetShow(1);
        for (auto& [button, page] : tabs)
            if (page == hair) button->SetState(2);
    }
    AddTab("tab_accessories_off.bmp", "tab_accessories_off_over.bmp", "tab_accessories_on.bmp", kAccessoryTab,
           MakeStylingTab(kAccessoryTab), MsgStr(kAccessoryTipMsg).c_str());
    // Other jobs get the tab too, but with the off picture for all three faces, and ShowTab
    // refuses to open it.
    if (SecondCostumeJob())
        AddTab("tab_2ndcostume_off.bmp", "tab_2ndcostume_on_over.bmp", "tab_2ndcostume_on.bmp", kSecondCostumeTab,
               new UI2ndCostumeWnd, MsgStr(kCostumeTipMsg).c_str());
    else
        AddTab("tab_2ndcostume_off.bmp", "tab_2ndcostume_off.bmp", "tab_2ndcostume_off.bmp", kSecondCostumeTab,
               new UI2ndCostumeWnd, MsgStr(kCostumeTipMsg).c_str());
    AddTab("tab_favorite_off.bmp", "tab_favorite_off_over.bmp", "tab_favorite_on.bmp", kMyStyleTab,
           MakeStylingTab(kMyStyleTab), MsgStr(kMyStyleTipMsg).c_str());

    sharedPreview = new UIDisplayCharacter;
    sharedPreview->Create(120, 120);
    sharedPreview->SetShow(0);
    AddChild(sharedPreview);

    buyButton = AddBitmapButton(
        *this, kBuyControl, 316, 226,
        {StyleshopPath("btn_buy_out.bmp"), StyleshopPath("btn_buy_over.bmp"), StyleshopPath("btn_buy_down.bmp")});

    moneyLine = new UIStaticText;
    moneyLine->Create(200, 12);
    moneyLine->Move(9, 230);
    moneyLine->SetFont(0, 11, 0, 0);
    moneyLine->SetTextColor(132, 90, 90);
    char amount[32];
    FormatThousands(GetGameState().m_identity.money, amount);
    // The tab before the unit shows as a blank: the fonts have no tab glyph.
    moneyLine->SetText(MsgStr(kMoneyMsg) + " " + amount + " " + UIFrameWnd::kMoneyUnit, 0);
    AddChild(moneyLine);
}

// The number of tabs so far sets the button's height on the window, so the order of calls is the
// order on screen: with buttons 40 high they stand at y 21, 61, 101 and 141. The entry in tabs
// must therefore come last. The page must not be null.
void UIStylingShopWnd::AddTab(const std::string& normal, const std::string& hover, const std::string& pressed,
                              int tabId, UIStylingshopTabParentWnd* page, const char* toolTip) {
    auto* button = AddBitmapButton<UIStylingShopButton>(
        *this, tabId, 0, 0, {StyleshopPath(normal), StyleshopPath(hover), StyleshopPath(pressed)});
    button->Move(3, static_cast<int>(tabs.size()) * button->height + 21);
    button->SetToolTip(toolTip);

    page->Create(static_cast<int>(width * 0.905), static_cast<int>(height * 0.885 - 17));
    page->Move(static_cast<int>(width * 0.1), 17);
    page->SetShow(0);
    AddChild(page);
    tabs[button] = page;
}

UIStylingshopTabParentWnd* UIStylingShopWnd::PageOf(int tabId) const {
    for (const auto& [button, page] : tabs)
        if (button->windowId == tabId) return page;
    return nullptr;
}

// Returns the first visible page, which is the only one as long as pages are switched through
// ShowTab; null when none is visible.
UIStylingshopTabParentWnd* UIStylingShopWnd::GetShownPage() const {
    for (const auto& [button, page] : tabs)
        if (page->shown) return page;
    return nullptr;
}

bool UIStylingShopWnd::IsMyStyleShown() const {
    const UIStylingshopTabParentWnd* page = GetMyStylePage();
    return page && page->shown;
}

bool UIStylingShopWnd::IsFavouritesFull() const {
    const UIStylingshopTabParentWnd* page = GetMyStylePage();
    return page && page->FavouriteCount() >= 3;
}

void UIStylingShopWnd::SetSharedLook(const StylingLook& look) {
    if (sharedPreview) sharedPreview->CopyLook(look);
}

// The look of the page being left goes to sharedPreview first and from there to the page being
// opened, so a style tried on under one tab is still worn under the next. The favourites page
// neither gives nor takes a look, which lets ApplyFavourite set the shared look just before it
// calls this.
void UIStylingShopWnd::ShowTab(int tabId) {
    // A refused tab leaves the current page and its look as they are.
    if (tabId == kSecondCostumeTab && !SecondCostumeJob()) {
        Invalidate();
        return;
    }
    UIStylingshopTabParentWnd* shown = GetShownPage();
    if (shown && shown != GetMyStylePage() && shown->preview && sharedPreview) sharedPreview->CopyLook(*shown->preview);
    for (auto& [button, page] : tabs) {
        if (button->windowId == tabId) {
            // The look is copied before OnTabShown, so the page already has it when it is told
            // that it is shown.
            if (tabId != kMyStyleTab && page->preview && sharedPreview) page->preview->CopyLook(*sharedPreview);
            page->OnTabShown();
            button->state = 2;
            page->SetShow(1);
            page->InvalidateTree();
        } else {
            button->SetState(0);
            page->SetShow(0);
        }
    }
    Invalidate();
}

int UIStylingShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
        case kBasicTab:
        case kMyStyleTab:
        case kAccessoryTab:
        case kSecondCostumeTab: ShowTab(static_cast<int>(a)); break;
        case kCloseControl: {
            tal::ByteWriter w;
            w.U16(kCloseNotice);
            // The notice is only the 16-bit id, so GetPacketSize must give 2 for it. It is sent
            // before the window is deleted, and no member is used after that.
            CTalConnection::GetInstance().Send(CConnection::GetPacketSize(kCloseNotice), w.Bytes().data());
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        }
        case kBuyControl:
            // A button drawn as disabled can still report clicks, so its value, 0 for enabled, is
            // what keeps Buy from running.
            if (buyButton && buyButton->value == 0) Buy();
            Invalidate();
            break;
        default: Invalidate(); break;
    }
    return 0;
}

// The favourites page buys the look selected on it, while the other pages send the checked lines
// of their own panel. A panel without a checked line sends nothing, even after the question was
// confirmed.
void UIStylingShopWnd::Buy() {
    if (UIWindowMgr::GetInstance().MessageBox(MsgStr(kConfirmMsg), 2, 0, 0, 0, kMessageBoxCaption, 280, 120) == kAnswerNo)
        return;
    for (auto& [button, page] : tabs) {
        if (!page->shown) continue;
        if (page->IsMyStylePage())
            page->BuySelectedFavourite();
        else if (page->panel)
            page->panel->SendPurchase();
    }
}

// Asks for a redraw of the shown preview on every call; the favourites page is left out.
void UIStylingShopWnd::OnProcess() {
    UIStylingshopTabParentWnd* shown = GetShownPage();
    if (shown && shown != GetMyStylePage() && shown->preview) shown->preview->Invalidate();
}

void UIStylingShopWnd::OnDraw() {
    UpdateFavouriteMark();
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(true, MsgStr(kTitleMsg).c_str(), 0);
    if (CBitmapRes* bg = tal::ui::GetUiBitmap(StyleshopPath("bg_styling.bmp"))) DrawBitmap(0, 0, bg, true);
}

// Done at each draw, so the mark follows changes of the look as well as of the favourites. The
// favourites page itself gets no mark.
void UIStylingShopWnd::UpdateFavouriteMark() {
    UIStylingshopTabParentWnd* shown = GetShownPage();
    UIStylingshopTabParentWnd* myStyle = GetMyStylePage();
    if (!shown || shown == myStyle || !shown->preview) return;
    const bool marked = myStyle && myStyle->HoldsFavourite(shown->preview->look);
    shown->SetFavouriteMark(marked ? 1 : 0);
}

bool UIStylingShopWnd::AddLookToFavourites() {
    UIStylingshopTabParentWnd* shown = GetShownPage();
    UIStylingshopTabParentWnd* myStyle = GetMyStylePage();
    if (!shown || !shown->preview || !myStyle) return false;
    return myStyle->AddFavourite(*shown->preview);
}

// The shared look must be set before ShowTab, which copies it into the hair page. ShowTab does not
// overwrite it on the way because the page being left is the favourites page, hence the test
// above.
void UIStylingShopWnd::ApplyFavourite(const StylingLook& look) {
    if (!IsMyStyleShown()) return;
    SetSharedLook(look);
    ShowTab(kBasicTab);
}

void UIStylingShopWnd::SetBuyButton(bool enabled) {
    if (!buyButton) return;
    const int32_t wanted = enabled ? 0 : 1;
    // Panels call this at the end of each draw, so an unchanged state returns without another
    // redraw. The test for an empty name still lets the first faces be set when the value already
    // matches.
    if (buyButton->value == wanted && !buyButton->bitmapNames[0].empty()) return;
    buyButton->value = wanted;
    if (enabled)
        SetFaces(*buyButton, "btn_buy_out.bmp", "btn_buy_over.bmp", "btn_buy_down.bmp");
    else
        SetFaces(*buyButton, "btn_buy_disable.bmp", "btn_buy_disable.bmp", "btn_buy_disable.bmp");
    buyButton->Invalidate();
}

// Without a favourites page the button is disabled.
void UIStylingShopWnd::UpdateBuyButtonForMyStyle() {
    const UIStylingshopTabParentWnd* myStyle = GetMyStylePage();
    SetBuyButton(myStyle && myStyle->SelectedFavouritePayable());
}
