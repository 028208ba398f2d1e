/*
 * Gives the recruitment windows a single way to reach the party board. Agency returns the port
 * installed with SetAgencyPort, or else one that forwards to the manager.
 */
#include "ui/windows/guild_party_mail/recruitment/AgencyPort.h"

#include "contents/adventureragency/CAdventurerAgencyMgr.h"

namespace tal::recruit {
namespace {

// Looks the manager up on each call and keeps no pointer to it. Without a manager, requests do
// nothing, IsRecruiting is false and the party list is empty.
class ManagerPort : public AgencyPort {
public:
    void RequestPartyList(int32_t page) override {
        if (auto* m = CAdventurerAgencyMgr::GetInstance()) m->RequestPartyList(page);
    }
    void RequestSearch(const CAdvenPartyInfo& filter, int32_t page) override {
        if (auto* m = CAdventurerAgencyMgr::GetInstance()) m->RequestSearch(filter, page);
    }
    void RequestMyParty() override {
        if (auto* m = CAdventurerAgencyMgr::GetInstance()) m->RequestMyParty();
    }
    void RequestRegister(const CAdvenPartyInfo& record) override {
        if (auto* m = CAdventurerAgencyMgr::GetInstance()) m->RequestRegister(record);
    }
    void RequestStopRecruiting() override {
        if (auto* m = CAdventurerAgencyMgr::GetInstance()) m->RequestStopRecruiting();
    }
    bool IsRecruiting() const override {
        const auto* m = CAdventurerAgencyMgr::GetInstance();
        return m && m->recruiting;
    }
    std::vector<CAdvenPartyInfo> GetPartyList() const override {
        const auto* m = CAdventurerAgencyMgr::GetInstance();
        return m ? m->GetPartyList() : std::vector<CAdvenPartyInfo>{};
    }
};

// Not owned: an installed port must stay alive until it is replaced or reset with null.
AgencyPort* g_port = nullptr;

}  // namespace

AgencyPort& Agency() {
    // Built on the first call and kept until the program ends.
    static ManagerPort manager;
    return g_port ? *g_port : manager;
}

void SetAgencyPort(AgencyPort* port) { g_port = port; }

}  // namespace tal::recruit
