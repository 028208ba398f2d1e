/*
 * Each draw compares the preview's live look with the player's: UpdateList lists the categories
 * that differ, then DrawLine prices each one, tests it with CheckPayable and lets MarkLine settle
 * its box and the running total. changes holds the categories in line order and listed flags them
 * by category, so the two must be filled and cleared together. The results leave through the
 * boxes, which BuildPurchase reads, and through allPayable, which feeds the shop's buy button.
 * Until UpdateList has run with a preview, changes is empty and no purchase can be built.
 */
#include "ui/windows/items/styling/UIShowInfoWnd.h"

#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/styling/StylingPaths.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

#include <cstdio>

namespace show_info {

constexpr int kNoFlorinMsg = 2780;
constexpr int kBankHoldsMsg = 2820;
constexpr int kNoCouponMsg = 2814;
constexpr int kCouponBoxMsg = 2815;
constexpr int kHintMsg = 2835;
constexpr uint32_t kGrey = 0xBFBFBF;
constexpr uint32_t kPayable = 0x5A5A84;  // red 132, green 90, blue 90
constexpr int kBoxWidth = 17, kBoxHeight = 13;

CBitmapRes* Picture(const std::string& name) { return tal::ui::GetUiBitmap(StyleshopPath(name)); }

CBitmapRes* ItemIcon(int32_t itemId) {
    std::string path;
    CGameState::GetItemBmpPath(std::to_string(itemId), path, true);
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().GetByName(path));
}

// The answer is read from the id left in item. Callers pass only non-zero ids, so a zero id in an
// unfilled item cannot pass for a match.
bool Holds(int32_t itemId) {
    ItemInfo item;
    GetGameState().GetInventoryItemByItemId(item, itemId, false);
    return item.GetItemId() == itemId;
}

bool FelynJob() { return CGameState::IsJob4217To4221(GetGameState().GetDisplayJob()); }

}  // namespace show_info

using namespace show_info;

// Boxes get a provisional place that Setup corrects. LineHeight is a seventh of the height, so a
// panel 140 high has boxes 20 apart. They share kBoxId, so the id in a click does not tell the
// line.
void UIShowInfoWnd::OnCreate(int w, int) {
    for (int i = 0; i < kLines; ++i) {
        auto* box = new UICheckBox;
        box->Create(kBoxWidth, kBoxHeight);
        box->SetBitmaps(StyleshopPath("check_able.bmp"), StyleshopPath("Notcheck.bmp"));
        box->Resize(kBoxWidth, kBoxHeight);
        box->SetCheckQuiet(0);
        box->Move(static_cast<int>(w * 0.1), i * LineHeight() + lineTop);
        box->windowId = kBoxId;
        AddChild(box);
        lineBoxes[size_t(i)] = box;
    }
    ResetLines();
}

void UIShowInfoWnd::ResetLines() {
    for (UICheckBox* box : lineBoxes) {
        if (!box) continue;
        box->SetCheckQuiet(0);
        // CheckPayable may have swapped in the check_disable face, so the bitmaps are set again
        // along with the state.
        box->SetBitmaps(StyleshopPath("check_able.bmp"), StyleshopPath("Notcheck.bmp"));
        box->Resize(kBoxWidth, kBoxHeight);
    }
    listed.fill(false);
    changes.clear();
}

// Call this after Create, since the boxes are placed by the panel's height. An id outside the four
// tabs leaves the layout as it is.
void UIShowInfoWnd::Setup(int tabId) {
    const bool full = tabId == UIStylingShopWnd::kBasicTab || tabId == UIStylingShopWnd::kSecondCostumeTab;
    const bool mini = tabId == UIStylingShopWnd::kMyStyleTab || tabId == UIStylingShopWnd::kAccessoryTab;
    if (!full && !mini) return;
    lineTop = full ? 6 : 1;
    fontHeight = full ? 12 : 11;
    showHint = showIcons = showSeparators = full;
    iconX = full ? 35 : 0;
    iconTop = full ? 1 : 0;
    textX = full ? 62 : 24;
    textTop = full ? 8 : 0;
    boxFrameBitmap = full ? "checkbox_off.bmp" : "checkbox_mini_off.bmp";
    boxCheckedBitmap = full ? "check_able.bmp" : "checkbox_mini_on.bmp";
    boxUncheckedBitmap = full ? "Notcheck.bmp" : "checkbox_mini_non.bmp";
    boxX = full ? 2 : 7;
    // Lines that already hold a change are skipped: with two changes listed, only boxes 2 to 6 get
    // the new face and place.
    for (int i = static_cast<int>(changes.size()); i < kLines; ++i) {
        UICheckBox* box = lineBoxes[size_t(i)];
        if (!box) continue;
        box->SetBitmaps(StyleshopPath(boxCheckedBitmap), StyleshopPath(boxUncheckedBitmap));
        box->Resize(kBoxWidth, kBoxHeight);
        box->Move(boxX, i * LineHeight() + lineTop);
    }
}

int UIShowInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kBoxId) {
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

void UIShowInfoWnd::SetBox(int line, int checked) {
    UICheckBox* box = lineBoxes[size_t(line)];
    // Only a change redraws: a steady panel is not drawn again every frame.
    if (box && box->state != checked) box->SetCheckQuiet(checked);
}

bool UIShowInfoWnd::ResetIfUndone(bool colouring) {
    if (FelynJob()) colouring = GetStylingCatalogue().IsColouringAllowed(preview->look.headStyle);
    const StylingLook& look = preview->look;
    const StylingLook current = CurrentPlayerLook();
    // With colouring refused, undone starts true, so the list is rebuilt at each call and a listed
    // head palette cannot linger.
    bool undone = !colouring;
    for (int32_t category : changes) {
        switch (category) {
            case kStylingHeadPalette: undone |= look.headPaletteNum == current.headPaletteNum; break;
            case kStylingHeadStyle: undone |= look.headStyle == current.headStyle; break;
            case kStylingBodyPalette: undone |= look.bodyPaletteNum == current.bodyPaletteNum; break;
            case kStylingBodyStyle: undone |= look.bodyStyle == current.bodyStyle; break;
            default: {
                const int32_t view = StylingAccessoryView(look, category);
                undone |= view == StylingAccessoryView(current, category) || view == 0;
                break;
            }
        }
    }
    if (undone && !changes.empty()) {
        for (size_t i = 0; i < changes.size() && i < lineBoxes.size(); ++i)
            if (UICheckBox* box = lineBoxes[i]) {
                // A tip left here would show for the next category that takes this line.
                box->toolTip.clear();
                box->SetCheckQuiet(0);
            }
        changes.clear();
        listed.fill(false);
    }
    return colouring;
}

// The box starts checked because MarkLine adds a price to the total only for a checked box. The
// category must be 1 to 7 and not listed yet.
void UIShowInfoWnd::Append(int category) {
    const size_t line = changes.size();
    if (line < lineBoxes.size() && lineBoxes[line]) lineBoxes[line]->SetCheckQuiet(1);
    changes.push_back(category);
    listed[size_t(category - 1)] = true;
}

void UIShowInfoWnd::UpdateList() {
    if (!preview) return;
    const bool colouring = ResetIfUndone(true);
    const StylingLook& look = preview->look;
    const StylingLook current = CurrentPlayerLook();
    StylingCatalogue& catalogue = GetStylingCatalogue();
    // The listed test keeps a category from entering twice, which also keeps changes within the
    // seven lines.
    auto want = [&](int category, bool differs) {
        if (!listed[size_t(category - 1)] && differs) Append(category);
    };
    want(kStylingHeadPalette, look.headPaletteNum != current.headPaletteNum && colouring);
    want(kStylingHeadStyle, look.headStyle != current.headStyle);
    want(kStylingBodyPalette, look.bodyPaletteNum != current.bodyPaletteNum);
    // Indexed by the distance from kStylingTopAccessory, so the three categories must be
    // consecutive and in this order.
    static constexpr const char* kAccessoryTables[] = {"TopAccessory", "MidAccessory", "BottomAccessory"};
    for (int category = kStylingTopAccessory; category <= kStylingBottomAccessory; ++category) {
        if (listed[size_t(category - 1)]) continue;
        const int32_t view = StylingAccessoryView(look, category);
        if (view == StylingAccessoryView(current, category) || view == 0) continue;
        if (catalogue.SeqNumberOf(kAccessoryTables[category - kStylingTopAccessory],
                                  StylingLookValue(look, category)) != 0)
            Append(category);
    }
    want(kStylingBodyStyle, look.bodyStyle != current.bodyStyle);
}

StylingPayment UIShowInfoWnd::GetPayment(int category) {
    if (!preview || category < 1 || category > kStylingCategoryCount) return {};
    return GetStylingCatalogue().Payment(StylingCategoryTableName(category), StylingLookValue(preview->look, category));
}

// Bank money does not pay; it only picks the tip. At a price of 500 with 300 in hand, 100 in the
// bank makes 400 and gives kNoFlorinMsg, while 250 makes 550 and gives kBankHoldsMsg; both return
// false. A line outside 0 to 6 is tested without setting a tip.
bool UIShowInfoWnd::CheckFlorin(int32_t price, int line) {
    const IdentityState& identity = GetGameState().m_identity;
    UICheckBox* box = line >= 0 && line < kLines ? lineBoxes[size_t(line)] : nullptr;
    if (identity.money >= price) {
        if (box) box->toolTip.clear();
        return true;
    }
    const int64_t withBank = int64_t{identity.money} + identity.bankBalance;
    if (box) box->toolTip = MsgStr(withBank < price ? kNoFlorinMsg : kBankHoldsMsg);
    return false;
}

// The first non-zero value of price, item and alternative decides alone, and with all three 0 the
// line is not payable. The price is the whole amount to cover, which DrawLine passes as the
// running total plus the line's own price.
bool UIShowInfoWnd::CheckPayable(int line, int32_t price, int32_t item, int32_t alternative) {
    if (price != 0) return CheckFlorin(price, line);
    if (item != 0) return Holds(item);
    if (alternative != 0) {
        if (!Holds(alternative)) return false;
        if (UICheckBox* box = line >= 0 && line < kLines ? lineBoxes[size_t(line)] : nullptr) {
            box->SetBitmaps(StyleshopPath("check_disable.bmp"), StyleshopPath("Notcheck.bmp"));
            box->Resize(kBoxWidth, kBoxHeight);
        }
        return true;
    }
    return false;
}

// The colour is written only for a payable line, so the caller presets the grey. allPayable is
// only lowered here; OnDraw raises it before the first line.
void UIShowInfoWnd::MarkLine(bool payable, int line, uint32_t& colour, int32_t price, int64_t& total) {
    UICheckBox* box = lineBoxes[size_t(line)];
    if (payable) {
        colour = kPayable;
        if (box && box->state == 1) total += price;
        SetBox(line, 1);
    } else {
        allPayable = false;
        SetBox(line, 0);
    }
}

// Accessories show their own icon however they are paid; other categories show the florin picture
// or the icon of the item asked for.
void UIShowInfoWnd::DrawPaymentIcon(int category, int32_t price, int32_t item, bool payable, int line) {
    if (!showIcons || !preview) return;
    const bool accessory = category >= kStylingTopAccessory && category <= kStylingBottomAccessory;
    CBitmapRes* icon = nullptr;
    if (price != 0)
        icon = accessory ? ItemIcon(StylingLookValue(preview->look, category)) : Picture("icon_florin.bmp");
    else if (item != 0)
        icon = ItemIcon(accessory ? StylingLookValue(preview->look, category) : item);
    if (!icon) return;
    const int iy = line * LineHeight() + iconTop;
    if (payable)
        DrawBitmap(iconX, iy, icon, true);
    else
        DrawBitmapFrame(0, iconX, iy, icon, true, false);
}

void UIShowInfoWnd::DrawName(int line, int32_t item, uint32_t colour, bool struck) {
    const ITEM_DESC* desc = GetItemTableEntry(item);
    const char* name = desc && desc->identifiedName ? desc->identifiedName : "";
    const int ty = textTop + line * LineHeight();
    // The strike is a bar one pixel high that starts 2 left of the text and ends with it.
    if (struck) FillBox(textX - 2, ty + 5, GetTextWidth(name, 0, 0, fontHeight, false, false) + 2, 1, colour);
    TextOut(textX, ty, name, 0, 0, fontHeight, colour, false, false);
}

// A florin line is judged together with the checked ones above it. With 1000 in hand and two
// checked lines of 600, the first asks for 600 and is payable, the second asks for 1200 and is
// not.
void UIShowInfoWnd::DrawLine(int line, int category, int64_t& total) {
    UICheckBox* box = lineBoxes[size_t(line)];
    if (box) DrawBitmap(box->x, box->y, Picture(boxFrameBitmap), true);
    uint32_t colour = kGrey;
    const StylingPayment pay = GetPayment(category);
    // The running total is kept in 64 bits; past the florin's range it cannot be paid anyway.
    const int64_t wanted = total + pay.price;
    const int32_t asked = wanted > INT32_MAX ? INT32_MAX : static_cast<int32_t>(wanted);
    // A line without a price must pass 0 here: asked would still hold the total of the lines
    // above, and the line would be tested for florin instead of its item.
    const bool payable = pay.price != 0 ? CheckPayable(line, asked, pay.item, 0) : CheckPayable(line, 0, pay.item, 0);
    MarkLine(payable, line, colour, pay.price, total);
    const int ty = textTop + line * LineHeight();
    if (pay.price != 0) {
        DrawPaymentIcon(category, pay.price, pay.item, payable, line);
        char text[32];
        std::snprintf(text, sizeof text, "%d\tFlorin", pay.price);
        // The fonts have no tab glyph: the tab shows as a blank.
        for (char& c : text)
            if (c == '\t') c = ' ';
        if (!payable) FillBox(textX - 2, ty + 5, GetTextWidth(text, 0, 0, fontHeight, false, false) + 2, 1, colour);
        TextOut(textX, ty, text, 0, 0, fontHeight, colour, false, false);
    } else if (pay.item != 0) {
        DrawPaymentIcon(category, 0, pay.item, payable, line);
        if (payable) {
            DrawName(line, pay.item, colour, false);
            return;
        }
        if (box) box->toolTip = MsgStr(kNoCouponMsg);
        if (pay.alternative == 0) return;
        // MarkLine has already unchecked the box and lowered allPayable. Holding the alternative
        // changes the icon, tip, name and checked face, but does not make the line part of the
        // purchase.
        if (CheckPayable(line, 0, 0, pay.alternative)) {
            DrawPaymentIcon(category, 0, pay.alternative, true, line);
            if (box) box->toolTip = MsgStr(kCouponBoxMsg);
            DrawName(line, pay.alternative, kGrey, false);
        } else {
            DrawName(line, pay.item, colour, true);
        }
    }
}

// UpdateList must run before the drawing loop because it fixes which category stands on which
// line. Without a preview the panel is only cleared and the buy button keeps its state.
void UIShowInfoWnd::OnDraw() {
    ClearDC(kColourKey);
    if (!preview) return;
    if (showSeparators)
        for (UICheckBox* box : lineBoxes)
            if (box) DrawBitmap(boxX, box->y + box->width, Picture("line_dotted_1px_light.bmp"), true);
    UpdateList();
    allPayable = true;
    int64_t total = 0;
    for (size_t i = 0; i < changes.size(); ++i) DrawLine(static_cast<int>(i), changes[i], total);
    for (size_t i = changes.size(); i < lineBoxes.size(); ++i) SetBox(static_cast<int>(i), 0);
    if (changes.empty()) {
        // No line has lowered the flag when the list is empty, so without this the buy button
        // would be enabled with nothing to buy.
        allPayable = false;
        if (showHint) {
            std::vector<std::string> lines;
            WrapTextToLines(MsgStr(kHintMsg).c_str(), lines, width - 20, 0, 11, 0);
            for (size_t k = 0; k < lines.size(); ++k)
                TextOut(20, textTop + static_cast<int>(k) * LineHeight(), lines[k].c_str(), 0, 0, 11, 0, false, false);
        }
    }
    UpdateBuyButton();
}

// Runs last in a draw, when allPayable is final. On the favourites page the button follows the
// selected favourite, not the panel that happened to draw last.
void UIShowInfoWnd::UpdateBuyButton() {
    UIStylingShopWnd* shop = UIStylingShopWnd::Find();
    if (!shop) return;
    if (shop->IsMyStyleShown())
        shop->UpdateBuyButtonForMyStyle();
    else
        shop->SetBuyButton(allPayable);
}

// A category's place is its number minus 1, whatever line it stands on, and the places not bought
// stay 0. If only category 2 is checked and its sequence number is 5, kPurchaseRequest is followed
// by 0, 5, 0, 0, 0, 0, 0.
std::vector<uint8_t> UIShowInfoWnd::BuildPurchase() {
    if (!preview) return {};
    uint16_t positions[kLines] = {};
    bool any = false;
    StylingCatalogue& catalogue = GetStylingCatalogue();
    for (size_t i = 0; i < changes.size() && i < lineBoxes.size(); ++i) {
        if (!lineBoxes[i] || lineBoxes[i]->state != 1) continue;
        const int category = changes[i];
        const int position =
            catalogue.SeqNumberOf(StylingCategoryTableName(category), StylingLookValue(preview->look, category));
        positions[category - 1] = static_cast<uint16_t>(position);
        any = true;
    }
    if (!any) return {};
    tal::ByteWriter w;
    w.U16(kPurchaseRequest);
    for (uint16_t position : positions) w.U16(position);
    return w.Bytes();
}

bool UIShowInfoWnd::SendPurchase() {
    const std::vector<uint8_t> packet = BuildPurchase();
    if (packet.empty()) return false;
    // The length comes from GetPacketSize, not from the vector, so it must agree with the 16 bytes
    // built above.
    CTalConnection::GetInstance().Send(CConnection::GetPacketSize(kPurchaseRequest), packet.data());
    return true;
}
