#include "world/WorldHost.h"

#include "gamestate/CGameState.h"

namespace tal {
namespace {
WorldHost* g_host = nullptr;
}

int WorldHost::GetSkillAttackRange(int skillId, int) { return GetGameState().GetSkillInfo(skillId).m_attackRange; }

void SetWorldHost(WorldHost* host) { g_host = host; }
WorldHost* GetWorldHost() { return g_host; }
CWorld* CurrentWorld() { return g_host ? g_host->GetWorld() : nullptr; }

}  // namespace tal
