// The menu bar's buttons, marks, drawing and hit test; the icons' actions
// are in UIMenuIconWndActions.cpp.
#include "ui/windows/common/UIMenuIconWnd.h"

#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIBasicInfoWnd.h"

#include <algorithm>
#include <string>

namespace {

#define TAL_MENU_ICON_FOLDER TAL_UI_FOLDER "menu_icon\\"

constexpr const char* kMenuBarBackground = TAL_MENU_ICON_FOLDER "bg_menu.tga";
constexpr int kMenuBarBackgroundY = 13;
constexpr int kMenuBarColumns = 5;

// Slots run left to right, five to a row. Slot 7 lands in column 2 of row 1: x = 9 + 42 * 2 = 93
// and y = 23 + 43 * 1 = 66.
int MenuBarColumnX(int slot) { return 9 + 42 * (slot % kMenuBarColumns); }
int MenuBarRowY(int slot) { return 23 + 43 * (slot / kMenuBarColumns); }

// Shows or hides a button only when that changes, so a redraw of the bar
// does not invalidate every child again.
void MenuBarShow(UIButton* button, bool on) {
    // Null is a normal argument here: OnDraw passes it for icons that have no new variant.
    if (!button) return;
    // Both flags have to agree with the wanted state. A button that is hidden but not disabled,
    // for instance, still goes through SetEnabled(false).
    if ((button->shown != 0) == on && button->disabled == !on) return;
    button->SetEnabled(on);
}

template <class Button>
Button* MenuBarButton(UIMenuIconWnd& bar, const std::string& normal, const std::string& hover,
                      const std::string& pressed, int x, int y, int controlId) {
    auto* button = AddBitmapButton<Button>(bar, controlId, x, y, {normal, hover, pressed});
    // Buttons start switched off; OnDraw decides which of them show.
    button->SetEnabled(false);
    return button;
}

}  // namespace

// ---- The icon table ----------------------------------------------------------------------------

const std::vector<UIMenuIconWnd::IconRow>& UIMenuIconWnd::IconTable() {
    // Row order is the order of the buttons on the bar. Two of the 22 rows have no button, so 20
    // slots are filled, which makes four rows of five. The fourth value says whether a highlighted
    // variant is made too, the last two give the tool tip's message and the window whose key it
    // names.
    static const std::vector<IconRow> table = {
        {"status", kStatus, true, true, 105, 11},
        {"equip", kEquip, true, false, 104, 10},
        {"item", kItem, true, true, 106, 8},
        {"skill", kSkill, true, true, 283, 37},
        {"booking", 364, false, false, 0, 0},
        {"party", kParty, true, false, 103, 69},
        {"guild", kGuild, true, false, 3134, 59},
        {"battle", kBattle, true, false, 2003, 157},
        {"quest", kQuest, true, false, 1317, 134},
        {"map", kMap, true, false, 2859, 140},
        {"navigation", kNavigation, true, false, 2353, 203},
        {"option", kOption, true, false, 265, 346},
        {"bank", kBank, true, false, 3135, 251},
        {"rec", kRec, true, false, 2350, 198},
        {"mail", kMail, true, true, 3136, 263},
        {"achievement", kAchievement, true, true, 2646, 270},
        {"tip", kTip, true, false, 3239, 315},
        {"shop", kShop, true, false, 3137, 318},
        {"keyboard", kKeyboard, true, false, 3128, 346},
        {"sns", 503, false, false, 0, 0},
        {"attendance", kAttendance, true, false, 3473, 328},
        {"adventurerAgency", kAgency, true, false, 3514, 324},
    };
    return table;
}

// Rows without a button count as missing, so 364 gives null although the table lists it.
// OnMouseMove relies on this to leave the tool tips of other ids alone.
const UIMenuIconWnd::IconRow* UIMenuIconWnd::RowOf(int iconId) {
    for (const IconRow& row : IconTable())
        if (row.iconId == iconId && row.hasButton) return &row;
    return nullptr;
}

