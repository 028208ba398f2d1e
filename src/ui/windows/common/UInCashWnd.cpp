// The older cash shop: building, tabs and pages, search, the cart's buttons,
// buying and the requests it sends itself.
#include "ui/windows/common/UInCashWnd.h"

#include "app/ClientInfo.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "platform/Registry.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kCashRegistrySubkey = "\\MoxCash";
constexpr const char* kCashRegistryValue = "CASH_CATEGORY";
constexpr int kCashTabCount = 10;  // the buttons; tab 10 has none of its own
constexpr int kCashEditHeight = 18;
constexpr uint32_t kCashChatRed = 0xFF;

struct CashTabButton {
    const char* name;  // + "b" / "a"
    int toolTipMsg;
};

// "신규", "인기", "한정", "임대장비", "영구장비", "버프", "회복", "기타", "특가", "검색", in the
// service's code page as the interface folder's name is.
const CashTabButton kCashTabs[kCashTabCount] = {
    {"\xBD\xC5\xB1\xD4", 1846},
    {"\xC0\xCE\xB1\xE2", 1847},
    {"\xC7\xD1\xC1\xA4", 1848},
    {"\xC0\xD3\xB4\xEB\xC0\xE5\xBA\xF1", 1849},
    {"\xBF\xB5\xB1\xB8\xC0\xE5\xBA\xF1", 1850},
    {"\xB9\xF6\xC7\xC1", 1851},
    {"\xC8\xB8\xBA\xB9", 1852},
    {"\xB1\xE2\xC5\xB8", 1853},
    {"\xC6\xAF\xB0\xA1", 2520},
    {"\xB0\xCB\xBB\xF6", 1095},
};

UIBitmapButton* CashButton(UIWindow& parent, int id, int bx, int by, const std::string (&names)[4],
                           const std::string& toolTip) {
    UIBitmapButton* button =
        AddBitmapButton(parent, id, bx, by, {names[0], names[1], names[2], names[3]}, kPressableSize);
    button->SetToolTip(toolTip.c_str());
    return button;
}

// The class-qualified Move runs UIWindow's own version even where a derived class overrides it.
// The edit becomes a child of parent, and the returned pointer lets the window read and set its
// text later.
UIEditCtrl2* CashEdit(UIWindow& parent, int w, int h, int bx, int by, int maxChars) {
    auto* edit = new UIEditCtrl2;
    edit->Create(w, h);
    edit->UIWindow::Move(bx, by);
    edit->maxLength = maxChars;
    edit->SetTextColor(215, 215, 215, -1);
    parent.AddChild(edit);
    return edit;
}

std::string CashRegistryKey() { return std::string(kProductRegistryKey) + kCashRegistrySubkey; }

void CashChatLine(int msg) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(msg), kCashChatRed); }

}  // namespace

// Falls back to tab 0 when the key can't be opened, the value is missing or it has fewer than four
// bytes. Anything else is clamped to 0..10, so a stored 37 opens the search tab and a negative
// number the first tab.
int UInCashWnd::ReadSavedTab() {
    using namespace tal::platform;
    RegKey key = 0;
    if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, CashRegistryKey(), key)) return 0;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    const bool found = QueryRegistryValue(key, kCashRegistryValue, type, data);
    CloseRegistryKey(key);
    if (!found || data.size() < 4) return 0;
    // The bytes are joined lowest first, the order WriteSavedTab stores them in. The top byte is
    // widened to unsigned before its shift because 128 or more shifted by 24 does not fit a signed
    // int.
    const int32_t value = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24);
    return std::clamp<int32_t>(value, 0, kSearchTab);
}

// If the key can't be created the choice is simply not kept, and the caller is not told.
void UInCashWnd::WriteSavedTab(int tab) {
    using namespace tal::platform;
    RegKey key = 0;
    if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, CashRegistryKey(), key)) return;
    const uint8_t bytes[4] = {static_cast<uint8_t>(tab), static_cast<uint8_t>(tab >> 8),
                              static_cast<uint8_t>(tab >> 16), static_cast<uint8_t>(tab >> 24)};
    SetRegistryValue(key, kCashRegistryValue, REG_DWORD, bytes, sizeof bytes);
    CloseRegistryKey(key);
}

