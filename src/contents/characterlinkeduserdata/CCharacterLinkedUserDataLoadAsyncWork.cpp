/*
 * Posts a character's ids, token and world name to a URL and hands the reply to the manager. Init
 * must run before Run, and Run before Complete, as they share inputs, body and result. A failed
 * post leaves the result as Init set it, so Complete reports failure with an empty body.
 */
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataLoadAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataMgr.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebForm.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kCharacterLoadSource = "contents\\characterlinkeduserdata\\ccharacterlinkeduserdataloadasyncwork";
}

CCharacterLinkedUserDataLoadAsyncWork::CCharacterLinkedUserDataLoadAsyncWork() {
    name = tal::asyncwork::kCharacterLinkedUserDataLoad;
}

void CCharacterLinkedUserDataLoadAsyncWork::Init(int32_t accountId, int32_t characterId, std::string worldName,
                                                 std::string url, std::string token) {
    inputs = {accountId, characterId, std::move(worldName), std::move(url), std::move(token)};
    key = tal::asyncwork::TickKey();
    // Without this, a work item initialised again could report its previous reply after a failed
    // post.
    body.clear();
    result = {__LINE__, kCharacterLoadSource, "unknwon", false};
}

bool CCharacterLinkedUserDataLoadAsyncWork::Run() {
    const auto& [accountId, characterId, worldName, url, token] = inputs;
    const tal::web::PostOutcome out =
        tal::web::PostForm(url, {{"AID", tal::web::IdText(static_cast<uint32_t>(accountId))},
                                 {"GID", tal::web::IdText(static_cast<uint32_t>(characterId))},
                                 {"AuthToken", token, tal::web::FormField::kBytes},
                                 {"WorldName", CCURLMgr::AnsiToUtf8(worldName)}});
    if (out.Succeeded()) {
        body = CCURLMgr::Utf8ToAnsi(out.body);
        result = {__LINE__, kCharacterLoadSource, "good", true};
    }
    // False either way: success shows in result, not in the return value.
    return false;
}

void CCharacterLinkedUserDataLoadAsyncWork::Complete() {
    // With no manager the reply is dropped.
    if (CCharacterLinkedUserDataMgr* mgr = CCharacterLinkedUserDataMgr::GetInstance())
        mgr->OnLoaded(result, static_cast<uint32_t>(std::get<0>(inputs)), static_cast<uint32_t>(std::get<1>(inputs)),
                      std::get<2>(inputs), body);
}
