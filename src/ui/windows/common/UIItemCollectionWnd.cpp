/*
 * Shows one item with its description, options and cards, and offers reading, card art and a
 * preview where they apply. The window id in kind decides the role: the item window, a card
 * window, or the comparison beside either. Message 24 brings an item record to ShowItem, which
 * copies it, measures the options, sets the height, fills the viewer and then grows the window to
 * the text. That order matters, because the later heights build on optionsHeight and cardRow.
 * Comparison windows take their place from the window they accompany and follow it when it moves.
 */
#include "ui/windows/common/UIItemCollectionWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "resource/CFile.h"
#include "script/ItemTables.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UISpriteButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The size a stored layout record must have for AttachLayout to accept it.
constexpr int kCollectionWidth = 280;
constexpr int kCollectionHeight = 120;
constexpr int kCollectionViewerX = 91;
constexpr int kCollectionViewerY = 31;
constexpr int kCollectionOptionWrap = 254;
constexpr int kCollectionOptionLine = 15;
constexpr int kCollectionOptionPad = 14;
// Buttons that do not apply are moved to this offset, outside the window, rather than removed.
constexpr int kCollectionHidden = -100;
constexpr int kCollectionLookHeight = 172;
constexpr uint32_t kCollectionAutoReadStep = 100;
constexpr uint32_t kCollectionCardBeyondShade = 0xF7DFC6;
constexpr int kCollectionReadTip = 1294;
constexpr int kCollectionAutoReadTip = 1295;
constexpr int kCollectionLookCaption = 2922;
constexpr int kCollectionExpiryFormat = 1260;
constexpr int kCollectionExpiryLine = 1255;
constexpr int kCollectionIntimacyLine = 2865;
// The book sprite "book\책읽기.spr".
constexpr const char kCollectionBookSprite[] = "book\\\xC3\xA5\xC0\xD0\xB1\xE2.spr";
// Compared for equality with an item's location, not bit by bit, so a combination gets the preview
// button only if it is listed itself, as 769 is for 512, 256 and 1 together.
constexpr int kCollectionLookMasks[] = {1,    4,    256,  257,  512,  513,  768,  769,
                                        1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192};

// The values 0, 254 and 255 in a card field are never taken for a card, so they are ruled out
// before the item table is asked.
bool CollectionIsCard(int32_t id) { return id != 0 && id != 254 && id != 255 && IsCardItem(id); }

// For service type 6 a single margin of 24 replaces the usual one of each line.
int CollectionMargin(int usual) { return GetItemTextSources().serviceType == 6 ? 24 : usual; }

// Makes a full record for a card known only by its id, enough for its name and for message 24. A
// local record will do there, since ShowItem copies it.
ItemInfo CollectionCardRecord(int32_t card) {
    ItemInfo record;
    record.type = 6;
    record.identified = 1;
    record.SetItemId(card);
    return record;
}

}  // namespace

UIItemCollectionWnd::UIItemCollectionWnd(int windowId) : kind(windowId) {}

UIItemCollectionWnd::~UIItemCollectionWnd() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kRoundToolTipWindow)) windows.DeleteWindow(kRoundToolTipWindow);
    // The card comparison has no use without the card window, so it goes with it.
    if (kind == kCardId && windows.GetWindow(kCardComparisonId)) windows.DeleteWindow(kCardComparisonId);
}

