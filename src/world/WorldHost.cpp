/*
 * Keeps the installed host pointer and the answers that rest on it or on the game state.
 */
#include "world/WorldHost.h"

#include "gamestate/CGameState.h"

namespace tal {
namespace detail {
WorldHost* g_worldHost = nullptr;
}

// The level is ignored: one range serves all levels.
int WorldHost::GetSkillAttackRange(int skillId, int) { return GetGameState().GetSkillInfo(skillId).m_attackRange; }

void SetWorldHost(WorldHost* host) { detail::g_worldHost = host; }
CWorld* CurrentWorld() { return detail::g_worldHost ? detail::g_worldHost->GetWorld() : nullptr; }

}  // namespace tal
