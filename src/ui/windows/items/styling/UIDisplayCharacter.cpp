/*
 * Shows one StylingLook as a figure and edits it through arrow, turn, refresh and favourite
 * buttons. SendMsg changes look and then redraws both this window and the shop window, if that is
 * open. DrawFigure copies look afresh on each draw, so a changed field needs nothing but a redraw
 * to appear. CopyLook and SetSelected ask for that redraw themselves, while SetLook,
 * ResetToPlayerLook and the accessory toggles leave it to the caller.
 */
#include "ui/windows/items/styling/UIDisplayCharacter.h"

#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/CharacterPreview.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/StylingPaths.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

namespace display_character {

constexpr int kFavouriteAdded = 2819;
constexpr int kFavouritesFull = 2817;

struct ControlRow {
    int id;
    const char* normal;
    const char* hover;
    const char* pressed;
    int x, y;
};

constexpr ControlRow kControls[] = {
    {UIDisplayCharacter::kPrevHairStyle, "arrow_chr_l_upper_out.bmp", "arrow_chr_l_upper_over.bmp",
     "arrow_chr_l_upper_over.bmp", 15, 30},
    {UIDisplayCharacter::kNextHairStyle, "arrow_chr_r_upper_out.bmp", "arrow_chr_r_upper_over.bmp",
     "arrow_chr_r_upper_over.bmp", 95, 30},
    {UIDisplayCharacter::kPrevBodyPalette, "arrow_chr_l_upper_out.bmp", "arrow_chr_l_upper_over.bmp",
     "arrow_chr_l_upper_over.bmp", 15, 59},
    {UIDisplayCharacter::kNextBodyPalette, "arrow_chr_r_upper_out.bmp", "arrow_chr_r_upper_over.bmp",
     "arrow_chr_r_upper_over.bmp", 95, 59},
    {UIDisplayCharacter::kFavourite, "btn_favorite_off.bmp", "btn_favorite_off_over.bmp", "btn_favorite_on.bmp", 7,
     83},
    {UIDisplayCharacter::kRefresh, "btn_refresh_out.bmp", "btn_refresh_over.bmp", "btn_refresh_press.bmp", 7, 101},
    {UIDisplayCharacter::kTurnLeft, "btn_rotatearrow_l_out.bmp", "btn_rotatearrow_l_over.bmp",
     "btn_rotatearrow_l_press.bmp", 39, 108},
    {UIDisplayCharacter::kTurnRight, "btn_rotatearrow_r_out.bmp", "btn_rotatearrow_r_over.bmp",
     "btn_rotatearrow_r_press.bmp", 60, 108},
};

// The normal, hover and pressed faces all get the same picture, so a button set this way looks the
// same under the mouse as away from it.
void SetFaces(UIBitmapButton& button, const char* name) {
    for (int i = 0; i < 3; ++i) button.SetBitmapName(StyleshopPath(name), i);
}

}  // namespace display_character

using namespace display_character;

// noControls is read here to decide whether buttons are made, so it must be set before this runs;
// changing it later adds or removes none. The start time is taken once and serves each later draw
// of the figure.
void UIDisplayCharacter::OnCreate(int w, int h) {
    Resize(w, h);
    animStartTime = tal::platform::TimeGetTime();
    if (!noControls) AddControls();
    ResetToPlayerLook();
    shadowX = 32;
    shadowY = 76;
}

void UIDisplayCharacter::AddControls() {
    for (const ControlRow& row : kControls) {
        UIBitmapButton* button = AddBitmapButton(
            *this, row.id, row.x, row.y,
            {StyleshopPath(row.normal), StyleshopPath(row.hover), StyleshopPath(row.pressed)});
        // Stays null in a preview without controls, which is why SendMsg and SetFavouriteMark test
        // the pointer first.
        if (row.id == kFavourite) favouriteButton = button;
    }
}

void UIDisplayCharacter::OnDraw() {
    ClearDC(0xFFFFFFFF);
    if (CBitmapRes* shadow = tal::ui::GetUiBitmap(StyleshopPath(shadowBitmap)))
        DrawBitmap(shadowX, shadowY, shadow, true);
    DrawFigure();
}

