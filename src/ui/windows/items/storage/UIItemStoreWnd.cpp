/*
 * Runs the main storage window: a tabbed, sortable item list with a search box, and the category
 * and search windows it opens and keeps in step. Storage changes only mark the list, and Rebuild
 * later collects the items of the current tab, sorts them by the shared mode and passes the
 * rebuild on to subWindows and searchWindow. Those pointers have to be cleared when their windows
 * are deleted, here or in the destructors of those windows. OnCreate builds the controls, and
 * kMsgLayout later attaches the layout record, whose extra[0] holds the open category windows as
 * bits.
 */
#include "ui/windows/items/storage/UIItemStoreWnd.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITab.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/storage/StorageItemActions.h"
#include "ui/windows/items/storage/StorageItemList.h"
#include "ui/windows/items/storage/UIItemStoreFindWnd.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace tal::storage;

constexpr int kMsgTab = 22;
constexpr int kMsgSetTab = 13;
constexpr int kMsgChat = 1;
constexpr int kMsgShowChat = 3;

constexpr int kTitleStorage = 169;
constexpr int kTitleGuildStorage = 2500;
// The position in this table is the sort mode itself: OnCreate selects the combo entry by
// SortMode(), and ChooseSort stores the entry number as the mode.
constexpr int kSortNames[3] = {3276, 3274, 3275};
constexpr int kCategoryTips[kCategoryCount] = {1465, 1466, 1467, 1468, 3151, 1469, 1470, 1471};
constexpr const char* kCategoryBitmaps[kCategoryCount] = {
    "\xBC\xD2\xBA\xF1", "\xC4\xB3\xBD\xC3", "\xB9\xE6\xBE\xEE\xB1\xB8", "\xB9\xAB\xB1\xE2",
    "\xC0\xC7\xBB\xF3", "\xC5\xF5\xBB\xE7\xC3\xBC", "\xC4\xAB\xB5\xE5", "\xB1\xE2\xC5\xB8"};
constexpr int kMsgGuildBusy = 2498;
constexpr int kMsgGuildNoRight = 2501;
constexpr uint32_t kRefusalColour = 255;
constexpr int kMsgLoading = 3540;
constexpr int kMsgNowLoading = 3191;
constexpr int kMsgNoClose = 3603;
constexpr int kSearchLength = 20;
constexpr int kGrip = 16;
constexpr int kRowsChrome = 74;
constexpr int kButtonBarHeight = 21;

std::string Interface(const char* name) { return std::string(kUiFolder) + name; }

}  // namespace

// Guild mode lasts for one opening of the window. It has to be set again before the next guild
// storage window is created, because OnCreate picks the title by it.
UIItemStoreWnd::~UIItemStoreWnd() { GetGameState().m_storageFlags.guildStorageMode = 0; }

