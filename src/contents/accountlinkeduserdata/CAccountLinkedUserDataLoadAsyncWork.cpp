/*
 * Fetches an account's stored settings by a form post. Init sets the inputs and a failed result,
 * Run posts and overwrites that result on success, and Complete hands result and reply to the
 * settings manager.
 */
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataLoadAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebForm.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kAccountLoadSource = "contents\\accountlinkeduserdata\\caccountlinkeduserdataloadasyncwork";
}

CAccountLinkedUserDataLoadAsyncWork::CAccountLinkedUserDataLoadAsyncWork() {
    name = tal::asyncwork::kAccountLinkedUserDataLoad;
}

void CAccountLinkedUserDataLoadAsyncWork::Init(int32_t accountId, std::string worldName, std::string url,
                                               std::string token) {
    inputs = {accountId, std::move(worldName), std::move(url), std::move(token)};
    key = tal::asyncwork::TickKey();
    // Clearing the old reply and starting from a failed result keeps a second Init from delivering
    // what an earlier request left behind.
    body.clear();
    result = {__LINE__, kAccountLoadSource, "unknwon", false};
}

bool CAccountLinkedUserDataLoadAsyncWork::Run() {
    const auto& [accountId, worldName, url, token] = inputs;
    const tal::web::PostOutcome out =
        tal::web::PostForm(url, {{"AID", tal::web::IdText(static_cast<uint32_t>(accountId))},
                                 {"AuthToken", token, tal::web::FormField::kBytes},
                                 {"WorldName", CCURLMgr::AnsiToUtf8(worldName)}});
    if (out.Succeeded()) {
        // Text is UTF-8 on the wire and ANSI in the client, so the world name is converted on the
        // way out and the reply on the way in.
        body = CCURLMgr::Utf8ToAnsi(out.body);
        result = {__LINE__, kAccountLoadSource, "good", true};
    }
    // False is returned on success too; the outcome travels in result.
    return false;
}

void CAccountLinkedUserDataLoadAsyncWork::Complete() {
    // The manager may have been destroyed while the request ran; the reply is then dropped.
    if (CAccountLinkedUserDataMgr* mgr = CAccountLinkedUserDataMgr::GetInstance())
        mgr->OnLoaded(result, static_cast<uint32_t>(std::get<0>(inputs)), std::get<1>(inputs), body);
}
