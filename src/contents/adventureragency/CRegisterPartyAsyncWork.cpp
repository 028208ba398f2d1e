/*
 * Publishes the player's recruitment with its level range, wanted roles, purpose and memo. Init
 * copies the record, so later changes to the caller's one do not reach the post. Run sends it, and
 * Complete gives the reply to OnRegistered, which sets the recruiting flag.
 */
#include "contents/adventureragency/CRegisterPartyAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "contents/adventureragency/PartyWorkFields.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kRegisterPartyFile = "contents\\partyboard\\cregisterpartyasyncwork";
}

CRegisterPartyAsyncWork::CRegisterPartyAsyncWork() { name = tal::asyncwork::kRegisterParty; }

void CRegisterPartyAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5,
                                   const CAdvenPartyInfo& a6) {
    inputs = {a1, a2, std::move(a3), std::move(a4), std::move(a5), a6};
    key = tal::asyncwork::TickKey();
    reply.clear();
    result = AsyncWorkResult{__LINE__, kRegisterPartyFile, "unknwon", false};
}

bool CRegisterPartyAsyncWork::Run() {
    using namespace tal::partyboard;
    // The ids sent are those given to Init; the record's own AID and GID are not used, though its
    // CharName is.
    const auto& [aid, gid, world, url, token, party] = inputs;
    // Any non-zero role value becomes "1". All four roles are sent, with "0" for those not wanted,
    // whereas the search leaves unwanted ones out.
    auto flag = [](uint8_t set) { return std::string(set ? "1" : "0"); };
    PostAndKeep(url,
                {Plain("AID", Unsigned(aid)), Plain("GID", Unsigned(gid)), Token(token), Text("WorldName", world),
                 Text("CharName", party.CharName), Plain("MinLV", Signed(party.MinLV)),
                 Plain("MaxLV", Signed(party.MaxLV)), Plain("Tanker", flag(party.Tanker)),
                 Plain("Healer", flag(party.Healer)), Plain("Dealer", flag(party.Dealer)),
                 Plain("Assist", flag(party.Assist)), Plain("Type", Signed(party.Type)), Text("Memo", party.Memo)},
                kRegisterPartyFile, __LINE__, "success", "fail", reply, result);
    return false;
}

void CRegisterPartyAsyncWork::Complete() {
    if (CAdventurerAgencyMgr* mgr = CAdventurerAgencyMgr::GetInstance()) mgr->OnRegistered(result, reply);
}