void UIItemCollectionWnd::OnCreate(int w, int h) {
    viewer = new UITextViewer;
    // At 280 by 120 the viewer gets 182 by 80. The lower bound of 1 keeps a very small window from
    // asking for a zero or negative size.
    viewer->Create(std::max(w - 98, 1), std::max(h - 40, 1));
    viewer->Move(kCollectionViewerX, kCollectionViewerY);
    viewer->transparent = 1;
    viewer->selectable = 0;
    viewer->rowHeight = kRowHeight;
    if (kind == kCardComparisonId)
        viewer->textColour = kCollectionCardBeyondShade;
    else if (kind == kComparisonId)
        viewer->textColour = GetColorChipGdi(30, 6, 0);
    else
        viewer->textColour = GetColorChipGdi(2, 2, 0);
    AddChild(viewer);

    closeButton = MakeCloseButton("ESC");
    // A comparison is opened and closed by the window beside it, not by its own button.
    if (IsComparison()) DisableCloseButton();

    viewButton = AddBitmapButton(*this, kViewControl, 6, 6, StemPictures(TAL_UI_FOLDER "btn_view"), kPressableSize);

    const int tips[] = {kCollectionReadTip, kCollectionAutoReadTip};
    const int controls[] = {kReadControl, kAutoReadControl};
    for (int i = 0; i < 2; ++i) {
        auto* button = new UISpriteButton;
        button->SetSprite(kCollectionBookSprite);
        const int bw = std::max(button->GetFrameWidth(0, 0), 1), bh = std::max(button->GetFrameHeight(0, 0), 1);
        button->Create(bw, bh);
        button->windowId = controls[i];
        button->SetToolTip(MsgStr(tips[i]).c_str());
        // Out of sight until PlaceButtons finds that the item is a book the player holds.
        button->Move(kCollectionHidden, kCollectionHidden);
        AddChild(button);
        (i == 0 ? readButton : autoReadButton) = button;
    }

    resizer = new UIResizer;
    resizer->Create(16, 16);
    resizer->SetKind(UIResizer::kBottomRight);
    resizer->SetBitmap(kind == kComparisonId ? TAL_UI_FOLDER "basic_interface\\btn_comparison_resize.bmp"
                                             : TAL_UI_FOLDER "btn_resize.bmp");
    resizer->SetColors(kColourKey, kColourKey);
    resizer->Move(w - 17, h - 17);
    AddChild(resizer);
}

void UIItemCollectionWnd::DisableCloseButton() {
    // A null closeButton or one of another class makes the cast give null, and nothing happens.
    if (auto* button = dynamic_cast<UIButton*>(closeButton)) button->disabled = true;
}

// The height of the upper part, without the options and the card row below it. A window 164 high
// with 44 of options and no card row gives 120.
int UIItemCollectionWnd::MainHeight() const {
    int main = height;
    if (item.identified && item.optionCount > 0) main -= optionsHeight;
    if (cardRow) main -= kCardRowHeight;
    return main;
}

void UIItemCollectionWnd::SetHeight(int newHeight) {
    // The inner maximum keeps the upper bound from falling below the lower one, for which
    // std::clamp is undefined.
    const int h = std::clamp(newHeight, MinimumHeight(), std::max(MinimumHeight(), kMaxHeight));
    if (h == height) return;
    Resize(width, h);
    const int cardRoom = cardRow ? kCardRowHeight : 0;
    if (viewer) {
        // The viewer gets what the options and card row leave: 164 high with 44 of options and no
        // card row gives 80.
        viewer->Resize(std::max(width - 98, 1), std::max(h - optionsHeight - 40 - cardRoom, 1));
        viewer->SendMsg(this, 7, 0);
        viewer->SetScrollBarPos(0);
    }
    // The grip sits in the corner of the upper part, above the options and cards, not at the
    // window's bottom edge.
    if (resizer) resizer->Move(width - 17, h - optionsHeight - 17 - cardRoom);
    Invalidate();
}

// Equipment other than pet eggs and forged items offers all its card cells, even those beyond its
// real slots. Anything else is limited to its slot count.
int UIItemCollectionWnd::CardSlotLimit() const {
    if (item.IsEquipType() && !item.IsPetEgg() && !item.IsForged()) return ItemInfo::kCardSlots;
    return std::clamp(item.GetSlotCount(), 0, static_cast<int>(ItemInfo::kCardSlots));
}

// Finds the card under a point in the bottom strip, or -1 for a miss, an empty cell or a value
// that is no card. The screen position is set only on a hit.
int UIItemCollectionWnd::HitTestCardSlot(int px, int py, int& screenX, int& screenY) const {
    if (py <= height - 26) return -1;
    const int rx = px - 3;
    if (rx < 0) return -1;
    const int cell = rx / 25;
    // Cells are 25 wide from x 3, and the first pixel of a cell counts as a miss: px 30 lies in
    // cell 1, px 28 in none.
    if (cell >= CardSlotLimit() || !(25 * cell < rx && rx < 25 * cell + 25)) return -1;
    if (!CollectionIsCard(item.cards[cell])) return -1;
    screenX = x + cell * 25 + 4;
    screenY = y + height - 50;
    return cell;
}

