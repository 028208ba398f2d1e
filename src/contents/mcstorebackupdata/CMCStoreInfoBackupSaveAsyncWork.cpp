/*
 * Posts the finished store document to the web service and reports the outcome to
 * CMCStoreInfoBackup. Init stores the inputs and adds the work to the pending saves, Run does the
 * blocking POST, and Complete takes it off the count again. The counter has no lock, so Run leaves
 * it alone.
 */
#include "contents/mcstorebackupdata/CMCStoreInfoBackupSaveAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/http/PendingWebSaves.h"
#include "contents/http/WebForm.h"
#include "contents/adventureragency/PartyWorkFields.h"
#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kMCStoreInfoBackupSaveFile = "contents\\storebackup\\cmcstoreinfobackupsaveasyncwork";
}

CMCStoreInfoBackupSaveAsyncWork::CMCStoreInfoBackupSaveAsyncWork() {
    name = tal::asyncwork::kMerchantStoreInformationSave;
}

void CMCStoreInfoBackupSaveAsyncWork::Init(std::string a1, int32_t a2, int32_t a3, std::string a4, std::string a5,
                                           std::string a6, int32_t a7) {
    inputs = {std::move(a1), a2, a3, std::move(a4), std::move(a5), std::move(a6), a7};
    key = tal::asyncwork::kMerchantStoreInformationKey;
    reply.clear();
    result = AsyncWorkResult{__LINE__, kMCStoreInfoBackupSaveFile, "unknwon", false};
    // A second Init before Complete must not count the same work twice, as Complete removes it
    // just once.
    if (!counted_) tal::web::AddPendingSave();
    counted_ = true;
}

bool CMCStoreInfoBackupSaveAsyncWork::Run() {
    using namespace tal::partyboard;
    const auto& [url, aid, gid, world, token, document, kind] = inputs;
    const tal::web::PostOutcome out = tal::web::PostForm(
        url, {Plain("AID", Unsigned(aid)), Plain("GID", Unsigned(gid)), Token(token), Text("WorldName", world),
              Plain("Type", Signed(kind)), Text("data", document)});
    // What arrived is kept also after a failure; only a success is read.
    reply = out.body;
    // A 500 with a JSON body, for example, keeps its text in reply but gives false here, and
    // OnSaved then returns before parsing.
    result = out.Succeeded() ? AsyncWorkResult{__LINE__, kMCStoreInfoBackupSaveFile, "good", true}
                             : AsyncWorkResult{__LINE__, kMCStoreInfoBackupSaveFile, "fail", false};
    return false;
}

void CMCStoreInfoBackupSaveAsyncWork::Complete() {
    if (counted_) tal::web::RemovePendingSave();
    // Lets the next Init of this object count itself again.
    counted_ = false;
    CMCStoreInfoBackup::GetInstance().OnSaved(result, reply);
}
