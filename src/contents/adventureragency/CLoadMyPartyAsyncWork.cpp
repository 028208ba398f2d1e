/*
 * Asks the web service for the recruitment belonging to the player's account and character. Run
 * only fills reply and result; the manager is first touched in Complete, where OnMyParty updates
 * the flag and the board.
 */
#include "contents/adventureragency/CLoadMyPartyAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "contents/adventureragency/PartyWorkFields.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kLoadMyPartyFile = "contents\\partyboard\\cloadmypartyasyncwork";
}

CLoadMyPartyAsyncWork::CLoadMyPartyAsyncWork() { name = tal::asyncwork::kMyPartyLoad; }

void CLoadMyPartyAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5) {
    inputs = {a1, a2, std::move(a3), std::move(a4), std::move(a5)};
    key = tal::asyncwork::TickKey();
    reply.clear();
    // Starts as not ok, so the handler would ignore the work unless a post has set a success.
    result = AsyncWorkResult{__LINE__, kLoadMyPartyFile, "unknwon", false};
}

bool CLoadMyPartyAsyncWork::Run() {
    using namespace tal::partyboard;
    const auto& [aid, gid, world, url, token] = inputs;
    PostAndKeep(url, {Plain("AID", Unsigned(aid)), Plain("GID", Unsigned(gid)), Text("WorldName", world), Token(token)},
                kLoadMyPartyFile, __LINE__, "success", "fail", reply, result);
    return false;
}

void CLoadMyPartyAsyncWork::Complete() {
    // Without a manager there is nothing to update, so the reply is discarded.
    if (CAdventurerAgencyMgr* mgr = CAdventurerAgencyMgr::GetInstance()) mgr->OnMyParty(result, reply);
}