// Sex and job are read from the game state at each draw, the rest of the appearance from look. The
// figure is anchored near the middle and 33 pixels above the bottom edge: a window of 100 by 200
// gives the point (51, 167).
void UIDisplayCharacter::DrawFigure() {
    CGameState& state = GetGameState();
    PreviewLooks l;
    l.sex = static_cast<uint8_t>(state.GetSex());
    l.job = static_cast<int16_t>(state.m_identity.job);
    l.costume = static_cast<int16_t>(look.bodyStyle);
    l.head = static_cast<int16_t>(look.headStyle);
    l.bottom = static_cast<int16_t>(look.bottomAccNum);
    l.top = static_cast<int16_t>(look.topAccNum);
    l.middle = static_cast<int16_t>(look.midAccNum);
    l.robe = look.robe;
    l.bodyPalette = look.bodyPaletteNum;
    l.headPalette = look.headPaletteNum;
    l.action = look.direction;
    l.motionIndex = 0;
    l.startTime = static_cast<int>(animStartTime);
    tal::ui::DrawPreviewFigure(this, width / 2 + 1, height - 33, l, 0);
}

int UIDisplayCharacter::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Control ids arrive in a under message 6; other messages go to the base class and cause no
    // redraw here.
    if (msg != 6) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    // A preview without controls has no buttons of its own to answer.
    if (noControls && a != kColourChosen) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* shopWindow = windows.GetWindow(UIStylingShopWnd::kWindowId);
    // The cast gives null when there is no window or it is of another type. Only the favourite
    // case needs the shop's own methods; forwarding and redrawing work through the plain window
    // pointer.
    auto* shop = dynamic_cast<UIStylingShopWnd*>(shopWindow);
    switch (a) {
        case kRefresh: ResetToPlayerLook(); break;
        // Directions run from 0 to 7 and wrap: turning right counts down, so 0 becomes 7, and
        // turning left counts up, so 7 becomes 0. The comparisons also pull a value outside that
        // range back into it.
        case kTurnRight: look.direction = look.direction <= 0 ? 7 : look.direction - 1; break;
        case kTurnLeft: look.direction = look.direction >= 7 ? 0 : look.direction + 1; break;
        case kPrevBodyPalette: PrevGoods(StylingCategoryTableName(kStylingBodyPalette), look.bodyPaletteNum); break;
        case kNextBodyPalette: NextGoods(StylingCategoryTableName(kStylingBodyPalette), look.bodyPaletteNum); break;
        case kPrevHairStyle: PrevGoods(StylingCategoryTableName(kStylingHeadStyle), look.headStyle); break;
        case kNextHairStyle: NextGoods(StylingCategoryTableName(kStylingHeadStyle), look.headStyle); break;
        case kFavourite:
            // A value of 0 means the look is not marked yet, so a click on a marked button adds
            // nothing. If adding fails, the tooltip explains it only when the favourites are full.
            if (favouriteButton && favouriteButton->value == 0 && shop) {
                if (shop->AddLookToFavourites())
                    windows.MessageBox(MsgStr(kFavouriteAdded), 0, 0, 0, 0, kMessageBoxCaption, 280, 120);
                else if (shop->IsFavouritesFull())
                    favouriteButton->SetToolTip(MsgStr(kFavouritesFull).c_str());
            }
            break;
        case kColourChosen:
            // Here the id travels as the message number itself, not as a control id under message
            // 6, and without a sender.
            if (shopWindow) shopWindow->SendMsg(nullptr, kColourChosen);
            break;
        default: break;
    }
    Invalidate();
    if (shopWindow) shopWindow->InvalidateTree();
    return 0;
}

void UIDisplayCharacter::CopyLook(const UIDisplayCharacter& other) { CopyLook(other.look); }

void UIDisplayCharacter::CopyLook(const StylingLook& other) {
    look = other;
    Invalidate();
}

// Copies field by field because assigning the whole look would also overwrite the slot number and
// the direction. After a refresh, the Invalidate behind the switch in SendMsg makes the result
// visible.
void UIDisplayCharacter::ResetToPlayerLook() {
    const StylingLook current = CurrentPlayerLook();
    look.robe = current.robe;
    look.headStyle = current.headStyle;
    look.bodyStyle = current.bodyStyle;
    look.headPaletteNum = current.headPaletteNum;
    look.bodyPaletteNum = current.bodyPaletteNum;
    look.topAccNum = current.topAccNum;
    look.midAccNum = current.midAccNum;
    look.bottomAccNum = current.bottomAccNum;
}

