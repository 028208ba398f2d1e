/*
 * Uploads one guild emblem image file with a form post and hands the reply to CEmblemDataMgr. Init
 * stores the request and clears the last reply, Run sends the file with its type and keeps the
 * answer's text, and Complete passes the outcome on with the guild id.
 */
#include "contents/emblem/CEmblemDataUploadAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/emblem/CEmblemDataMgr.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebForm.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"
#include "platform/Fs.h"

#include <cctype>

CEmblemDataUploadAsyncWork::CEmblemDataUploadAsyncWork() { name = tal::asyncwork::kEmblemUpload; }

void CEmblemDataUploadAsyncWork::Init(std::string a1, int32_t a2, std::string a3, std::string a4, int32_t a5,
                                      std::string a6) {
    inputs = {std::move(a1), a2, std::move(a3), std::move(a4), a5, std::move(a6)};
    key = tal::asyncwork::TickKey();
    result = AsyncWorkResult{};
    body.clear();
}

std::string CEmblemDataUploadAsyncWork::ImageType(const std::string& imagePath) {
    // A path of three characters or fewer is taken whole, which also keeps the subtraction from
    // wrapping. "emblem.bmp" gives "BMP", but "a.jpeg" gives "PEG".
    std::string type = imagePath.size() > 3 ? imagePath.substr(imagePath.size() - 3) : imagePath;
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return type;
}

bool CEmblemDataUploadAsyncWork::Run() {
    const auto& [url, aid, token, world, guildId, imagePath] = inputs;
    const std::vector<tal::web::FormField> fields = {
        {"AID", tal::web::IdText(static_cast<uint32_t>(aid)), tal::web::FormField::kText},
        {"AuthToken", token, tal::web::FormField::kBytes},
        {"WorldName", CCURLMgr::AnsiToUtf8(world), tal::web::FormField::kText},
        {"GDID", tal::web::IdText(static_cast<uint32_t>(guildId)), tal::web::FormField::kText},
        {"ImgType", CCURLMgr::AnsiToUtf8(ImageType(imagePath)), tal::web::FormField::kText},
        // The game path becomes the file on this disk (separators, case, UTF-8).
        {"Img", tal::platform::ResolveGamePath(imagePath), tal::web::FormField::kFile},
    };
    tal::web::PostOutcome outcome = tal::web::PostForm(url, fields);
    result.code = __LINE__;
    result.file = __FILE__;
    result.ok = outcome.Succeeded();
    result.message = result.ok ? "good" : "fail";
    // After a failure the body stays as Init left it, empty, and OnUploaded stops at the result
    // before parsing.
    if (result.ok) body = CCURLMgr::Utf8ToAnsi(outcome.body);
    return false;
}

void CEmblemDataUploadAsyncWork::Complete() {
    // Failures are passed on too, because OnUploaded is what clears the pending flag; skipping
    // them would block later uploads.
    if (CEmblemDataMgr* service = CEmblemDataMgr::GetInstancePtr())
        service->OnUploaded(result, body, std::get<4>(inputs));
}
