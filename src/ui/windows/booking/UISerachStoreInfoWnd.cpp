// The store search window's controls, messages and mouse: what the player
// presses and points at. The search, the result codes and the packets are in
// UISerachStoreInfoWndSearch.cpp, the list in UISerachStoreInfoWndDraw.cpp.
#include "ui/windows/booking/UISerachStoreInfoWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr uint32_t kStoreEditBack = 232;
constexpr uint32_t kStoreEditFrame = 192;
constexpr int kStoreEditMaxLength = 50;
constexpr uint32_t kStorePageButtonColour = 0x8E8E8E;
constexpr uint32_t kStorePageButtonHover = 0xEFB700;
constexpr int kStoreItemInfoWindow = 12;
constexpr int kStoreItemInfoMsg = 24;
constexpr int kStoreBoxYes = 172;

// The card edit: the window redraws with it, so its tool tip and dimming follow the text.
class StoreSearchCardEdit : public UIEditCtrl {
public:
    void DrawText() override {
        if (parent) parent->Invalidate();
        UIEditCtrl::DrawText();
    }
};

// The caller allocates the edit, so a subclass such as the card edit can be passed in. The same
// pointer comes back, and the edit joins the window only when OnCreate adds it.
UIEditCtrl* StoreSearchEdit(UIEditCtrl* edit, int ex, int ey, bool disabled) {
    edit->Create(76, 16);
    edit->Move(ex, ey);
    edit->maxLength = kStoreEditMaxLength;
    edit->SetBackColor(kStoreEditBack, kStoreEditBack, kStoreEditBack);
    edit->SetFrameColor(kStoreEditFrame, kStoreEditFrame, kStoreEditFrame);
    edit->borderless = 0;
    edit->disabled = disabled ? 1 : 0;
    return edit;
}

// The button is fitted to its caption, so its width is known only after this returns. OnCreate
// reads that width to place Previous, which is why no position is set here.
UITextButton* StoreSearchPageButton(int message, int id) {
    auto* button = new UITextButton;
    const std::string caption = MsgStr(message);
    button->SetCaption(caption, kStorePageButtonColour, 0, 12, false, false);
    button->hoverColour = kStorePageButtonHover;
    button->SetToolTip(caption.c_str());
    button->FitToCaption();
    button->windowId = id;
    return button;
}

// The store name as shown: up to its first carriage return.
std::string StoreSearchShownName(const std::string& name) { return name.substr(0, name.find('\r')); }

}  // namespace

// Builds the controls with both radios first, then the edits, the word box, Find and the paging
// buttons. The refresh at the end needs the paging buttons in place, because it decides whether
// each can be pressed.
void UISerachStoreInfoWnd::OnCreate(int w, int h) {
    const int half = w / 2;
    for (int i = 0; i < 2; ++i) {
        auto* radio = new UIRadioBtn;
        radio->Create(half, 12);
        radio->Move(i == 0 ? 10 : 50, 40);
        radio->SetText(MsgStr(i == 0 ? 1778 : 1779).c_str());
        radio->value = i;
        AddChild(radio);
        kindRadios[i] = radio;
    }
    // searchKind serves as an index here, so it must be 0 or 1 before the window is created.
    kindRadios[searchKind]->SendMsg(this, UIRadioBtn::kMsgSetState, 1);

    // The card and price edits start disabled because the item edit is still empty. OnDraw enables
    // them once the item edit holds text.
    cardEdit = StoreSearchEdit(new StoreSearchCardEdit, 187, 36, true);
    cardEdit->toolTip = MsgStr(1801);
    itemEdit = StoreSearchEdit(new UIEditCtrl, 100, 36, false);
    priceFromEdit = StoreSearchEdit(new UIEditCtrl, 275, 36, true);
    priceToEdit = StoreSearchEdit(new UIEditCtrl, 364, 36, true);
    for (UIEditCtrl* edit : {cardEdit, itemEdit, priceFromEdit, priceToEdit}) AddChild(edit);

    wordBox = new UICheckBox;
    wordBox->Create(160, 12);
    wordBox->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp",
                                MsgStr(1788).c_str());
    wordBox->Move(100, 60);
    wordBox->windowId = kWordBoxId;
    wordBox->state = containingWord ? 1 : 0;
    AddChild(wordBox);

    findButton = AddBitmapButton(*this, kFindId, w - 45, 56, StemPictures(TAL_UI_FOLDER "btn_find"), kPressableSize);

    previousButton = StoreSearchPageButton(1053, kPreviousId);
    // Previous ends 20 pixels left of the middle and Next starts 20 pixels right of it. With a
    // middle of 220 and a caption 40 wide, Previous spans 160 to 200 and Next starts at 240. The
    // page number is drawn in the gap.
    previousButton->Move(half - previousButton->width - 20, h - 21);
    nextButton = StoreSearchPageButton(1054, kNextId);
    nextButton->Move(half + 20, h - 21);
    AddChild(previousButton);
    AddChild(nextButton);

    MakeBaseButton();
    MakeCloseButton(nullptr);

    // A zero first argument means no result code, so this only sets up the paging buttons and
    // requests a redraw.
    SendMsg(this, kMsgRefresh, 0);
    UIWindowMgr::GetInstance().SetFocus(itemEdit);
    defaultControlId = kFindId;
}

