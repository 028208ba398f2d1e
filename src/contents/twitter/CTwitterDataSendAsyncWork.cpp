/*
 * Carries one screenshot post from request to outcome. Init stores all that the request needs, Run
 * builds the form and posts it, and Complete hands the stored result to the manager.
 */
#include "contents/twitter/CTwitterDataSendAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebForm.h"
#include "contents/twitter/CTwitterDataMgr.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"
#include "platform/Fs.h"

namespace {
constexpr char kSourceFile[] = "contents\\twitter\\ctwitterdatasendasyncwork";
}

CTwitterDataSendAsyncWork::CTwitterDataSendAsyncWork() { name = tal::asyncwork::kTwitterDataSend; }

void CTwitterDataSendAsyncWork::Init(int32_t accountId, std::string token, std::string url, std::string text,
                                     std::string imagePath) {
    // Undoes the manager's signed cast: account 3000000000 arrives as -1294967296 and becomes
    // 3000000000 again.
    accountId_ = static_cast<uint32_t>(accountId);
    token_ = std::move(token);
    url_ = std::move(url);
    text_ = std::move(text);
    // The file part reads the disk, so a game path (backslashes, any case) is resolved here.
    imagePath_ = tal::platform::ResolveGamePath(imagePath);
    key = tal::asyncwork::TickKey();
    // Starts as a failure, so ok turns true only through a successful Run.
    result_ = {__LINE__, kSourceFile, "unknwon", false};
}

bool CTwitterDataSendAsyncWork::Run() {
    const std::vector<tal::web::FormField> fields = {
        {"image", imagePath_, tal::web::FormField::kFile},
        {"tweet", CCURLMgr::AnsiToUtf8(text_), tal::web::FormField::kText},
        {"AID", tal::web::IdText(accountId_), tal::web::FormField::kText},
        {"AuthToken", token_, tal::web::FormField::kBytes},
        {"submit", "submit", tal::web::FormField::kText},
    };
    const tal::web::PostOutcome outcome = tal::web::PostForm(url_, fields);
    // An error page is no post: only a 2xx answer counts.
    if (outcome.Succeeded())
        result_ = {__LINE__, kSourceFile, "success", true};
    else
        result_ = {__LINE__, kSourceFile, "fail", false};
    // The same value is returned for success and failure; the outcome travels only in result_.
    return false;
}

void CTwitterDataSendAsyncWork::Complete() {
    // The manager may have been destroyed while the work was pending; the result is then dropped.
    if (CTwitterDataMgr* mgr = CTwitterDataMgr::GetInstance()) mgr->OnSent(result_);
}