// Decides whether asking for an item again closes its window. Id, refine and cards count; options
// do not.
bool UIItemCollectionWnd::SameItem(const ItemInfo& a, const ItemInfo& b) {
    if (a.itemId != b.itemId || a.refine != b.refine) return false;
    return std::equal(std::begin(a.cards), std::end(a.cards), std::begin(b.cards));
}

// Turns the options into wrapped lines and adds up optionsHeight as it goes. ShowItem needs that
// sum before it sets a height.
void UIItemCollectionWnd::FillOptionGroups() {
    optionGroups.clear();
    optionsHeight = 0;
    if (!item.identified) return;
    // Limits the count to the size of the options array, whatever the record says.
    const int count = std::clamp(static_cast<int>(item.optionCount), 0, ItemInfo::kMaxOptions);
    for (int i = 0; i < count; ++i) {
        const ItemOption& option = item.options[i];
        if (option.id == 0) continue;
        std::string format;
        // An option the script cannot name is left out and takes no height.
        if (!CallLuaFunction(GetGameState().GetLuaMgr(), "GetVarOptionName", "d>s", static_cast<int>(option.id),
                             &format) ||
            format.empty())
            continue;
        // The format is the script's data, never a printf format.
        const std::string text =
            tal::FormatMessageText(format, {static_cast<int>(option.value), static_cast<int>(option.param)});
        std::vector<std::string> lines;
        WrapColorTextToLines(text.c_str(), lines, kCollectionOptionWrap, 0, 12, 0);
        if (lines.empty()) continue;
        // A group of two lines takes 2 * 15 + 14 = 44. The height is added before the move below
        // empties the lines.
        optionsHeight += static_cast<int>(lines.size()) * kCollectionOptionLine + kCollectionOptionPad;
        optionGroups.push_back(std::move(lines));
    }
}

void UIItemCollectionWnd::PlaceButtons(bool compare, bool) {
    if (viewButton) {
        // Card art is offered for a card in its own right, not for one shown as a comparison.
        if (CollectionIsCard(item.GetItemId()) && !compare)
            viewButton->Move(6, 6);
        else
            viewButton->Move(6, compare ? kCollectionHidden : -94);
    }
    ItemInfo held;
    GetGameState().GetInventoryItemByItemId(held, item.GetItemId(), false);
    if (held.index == 0 || held.count <= 0) return;
    const bool book = IsBookItem(item.GetItemId());
    int bx = 6;
    for (UISpriteButton* button : {readButton, autoReadButton}) {
        if (!button) continue;
        button->Move(book ? bx : bx, book ? 6 : -94);
        // The second button starts where the first one ends.
        bx += button->width;
    }
    // A clock other than 0 switches on the repainting in OnProcess; 0 switches it off.
    autoReadClock = book ? tal::platform::TimeGetTime() : 0;
}

// Refills the text from the start, because the window is reused for one item after another: expiry
// first, then the description, then the intimacy line.
void UIItemCollectionWnd::FillViewer() {
    if (!viewer) return;
    viewer->ClearStrings();
    if (item.expireTime != 0) {
        // Going through uint32_t keeps a value with its top bit set from turning into a negative
        // time.
        const std::time_t when = static_cast<std::time_t>(static_cast<uint32_t>(item.expireTime));
        std::tm local{};
        char date[128] = {};
        const std::string format = MsgStr(kCollectionExpiryFormat);
        // When strftime returns 0 the buffer's contents are undefined, so it is made an empty
        // string. If localtime_r fails, the buffer is still all zeros.
        if (localtime_r(&when, &local) && std::strftime(date, sizeof date, format.c_str(), &local) == 0) date[0] = 0;
        const std::string text = tal::FormatMessageText(MsgStr(kCollectionExpiryLine), {std::string(date)});
        viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), CollectionMargin(32));
    }
    for (const char* line : item.GetDescriptionLines())
        if (line) viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(line), CollectionMargin(26));
    const int32_t id = item.GetItemId();
    if (id >= 9001 && id <= 9499) {
        int word = 2866;
        // For these ids the third card field holds an intimacy step from 1 to 5 instead of a card;
        // any other value gets message 2866.
        switch (item.cards[2]) {
            case 1: word = 672; break;
            case 2: word = 673; break;
            case 3: word = 669; break;
            case 4: word = 674; break;
            case 5: word = 675; break;
            default: break;
        }
        const std::string text = tal::FormatMessageText(MsgStr(kCollectionIntimacyLine), {MsgStr(word)});
        viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), CollectionMargin(26));
    }
}