// Pages count from 1 and rows from 0, so page 3, row 4 is result 24. The check on page keeps the
// unsigned subtraction from wrapping. The pointer leads into the results vector and must not be
// kept once that vector can change.
const StoreSearchResult* UISerachStoreInfoWnd::ResultAtRow(int row) const {
    const auto& results = GetGameState().m_storeSearch.results;
    if (row < 0 || row >= kRowsPerPage || page < 1) return nullptr;
    const size_t index = static_cast<size_t>(page - 1) * kRowsPerPage + static_cast<size_t>(row);
    return index < results.size() ? &results[index] : nullptr;
}

// Testing a point also changes the selection: a miss clears it, and a hit on an unfilled row still
// selects that row but gives an empty item. The item is returned as a copy, so callers can hold it
// after the results change.
ItemInfo UISerachStoreInfoWnd::HitTestRow(int px, int py) {
    selectedRow = -1;
    if (GetGameState().m_storeSearch.results.empty()) return {};
    if (!(px > 5 && px < width - 10 && py > 100 && py < 100 + kRowsPerPage * rowHeight)) return {};
    // Rows start at y 100 and are rowHeight tall, so with a height of 25 a pointer at y 137 is in
    // row 1. The bounds above keep the result between 0 and 9.
    selectedRow = (py - 100) / rowHeight;
    if (const StoreSearchResult* result = ResultAtRow(selectedRow)) return result->item;
    return {};
}

void UISerachStoreInfoWnd::OnLBtnDblClk(int px, int py) {
    const ItemInfo item = HitTestRow(px, py);
    Invalidate();
    // Only the store name column, x 51 to 159, opens a store. The hit test has to come first
    // because OpenStoreOfRow finds its result through selectedRow.
    if (item.GetItemId() == 0 || px < 51 || px > 159) return;
    OpenStoreOfRow(item);
}

void UISerachStoreInfoWnd::OpenStoreOfRow(const ItemInfo& item) {
    const StoreSearchResult* result = ResultAtRow(selectedRow);
    if (!result) return;
    // The box runs frames: copy what the packet needs before the results can change.
    const int32_t vendorId = result->vendorId, storeId = result->storeId;
    StoreSearch& search = GetGameState().m_storeSearch;
    // The question is asked only while confirmValue is set, and any answer but yes leaves the
    // earlier pick untouched.
    if (search.confirmValue != 0 && UIWindowMgr::GetInstance().MessageBox(MsgStr(1785), 2) != kStoreBoxYes) return;
    // The previous pick is cleared before the request goes out, and the new owner is recorded
    // after it.
    search.ids[0] = search.ids[1] = -1;
    search.pickedOwnerId = -1;
    const std::vector<uint8_t> packet = BuildOpenStorePacket(vendorId, storeId, item.GetItemId());
    SendPacket(packet);
    search.pickedOwnerId = vendorId;
}