void UIItemStoreWnd::OnCreate(int w, int h) {
    title = new UIStaticText;
    title->Create(70, 15);
    title->Move(16, 2);
    AddChild(title);
    title->SetText(MsgStr(GetGameState().m_storageFlags.guildStorageMode ? kTitleGuildStorage : kTitleStorage), 0);

    auto* grip = new UIResizer;
    grip->Create(kGrip, kGrip);
    grip->SetKind(kResizeHeight);
    grip->SetBitmap(Interface("btn_resize.bmp"));
    grip->SetColors(0xFFFF00FF, 0xFFFF00FF);
    grip->Move(w - 15, h - 15);
    AddChild(grip);
    resizer = grip;

    tabs = new UITab;
    tabs->tabCount = kCategoryCount;
    tabs->bitmapSet = 3;
    tabs->Create(20, 235);
    tabs->Move(0, 18);
    AddChild(tabs);
    tabs->SendMsg(this, kMsgSetTab, 0);

    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, kBarTop, 1, h - 69);
    AddChild(scrollBar);

    searchEdit = new UIBitmapEditCtrl;
    searchEdit->Create(122, 18);
    searchEdit->Move(65, h - 23);
    searchEdit->SetBitmap(Interface("bg_search.bmp"));
    searchEdit->maxLength = kSearchLength;
    AddChild(searchEdit);

    AddBitmapButton(*this, kCloseId, 220, h - 23, StemPictures(Interface("btn_close")), kPressableSize);
    AddBitmapButton(*this, kSearchId, 185, h - 23,
                    {Interface("bt_search_normal.bmp"), Interface("bt_search_over.bmp"), Interface("bt_search_press.bmp")},
                    kPressableSize);

    checkBoxes.clear();
    for (int n = 0; n < kCategoryCount; ++n) {
        auto* box = new UICheckBox;
        const std::string stem = Interface("basic_interface\\") + kCategoryBitmaps[n];
        box->SetBitmaps(stem + "-1.bmp", stem + "-2.bmp");
        box->Create(23, 23);
        // The box carries the id of the window it opens, which is how SendMsg tells its control
        // message from those of the buttons.
        box->windowId = CategoryWindowId(n);
        // Boxes 23 wide at steps of 26 end at 5 + 182 + 23 = 210, just left of the sort combo at
        // 214.
        box->Move(5 + 26 * n, h - 52);
        box->SetToolTip(MsgStr(kCategoryTips[n]).c_str());
        AddChild(box);
        categoryBoxes[n] = box;
        // By index, so that a category window closed by its id unticks its box.
        checkBoxes.emplace_back(box);
    }
    defaultControlId = kSearchId;
    capacityText.clear();
    columnCount = 1;
    // Only whole rows count: a height of 330 leaves 256 pixels after the fixed parts, which makes
    // 8 rows.
    rowCount = (h - kRowsChrome) / kCell;
    MakeCloseButton(nullptr);

    sortCombo = new UIItemStoreComboBoxWnd;
    sortCombo->Create(62, 18);
    sortCombo->Move(214, h - 52);
    AddChild(sortCombo);
    for (int name : kSortNames) sortCombo->AddItem(MsgStr(name).c_str(), 0);
    const int entry = GetGameState().m_storageFlags.SortMode();
    sortCombo->SelectItem(entry);
    // Sent last, when the scroll bar and the search box that a rebuild uses are in place. It
    // applies the stored mode through ChooseSort.
    SendMsg(this, kMsgCombo, entry);
}

std::string UIItemStoreWnd::SearchText() const {
    return searchEdit ? searchEdit->GetText() : std::string();
}

ItemInfo UIItemStoreWnd::GetItemAt(int x, int y) const {
    // Only the icon column picks an item; a point on the name, drawn from x 80, finds none.
    if (x < kNameColumnLeft || x >= kNameColumnLeft + kCell) return ItemInfo();
    return GetItemByIndex(PositionInCell(CellAt(x, y, kNameColumnLeft)));
}

bool UIItemStoreWnd::ComposeSortNames() { return tal::storage::ComposeSortNames(items, this); }
void UIItemStoreWnd::SortByNameAscending() { tal::storage::SortByNameAscending(items, this); }
void UIItemStoreWnd::SortByNameDescending() { tal::storage::SortByNameDescending(items, this); }
bool UIItemStoreWnd::FilterByName(const std::string& text) { return tal::storage::FilterByName(items, text, this); }

// Fills another list without waiting for its next frame: the message marks it and BuildIfPending
// does the work right away. Search depends on this, since it sends kMsgSearch to the list straight
// afterwards. A null list is accepted, so callers can pass on the result of MakeWindow unchecked.
void UIItemStoreWnd::RebuildNow(UIWindow* list) {
    if (!list) return;
    list->SendMsg(this, kMsgRebuild);
    if (auto* grid = dynamic_cast<UIItemBaseWnd*>(list)) grid->BuildIfPending();
}

void UIItemStoreWnd::RefreshOpenWindows(int msg) {
    // The companions are filled with the storage list, in the same pass, so
    // a frame's changes cost each of them one fill too.
    auto refresh = [&](UIWindow* list) {
        if (!list) return;
        // Only a rebuild is deferred by its receiver and needs the extra push. The re-sort that
        // ChooseSort sends for the name orders is done while the message is handled.
        if (msg == kMsgRebuild)
            RebuildNow(list);
        else
            list->SendMsg(this, msg);
    };
    for (UIWindow* sub : subWindows) refresh(sub);
    refresh(searchWindow);
}

