/*
 * Turns changes of the game state into redraws and refresh messages, which go out through the game
 * state host. Some windows are invalidated only when the game mode runs and they are open; others
 * are sent kMsgRefresh without such a check here. Values are stored or rebuilt before the window
 * is told, so a window that reads them back on the message finds the new ones.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"

namespace {

constexpr int kBasicInfoWindow = 0;
constexpr int kEquipWindow = 10;
constexpr int kNewSkillListWindow = 37;
constexpr int kHomunInfoWindow = 113;
constexpr int kMercInfoWindow = 125;
using tal::gamestate::kMsgRefresh;
// The shop-flag word that packet 0x0983 carries; reset with the character.
constexpr size_t kNotifiedWord = 0;

void InvalidateIfOpen(int windowId) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (host.IsGameModeRunning() && host.IsWindowOpen(windowId)) host.InvalidateWindow(windowId);
}

}  // namespace

void CGameState::RefreshStatusWindow() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (!host.IsGameModeRunning()) return;
    if (host.IsWindowOpen(kBasicInfoWindow)) {
        // The watched pairs (current, maximum): a maximum below its current
        // value leaves everything as drawn.
        const auto& pair = m_identity.statusPair;
        const auto& notified = m_identity.notifiedPair;
        // This return skips RefreshStatusDisplay as well. With the basic information window closed
        // the pairs are not checked, and the display is refreshed regardless.
        if (pair[1] < pair[0] || notified[1] < notified[0]) return;
        host.InvalidateWindow(kBasicInfoWindow);
    }
    host.RefreshStatusDisplay();
}

void CGameState::RefreshWindowC() { InvalidateIfOpen(kHomunInfoWindow); }

void CGameState::RefreshMerInfoWindow() { InvalidateIfOpen(kMercInfoWindow); }

void CGameState::RefreshBasicInfo() {
    // The skill tree view is set up first, so that window 37 does not refresh from the old one.
    InitSkillTreeView();
    tal::GameStateHost& host = tal::GetGameStateHost();
    host.SendWindowMsg(kNewSkillListWindow, kMsgRefresh);
    host.ReapplyBasicInfoLayout();
}

int32_t CGameState::GetNotifiedValue() const { return m_shopFlags.words[kNotifiedWord]; }

void CGameState::SetNotifiedValue(int32_t value) {
    m_shopFlags.words[kNotifiedWord] = value;
    tal::GetGameStateHost().SendWindowMsg(kEquipWindow, kMsgRefresh);
}