std::string UIMenuIconWnd::ToolTipOf(int iconId) {
    const IconRow* row = RowOf(iconId);
    if (!row) return {};
    std::string tip = MsgStr(row->toolTipMsg);
    std::string key;
    // The script gets the window id and gives back the key's text. If the call fails or the key is
    // empty, the tip stays the plain name.
    if (CallLuaFunction(GetGameState().GetLuaMgr(), "GetBeHaviorOfWindow", "d>s", row->toolTipWindow, &key) &&
        !key.empty())
        tip += " (" + key + ")";
    // The option window's key is fixed.
    if (iconId == kOption) tip = MsgStr(265) + " (Esc)";
    return tip;
}

void UIMenuIcon::OnMouseMove(int, int) {
    // The tip is built again on each move, so a key changed in the meantime shows without making
    // the bar again.
    if (UIMenuIconWnd::RowOf(windowId)) toolTip = UIMenuIconWnd::ToolTipOf(windowId);
}

// ---- Making and placing ------------------------------------------------------------------------

void UIMenuIconWnd::Move(int newX, int newY) {
    // The bar itself goes 4 pixels higher than asked, but the strip below is placed from the
    // unshifted newY. With newY = 100 the bar sits at 96 and the strip at 100 plus the folded
    // height.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The bar's top edge tucks 4 pixels under the window above it.
    UIWindow::Move(newX, newY - 4);
    // Has to follow the move, so that the snap rectangle is taken from the new position.
    windows.UpdateSnapRect(this);
    // The button strip hangs under the folded bar's band (the basic window
    // places it so as well); the bar made after the strip, on a new map,
    // brings it there.
    if (UIWindow* strip = windows.GetWindow(UIBasicInfoWnd::kButtonStripWindow))
        strip->UIWindow::Move(newX, newY + FoldedHeight());
}

void UIMenuIconWnd::OnCreate(int, int) {
    const int job = GetGameState().m_identity.job;
    const bool felyn = CGameState::IsJob4217To4221(job);
    // Advances only for rows that get a button, so rows without one leave no gap on the bar.
    int slot = 0;
    for (const IconRow& row : IconTable()) {
        if (!row.hasButton) continue;
        // Only the status icon has a separate picture for these jobs; its id and place stay the
        // same.
        const std::string name = row.iconId == kStatus && felyn ? "status_felyn" : row.name;
        const std::string stem = std::string(TAL_MENU_ICON_FOLDER) + "bt_" + name;
        const int x = MenuBarColumnX(slot), y = MenuBarRowY(slot);
        icons[row.iconId] =
            MenuBarButton<UIMenuIcon>(*this, stem + ".bmp", stem + ".bmp", stem + "_press.bmp", x, y, row.iconId);
        // The variant sits 6 pixels higher than the plain icon but has the same control id, so a
        // click on either leads to the same action.
        if (row.hasNewVariant)
            newVariants[row.iconId] = MenuBarButton<UIMenuIcon>(*this, stem + "_new.bmp", stem + "_new.bmp",
                                                                stem + "_new_press.bmp", x, y - 6, row.iconId);
        ++slot;
    }
    const std::string folder = TAL_MENU_ICON_FOLDER;
    menuButton = MenuBarButton<UIBitmapButton>(*this, folder + "bt_menu_normal.bmp", folder + "bt_menu_over.bmp",
                                               folder + "bt_menu_press.bmp", 0, 4, kMenuId);
    // Shares kMenuId with the plain menu button, so both unfold the bar; OnDraw shows one or the
    // other by whether any mark is set.
    menuNewButton =
        MenuBarButton<UIBitmapButton>(*this, folder + "bt_menu_new_normal.bmp", folder + "bt_menu_new_over.bmp",
                                      folder + "bt_menu_new_press.bmp", 0, 0, kMenuId);
    closeButton =
        MenuBarButton<UIBitmapButton>(*this, folder + "bt_menu_close_normal.bmp", folder + "bt_menu_close_over.bmp",
                                      folder + "bt_menu_close_press.bmp", 0, 4, kCloseId);
    // Puts the kept expanded flag through the normal message path, which leaves its value as it
    // was and asks for a redraw.
    SendMsg(this, 6, expanded == 1 ? kMenuId : kCloseId);
}

