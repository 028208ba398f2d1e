/*
 * Sends one character's skill level document to the web service as a form post. Init stores the
 * request's values, Run posts them and records the outcome, and Complete takes the save off the
 * pending count that the manager raised when it posted the work.
 */
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataSaveAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/PendingWebSaves.h"
#include "contents/http/WebForm.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kCharacterSaveSource = "contents\\characterlinkeduserdata\\ccharacterlinkeduserdatasaveasyncwork";
}

CCharacterLinkedUserDataSaveAsyncWork::CCharacterLinkedUserDataSaveAsyncWork() {
    name = tal::asyncwork::kCharacterLinkedUserDataSave;
}

void CCharacterLinkedUserDataSaveAsyncWork::Init(int32_t accountId, int32_t characterId, std::string worldName,
                                                 std::string url, std::string token, std::string document) {
    // The work owns these strings, so Run does not depend on the manager's members, which may
    // already belong to another character.
    inputs = {accountId, characterId, std::move(worldName), std::move(url), std::move(token), std::move(document)};
    key = tal::asyncwork::kCharacterLinkedUserDataKey;
    result = {__LINE__, kCharacterSaveSource, "unknwon", false};
}

bool CCharacterLinkedUserDataSaveAsyncWork::Run() {
    const auto& [accountId, characterId, worldName, url, token, document] = inputs;
    // The casts undo the manager's cast to int32_t: id 3000000000 travels as -1294967296 and is
    // 3000000000 again here. The token goes out as raw bytes, while the world name and the
    // document are converted to UTF-8.
    const tal::web::PostOutcome out =
        tal::web::PostForm(url, {{"AID", tal::web::IdText(static_cast<uint32_t>(accountId))},
                                 {"GID", tal::web::IdText(static_cast<uint32_t>(characterId))},
                                 {"AuthToken", token, tal::web::FormField::kBytes},
                                 {"WorldName", CCURLMgr::AnsiToUtf8(worldName)},
                                 {"data", CCURLMgr::AnsiToUtf8(document)}});
    if (out.Succeeded())
        result = {__LINE__, kCharacterSaveSource, "good", true};
    else
        result = {__LINE__, kCharacterSaveSource, "fail", false};
    return false;
}

// Shut-down waits for this save like for every other.
void CCharacterLinkedUserDataSaveAsyncWork::Complete() { tal::web::RemovePendingSave(); }