// The header takes 2 + 2 + 2 + 4 = 10 bytes and each item 4 + 4 + 2 = 10, hence (items + 1) * 10:
// three items make 40 bytes. 203 items give 2,040 and still pass; 204 give 2,050 and return an
// empty vector. A change to the fields written below must change this sum too.
std::vector<uint8_t> UInCashWnd::BuildBuyRequest(const std::vector<ItemInfo>& cart, int32_t freeCashSpent) {
    const size_t length = (cart.size() + 1) * 10;
    // Past 2,048 bytes the server reads no request: nothing is sent.
    if (cart.empty() || length > static_cast<size_t>(kMaxBuyBytes)) return {};
    tal::ByteWriter w;
    w.U16(kBuyRequest);
    // The check against kMaxBuyBytes above keeps both the length and the item count well within 16
    // bits.
    w.U16(static_cast<uint16_t>(length));
    w.U16(static_cast<uint16_t>(cart.size()));
    w.I32(freeCashSpent);
    for (const ItemInfo& item : cart) {
        w.I32(item.GetItemId());
        w.I32(item.count);
        w.U16(item.bindWord);
    }
    return w.Bytes();
}

// Builds the controls in an order SelectTab relies on: the ten tab buttons go into the vector
// first, so index equals tab number, and the refresh button goes in last. The saved tab and the
// balances are not read here; they arrive with kMsgOpen, which needs these buttons to exist.
void UInCashWnd::OnCreate(int w, int h) {
    CGameState& state = GetGameState();
    state.ClearShopLists();
    selection.clear();
    pageCount = page = 1;
    state.ClearCashTab(kSearchTab);
    SendMsg(this, kMsgRebuild);

    MakeCloseButton("Alt+X");

    const std::string label = MsgStr(2071);
    searchLabel = new UIStaticText;
    // The label is measured first because the search edit, and after it the find button, are
    // placed from its width. Create gets at least 1 even when the text measures as zero.
    const int labelWidth = GetTextWidth(label.c_str(), static_cast<int>(label.size()), 0, 12, false, false);
    searchLabel->Create(std::max(1, labelWidth), 12);
    searchLabel->Move(20, 26);
    searchLabel->SetText(label, 0);
    AddChild(searchLabel);
    searchEdit = CashEdit(*this, 64, kCashEditHeight, 20 + labelWidth, 22, 20);

    const std::string basic = std::string(TAL_UI_FOLDER) + "basic_interface\\";
    for (int i = 0; i < kCashTabCount; ++i) {
        const std::string b = basic + kCashTabs[i].name + "b.bmp", a = basic + kCashTabs[i].name + "a.bmp";
        const std::string names[4] = {b, a, a, b};
        // Ids run from 374 to 383, so the tenth button gets kSearchTabId. With tabTop at 32 the
        // first button sits at y 74 and the tenth at 74 + 9 * 45 = 479.
        buttons.push_back(CashButton(*this, kFirstTabId + i, 4, tabTop + 42 + 45 * i, names, MsgStr(kCashTabs[i].toolTipMsg)));
    }
    auto onePicture = [](const char* name) {
        const std::string p = std::string(TAL_UI_FOLDER) + name + ".bmp";
        return std::array<std::string, 4>{p, p, p, ""};
    };
    auto threePictures = [](const char* name) {
        const std::string p = std::string(TAL_UI_FOLDER) + name;
        return std::array<std::string, 4>{p + ".bmp", p + "_a.bmp", p + "_b.bmp", ""};
    };
    struct Plain {
        std::array<std::string, 4> names;
        int id, bx, by;
        std::string tip;
    };
    const int findX = searchEdit->x + searchEdit->width + 10;
    // Refresh must stay the last entry, since SelectTab finds it as buttons.back(). It starts at
    // -100, -100, outside the window, until the limited-sale tab is selected.
    const Plain plain[] = {
        {onePicture("NC_FirstPage"), kFirstPageId, 203, h - 55, MsgStr(1844)},
        {onePicture("NC_PrevPage"), kPrevPageId, 216, h - 55, "<="},
        {onePicture("NC_NextPage"), kNextPageId, 276, h - 55, "=>"},
        {onePicture("NC_LastPage"), kLastPageId, 290, h - 55, MsgStr(1845)},
        {threePictures("btn_buy"), kBuyId, w - 150, h - 40, MsgStr(1842)},
        {threePictures("btn_cancel"), kEmptyCartId, w - 100, h - 40, MsgStr(1843)},
        {threePictures("btn_close"), kCloseButtonId, w - 50, h - 40, MsgStr(1299)},
        {threePictures("btn_find"), kFindId, findX, 22, MsgStr(1095)},
        {threePictures("btn_refresh"), kRefreshId, -100, -100, MsgStr(2521)},
    };
    for (const Plain& p : plain) {
        const std::string names[4] = {p.names[0], p.names[1], p.names[2], p.names[3]};
        buttons.push_back(CashButton(*this, p.id, p.bx, p.by, names, p.tip));
    }

    freeCashEdit = CashEdit(*this, 64, 14, 358, h - 38, 64);

    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 17, 1, tabTop + 431);
    scrollBar->SetRange(4, 4, 8);
    scrollBar->SetPos(0);
    AddChild(scrollBar);
    // Hidden until a fourth cart entry arrives, as three rows fit without scrolling;
    // AddDraggedItem shows it then.
    scrollBar->SetShow(0);
}

