/*
 * Carries one load request for the saved store set-up through its life as a work. Init stores the
 * inputs, Run posts them and keeps the reply and result in the object, and Complete hands both to
 * CMCStoreInfoBackup, which does the parsing.
 */
#include "contents/mcstorebackupdata/CMCStoreInfoBackupLoadAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/adventureragency/PartyWorkFields.h"
#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kMCStoreInfoBackupLoadFile = "contents\\storebackup\\cmcstoreinfobackuploadasyncwork";
}

CMCStoreInfoBackupLoadAsyncWork::CMCStoreInfoBackupLoadAsyncWork() {
    name = tal::asyncwork::kMerchantStoreInformationLoad;
}

void CMCStoreInfoBackupLoadAsyncWork::Init(std::string a1, int32_t a2, int32_t a3, std::string a4, std::string a5,
                                           int32_t a6) {
    inputs = {std::move(a1), a2, a3, std::move(a4), std::move(a5), a6};
    key = tal::asyncwork::TickKey();
    reply.clear();
    // Starts as a failure, so OnLoaded applies nothing unless Run has put a success here. Clearing
    // the reply as well keeps a reused object from showing an earlier answer.
    result = AsyncWorkResult{__LINE__, kMCStoreInfoBackupLoadFile, "unknwon", false};
}

bool CMCStoreInfoBackupLoadAsyncWork::Run() {
    using namespace tal::partyboard;
    // The names bind by position and must follow the order of the inputs tuple.
    const auto& [url, aid, gid, world, token, kind] = inputs;
    PostAndKeep(url,
                {Plain("AID", Unsigned(aid)), Plain("GID", Unsigned(gid)), Token(token), Plain("Type", Signed(kind)),
                 Text("WorldName", world)},
                kMCStoreInfoBackupLoadFile, __LINE__, "good", nullptr, reply, result);
    return false;
}

void CMCStoreInfoBackupLoadAsyncWork::Complete() { CMCStoreInfoBackup::GetInstance().OnLoaded(result, reply); }
