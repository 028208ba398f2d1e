// Closing a window by its id: its last geometry, the refusal while a modal
// box runs, the clean-up its kind needs, and the deferred deletion.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <array>

namespace {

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
    if (id < 0 || id >= UIWindowMgr::kWindowIdCount) return;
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
    RunCloseRow(id, result);
    m_windowMap.erase(id);
    if (result) RemoveActiveId(id);
    // The pieces' own clean-ups find the window gone.
    RunCloseStep(id);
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