// Writes the place back through the record received with message 34; without one there is nowhere
// to keep it.
void UInCashWnd::StoreInfo() {
    if (!savedInfo) return;
    savedInfo->x = x, savedInfo->y = y, savedInfo->width = width, savedInfo->height = height;
}

// Marks the tab's button and stores the number, but loads nothing: callers follow with kMsgNewTab
// to refresh the page count and the goods. The shown tab's button is disabled, so it can't be
// pressed again while its tab is open.
void UInCashWnd::SelectTab(int tab) {
    tab = std::clamp(tab, 0, kSearchTab);
    // Ten tab buttons plus at least one more must exist; otherwise the indexing below would run
    // past the end or back() would be a tab button.
    if (buttons.size() < static_cast<size_t>(kCashTabCount) + 1) return;
    // Tab 10 has no button of its own and borrows index 9, the search button.
    auto buttonOf = [this](int t) { return static_cast<UIButton*>(buttons[static_cast<size_t>(t == kSearchTab ? 9 : t)]); };
    // The old button is released before the new one is disabled. When both are the same button, as
    // on the first opening with tab 0, it therefore still ends up disabled.
    UIButton* previous = buttonOf(selectedTab);
    previous->disabled = false;
    previous->SetState(0);
    selectedTab = tab;
    UIButton* now = buttonOf(tab);
    now->disabled = true;
    now->Invalidate();
    // The refresh button can be reached on the limited-sale tab only.
    UIWindow* refresh = buttons.back();
    if (tab == kLimitedTab)
        refresh->Move(width - refresh->width - 10, 22);
    else
        refresh->Move(-100, -100);
}

// Copies the whole tab, not just one page. Entries with index 0 are dropped, and on the
// limited-sale tab also those whose bindWord is 0xFFFF, so goods can be shorter than the game
// state's list.
void UInCashWnd::RebuildGoods() {
    const CGameState& state = GetGameState();
    goods.clear();
    const int count = state.GetCashTabCount(selectedTab);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        state.GetCashTabItemAt(item, selectedTab, i);
        if (item.index == 0) continue;
        if (selectedTab == kLimitedTab && item.bindWord == 0xFFFF) continue;
        goods.push_back(item);
    }
    Invalidate();
}

// The game state's purchase list is the real cart and selection a copy for drawing and hit tests.
// Call this after a change to that list; total is not recomputed here, so whoever changes the list
// adjusts it.
void UInCashWnd::RebuildCart() {
    const CGameState& state = GetGameState();
    selection.clear();
    const int count = state.GetPurchaseListCount();
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        state.GetPurchaseItemAt(item, i);
        selection.push_back(item);
    }
    Invalidate();
}