// Collects the current tab, sorts it and brings the companion windows up to date. The search text
// narrows this window's own list only when the reason is kSearchId, so text still being typed does
// not hide items during an ordinary rebuild.
void UIItemStoreWnd::Rebuild(intptr_t reason) {
    BeginRebuild();
    CollectStorageItems(items, currentCategory);
    const int sort = GetGameState().m_storageFlags.SortMode();
    if (sort == StorageFlags::kSortAscending)
        SortByNameAscending();
    else if (sort == StorageFlags::kSortDescending)
        SortByNameDescending();
    const std::string text = SearchText();
    if (text.empty() || reason != kSearchId) {
        RefreshOpenWindows(kMsgRebuild);
        Invalidate();
        UpdateScrollBar();
        return;
    }
    if (FilterByName(text)) {
        Invalidate();
        UpdateScrollBar();
        RefreshOpenWindows(kMsgRebuild);
    }
}

void UIItemStoreWnd::ChooseSort(int entry) {
    // Dropped before it is stored, as the mode is shared by all the storage windows and has just
    // the values 0 to 2.
    if (entry < 0 || entry > 2) return;
    // Has to be stored first, because the companions read the mode from the game state when
    // kMsgResort reaches them further down.
    GetGameState().m_storageFlags.SetSortMode(entry);
    // Sorting in place cannot bring back the storage order, so the items are collected again.
    // Rebuild also refreshes the companions and redraws, so nothing is left to do after it.
    if (entry == StorageFlags::kSortDefault) {
        Rebuild(0);
        return;
    }
    if (entry == StorageFlags::kSortAscending)
        SortByNameAscending();
    else
        SortByNameDescending();
    RefreshOpenWindows(kMsgResort);
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreWnd::OnCategoryBox(int boxId, bool set) {
    const int category = CategoryOfWindow(boxId);
    if (category < 0) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (set) {
        UIWindow* sub = windows.MakeWindow(boxId);
        // Kept so that RefreshOpenWindows can reach the window on later rebuilds and re-sorts.
        subWindows[category] = sub;
        RebuildNow(sub);
        // One bit for each category: category 3 sets the value 8. AttachLayout ticks the boxes
        // again from these bits.
        if (layout) layout->extra[0] |= 1 << category;
        return;
    }
    windows.DeleteWindow(boxId);
    if (subWindows[category]) {
        if (layout) layout->extra[0] &= ~(1 << category);
        subWindows[category] = nullptr;
    }
}

void UIItemStoreWnd::CloseStorage() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Closing the category windows clears their bits; the next opening
    // reopens the ones that were open now.
    const int32_t mask = layout ? layout->extra[0] : 0;
    for (int c = 0; c < kCategoryCount; ++c) {
        windows.DeleteWindow(CategoryWindowId(c));
        subWindows[c] = nullptr;
    }
    if (layout) layout->extra[0] = mask;
    windows.DeleteWindow(kSearchWindowId);
    searchWindow = nullptr;
    // Only the companions are deleted here. For this window the game mode gets the request to
    // close the storage.
    tal::ui::GameModeMsg(kCloseStorage);
}

// Opens the search window for the text in the box. The text has to be handed over before
// RebuildNow, because the rebuild already filters by it; the kMsgSearch that follows filters by
// the same text again and removes nothing more. The box is emptied at the end, when the search
// window has its own text.
void UIItemStoreWnd::Search() {
    const std::string text = SearchText();
    if (text.empty()) return;
    UIWindow* find = UIWindowMgr::GetInstance().MakeWindow(kSearchWindowId);
    searchWindow = find;
    if (auto* window = dynamic_cast<UIItemStoreFindWnd*>(find)) window->SetSearchText(text);
    if (find) {
        RebuildNow(find);
        find->SendMsg(this, kMsgSearch);
    }
    // A text that is not empty proves that searchEdit exists, since SearchText returns an empty
    // string without it.
    searchEdit->SetText("");
}