// Hovering moves the selection as well, so the highlighted row follows the pointer and is lost
// when the pointer leaves the list.
void UISerachStoreInfoWnd::OnMouseHover(int px, int py) {
    const ItemInfo item = HitTestRow(px, py);
    Invalidate();
    if (item.GetItemId() == 0) return;
    const bool iconOrItem = (px > 5 && px < 50) || (px > 160 && px < 330);
    const bool storeName = px > 50 && px < 160;
    if (!iconOrItem && !storeName) return;
    // The balloon's place is snapped to steps of 32 pixels, so it jumps between fixed spots rather
    // than trailing each small movement. A pointer at (100, 137) gives (72, 97) in window
    // coordinates, before the change to screen coordinates.
    int bx = (px - 40) / 32 * 32 + 40, by = (py - 17) / 32 * 32 + 1;
    ToScreen(bx, by);
    CMode* mode = GetModeMgr().GetCurMode();
    std::string text;
    if (storeName) {
        if (const StoreSearchResult* result = ResultAtRow(selectedRow)) text = StoreSearchShownName(result->storeName);
        if (mode) mode->SetCursorType(2);
    } else {
        text = item.GetDisplayName();
    }
    // The colour comes from the item even when the balloon shows the store's name.
    if (!text.empty() && mode) mode->ShowBalloonText(text, bx, by, CGameState::GetItemNameColor(item), 0);
}

void UISerachStoreInfoWnd::OnRBtnDown(int px, int py) {
    const ItemInfo item = HitTestRow(px, py);
    Invalidate();
    if (item.GetItemId() == 0) return;
    // The same icon and item name columns as in OnMouseHover; the store name column is left to the
    // double click.
    if (!((px >= 6 && px <= 49) || (px > 160 && px < 330))) return;
    // The message carries the address of a local copy, which is good only until this method
    // returns. The receiver has to copy the item if it wants to keep it.
    if (UIWindow* info = UIWindowMgr::GetInstance().MakeWindow(kStoreItemInfoWindow))
        info->SendMsg(nullptr, kStoreItemInfoMsg, reinterpret_cast<intptr_t>(&item));
}

int UISerachStoreInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    // For this message a holds the control's id, and for the word box b holds its new state.
    case 6:
        switch (a) {
        case kCloseId:
            CloseSearch();
            return 0;
        case kWordBoxId:
            containingWord = b != 0 ? 1 : 0;
            return 0;
        case kKindRadioId: {
            // Both radios report under one id, so the sender pointer tells them apart. An unknown
            // sender changes nothing.
            const int index = sender == kindRadios[1] ? 1 : (sender == kindRadios[0] ? 0 : -1);
            if (index < 0) return 0;
            searchKind = index;
            for (int i = 0; i < 2; ++i) {
                kindRadios[i]->Invalidate();
                // Both radios are told their state, so choosing one always switches the other off.
                // The new kind takes effect at the next search; the results on show stay.
                kindRadios[i]->SendMsg(this, UIRadioBtn::kMsgSetState, i == index ? 1 : 0);
            }
            return 0;
        }
        case kFindId:
            Search();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        }
    // Here a says whether there is a result code, and b is that code.
    case kMsgRefresh:
        Refresh(static_cast<int>(a), static_cast<int>(b));
        return 0;
    case UITextButton::kMsgLinkClick:
        if (a == kPreviousId) {
            if (page > 1) {
                // The selection is a row number within the page, so it would point at a different
                // store once the page turns.
                selectedRow = -1;
                --page;
                Refresh(0, 0);
            }
            return 0;
        }
        if (a == kNextId) {
            selectedRow = -1;
            const StoreSearch& search = GetGameState().m_storeSearch;
            // Results already held are shown without asking the server: on page 2 with 25 results,
            // 20 is below 25 and page 3 opens at once. On page 3, 30 is not below 25, so more are
            // requested if counter2 says there are any.
            if (static_cast<size_t>(page) * kRowsPerPage < search.results.size()) {
                ++page;
                Refresh(0, 0);
            } else if (search.counter2 != 0) {
                // The page is raised before the answer arrives. Until then DrawRows finds no
                // result at the page's start and draws nothing.
                ++page;
                SendPacket(BuildIdOnlyPacket(kNextPageId));
            }
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
