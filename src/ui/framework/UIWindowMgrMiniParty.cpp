// The column of pinned party members at the left of the screen: slots,
// layout, the rebuild from the party, slot shifting on a drop, and the
// dragged copy of a member.
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "ui/framework/MiniPartySlotWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

using tal::ui::MiniPartyDragWindow;
using tal::ui::MiniPartySlotWindow;

// A column of icon windows is kept for pinned party members. Each icon has a slot number that
// fixes its cell, and the game state stores the slot per account, so RebuildIconWindows can throw
// the icons away and make them again from the party. Message 23 copies a member record into an
// icon; an invalid record leaves the former one in place. Removed icons leave the list at once but
// are only queued for deletion. The dragged copy is a separate window, held outside the list.
int MiniPartySlotWindow::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 23 && a) {
        const auto& record = *reinterpret_cast<const PartyMemberInfo*>(a);
        if (record.valid) member = record;
        Invalidate();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

namespace {

// The list holds plain windows, so one of another class gives null here and is passed over.
MiniPartySlotWindow* AsIcon(UIWindow* window) { return dynamic_cast<MiniPartySlotWindow*>(window); }

UIWindowMgr::MiniPartyMaker& MiniPartyWindowMaker() {
    static UIWindowMgr::MiniPartyMaker maker;
    return maker;
}

}  // namespace

void UIWindowMgr::RegisterMiniPartyWindowClass(MiniPartyMaker maker) { MiniPartyWindowMaker() = std::move(maker); }

MiniPartySlotWindow* UIWindowMgr::NewMiniPartyWindow() {
    const MiniPartyMaker& maker = MiniPartyWindowMaker();
    MiniPartySlotWindow* window = maker ? maker() : nullptr;
    return window ? window : new MiniPartySlotWindow;
}

UIWindowMgr::IconColumn UIWindowMgr::GetIconColumn() {
    IconColumn c;
    UIWindow* menu = GetWindow(307);
    c.top = menu ? menu->y + menu->height : static_cast<int>(m_screenHeight * 0.3);
    // A screen too low for the column still keeps one row.
    c.rows = std::max(1, (m_screenHeight - c.top) / (m_miniPartyCellHeight + 3) - 3);
    c.columns = std::max(1, static_cast<int>(m_screenWidth * 0.9 / (m_miniPartyCellWidth + 3)));
    return c;
}

void UIWindowMgr::LayoutMiniPartyColumn() {
    const IconColumn c = GetIconColumn();
    for (UIWindow* window : m_miniPartyWndList)
        if (MiniPartySlotWindow* icon = AsIcon(window)) {
            // Slots run down one column before going on to the next: with 9 rows, slot 11 is
            // column 1, row 2.
            const int column = icon->slot / c.rows, row = icon->slot - column * c.rows;
            icon->Move(column * (m_miniPartyCellWidth + 3) + 20, c.top + row * (m_miniPartyCellHeight + 3));
        }
}

void UIWindowMgr::AddIconWindow(UIWindow* window) {
    if (!window) return;
    AddWindow(window);
    m_miniPartyWndList.push_back(window);
    LayoutMiniPartyColumn();
}

int UIWindowMgr::GetFreeIconSlot() {
    const IconColumn c = GetIconColumn();
    const int count = static_cast<int>(m_miniPartyWndList.size());
    // As many icons as count can fill at most count slots, so the lowest free one lies between 0
    // and count: slots 0, 1 and 3 give 2, slots 0, 1 and 2 give 3.
    std::vector<bool> used(static_cast<size_t>(count), false);
    for (UIWindow* window : m_miniPartyWndList)
        if (MiniPartySlotWindow* icon = AsIcon(window))
            if (icon->slot >= 0 && icon->slot < c.columns * c.rows && icon->slot < count)
                used[static_cast<size_t>(icon->slot)] = true;
    for (int i = 0; i < count; ++i)
        if (!used[static_cast<size_t>(i)]) return i;
    return count;
}

UIWindow* UIWindowMgr::FindIconWindowByKey(int slot) {
    for (UIWindow* window : m_miniPartyWndList)
        if (MiniPartySlotWindow* icon = AsIcon(window); icon && icon->slot == slot) return icon;
    return nullptr;
}

UIWindow* UIWindowMgr::FindIconWindowByMember(uint32_t accountId) {
    for (UIWindow* window : m_miniPartyWndList)
        if (MiniPartySlotWindow* icon = AsIcon(window); icon && icon->member.accountId == accountId) return icon;
    return nullptr;
}

bool UIWindowMgr::IsIconMember(uint32_t accountId) { return FindIconWindowByMember(accountId) != nullptr; }

// Makes room at slot by pushing its icon one down, then the icon that stood there, until a cell is
// free. With excluded null, dropping D on slot 2 with A at 2 and B at 3 stores D at 2, A at 3 and
// B at 4. If no icon stands at slot, nothing is stored and out is unchanged. Only slot numbers
// change here; the windows move at the next layout.
void UIWindowMgr::ShiftIconSlots(uint32_t dropped, int& out, int slot, const PartyMemberInfo* excluded) {
    CGameState& gs = GetGameState();
    // A slot chain is as long as the column is full; the guard ends a malformed one.
    for (size_t guard = 0; guard <= m_miniPartyWndList.size(); ++guard) {
        MiniPartySlotWindow* moved = nullptr;
        for (UIWindow* window : m_miniPartyWndList)
            if (MiniPartySlotWindow* icon = AsIcon(window);
                icon && icon->slot == slot && (!excluded || icon->member.accountId != excluded->accountId)) {
                moved = icon;
                break;
            }
        if (!moved) return;
        moved->slot = slot + 1;
        if (!excluded) {
            out = slot;
            gs.SetKeyValue(static_cast<int32_t>(dropped), slot);
        }
        gs.SetKeyValue(static_cast<int32_t>(moved->member.accountId), slot + 1);
        // The icon just moved may now share its slot with the next one to push, so the search must
        // pass it over. The pointer leads into that window, which is not removed during the loop.
        excluded = &moved->member;
        ++slot;
    }
}

void UIWindowMgr::RemoveAllIconWindows() {
    std::list<UIWindow*> windows;
    // RemoveWindow only queues the deletion, so emptying the list first keeps the old icons out of
    // later searches and layouts.
    windows.swap(m_miniPartyWndList);
    for (UIWindow* window : windows) RemoveWindow(window);
}

UIWindow* UIWindowMgr::MakeIconWindow(const PartyMemberInfo& member, int slot) {
    MiniPartySlotWindow* icon = NewMiniPartyWindow();
    icon->Create(MiniPartySlotWindow::kWidth, MiniPartySlotWindow::kHeight);
    // The slot has to be set before AddIconWindow, which lays out the column at once.
    icon->slot = slot;
    AddIconWindow(icon);
    icon->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&member));
    return icon;
}

