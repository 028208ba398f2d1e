/*
 * Sends one account's changed settings to the web service as a form post. Init stores all the data
 * the post needs, Run sends it and records the outcome in result, and Complete lowers the pending
 * saves whether or not the post succeeded.
 */
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataSaveAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/PendingWebSaves.h"
#include "contents/http/WebForm.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kAccountSaveSource = "contents\\accountlinkeduserdata\\caccountlinkeduserdatasaveasyncwork";
}

CAccountLinkedUserDataSaveAsyncWork::CAccountLinkedUserDataSaveAsyncWork() {
    name = tal::asyncwork::kAccountLinkedUserDataSave;
}

void CAccountLinkedUserDataSaveAsyncWork::Init(int32_t accountId, std::string worldName, std::string url,
                                               std::string token, std::string document) {
    inputs = {accountId, std::move(worldName), std::move(url), std::move(token), std::move(document)};
    key = tal::asyncwork::kAccountLinkedUserDataKey;
    result = {__LINE__, kAccountSaveSource, "unknwon", false};
}

bool CAccountLinkedUserDataSaveAsyncWork::Run() {
    const auto& [accountId, worldName, url, token, document] = inputs;
    // The account id is held signed and cast back, so 3000000000, stored as -1294967296, is sent
    // as 3000000000. World name and document are converted to UTF-8, while the token goes as raw
    // bytes and must not be converted.
    const tal::web::PostOutcome out =
        tal::web::PostForm(url, {{"AID", tal::web::IdText(static_cast<uint32_t>(accountId))},
                                 {"AuthToken", token, tal::web::FormField::kBytes},
                                 {"WorldName", CCURLMgr::AnsiToUtf8(worldName)},
                                 {"data", CCURLMgr::AnsiToUtf8(document)}});
    if (out.Succeeded())
        result = {__LINE__, kAccountSaveSource, "good", true};
    else
        result = {__LINE__, kAccountSaveSource, "fail", false};
    return false;
}

// The save was counted when it was posted, so it has to be taken off even if the manager is
// already gone; otherwise shut-down would keep waiting for it.
void CAccountLinkedUserDataSaveAsyncWork::Complete() {
    if (CAccountLinkedUserDataMgr* mgr = CAccountLinkedUserDataMgr::GetInstance())
        mgr->OnSaveFinished();
    else
        tal::web::RemovePendingSave();
}