// The total is kept by adding and subtracting, so it has to be zeroed together with the list.
// Serves both the empty button and a completed purchase.
void UInCashWnd::EmptyCart() {
    total = 0;
    GetGameState().ClearPurchaseList();
    selection.clear();
    firstSelection = 0;
    if (scrollBar) {
        scrollBar->SetPos(0);
        scrollBar->SetShow(0);
    }
    Invalidate();
}

// Finds the text anywhere in extraText, byte for byte and so case-sensitively, across tabs 0 to 8.
// An empty search box leaves the current tab and earlier results as they are.
void UInCashWnd::Search() {
    const std::string text = searchEdit ? searchEdit->GetText() : std::string();
    if (text.empty()) return;
    CGameState& state = GetGameState();
    // Results are appended one by one, so the previous ones must go first.
    state.ClearCashTab(kSearchTab);
    for (int tab = 0; tab <= kLimitedTab; ++tab) {
        const int count = state.GetCashTabCount(tab);
        for (int i = 0; i < count; ++i) {
            ItemInfo item;
            state.GetCashTabItemAt(item, tab, i);
            if (item.extraText.find(text) == std::string::npos) continue;
            if (state.IsInItemIdList(item.GetItemId())) continue;
            state.AddCashTabItem(kSearchTab, item);
        }
    }
    if (state.GetCashTabCount(kSearchTab) == 0) UIWindowMgr::GetInstance().MessageBox(MsgStr(1069));
    searchEdit->SetText("");
    // Acts as a press of the search tab's button, so selecting the tab, saving it and resetting
    // the page run along the same path as a click. This happens even when nothing was found.
    SendMsg(this, 6, kSearchTabId);
}

// Checks the split between the two balances, asks, then sends the cart. With total 500, cash 300
// and freeCash 250, typing 200 passes because 200 + 300 covers 500, while 150 is refused as it
// reaches only 450.
void UInCashWnd::Buy() {
    if (total <= 0) return;
    const std::string typed = freeCashEdit ? freeCashEdit->GetText() : std::string();
    // Empty or non-numeric text gives 0, meaning the whole price comes from cash. A number too
    // large for the type saturates and then fails the comparison with freeCash.
    const long long spent = std::strtoll(typed.c_str(), nullptr, 10);
    if (spent < 0 || spent > freeCash || total > spent + cash) {
        CashChatLine(1254);
        return;
    }
    // Free cash may not exceed the price: with total 500, typing 600 stops here even if freeCash
    // holds 700. Past this point total - f can't be negative.
    if (spent > total) {
        CashChatLine(1860);
        return;
    }
    const int32_t f = static_cast<int32_t>(spent);
    const std::string question = f != 0 ? tal::FormatMessageText(MsgStr(3772), {total - f, f})
                                        : tal::FormatMessageText(MsgStr(3771), {total});
    // Any answer other than 172 abandons the purchase with cart and balances unchanged.
    if (UIWindowMgr::GetInstance().MessageBox(question, 2) != 172) return;
    // Read from the game state once the question is answered, so the request carries the cart as
    // it stands then.
    std::vector<ItemInfo> cart;
    const CGameState& state = GetGameState();
    for (int i = 0; i < state.GetPurchaseListCount(); ++i) {
        ItemInfo item;
        state.GetPurchaseItemAt(item, i);
        cart.push_back(item);
    }
    const std::vector<uint8_t> request = BuildBuyRequest(cart, f);
    // Sending clears nothing. The cart, the total and the balances stay until kMsgBought delivers
    // the new amounts.
    if (!request.empty()) tal::GetGameStateHost().SendPacket(request);
}

void UInCashWnd::SendClose() {
    tal::ByteWriter w;
    w.U16(kCloseRequest);
    tal::GetGameStateHost().SendPacket(w.Bytes());
}

// Sends one 10-byte packet per entry of goods, which covers all pages of the tab: 12 goods on two
// pages mean 12 packets.
void UInCashWnd::SendRefresh() {
    const uint32_t account = GetGameState().m_identity.accountId;
    for (const ItemInfo& item : goods) {
        tal::ByteWriter w;
        w.U16(kRefreshRequest);
        w.U32(account);
        w.I32(item.GetItemId());
        tal::GetGameStateHost().SendPacket(w.Bytes());
    }
}

