/*
 * Fetches one guild emblem image with a form post and hands the outcome to CEmblemDataMgr. Init
 * stores the request and clears what an earlier use left, Run performs the post, and Complete
 * delivers the result, status and body together with the guild id and version asked for.
 */
#include "contents/emblem/CEmblemDataDownloadAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/emblem/CEmblemDataMgr.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebForm.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CEmblemDataDownloadAsyncWork::CEmblemDataDownloadAsyncWork() { name = tal::asyncwork::kEmblemDownload; }

void CEmblemDataDownloadAsyncWork::Init(std::string a1, int32_t a2, std::string a3, std::string a4, int32_t a5,
                                        int32_t a6) {
    inputs = {std::move(a1), a2, std::move(a3), std::move(a4), a5, a6};
    key = tal::asyncwork::TickKey();
    // A reused work starts with nothing of its last request.
    result = AsyncWorkResult{};
    // OnDownloaded accepts just 200, so this start value reads as a failure until Run stores a
    // real status.
    status = 500;
    body.clear();
}

bool CEmblemDataDownloadAsyncWork::Run() {
    const auto& [url, aid, token, world, guildId, version] = inputs;
    const std::vector<tal::web::FormField> fields = {
        {"AID", tal::web::IdText(static_cast<uint32_t>(aid)), tal::web::FormField::kText},
        {"AuthToken", token, tal::web::FormField::kBytes},
        {"WorldName", CCURLMgr::AnsiToUtf8(world), tal::web::FormField::kText},
        {"GDID", tal::web::IdText(static_cast<uint32_t>(guildId)), tal::web::FormField::kText},
        {"Version", tal::web::IdText(static_cast<uint32_t>(version)), tal::web::FormField::kText},
    };
    tal::web::PostOutcome outcome = tal::web::PostForm(url, fields, CEmblemDataMgr::kMaxDownloadBytes);
    result.code = __LINE__;
    result.file = __FILE__;
    result.ok = outcome.Succeeded();
    result.message = result.ok ? "good" : "fail";
    // An outcome with a nonzero code leaves the 500 from Init in place.
    if (outcome.code == 0) status = outcome.status;
    // Moved, not copied, as the outcome is not used again; after a failure the body stays empty.
    if (result.ok) body = std::move(outcome.body);
    return false;
}

void CEmblemDataDownloadAsyncWork::Complete() {
    // The manager may have been destroyed while the request ran; the reply is then dropped.
    // Elements 4 and 5 are the guild id and the version.
    if (CEmblemDataMgr* service = CEmblemDataMgr::GetInstancePtr())
        service->OnDownloaded(result, status, body, std::get<4>(inputs), std::get<5>(inputs));
}
