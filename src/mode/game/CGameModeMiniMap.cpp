#include "mode/game/CGameModeMiniMap.h"

#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include <climits>
#include <utility>
#include <vector>

namespace tal {

namespace {

using Cell = std::pair<int, int>;

// What the open window was last told; a window of another serial was told nothing.
struct MiniMapSent {
    int windowSerial = 0;
    bool playerSent = false;
    Cell player;
    std::vector<Cell> party;
};
MiniMapSent g_miniMapSent;

// A point the window has made but not been given a cell for.
constexpr Cell kUntold{INT_MIN, INT_MIN};

void SendMemberMarks(UIWindow& miniMap, int kind, const std::vector<Cell>& wanted, std::vector<Cell>& sent) {
    if (wanted.size() != sent.size()) {
        miniMap.SendMsg(nullptr, UIMiniMapWnd::kMsgMarkCount, kind, static_cast<intptr_t>(wanted.size()));
        sent.resize(wanted.size(), kUntold);
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (sent[i] == wanted[i]) continue;
        sent[i] = wanted[i];
        miniMap.SendMsg(nullptr, UIMiniMapWnd::kMsgMarkPoint, kind, static_cast<intptr_t>(i), wanted[i].first,
                        wanted[i].second);
    }
}

}  // namespace

bool GameModeMiniMapHost::MapCells(int& width, int& height) {
    CGameMode* mode = GetGameMode();
    if (!mode) return false;
    width = mode->GetMapWidth();
    height = mode->GetMapHeight();
    return width > 0 && height > 0;
}

void GameModeMiniMapHost::SendQuestMarks(UIWindow*) {}

void UpdateMiniMapMarks(CGameMode& mode) {
    UIWindow* miniMap = UIWindowMgr::GetInstance().GetWindow(UIMiniMapWnd::kWindowId);
    if (!miniMap) {
        g_miniMapSent = {};
        return;
    }
    if (g_miniMapSent.windowSerial != miniMap->serial) g_miniMapSent = {miniMap->serial, false, {}, {}};
    MiniMapSent& sent = g_miniMapSent;
    Cell player;
    if (mode.GetPlayerCell(player.first, player.second) && (!sent.playerSent || sent.player != player)) {
        sent.playerSent = true;
        sent.player = player;
        miniMap->SendMsg(nullptr, UIMiniMapWnd::kMsgPlayerCell, player.first, player.second);
    }
    std::vector<Cell> party;
    party.reserve(mode.partyMarks.size());
    for (const auto& [index, mark] : mode.partyMarks) party.emplace_back(mark.x, mark.y);
    SendMemberMarks(*miniMap, UIMiniMapWnd::kPartyKind, party, sent.party);
}

}  // namespace tal
