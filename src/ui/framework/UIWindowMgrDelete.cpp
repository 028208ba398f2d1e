// Closing a window by its id: its last geometry, the refusal while a modal
// box runs, the clean-up its kind needs, and the deferred deletion.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/WindowIdTable.h"

#include <array>

namespace {

void SendTwoByteRequest(uint16_t id) {
    const uint8_t packet[2] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    CTalConnection::GetInstance().Send(2, packet);
}

bool IsOneOf(int id, std::initializer_list<int> ids) {
    for (int candidate : ids)
        if (candidate == id) return true;
    return false;
}

std::array<UIWindowMgr::CloseStep, UIWindowMgr::kWindowIdCount>& CloseSteps() {
    static std::array<UIWindowMgr::CloseStep, UIWindowMgr::kWindowIdCount> steps;
    return steps;
}

void RunCloseStep(int id) {
    if (const auto& step = CloseSteps()[static_cast<size_t>(id)]) step();
}

}  // namespace

void UIWindowMgr::RegisterCloseStep(int id, CloseStep step) {
    if (id >= 0 && id < kWindowIdCount) CloseSteps()[static_cast<size_t>(id)] = std::move(step);
}

void UIWindowMgr::ModeMessage(int msg, intptr_t a) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(msg, a, 0, 0, 0);
}

void UIWindowMgr::StoreLastGeometry(int id) {
    if (UIWindow* window = GetWindow(id))
        m_lastGeometryMap[id] = {window->x, window->y, window->width, window->height};
}

const UIWindowMgr::LastGeometry* UIWindowMgr::GetLastGeometry(int id) const {
    auto it = m_lastGeometryMap.find(id);
    return it == m_lastGeometryMap.end() ? nullptr : &it->second;
}

void UIWindowMgr::ClearLastGeometry() { m_lastGeometryMap.clear(); }

void UIWindowMgr::CommonDelete(int id, bool& result) {
    if (!HasOwnPointer(id)) {
        GenericDelete(id, result);
        return;
    }
    UIWindow*& slot = IdPointer(id);
    if (!slot) return;
    UIWindow* window = slot;
    slot = nullptr;
    RemoveWindow(window);
    result = true;
}

void UIWindowMgr::GenericDelete(int id, bool& result) {
    if (UIWindow* window = GetWindow(id)) {
        RemoveWindow(window);
        result = true;
    }
}

bool UIWindowMgr::IsOpen(int id) {
    // By the dedicated pointer where there is one: a window being closed has
    // lost it already, so two windows that close each other stop after the second.
    return HasOwnPointer(id) ? IdPointer(id) != nullptr : GetWindow(id) != nullptr;
}

