/*
 * Tells the web service that a recruitment passes from the player to another character. Init
 * stores the inputs, Run posts them and keeps the outcome in reply and result, and Complete hands
 * both to the board manager.
 */
#include "contents/adventureragency/CChangePartyMasterAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "contents/adventureragency/PartyWorkFields.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kChangePartyMasterFile = "contents\\partyboard\\cchangepartymasterasyncwork";
}

CChangePartyMasterAsyncWork::CChangePartyMasterAsyncWork() { name = tal::asyncwork::kChangePartyMaster; }

void CChangePartyMasterAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, int32_t a4, int32_t a5, std::string a6,
                                       std::string a7, std::string a8, std::string a9) {
    // The order must match the unpacking in Run. Four of the values are plain int32_t ids, so
    // swapping old and new leader would still compile.
    inputs = {a1, a2, std::move(a3), a4, a5, std::move(a6), std::move(a7), std::move(a8), std::move(a9)};
    key = tal::asyncwork::TickKey();
    // Clears what an earlier use of this work may have left, so Complete cannot pass on an old
    // reply.
    reply.clear();
    result = AsyncWorkResult{__LINE__, kChangePartyMasterFile, "unknwon", false};
}

bool CChangePartyMasterAsyncWork::Run() {
    using namespace tal::partyboard;
    const auto& [aid, gid, charName, toAid, toGid, toName, world, url, token] = inputs;
    PostAndKeep(url,
                {Plain("AID", Unsigned(aid)), Plain("GID", Unsigned(gid)), Text("CharName", charName),
                 Plain("To_AID", Unsigned(toAid)), Plain("To_GID", Unsigned(toGid)), Text("To_CharName", toName),
                 Text("WorldName", world), Token(token)},
                kChangePartyMasterFile, __LINE__, "success", "fail", reply, result);
    return false;
}

void CChangePartyMasterAsyncWork::Complete() {
    // The manager may have been destroyed while the post was under way; the reply is then dropped.
    if (CAdventurerAgencyMgr* mgr = CAdventurerAgencyMgr::GetInstance()) mgr->OnChangeMaster(result, reply);
}