// Adds one row height for each row beyond kBaseRows to the height already set, so it has to run
// after FillViewer. SetHeight still caps the result.
void UIItemCollectionWnd::GrowToRows() {
    if (!viewer) return;
    const int rows = viewer->GetRowCount();
    if (rows > kBaseRows) SetHeight(height + rows * kRowHeight - kBaseRows * kRowHeight);
}

void UIItemCollectionWnd::PlaceLookButton() {
    // The button of the previous item goes first, since the new item may not have one.
    if (lookButton) {
        RemoveChild(lookButton, 1);
        lookButton = nullptr;
    }
    if (!item.identified) return;
    if (std::find(std::begin(kCollectionLookMasks), std::end(kCollectionLookMasks), item.location) ==
        std::end(kCollectionLookMasks))
        return;
    bool effectHat = false;
    // Both the call and its answer must be true to hold the button back; if the script fails, the
    // button is offered.
    if (CallLuaFunction(GetGameState().GetLuaMgr(), "IsEffectHatItem", "d>b", item.GetItemId(), &effectHat) &&
        effectHat)
        return;
    lookButton = new UIBasicButton;
    lookButton->SetCaption(77, MsgStr(kCollectionLookCaption).c_str());
    lookButton->windowId = kLookControl;
    lookButton->Move(9, 117);
    AddChild(lookButton);
    // The button stands at y 117, so a shorter window is raised to make room for it.
    if (height < kCollectionLookHeight) SetHeight(kCollectionLookHeight);
    Invalidate();
}

void UIItemCollectionWnd::ShowItem(const ItemInfo& shown, bool compare, bool noComparison) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Asking for the item already shown closes the window. The return must follow at once, as the
    // window has just been deleted. A comparison is exempt and simply refreshes.
    if (hasItem && !compare && SameItem(shown, item)) {
        windows.DeleteWindow(kind);
        return;
    }
    // Pet data belongs to the previous item, so it is cleared here; ShowPetInfo relies on it being
    // set again afterwards.
    pet = PetInfo();
    item = shown;
    hasItem = true;
    FillOptionGroups();
    cardRow = item.identified && !item.IsPetEgg() && item.IsEquipType();
    optionGroupCount = item.optionCount;
    if (cardRow) {
        if (height != 144) SetHeight(optionsHeight + 149);
    } else if (height != 120) {
        // Without a card row, 44 of options gives a window 164 high.
        SetHeight(optionsHeight + 120);
    }
    const char* resource = item.GetResourceName();
    // A null resource name must not reach std::string, hence the empty text in its place.
    illustPath = std::string(TAL_UI_FOLDER "collection\\") + (resource ? resource : "") + ".bmp";
    PlaceButtons(compare, false);
    FillViewer();
    Invalidate();
    windows.BringToTop(this);
    if (compare) {
        if (UIWindow* bar = windows.GetWindow(kParamChangeWindow))
            bar->SendMsg(this, 64, reinterpret_cast<intptr_t>(item.itemId.c_str()), item.identified);
    }
    if (kind == kWindowId) {
        const ItemInfo* worn = GetGameState().GetEquipItemByLocation(item);
        if (worn && GetGameState().m_options.equipCompare && !noComparison) {
            // A local copy, so that the address sent does not point into the game state's own
            // record.
            const ItemInfo wornCopy = *worn;
            if (UIWindow* comparison = windows.MakeWindow(kComparisonId))
                comparison->SendMsg(this, 24, reinterpret_cast<intptr_t>(&wornCopy), 1, 0, 0);
            // Its right edge touches this window's left edge: at x 400 a comparison 280 wide goes
            // to 120.
            if (UIWindow* comparison = windows.GetWindow(kComparisonId)) comparison->Move(x - comparison->width, y);
        } else if (windows.GetWindow(kComparisonId)) {
            // Nothing to compare with any more, so a comparison left from an earlier item is
            // closed.
            windows.DeleteWindow(kComparisonId);
        }
    }
    // Last, because both steps may raise the height set above, and the first one counts the rows
    // of the filled viewer.
    GrowToRows();
    PlaceLookButton();
}