void UIItemStoreWnd::SearchNow() {
    // With a search window already open, its text stays as it is and only the rebuild at the end
    // runs.
    if (!searchWindow) {
        UIWindow* find = UIWindowMgr::GetInstance().MakeWindow(kSearchWindowId);
        searchWindow = find;
        const std::string text = SearchText();
        // Filtering this window's own list does not last: Rebuild(0) collects the tab again below.
        // Its result tells whether there were entries to search, and only then is the text handed
        // over.
        if (!text.empty() && FilterByName(text)) {
            if (auto* window = dynamic_cast<UIItemStoreFindWnd*>(find)) window->SetSearchText(text);
            if (find) find->SendMsg(this, kMsgSearch);
        }
    }
    // Also fills a search window opened just above, which RefreshOpenWindows reaches through
    // searchWindow.
    Rebuild(0);
}

int UIItemStoreWnd::SnapHeight(int wanted, int screenHeight) {
    // Multiplying before dividing keeps the precision: a screen 768 high allows 5376 / 10 = 537.
    const int most = 7 * screenHeight / 10;
    // std::clamp needs a lower bound that is not above the upper one, so a very low screen is
    // dealt with first.
    if (most < kMinHeight) return kMinHeight;
    const int h = std::clamp(wanted, kMinHeight, most);
    // The part above kMinHeight is cut to whole cells, for example from 100 to 96. A height that
    // is already snapped comes back unchanged, so restoring a stored one does not shrink the
    // window.
    return kMinHeight + (h - kMinHeight) / kCell * kCell;
}

