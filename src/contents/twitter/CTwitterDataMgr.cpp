/*
 * Keeps the two web addresses that screenshot posting needs and turns a post into background work.
 * Creating the instance reads both addresses from the scripts. Send hands the current identity,
 * the upload address, the text and the image path to the async work manager, and the outcome comes
 * back through OnSent as one chat line. MakeAuthAddress stands apart from that path and uses only
 * the auth address.
 */
#include "contents/twitter/CTwitterDataMgr.h"

#include <cstdio>

#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/browser/WebAddress.h"
#include "contents/http/WebIdentity.h"
#include "contents/http/WebServiceUrl.h"
#include "foundation/Log.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

namespace {
constexpr uint32_t kPostChatRed = 255;
}

CTwitterDataMgr* CTwitterDataMgr::instance_ = nullptr;

bool CTwitterDataMgr::CreateInstance() {
    // A second call returns false and leaves the existing instance and its addresses as they are.
    if (instance_) return false;
    instance_ = new CTwitterDataMgr;
    if (!instance_->GetUrl()) tal::LogLine("no TwitterDataUrl addresses: screenshot posting is off");
    return true;
}

void CTwitterDataMgr::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

bool CTwitterDataMgr::GetUrl() {
    uploadUrl_ = tal::web::LuaUrl("TwitterDataUrl", "Upload");
    authUrl_ = tal::web::LuaUrl("TwitterDataUrl", "Auth");
    ready_ = !uploadUrl_.empty() && !authUrl_.empty();
    return ready_;
}

void CTwitterDataMgr::SetUrls(std::string upload, std::string auth) {
    uploadUrl_ = std::move(upload);
    authUrl_ = std::move(auth);
    ready_ = !uploadUrl_.empty() && !authUrl_.empty();
}

void CTwitterDataMgr::Send(std::string text, std::string imagePath) {
    tal::ClientAsyncWorkMgr* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity identity = tal::web::CurrentWebIdentity();
    // The identity is read at each send, so the work carries the account and token that are
    // current at this moment.
    works->PostTwitterDataSend(static_cast<int32_t>(identity.accountId), identity.TokenBytes(), uploadUrl_,
                               std::move(text), std::move(imagePath));
}

void CTwitterDataMgr::OnSent(AsyncWorkResult result) {
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(result.ok ? kMsgPosted : kMsgPostFailed), kPostChatRed, 0, 0);
}

std::string CTwitterDataMgr::MakeAuthAddress() const {
    if (authUrl_.empty()) return {};
    const tal::web::WebIdentity identity = tal::web::CurrentWebIdentity();
    char aid[16] = {};
    std::snprintf(aid, sizeof aid, "%lu", static_cast<unsigned long>(identity.accountId));
    std::string address = authUrl_ + "?AID=" + aid + "&AuthToken=" + tal::browser::PercentEncode(identity.TokenBytes());
    // A cut address would carry a cut token: none at all instead (the address itself is never logged).
    if (address.size() > kMaxAuthAddress) {
        // 1023 characters still pass; from 1024 on the caller gets the same empty string as for a
        // missing auth address.
        tal::LogLine("the link page's address is too long: linking is off");
        return {};
    }
    return address;
}
