// What the game mode answers about the player's own state: the kept effect
// that shows the player's statuses and the status under the pointer in its
// icon row, whether the player lies dead, and whether an item in the bag
// could revive it.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "effect/skill/ShownStatusList.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CReplayMgr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

namespace {

// The window manager's interface-hiding cycle at its hidden step.
constexpr int kInterfaceHidden = 2;
constexpr int kRefreshEffectMsg = 44;
constexpr int32_t kRevivalItems[] = {7621, 6833, 6316, 6293, 25310};
constexpr int kRebirthWindow = 129;

class GameModePlayerLife final : public tal::ui::PlayerLifeHost {
public:
    explicit GameModePlayerLife(CGameMode& mode) : mode_(mode) { tal::ui::SetPlayerLifeHost(this); }
    ~GameModePlayerLife() override {
        if (tal::ui::GetPlayerLifeHost() == this) tal::ui::SetPlayerLifeHost(nullptr);
    }
    bool IsPlayerDead() override { return mode_.IsPlayerDead(); }
    // The maps have no record yet that could forbid the items.
    bool HasRevivalItem() override { return CGameMode::HasRevivalItem(); }

private:
    CGameMode& mode_;
};

}  // namespace

void CGameMode::RefreshPlayerStatusEffect(uint32_t accountId) {
    if (UIWindowMgr::GetInstance().m_hideUiState == kInterfaceHidden) return;
    if (accountId != GetGameState().m_identity.accountId) return;
    CPlayer* player = world ? world->GetPlayer() : nullptr;
    if (!player || player->keptEffect == 0) return;
    if (CGameObject* kept = world->FindBySerial(player->keptEffect)) kept->SendMsg(nullptr, kRefreshEffectMsg, 1);
}

int32_t CGameMode::StatusIconAt(int x, int y) const {
    if (!g_renderer) return -1;
    return tal::StatusAtPointer(x, y, g_renderer->width, g_renderer->height);
}

bool CGameMode::IsPlayerDead() {
    CPlayer* player = world ? world->GetPlayer() : nullptr;
    return player && player->state == CGameActor::kDead;
}

bool CGameMode::HasRevivalItem() {
    const CGameState& state = GetGameState();
    for (int32_t itemId : kRevivalItems) {
        ItemInfo item;
        state.GetInventoryItemByItemId(item, itemId, false);
        if (item.index != 0 && item.count > 0) return true;
    }
    return false;
}

std::unique_ptr<tal::ui::PlayerLifeHost> CGameMode::MakePlayerLifeHost(CGameMode& mode) {
    return std::make_unique<GameModePlayerLife>(mode);
}

void CGameMode::OnPlayerDied() {
    // A replay's death is only watched: there is no server to ask.
    if (g_replayPlaying || !UIWindowMgr::HasWindowClass(kRebirthWindow)) return;
    UIWindowMgr::GetInstance().MakeWindow(kRebirthWindow);
}
