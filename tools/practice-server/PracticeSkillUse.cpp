#include "PracticeSkillUse.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"
#include "network/SkillPackets.h"

#include "network/SkillUsePackets.h"

#include <cstdlib>

namespace tal::practice {

bool PracticeKeeperHeal::Due(uint32_t now) {
    if (started_ && static_cast<int32_t>(now - next_) < 0) return false;
    started_ = true;
    next_ = now + kEveryMs;
    return true;
}

bool PracticeKeeperHeal::InReach(int keeperX, int keeperY, int x, int y) {
    return std::abs(x - keeperX) <= kReachCells && std::abs(y - keeperY) <= kReachCells;
}

std::vector<uint8_t> PracticeKeeperHeal::HealNotice(uint32_t keeperGid, uint32_t playerAccountId) {
    tal::net::SkillUseNotice notice;
    notice.skillId = kHealSkill;
    notice.value = kHealAmount;
    notice.target = playerAccountId;
    notice.source = keeperGid;
    notice.result = 1;
    return tal::net::BuildSkillUseNotice(notice);
}

// ---- The skills' requests of a player on the map ----
namespace {

// The other orders a click on the field sends: this map has no
// items or skills to answer them with, and they end no session.
void SkillRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    return server.UseSkill(client, r.packet);
}

}  // namespace

void AddSkillUseRequests(RequestTable& table) {
    table.Add({tal::net::kSkillOnActorRequest, tal::net::kSkillOnCellRequestId}, SkillRequest);
}

}  // namespace tal::practice