// Opening runs as a chain: kMsgOpen selects the saved tab, kMsgNewTab works out its pages and
// kMsgRebuild copies its goods. A tab click joins the chain at kMsgNewTab.
int UInCashWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgOpen:
            SelectTab(ReadSavedTab());
            cash = static_cast<int32_t>(a);
            freeCash = static_cast<int32_t>(b);
            return SendMsg(this, kMsgNewTab);
        case kMsgNewTab:
            // Rounds up to whole pages: 17 items give (17 + 7) / 8 = 3. An empty tab would give 0
            // and is raised to 1, so page never lies beyond pageCount.
            pageCount = std::max(1, (GetGameState().GetCashTabCount(selectedTab) + kPageSize - 1) / kPageSize);
            page = 1;
            return SendMsg(this, kMsgRebuild);
        // The new balances replace the old ones, and the typed free cash is reset so that it can't
        // carry over into the next purchase.
        case kMsgBought:
            cash = static_cast<int32_t>(a);
            freeCash = static_cast<int32_t>(b);
            if (freeCashEdit) freeCashEdit->SetText("0");
            EmptyCart();
            return 0;
        case kMsgRebuild:
            RebuildGoods();
            return 0;
        case 34:
            // The pointer is kept, not the contents, so the record must outlive this window for
            // StoreInfo to write to it.
            savedInfo = reinterpret_cast<UIWndInfo*>(a);
            if (savedInfo) {
                UIWindowMgr& mgr = UIWindowMgr::GetInstance();
                savedInfo->Validate("CASHSHOPWNDINFO", mgr.GetScreenWidth(), mgr.GetScreenHeight());
                Move(savedInfo->x, savedInfo->y);
            }
            return 0;
        case kAddDraggedItem:
            if (UIDragRecord* drag = tal::ui::GameModeDragRecord()) AddDraggedItem(*drag);
            return 0;
        case UIScrollBar::kMsgScrollV: {
            const int entries = static_cast<int>(selection.size());
            if (entries < 4) return 0;
            // Only the sign of a counts, so one message moves one row. With three rows visible,
            // eight entries allow first rows 0 to 5.
            const int step = a > 0 ? 1 : a < 0 ? -1 : 0;
            ScrollCart(std::clamp(firstSelection + step, 0, entries - 3));
            return 0;
        }
        case UIScrollBar::kMsgPageUp:
            ScrollCart(std::max(0, firstSelection - 1));
            return 0;
        case UIScrollBar::kMsgPageDown: {
            const int entries = static_cast<int>(selection.size());
            // The outer max matters for short carts: two entries make the inner limit -1, which is
            // brought back to 0.
            ScrollCart(std::max(0, std::min(firstSelection + 1, std::min(entries - 3, 4))));
            return 0;
        }
        case 6:
            if (a >= kFirstTabId && a < kFirstTabId + kCashTabCount) {
                // The search button shows the search results, which live in the last list.
                SelectTab(a == kSearchTabId ? kSearchTab : static_cast<int>(a - kFirstTabId));
                // Saves the tab after SelectTab has clamped it; a search is stored as 10, not as
                // its button's index 9.
                WriteSavedTab(selectedTab);
                return SendMsg(this, kMsgNewTab);
            }
            switch (a) {
                case kFirstPageId: page = 1; break;
                case kPrevPageId: if (page > 1) --page; break;
                case kNextPageId: if (page < pageCount) ++page; break;
                case kLastPageId: page = pageCount; break;
                case kFindId: Search(); return 0;
                case kEmptyCartId: EmptyCart(); return 0;
                case kBuyId: Buy(); return 0;
                case kCloseButtonId:
                    // The close request goes out before the window is deleted, and the return
                    // follows at once so that no member is used afterwards.
                    SendClose();
                    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                    return 0;
                case kRefreshId: SendRefresh(); return 0;
                default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
            }
            // Reached by the four page buttons. Goods already holds all pages, so turning one
            // needs a redraw but no rebuild.
            Invalidate();
            return 0;
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
