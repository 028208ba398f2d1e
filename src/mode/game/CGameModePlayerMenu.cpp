// The pop-up menu of another player's figure: window 18 opened at the pointer
// with the game mode as its target, so that the choice comes back as message
// 24 (CGameModePopupRequests.cpp).
#include "actor/CGameActor.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"

#include <cstdint>
#include <string>

namespace {

struct PlayerMenuRow {
    const char* text;
    int command;
};

constexpr PlayerMenuRow kPlayerMenuRows[] = {
    {"Trade", CGameMode::kPlayerMenuTradeCommand},
};

constexpr int kPlayerMenuWnd = 18;
constexpr int kPlayerMenuClear = 75;
constexpr int kPlayerMenuAddRow = 31;
constexpr int kPlayerMenuFit = 30;
constexpr int kPlayerMenuSetTarget = 83;
constexpr int kPlayerMenuModeTarget = 346;
constexpr int kPlayerMenuProhibitListMsg = 714;

}  // namespace

bool CGameMode::OpenPlayerMenuAt(int screenX, int screenY) {
    const PickEntry* picked =
        GetActorPickRoot().FindAt(static_cast<float>(screenX), static_cast<float>(screenY));
    // Pick records of items and ground units carry a non-zero object word.
    if (!picked || picked->flags[0] != 0) return false;
    if (picked->gid == GetGameState().m_identity.accountId) return false;
    if (IsMonsterJob(picked->kind) || CGameState::IsNpcClass(picked->kind)) return false;
    std::string name = GetActorNameCard(picked->gid).name;
    if (name.empty()) name = GetActorName(picked->gid);
    OpenPlayerMenu(picked->gid, name.substr(0, name.find('#')), screenX, screenY);
    return true;
}

void CGameMode::OpenPlayerMenu(uint32_t actorId, const std::string& name, int screenX, int screenY) {
    UIWindow* menu = UIWindowMgr::GetInstance().MakeWindow(kPlayerMenuWnd);
    if (!menu) return;
    popupTargetId = actorId;
    popupTargetName = name;
    popupCommandIds.clear();
    menu->SendMsg(nullptr, kPlayerMenuClear);
    for (const PlayerMenuRow& row : kPlayerMenuRows) {
        menu->SendMsg(nullptr, kPlayerMenuAddRow, reinterpret_cast<intptr_t>(row.text));
        popupCommandIds.push_back(row.command);
    }
    // Operators see the chat prohibitions they gave the character's account.
    if (IsYellowAccount(GetGameState().m_identity.accountId)) {
        const std::string text = MsgStr(kPlayerMenuProhibitListMsg);
        menu->SendMsg(nullptr, kPlayerMenuAddRow, reinterpret_cast<intptr_t>(text.c_str()));
        popupCommandIds.push_back(kPlayerMenuProhibitCommand);
    }
    menu->SendMsg(nullptr, kPlayerMenuFit);
    menu->SendMsg(nullptr, kPlayerMenuSetTarget, kPlayerMenuModeTarget);
    menu->Move(screenX, screenY);
}
