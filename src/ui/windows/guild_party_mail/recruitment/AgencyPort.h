#pragma once
// What the recruitment windows ask of the party board manager. The running
// client's port is CAdventurerAgencyMgr itself; tests put a recorder here.
#include <cstdint>
#include <vector>

#include "contents/adventureragency/CAdvenPartyInfo.h"

namespace tal::recruit {

class AgencyPort {
public:
    virtual ~AgencyPort() = default;
    virtual void RequestPartyList(int32_t page) = 0;
    virtual void RequestSearch(const CAdvenPartyInfo& filter, int32_t page) = 0;
    virtual void RequestMyParty() = 0;
    virtual void RequestRegister(const CAdvenPartyInfo& record) = 0;
    virtual void RequestStopRecruiting() = 0;
    virtual bool IsRecruiting() const = 0;
    virtual std::vector<CAdvenPartyInfo> GetPartyList() const = 0;
};

// The installed port, else the manager's (a port that does nothing without one).
AgencyPort& Agency();
// Null puts the manager's back.
void SetAgencyPort(AgencyPort* port);

}  // namespace tal::recruit