bool UIWindowMgr::DeleteWindow(int id) {
    UIWindow* found = GetWindow(id);
    if (found) m_lastGeometryMap[id] = {found->x, found->y, found->width, found->height};
    // A window made while the box runs belongs to none of the box's callers.
    const int modalStart = UIModalGate::Get().ModalStartSerial();
    if (m_modalWnd && !(found && modalStart >= 0 && found->serial > modalStart)) return false;
    if (found && found == m_activeRootWnd) m_activeRootWnd = nullptr;
    RecordWindowClosed(id);
    bool result = false;
    auto storeInfo = [&] {
        if (UIWindow* window = GetWindow(id)) window->StoreInfo();
    };
    switch (id) {
    case 1:
        DeleteWindow(26);
        CommonDelete(id, result);
        m_chatWndShow = 0;
        break;
    case 8:
        // Closing the inventory is seeing its new items.
        if (GetWindow(8)) {
            GetGameState().ClearInventoryNewFlags();
            if (UIWindow* menu = GetWindow(307)) menu->SendMsg(nullptr, 6, 271, 179);
        }
        CommonDelete(id, result);
        GetWndInfo("ITEMWNDINFO").show = 0;
        break;
    case 10:
        CommonDelete(id, result);
        GetWndInfo("EQUIPWNDINFO").show = 0;
        // The titles gained meanwhile have been seen.
        GetGameState().m_achievements.newTitles.clear();
        break;
    case 11:
        CommonDelete(id, result);
        GetWndInfo("STATUSWNDINFO").show = 0;
        break;
    case 12:
        CommonDelete(id, result);
        if (IsOpen(234)) DeleteWindow(234);
        break;
    case 234:
        CommonDelete(id, result);
        if (IsOpen(12)) DeleteWindow(12);
        break;
    case 23: case 24: case 25:
        if (IdPointer(id)) {
            ModeMessage(291);
            CommonDelete(id, result);
        }
        break;
    case 34:
        CommonDelete(id, result);
        GetWndInfo("MESSENGERGROUPWNDINFO").show = 0;
        DeleteWindow(53);
        DeleteWindow(68);
        if (m_dragMiniPartyWnd) {
            RemoveWindow(m_dragMiniPartyWnd);
            m_dragMiniPartyWnd = nullptr;
        }
        break;
    case 37:
        DeleteWindow(46);
        CommonDelete(id, result);
        GetWndInfo("SKILLLISTWNDINFO").show = 0;
        break;
    case 40:
        CommonDelete(id, result);
        GetWndInfo("MERCHANTITEMWNDINFO").show = 0;
        break;
    case 41:
        DeleteWindow(42);
        CommonDelete(id, result);
        break;
    case 59: {
        for (int tab = 60; tab <= 66; ++tab)
            if (DeleteWindow(tab)) result = true;
        if (IsOpen(26)) DeleteWindow(26);
        break;
    }
    case 69:
        if (UIWindow* messenger = GetWindow(34)) messenger->StoreInfo();
        result = DeleteWindow(34);
        if (m_dragMiniPartyWnd) {
            RemoveWindow(m_dragMiniPartyWnd);
            m_dragMiniPartyWnd = nullptr;
        }
        break;
    case 46:
        CommonDelete(id, result);
        m_show46 = 0;
        break;
    case 90:
        CommonDelete(id, result);
        ModeMessage(146, -1);
        break;
    case 114:
        CommonDelete(id, result);
        GetWndInfo("SKILLLIST114").show = 0;
        break;
    case 126:
        CommonDelete(id, result);
        GetWndInfo("SKILLLIST126").show = 0;
        break;
    case 156:
        if (IsOpen(156)) CommonDelete(id, result);
        break;
    case 181:
        GenericDelete(id, result);
        GetGameState().ResetStoreSearch();
        GetGameState().m_storeSearch.open = 0;
        break;
    case 174:
        DeleteWindow(175);
        CommonDelete(id, result);
        break;
    case 187: {
        UIWindow* window = IdPointer(187);
        IdPointer(187) = nullptr;
        RemoveWindow(window);
        result = true;
        break;
    }
    case 207:
        result = DeleteWindow(53);
        break;
    case 255:
        // Only an open para shop is closed on the server.
        if (IsOpen(255)) ModeMessage(292);
        CommonDelete(id, result);
        break;
    case 256:
        if (GetGameMode() && IsOpen(256)) ModeMessage(292);
        CommonDelete(id, result);
        break;
    case 263:
        CommonDelete(id, result);
        if (IsOpen(262)) {
            DeleteWindow(262);
            if (UIWindow* menu = GetWindow(307)) menu->SendMsg(nullptr, 6, 271, 461);
        }
        break;
    case 264:
        // Removal waits for the frame's end; the mail is closed from now on.
        mailComposeWnd = nullptr;
        SendTwoByteRequest(0x0A03);
        GetGameState().ReturnReservedItems();
        GetGameState().ClearReservedItemCounts();
        CommonDelete(id, result);
        break;
    case 265:
        // The read mail's items are the mail manager's, not the records of a
        // mail being written: a draft keeps its attachments.
        CommonDelete(id, result);
        break;
    case 269:
        SendTwoByteRequest(0x0A1D);
        RunCloseStep(id);
        CommonDelete(id, result);
        break;
    case 276:
        CommonDelete(id, result);
        m_show276 = 0;
        break;
    case 285:
        CommonDelete(id, result);
        m_macroAnswerEdit = nullptr;
        break;
    case 286:
        CommonDelete(id, result);
        m_macroReporterOpen = 0;
        break;
    case 305:
        GenericDelete(id, result);
        if (result && IsOpen(26)) DeleteWindow(26);
        break;
    case 318:
        CommonDelete(id, result);
        // The close notice only for a shop that was open: the opening packets
        // try a close first.
        if (result) SendTwoByteRequest(0x084A);
        break;
    case 321:
        RunCloseStep(id);
        GenericDelete(id, result);
        GetWndInfo("QUESTWNDINFO").show = 0;
        break;
    case 335:
        ModeMessage(309);
        CommonDelete(id, result);
        break;
    case 341:
        CommonDelete(id, result);
        if (IsOpen(342)) DeleteWindow(342);
        break;
    case 342:
        ModeMessage(322);
        CommonDelete(id, result);
        if (IsOpen(341)) DeleteWindow(341);
        break;
    case 277:
    case 278:
        CommonDelete(id, result);
        if (UIWindow* background = FindLiveWindow(m_charScreenBackground)) RemoveWindow(background);
        m_charScreenBackground = 0;
        break;
    default:
        if (IsOneOf(id, {60, 61, 62, 63, 64, 65, 66, 130, 131, 212, 237, 323, 324, 345})) storeInfo();
        // The windows of other kinds reset their own game-state records when
        // they go (the memorial dungeon, the booking flag, the storage check boxes).
        RunCloseStep(id);
        CommonDelete(id, result);
        break;
    }
    m_windowMap.erase(id);
    if (result) RemoveActiveId(id);
    return result;
}

void UIWindowMgr::RemoveWindowOfId(int id) {
    if (!IsOneOf(id, {156, 157, 158, 159, 165, 166, 167, 171, 181, 182, 183, 191})) return;
    UIWindow* window = GetWindow(id);
    if (!window) return;
    if (id == 156) {
        window = IdPointer(156);
        IdPointer(156) = nullptr;
    }
    RemoveWindow(window);
    if (id == 181) GetGameState().ResetStoreSearch();
}