void UIItemStoreWnd::ResizeHeight(int wanted) {
    const int h = SnapHeight(wanted, UIWindowMgr::GetInstance().GetScreenHeight());
    if (h != height) {
        Resize(width, h);
        columnCount = 1;
        rowCount = (h - kRowsChrome) / kCell;
        // The two buttons are not kept in members, so they are found among the children by their
        // id. The other controls that move have pointers of their own.
        for (UIWindow* child : children) {
            if (!child) continue;
            switch (child->windowId) {
                case kCloseId: child->Move(220, h - 23); break;
                case kSearchId: child->Move(185, h - 23); break;
                default: break;
            }
        }
        for (int n = 0; n < kCategoryCount; ++n)
            if (categoryBoxes[n]) categoryBoxes[n]->Move(5 + 26 * n, h - 52);
        if (sortCombo) sortCombo->Move(214, h - 52);
        if (searchEdit) searchEdit->Move(77, h - 23);
        if (resizer) resizer->Move(width - 15, h - 15);
        if (scrollBar) {
            scrollBar->Move(width - 15, kBarTop);
            scrollBar->Resize(scrollBar->width, h - kRowsChrome);
        }
        UpdateScrollBar();
    }
    // Needed without a change of height too, because AttachLayout moves the window before it asks
    // for the size.
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void UIItemStoreWnd::AttachLayout(UIWndInfo* record) {
    if (!record) return;
    layout = record;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    layout->Validate("ITEMSTOREWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
    Move(layout->x, layout->y);
    // Only the height takes effect: the handler passes on its last argument, and ResizeHeight
    // keeps the current width.
    SendMsg(this, kMsgResize, kResizeHeight, layout->width, layout->height);
    // The loop tests a copy, so changes that OnCategoryBox makes to extra[0] while boxes are being
    // ticked do not affect it. A mask of 5 ticks the boxes of categories 0 and 2.
    const int32_t mask = layout->extra[0];
    for (int n = 0; n < kCategoryCount; ++n)
        if ((mask >> n) & 1 && categoryBoxes[n]) categoryBoxes[n]->SetCheck(1);
    Invalidate();
}

void UIItemStoreWnd::StoreInfo() {
    if (!layout) return;
    layout->width = width;
    layout->height = height;
    layout->x = x;
    layout->y = y;
}

// Reads a 2-byte tag, a 4-byte length and that many bytes to skip, then a row of records with the
// same kind of header. A wrong first tag ends the reading with nothing changed. The record
// kStateRebuildTag counts by its presence alone: its content is not read, and the list is rebuilt
// from the game state.
void UIItemStoreWnd::RestoreState(const uint8_t* bytes, size_t length) {
    if (!bytes) return;
    tal::ByteReader r(bytes, length);
    if (r.U16() != kStateTag) return;
    r.Skip(r.U32());
    // Six bytes are one record header, 2 for the tag and 4 for the size. Each pass uses up at
    // least these, so records of size 0 cannot keep the loop going.
    while (r.Ok() && r.Remaining() >= 6) {
        const uint16_t tag = r.U16();
        const uint32_t size = r.U32();
        if (!r.Ok()) return;
        if (tag == kStateRebuildTag) {
            Rebuild(0);
            return;
        }
        r.Skip(size);
    }
}

// Writes the shortest state that RestoreState acts on, 12 bytes: the leading tag with length 0 and
// one rebuild record with size 0. No items are stored in it.
std::vector<uint8_t> UIItemStoreWnd::GetStateData() {
    tal::ByteWriter w;
    w.U16(kStateTag);
    w.U32(0);
    w.U16(kStateRebuildTag);
    w.U32(0);
    return w.Bytes();
}

int UIItemStoreWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgControl:
            // A category box sends the id of its window in a and its new state in b, so this test
            // comes before the fixed button ids.
            if (CategoryOfWindow(static_cast<int>(a)) >= 0) {
                OnCategoryBox(static_cast<int>(a), b != 0);
            } else if (a == kCloseId) {
                CloseStorage();
            } else if (a == kSearchId) {
                Search();
            } else if (a == kSearchNowId) {
                SearchNow();
            }
            return 0;
        case kMsgResize:
            if (a == kResizeHeight) ResizeHeight(static_cast<int>(c));
            return 0;
        case kMsgTab:
            // The clamp keeps out -1 in particular, which CollectStorageItems would take as a
            // request for every category.
            currentCategory = std::clamp(static_cast<int>(a), 0, kCategoryCount - 1);
            Invalidate();
            Rebuild(0);
            return 0;
        case kMsgRebuild:
            // Storage changes wait for the frame; a search filters at once.
            if (a == kSearchId)
                Rebuild(a);
            else
                MarkRebuild();
            return 0;
        case kMsgLayout:
            AttachLayout(reinterpret_cast<UIWndInfo*>(a));
            return 0;
        case kMsgDrop:
            // Counts for drops on a category window arrive here as well, because that window names
            // this one as the target.
            CompleteStorageDrop();
            return 0;
        case kMsgCombo:
            ChooseSort(static_cast<int>(a));
            return 0;
        case kMsgCounts: {
            // Kept as numbers besides the text, since OnDraw compares them to choose the colour of
            // the counter.
            used = static_cast<int32_t>(a);
            capacity = static_cast<int32_t>(b);
            char text[32];
            std::snprintf(text, sizeof text, "%d/%d", used, capacity);
            capacityText = text;
            Invalidate();
            return 0;
        }
        case kMsgReplay:
            // A negative length becomes 0; cast directly to size_t it would turn into a huge one.
            RestoreState(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(std::max<intptr_t>(0, b)));
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIItemStoreWnd::DragAndDrop(int, int, void*) {
    const StorageFlags& flags = GetGameState().m_storageFlags;
    // The two refusals apply to guild storage only. A busy value of 1 refuses whatever the right
    // is, and the right is looked at only when the busy value is 0.
    if (flags.guildStorageMode) {
        int refusal = 0;
        if (flags.guildStorageBusy == 1)
            refusal = kMsgGuildBusy;
        else if (flags.guildStorageBusy == 0 && flags.guildStorageRight == 0)
            refusal = kMsgGuildNoRight;
        if (refusal) {
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            windows.SendMsg(kMsgShowChat, std::string(), 0, 0, 0);
            windows.SendMsg(kMsgChat, MsgStr(refusal), kRefusalColour, 0, 0);
            return;
        }
    }
    TakeStorageDrop(*this, *this);
}

void UIItemStoreWnd::OnLBtnDown(int px, int py) {
    // The list has to be current before the point is turned into an item, or the drag could start
    // with an item that has moved to another row.
    BuildIfPending();
    if (py < kGridTop) UIFrameWnd::OnLBtnDown(px, py);
    if (g_replayPlaying) return;
    BeginStorageDrag(GetItemAt(px, py));
}

void UIItemStoreWnd::OnMouseHover(int px, int py) {
    BuildIfPending();
    const int cell = CellAt(px, py, kNameColumnLeft);
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0 || cell < 0) return;
    ShowStorageBalloon(*this, item, kNameColumnLeft, 1 + kCell * cell);
}

void UIItemStoreWnd::OnRBtnDown(int px, int py) {
    BuildIfPending();
    StorageRightClick(GetItemAt(px, py));
}

void UIItemStoreWnd::DrawLoading() {
    // Hidden while the notice takes the place of the rows; OnDraw shows it again once ready is
    // set.
    if (scrollBar) scrollBar->SetShow(0);
    const uint32_t back = GetColorChipGdi(2, 2);
    FillBox(kNameColumnLeft, kGridTop, kCell * columnCount, kCell * rowCount, back);
    DrawRoundBoxFrame(55, 131, 187, 139, 0xCE9484);
    DrawRoundBox(56, 132, 185, 137, 0xFFE7DE);
    FillBox(61, 137, 175, 127, 0xFFFFFF);
    if (CBitmapRes* notice = tal::ui::GetUiBitmap(Interface("basic_interface\\storage_loading.bmp")))
        DrawBitmap(116, 151, notice, true);
    const std::string loading = MsgStr(kMsgLoading);
    DrawTextCentered(20, 210, loading.c_str(), 257, 0, 12, 0, false);
    const std::string now = MsgStr(kMsgNowLoading);
    TextOut(20, 236, now.c_str(), 0, 0, 15, 0xC89482, true, false);
    const std::string noClose = MsgStr(kMsgNoClose);
    TextOut(20, 272, noClose.c_str(), 0, 0, 12, 0x6464DC, false, false);
}

void UIItemStoreWnd::OnDraw() {
    BuildIfPending();
    buttonBarVariant = 3;
    UIItemBaseWnd::OnDraw();
    // Until then neither the rows nor the counter are drawn.
    if (!ready) {
        DrawLoading();
        return;
    }
    if (scrollBar) scrollBar->SetShow(1);
    const uint32_t back = GetColorChipGdi(2, 2);
    // The band under the rows holds the category boxes and the sort combo.
    const int rowsEnd = kGridTop + kCell * rowCount;
    // Ends kButtonBarHeight above the lower edge, so the button bar is not painted over.
    FillBox(0, rowsEnd, width, height - kButtonBarHeight - rowsEnd, back);
    for (int r = 0; r < rowCount; ++r) DrawItemWinMid(kNameColumnLeft, kGridTop + kCell * r);
    FillBox(72, kGridTop, kCell * columnCount - kCell, kCell * rowCount, back);
    // Reaches from x 72 to the scroll bar at width - 15. It comes after the row frames, to cover
    // whatever they drew there, and before the names, which would otherwise disappear.
    FillBox(72, kGridTop, width - 72 - 15, kCell * rowCount, back);
    for (int cell = 0; cell < rowCount; ++cell) {
        const int position = PositionInCell(cell);
        // The first cell without an item ends the list, as there is just one column.
        if (position < 0) break;
        const ItemInfo item = GetItemByIndex(position);
        DrawItemIconWithCount(44, 21 + kCell * cell, item, false, false);
        DrawItemName(80, 29 + kCell * cell, 180, item, 12);
    }
    if (CBitmapRes* icon = tal::ui::GetUiBitmap(Interface("inventory\\icon_num.bmp"))) DrawBitmap(6, height - 21, icon, true);
    char usedText[16];
    std::snprintf(usedText, sizeof usedText, "%d", used);
    // A count equal to the capacity already takes the second colour: 299 of 300 is drawn in the
    // normal one, 300 of 300 is not.
    TextOut(22, height - 19, usedText, 0, 0, 11, used < capacity ? 0x232323 : 255, false, false);
    char capText[16];
    std::snprintf(capText, sizeof capText, "/%d", capacity);
    // Drawn apart from the count because its colour does not change. It starts where the count
    // ends, so the width has to be measured with the same size, 11, that the count was drawn in.
    TextOut(22 + GetTextWidth(usedText, 0, 0, 11, false, false), height - 19, capText, 0, 0, 11, 0x232323, false,
            false);
}
