#include "mode/game/CGameModeMiniMap.h"

#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include <climits>
#include <map>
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

// Told straight from the party-mark map, compared in place: a steady frame
// builds nothing.
void SendPartyMarks(UIWindow& miniMap, const std::map<int32_t, CGameMode::PartyMark>& marks, std::vector<Cell>& sent) {
    constexpr int kind = UIMiniMapWnd::kPartyKind;
    if (marks.size() != sent.size()) {
        miniMap.SendMsg(nullptr, UIMiniMapWnd::kMsgMarkCount, kind, static_cast<intptr_t>(marks.size()));
        sent.resize(marks.size(), kUntold);
    }
    size_t i = 0;
    for (const auto& [index, mark] : marks) {
        const Cell cell{mark.x, mark.y};
        if (sent[i] != cell) {
            sent[i] = cell;
            miniMap.SendMsg(nullptr, UIMiniMapWnd::kMsgMarkPoint, kind, static_cast<intptr_t>(i), cell.first,
                            cell.second);
        }
        ++i;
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
    SendPartyMarks(*miniMap, mode.partyMarks, sent.party);
}

}  // namespace tal
