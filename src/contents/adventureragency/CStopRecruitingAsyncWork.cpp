/*
 * Asks the web service to remove the recruitment of a given leader, who need not be the player.
 * Because shut-down waits for it, the work also keeps the shared pending-save count: Init raises
 * it, Complete lowers it, and counted_ ties the two together.
 */
#include "contents/adventureragency/CStopRecruitingAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/http/PendingWebSaves.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "contents/adventureragency/PartyWorkFields.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kStopRecruitingFile = "contents\\partyboard\\cstoprecruitingasyncwork";
}

CStopRecruitingAsyncWork::CStopRecruitingAsyncWork() { name = tal::asyncwork::kStopRecruiting; }

void CStopRecruitingAsyncWork::Init(int32_t a1, std::string a2, std::string a3, std::string a4, int32_t a5) {
    inputs = {a1, std::move(a2), std::move(a3), std::move(a4), a5};
    key = tal::asyncwork::TickKey();
    reply.clear();
    result = AsyncWorkResult{__LINE__, kStopRecruitingFile, "unknwon", false};
    // A work initialised again before it completed still counts once.
    if (!counted_) tal::web::AddPendingSave();
    counted_ = true;
}

bool CStopRecruitingAsyncWork::Run() {
    using namespace tal::partyboard;
    // The first id is the account making the request, the last the leader whose recruitment goes;
    // both are int32_t, so their order matters.
    const auto& [aid, world, url, token, master] = inputs;
    PostAndKeep(url,
                {Plain("AID", Unsigned(aid)), Text("WorldName", world), Token(token),
                 Plain("MasterAID", Unsigned(master))},
                kStopRecruitingFile, __LINE__, "success", "fail", reply, result);
    return false;
}

void CStopRecruitingAsyncWork::Complete() {
    // Lowered before the manager is looked up, so the count is released even when the manager is
    // gone or the post failed. The flag also keeps a second Complete from lowering it twice.
    if (counted_) tal::web::RemovePendingSave();
    counted_ = false;
    if (CAdventurerAgencyMgr* mgr = CAdventurerAgencyMgr::GetInstance()) mgr->OnStopRecruiting(result, reply);
}
