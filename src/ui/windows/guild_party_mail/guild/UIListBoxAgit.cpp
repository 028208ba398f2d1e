/*
 * Lists castle names and keeps a parallel list of their ids, so a row can be turned back into a
 * castle. Both lists are cleared and filled together in Fill. A right-click first selects the row
 * through the left-click handler, then asks the parent to show or hide the menu.
 */
#include "ui/windows/guild_party_mail/guild/UIListBoxAgit.h"

#include "ui/windows/guild_party_mail/guild/GuildCastles.h"

#include <string>

void UIListBoxAgit::OnCreate(int w, int h) {
    UIListBox::OnCreate(w, h);
    rowHeight = kRowHeight;
    selectedRow = -1;
}

void UIListBoxAgit::Fill(const std::vector<int32_t>& castles) {
    ClearStrings();
    rowCastleIds.clear();
    for (int32_t id : castles) {
        const std::string name = tal::guildinfo::CastleName(id);
        if (name.empty()) continue;
        AddString(name.c_str());
        rowCastleIds.push_back(id);
    }
    selectedRow = -1;
    Invalidate();
}

int32_t UIListBoxAgit::CastleIdAt(int row) const {
    return row >= 0 && static_cast<size_t>(row) < rowCastleIds.size() ? rowCastleIds[static_cast<size_t>(row)] : 0;
}

void UIListBoxAgit::OnLBtnDown(int px, int py) {
    if (!parent) return;
    UIListBox::OnLBtnDown(px, py);
    parent->SendMsg(this, kMsgHideMenu);
}

void UIListBoxAgit::OnRBtnDown(int px, int py) {
    if (!parent) return;
    UIListBox::OnLBtnDown(px, py);
    if (selectedRow < 0) {
        parent->SendMsg(this, kMsgHideMenu);
        return;
    }
    // Snaps the menu to the top of the clicked row: py 30 gives 30 - 4 = 26, so the menu opens at
    // y + 28, overlapping the list's right edge by 3 pixels.
    parent->SendMsg(this, kMsgShowMenu, x + width - 3, y + py - py % kRowHeight + 2);
}