// ---- Marks -------------------------------------------------------------------------------------

bool UIMenuIconWnd::IsMarked(int iconId) const {
    return std::find(newMarks.begin(), newMarks.end(), iconId) != newMarks.end();
}

// Marking an icon twice keeps a single entry, so one clearing is enough to remove it.
void UIMenuIconWnd::SetMark(int iconId, bool on) {
    const bool marked = IsMarked(iconId);
    if (on && !marked) newMarks.push_back(iconId);
    if (!on && marked) newMarks.remove(iconId);
    Invalidate();
}

// ---- Drawing -----------------------------------------------------------------------------------

void UIMenuIconWnd::OnDraw() {
    // Drops the quads of the last draw, which would otherwise pile up under the new ones.
    quadQueue.clear();
    const bool open = expanded == 1;
    // Exactly one of these three buttons is shown: the close button while unfolded, otherwise the
    // highlighted menu button if any mark is set and the plain one if none is.
    MenuBarShow(menuButton, !open && newMarks.empty());
    MenuBarShow(menuNewButton, !open && !newMarks.empty());
    MenuBarShow(closeButton, open);
    // One background under all the icons.
    if (open) AddTextureQuad(0, kMenuBarBackgroundY, kMenuBarBackground, 0xFFFFFFFF, 0, 0);
    for (const auto& [id, icon] : icons) {
        const auto variant = newVariants.find(id);
        UIMenuIcon* newIcon = variant == newVariants.end() ? nullptr : variant->second;
        // Folding hides the icons but leaves the marks alone, so they are still there when the bar
        // unfolds.
        if (!open) {
            MenuBarShow(icon, false);
            MenuBarShow(newIcon, false);
            continue;
        }
        // Plain icon and variant trade places: a mark hides the first and shows the second, so the
        // two do not overlap.
        const bool marked = IsMarked(id);
        MenuBarShow(icon, !marked);
        MenuBarShow(newIcon, marked);
    }
}

// ---- Input -------------------------------------------------------------------------------------

int UIMenuIconWnd::FoldedHeight() const { return menuNewButton ? menuNewButton->height : 0; }

UIWindow* UIMenuIconWnd::HitTest(int px, int py) {
    if (!IsHitTestable() || shown == 0) return nullptr;
    const bool inX = px >= x && px < x + width;
    if (expanded == 1) {
        if (!inX || py < y || py >= y + height) return nullptr;
        // Children are placed relative to the bar. With the bar at (10, 20), the point (15, 30) is
        // tested as (5, 10). A point inside the bar that no child claims belongs to the bar
        // itself.
        for (UIWindow* child : children)
            if (UIWindow* hit = child->HitTest(px - x, py - y)) return hit;
        return this;
    }
    if (!inX || py < y || py >= y + FoldedHeight()) return nullptr;
    // Folded, the whole band acts as the menu button: any point in it gives the button now shown,
    // even beside its picture.
    return newMarks.empty() ? static_cast<UIWindow*>(menuButton) : static_cast<UIWindow*>(menuNewButton);
}

int UIMenuIconWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgToggle) {
        // Sent on as a normal click on the close or menu button, so toggling passes the same
        // replay check as the buttons do.
        SendMsg(this, 6, expanded == 1 ? kCloseId : kMenuId);
    } else if (msg == 6 && !CReplayMgr::GetInstance().IsWindowBlocked(static_cast<int>(a))) {
        switch (static_cast<int>(a)) {
        case kCloseId:
            expanded = 0;
            Invalidate();
            break;
        case kMenuId:
            expanded = 1;
            Invalidate();
            break;
        // Here b is the icon id, and c sets the mark when above 0 and clears it otherwise.
        case kMarkId: SetMark(static_cast<int>(b), c > 0); break;
        default: OnIconClick(static_cast<int>(a)); break;
        }
    }
    // Reached in every case, so a control blocked during a replay loses only its action here; the
    // base class still gets the message.
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

#undef TAL_MENU_ICON_FOLDER