// Mind the argument order: the body palette comes before the head palette, and since all eight are
// plain ints a swap compiles unnoticed. Slot number, direction and accessory goods keep their
// values.
void UIDisplayCharacter::SetLook(int headStyle, int bodyStyle, int bodyPalette, int headPalette, int top, int middle,
                                 int bottom, int robe) {
    look.headStyle = headStyle;
    look.bodyStyle = bodyStyle;
    look.bodyPaletteNum = bodyPalette;
    look.headPaletteNum = headPalette;
    look.topAccNum = top;
    look.midAccNum = middle;
    look.bottomAccNum = bottom;
    look.robe = robe;
}

// Only 1 selects the lit shadow; other values give the unlit one. OnDraw looks the bitmap up by
// this name.
void UIDisplayCharacter::SetSelected(int flag) {
    shadowBitmap = flag == 1 ? "shadow_chr_on.bmp" : "shadow_chr_off.bmp";
    Invalidate();
}

void UIDisplayCharacter::SetFavouriteMark(int flag) {
    UIStylingShopWnd* shop = UIStylingShopWnd::Find();
    if (!shop || !favouriteButton) return;
    // Takes back the tooltip that SendMsg sets when the favourites are full, as soon as a place is
    // free again.
    if (!shop->IsFavouritesFull()) favouriteButton->toolTip.clear();
    const char* face = flag == 1 ? "btn_favorite_on.bmp" : "btn_favorite_off.bmp";
    const int32_t value = flag == 1 ? 1 : 0;
    // The shop asks on every draw: an unchanged mark is not drawn again.
    if (favouriteButton->value == value && favouriteButton->bitmapNames[0] == StyleshopPath(face) &&
        favouriteButton->bitmapNames[2] == StyleshopPath(face))
        return;
    // A new button gets here even with flag 0: its normal face already is the off picture, but its
    // pressed face is still the on picture. After SetFaces both match and further calls return
    // early.
    favouriteButton->value = value;
    SetFaces(*favouriteButton, face);
    favouriteButton->Invalidate();
}

namespace {

// Only the views are compared, so another goods with the same view also takes the accessory off.
// With view 12 worn, a call with 12 leaves 0 and 0, while a call with 15 replaces both view and
// goods.
void Toggle(int32_t& view, int32_t& goods, int newView, int newGoods) {
    if (newView == view) {
        view = 0;
        goods = 0;
    } else {
        view = newView;
        goods = newGoods;
    }
}

}  // namespace

// Like its two siblings it changes look without a redraw, so the caller has to invalidate the
// preview.
void UIDisplayCharacter::ToggleTopAccessory(int view, int goods) {
    Toggle(look.topAccNum, look.topAccGoods, view, goods);
}

void UIDisplayCharacter::ToggleMidAccessory(int view, int goods) {
    Toggle(look.midAccNum, look.midAccGoods, view, goods);
}

void UIDisplayCharacter::ToggleBottomAccessory(int view, int goods) {
    Toggle(look.bottomAccNum, look.bottomAccGoods, view, goods);
}

// Positions count from 1, so in a table of 5 the step from position 5 would give 6 and wraps to 1.
// The early return keeps an empty table from being asked for a position it does not have.
void UIDisplayCharacter::NextGoods(const std::string& table, int32_t& value) {
    StylingCatalogue& catalogue = GetStylingCatalogue();
    const int size = catalogue.SizeInTable(table);
    if (size == 0) return;
    const int position = catalogue.SeqNumberOf(table, value);
    const int next = position + 1 > size ? 1 : position + 1;
    value = catalogue.GoodsAt(table, next, value);
}

void UIDisplayCharacter::PrevGoods(const std::string& table, int32_t& value) {
    StylingCatalogue& catalogue = GetStylingCatalogue();
    const int size = catalogue.SizeInTable(table);
    if (size == 0) return;
    const int position = catalogue.SeqNumberOf(table, value);
    // The mirror of NextGoods: from position 1 the step would give 0, which is below the first
    // position, so it wraps to the last one.
    const int prev = position - 1 < 1 ? size : position - 1;
    value = catalogue.GoodsAt(table, prev, value);
}