// Replaces the item text with the pet's lines followed by the description. A level of -1 means no
// pet data, and then just the description appears.
void UIItemCollectionWnd::ShowPetInfo() {
    if (!viewer) return;
    viewer->ClearStrings();
    auto add = [&](const std::string& line) {
        viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()), 26);
    };
    if (pet.level != -1) {
        add(pet.name);
        add(ServiceText(pet.renamed ? ServiceTextId::kPetRenamed : ServiceTextId::kPetNotRenamed));
        add(ServiceText(ServiceTextId::kPetLevel) + std::to_string(pet.level));
        add(std::string(ServiceText(ServiceTextId::kPetHunger)) + CGameState::GetHungerText(pet.hunger));
        add(std::string(ServiceText(ServiceTextId::kPetIntimacy)) + CGameState::GetIntimacyText(pet.intimacy));
        add(ServiceText(pet.accessory ? ServiceTextId::kPetAccessoryWorn : ServiceTextId::kPetAccessoryNotWorn));
    }
    for (const char* line : item.GetDescriptionLines())
        if (line) add(line);
    PlaceButtons(false, false);
    Invalidate();
    UIWindowMgr::GetInstance().BringToTop(this);
}

// The text file is named after the item id, so item 11000 needs "book\11000.txt". Without the file
// a message is shown and no book window is made. The control id goes along to tell plain reading
// from automatic reading.
void UIItemCollectionWnd::OpenBook(int control) {
    const std::string id = std::to_string(item.GetItemId());
    const std::string path = "book\\" + id + ".txt";
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!FileExists(path, false)) {
        windows.SendMsg(3);
        windows.SendMsg(1, ServiceText(ServiceTextId::kNoBook), 255, 0);
        return;
    }
    if (UIWindow* book = windows.MakeWindow(kBookWindow))
        book->SendMsg(this, 94, reinterpret_cast<intptr_t>(id.c_str()), control);
}

void UIItemCollectionWnd::OnButton(intptr_t control) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (control) {
        case kCloseId:
            // The window deletes itself here, so nothing may touch its members afterwards.
            windows.DeleteWindow(kind);
            return;
        case kViewControl:
            if (UIWindow* illust = windows.MakeWindow(kCardIllustWindow))
                illust->SendMsg(this, 62, reinterpret_cast<intptr_t>(item.itemId.c_str()), item.identified);
            return;
        case kReadControl:
        case kAutoReadControl:
            OpenBook(static_cast<int>(control));
            return;
        case kLookControl:
            if (UIWindow* preview = windows.MakeWindow(kPreviewWindow))
                preview->SendMsg(this, 23, reinterpret_cast<intptr_t>(&item));
            return;
        default:
            return;
    }
}

// A comparison places itself to the left of its main window and ignores the record. Other roles
// keep the pointer for StoreInfo, so the record must outlive the window.
void UIItemCollectionWnd::AttachLayout(UIWndInfo* record) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (IsComparison()) {
        if (UIWindow* main = windows.GetWindow(kind == kComparisonId ? kWindowId : kCardId))
            UIFrameWnd::Move(main->x - width, main->y);
        return;
    }
    layout = record;
    if (!record) return;
    const int sw = windows.GetScreenWidth(), sh = windows.GetScreenHeight();
    // A record counts only with the default size and a place fully on the screen: at 1024 by 768,
    // x may run from 0 to 744 and y from 0 to 648.
    const bool valid = record->width == kCollectionWidth && record->height == kCollectionHeight && record->x >= 0 &&
                       record->x <= sw - kCollectionWidth && record->y >= 0 && record->y <= sh - kCollectionHeight;
    if (valid) {
        UIFrameWnd::Move(record->x, record->y);
        return;
    }
    record->x = 280;
    record->y = kind == kCardId ? 278 : 126;
    record->width = kCollectionWidth;
    record->height = kCollectionHeight;
    UIFrameWnd::Move((sw - 640) / 2 + record->x, sw * record->y / 640);
}