void UIWindowMgr::RebuildIconWindows() {
    RemoveAllIconWindows();
    CGameState& gs = GetGameState();
    // The pins are collected first because ClearKeyValues below wipes the entries they are read
    // from; only accounts whose icon is made again get one back.
    std::vector<std::pair<uint32_t, int>> pinned;
    for (int i = 0; i < gs.GetPartyMemberCount(); ++i) {
        const PartyMemberInfo member = gs.GetPartyMemberAt(i);
        const MiniPartySlot entry = gs.GetKeyValue(static_cast<int32_t>(member.accountId));
        if (entry.flag) pinned.emplace_back(member.accountId, entry.slot);
    }
    gs.ClearKeyValues();
    for (const auto& [accountId, slot] : pinned) {
        const PartyMemberInfo member = gs.GetPartyMemberByAID(accountId);
        if (member.accountId != accountId) continue;  // left the party
        MakeIconWindow(member, slot);
        gs.AddKeyValue(static_cast<int32_t>(accountId), slot);
    }
    if (IsDraggingIconWindow()) BringToTop(m_dragMiniPartyWnd);
}

void UIWindowMgr::CreateIconWindows() {
    CGameState& gs = GetGameState();
    for (int i = 0; i < gs.GetPartyMemberCount(); ++i) {
        const PartyMemberInfo member = gs.GetPartyMemberAt(i);
        MakeIconWindow(member, gs.GetKeyValue(static_cast<int32_t>(member.accountId)).slot);
    }
}

void UIWindowMgr::AddPendingItem(uint32_t accountId) {
    // The entry goes before the rebuild, which would otherwise pin the account again.
    GetGameState().RemoveKeyValue(static_cast<int32_t>(accountId));
    m_miniPartyRemoveList.push_back(accountId);
    if (UIWindow* messenger = GetWindow(34)) messenger->SendMsg(nullptr, 23);
    RebuildIconWindows();
}

void UIWindowMgr::FreeRemovedIconWindows() {
    for (uint32_t accountId : m_miniPartyRemoveList)
        while (UIWindow* icon = FindIconWindowByMember(accountId)) {
            // Without taking the icon off the list, the search would find it again and the loop
            // would never end.
            m_miniPartyWndList.remove(icon);
            RemoveWindow(icon);
        }
    m_miniPartyRemoveList.clear();
}

void UIWindowMgr::SetDragMiniPartyWnd(UIWindow* window) {
    // The window held until now is queued for deletion, so the new one must be a different window;
    // null just ends the drag.
    if (m_dragMiniPartyWnd) RemoveWindow(m_dragMiniPartyWnd);
    m_dragMiniPartyWnd = window;
    if (!window) return;
    window->fadeStart = tal::platform::TimeGetTime();
    window->StartFade(128);
    AddWindow(window);
}

bool UIWindowMgr::IsDraggingIconWindow() const {
    auto* drag = dynamic_cast<MiniPartyDragWindow*>(m_dragMiniPartyWnd);
    return drag && drag->active && drag->state == 0;
}

void UIWindowMgr::MoveDragMiniPartyWnd(int x, int y) {
    auto* drag = dynamic_cast<MiniPartyDragWindow*>(m_dragMiniPartyWnd);
    // The grabbed point stays under the pointer: pointer 300, 200 with grab 10, 5 puts the window
    // at 290, 195.
    if (drag && drag->active) drag->Move(x - drag->grabX, y - drag->grabY);
}

void UIWindowMgr::CloseIconWindowIfDone() {
    auto* drag = dynamic_cast<MiniPartyDragWindow*>(m_dragMiniPartyWnd);
    if (!drag || !drag->active) return;
    drag->state = 1;
    RemoveWindow(drag);
    m_dragMiniPartyWnd = nullptr;
}

void UIWindowMgr::CancelDragMiniPartyWnd() {
    // Unlike CloseIconWindowIfDone, this drops the window even when it is not active, and leaves
    // its state alone.
    if (!m_dragMiniPartyWnd) return;
    RemoveWindow(m_dragMiniPartyWnd);
    m_dragMiniPartyWnd = nullptr;
}

void UIWindowMgr::NotifyIconWindowOfRecord(uint32_t accountId, intptr_t a, intptr_t b) {
    if (UIWindow* icon = FindIconWindowByMember(accountId)) icon->SendMsg(nullptr, 6, 34, accountId, a, b);
}