void UIItemCollectionWnd::StoreInfo() {
    // Comparisons never get a record, so nothing is saved for them.
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

void UIItemCollectionWnd::Move(int newX, int newY) {
    UIFrameWnd::Move(newX, newY);
    if (kind != kWindowId && kind != kCardId) return;
    if (UIWindow* side = UIWindowMgr::GetInstance().GetWindow(kind == kWindowId ? kComparisonId : kCardComparisonId))
        side->UIWindow::Move(x - side->width, y);
}

void UIItemCollectionWnd::OnProcess() {
    if (autoReadClock == 0) return;
    const uint32_t now = tal::platform::TimeGetTime();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x54 is 100.
    if (now - autoReadClock < kCollectionAutoReadStep) return;
    if (autoReadButton) autoReadButton->Invalidate();
    autoReadClock = now;
}

void UIItemCollectionWnd::OnLBtnDown(int px, int py) {
    if (IsComparison()) return;
    // Presses count just in the top strip, to the right of x 60; elsewhere the base class never
    // sees them.
    if (px <= 60 || py > 16) return;
    UIFrameWnd::OnLBtnDown(px, py);
}

void UIItemCollectionWnd::OnLBtnUp(int px, int py) {
    if (IsComparison()) return;
    UIFrameWnd::OnLBtnUp(px, py);
}

void UIItemCollectionWnd::OnMouseHover(int px, int py) {
    if (!cardRow) return;
    int sx = 0, sy = 0;
    const int cell = HitTestCardSlot(px, py, sx, sy);
    if (cell < 0) return;
    const ItemInfo card = CollectionCardRecord(item.cards[cell]);
    // A card within the item's slots has its name in white; one in a cell beyond them takes the
    // item's card colour.
    const uint32_t colour = cell < item.GetSlotCount() ? 0xFFFFFF : item.GetCardColour();
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(card.GetDisplayName(), sx, sy, colour, 0);
}

// Opens the card under the pointer and, when a comparison is open, the card in the same cell of
// the compared item, so the two can be read side by side.
void UIItemCollectionWnd::OnRBtnDown(int px, int py) {
    int sx = 0, sy = 0;
    const int cell = HitTestCardSlot(px, py, sx, sy);
    if (cell < 0) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const ItemInfo card = CollectionCardRecord(item.cards[cell]);
    // With one slot, the card in cell 2 gives 1. ShowItem receives it as its compare flag, so the
    // card art button stays hidden and a second click does not close the window.
    const int beyond = cell >= item.GetSlotCount() ? 1 : 0;
    if (UIWindow* cardWindow = windows.MakeWindow(kCardId))
        cardWindow->SendMsg(this, 24, reinterpret_cast<intptr_t>(&card), beyond, 0, 0);
    // A click inside the comparison shows that card alone.
    if (kind == kComparisonId) return;
    auto* comparison = dynamic_cast<UIItemCollectionWnd*>(windows.GetWindow(kComparisonId));
    if (!comparison || !comparison->hasItem) return;
    const int32_t other = comparison->item.cards[cell];
    if (other == 0 || other == 254 || other == 255) return;
    const ItemInfo otherCard = CollectionCardRecord(other);
    if (UIWindow* side = windows.MakeWindow(kCardComparisonId))
        side->SendMsg(this, 24, reinterpret_cast<intptr_t>(&otherCard), 1, 0, 0);
}

int UIItemCollectionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            OnButton(a);
            return 0;
        case 14:
            // The resizer passes the wanted height in c; the width never changes.
            if (a == UIResizer::kBottomRight) SetHeight(static_cast<int>(c));
            return 0;
        case 24:
            // Here a points to the item record, b marks a comparison and d keeps the worn item
            // from being compared. A null record is ignored.
            if (const auto* shown = reinterpret_cast<const ItemInfo*>(a)) ShowItem(*shown, b != 0, d != 0);
            return 0;
        case 29:
            ShowPetInfo();
            return 0;
        case 34:
            AttachLayout(reinterpret_cast<UIWndInfo*>(a));
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
