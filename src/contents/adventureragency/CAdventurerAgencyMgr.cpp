/*
 * Posts the recruitment board's web requests and turns their replies into state, chat lines and
 * window updates. Each request reads the current web identity, builds its URL and hands both to
 * the async work manager; the work's completion later calls the matching reply handler here. The
 * handlers share one pattern: a failed transfer or unparsable body ends the handling, then the
 * outcome key is judged, and only an accepted reply changes the list or the recruiting flag. The
 * board window may be absent or a placeholder, so its extra calls go through a checked cast.
 */
#include "contents/adventureragency/CAdventurerAgencyMgr.h"

#include <json/value.h>

#include <new>

#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/WebIdentity.h"
#include "contents/http/WebReply.h"
#include "contents/http/WebServiceUrl.h"
#include "contents/adventureragency/AdvenPartyBoard.h"
#include "contents/adventureragency/PartyReplyFields.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

using tal::partyboard::AdvenPartyBoard;
using tal::partyboard::kBoardListArrived;
using tal::partyboard::kBoardWindowId;
using tal::partyboard::kControlNotice;
using tal::partyboard::kRefreshControl;

CAdventurerAgencyMgr* CAdventurerAgencyMgr::instance_ = nullptr;

namespace {

constexpr uint32_t kRefusedColour = 0x0000FF;
constexpr uint32_t kDoneColour = 0xFFFF64;
constexpr int kMsgRegisterFailed = 3417;
constexpr int kMsgRegistered = 3418;
constexpr int kMsgStopped = 3459;
constexpr int kMsgCannotStop = 3507;

// Indexed directly by RequestKind, so the order must match that enum: kDel is 3 and picks
// "/party/del". A new kind needs its path at the same position.
const char* const kPaths[] = {"/party/add", "/party/list", "/party/search", "/party/del", "/party/get", "/party/change"};

void BoardChat(int message, uint32_t colour) { tal::ChatLine(MsgStr(message), colour); }

// A refused reply carries 2 or 3 under its outcome key; a value of the wrong
// kind drops the reply like one that does not parse.
enum class BoardVerdict { kDrop, kRefused, kAccepted };
// Only 2 and 3 refuse; 1 or any other number that can be read counts as accepted. The key differs
// by request: "Result" for add, del and change, "Type" for the list and the player's own record.
BoardVerdict JudgeBoardReply(const Json::Value& root, const char* key) {
    int32_t value = 0;
    if (!tal::partyboard::ReadInt(root, key, 0, value)) return BoardVerdict::kDrop;
    return (value == 2 || value == 3) ? BoardVerdict::kRefused : BoardVerdict::kAccepted;
}

// Gives null for a null window and for one that does not implement the board interface, such as
// the placeholder, so callers must test the result.
AdvenPartyBoard* BoardOf(UIWindow* window) { return dynamic_cast<AdvenPartyBoard*>(window); }

// Acts as if the refresh control (400) had been used on the board, leaving the reload to the
// window. Null is accepted, which lets callers pass a window lookup straight in.
void NotifyBoardRefresh(UIWindow* board) {
    if (board) board->SendMsg(nullptr, kControlNotice, kRefreshControl, 0, 0);
}

}  // namespace

// False means either that an instance already exists, which is then kept, or that the allocation
// failed.
bool CAdventurerAgencyMgr::CreateInstance() {
    if (instance_) return false;
    instance_ = new (std::nothrow) CAdventurerAgencyMgr;
    return instance_ != nullptr;
}

// Clearing the pointer matters: works that complete later find no manager and skip their handler,
// and CreateInstance can succeed again.
void CAdventurerAgencyMgr::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

// The override replaces only the base address; the path is appended unchanged, so it should not
// end in a slash.
std::string CAdventurerAgencyMgr::GetUrl(RequestKind kind) const {
    const char* path = kPaths[kind];
    if (!urlBaseOverride_.empty()) return urlBaseOverride_ + path;
    return tal::web::BuiltInUrl(path);
}

// Without a work manager the request is dropped silently, as in the other requests. Ids, world and
// token are read at the time of posting, so they belong to the character playing now.
void CAdventurerAgencyMgr::RequestRegister(const CAdvenPartyInfo& record) {
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
    works->PostRegisterParty(static_cast<int32_t>(id.accountId), static_cast<int32_t>(id.characterId), id.worldName,
                             GetUrl(kAdd), id.TokenBytes(), record);
}

// Mode 0 makes the work ignore the filter, so an empty record is enough here.
void CAdventurerAgencyMgr::RequestPartyList(int32_t page) {
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
    works->PostLoadPartyList(static_cast<int32_t>(id.accountId), static_cast<int32_t>(id.characterId), id.worldName,
                             GetUrl(kList), id.TokenBytes(), 0, CAdvenPartyInfo(), page);
}

// Uses the same work as the plain list, but mode 1 makes it send the filter fields. The reply also
// comes back through OnPartyList and replaces the same list.
void CAdventurerAgencyMgr::RequestSearch(const CAdvenPartyInfo& filter, int32_t page) {
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
    works->PostLoadPartyList(static_cast<int32_t>(id.accountId), static_cast<int32_t>(id.characterId), id.worldName,
                             GetUrl(kSearch), id.TokenBytes(), 1, filter, page);
}

void CAdventurerAgencyMgr::RequestMyParty() {
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
    works->PostLoadMyParty(static_cast<int32_t>(id.accountId), static_cast<int32_t>(id.characterId), id.worldName,
                           GetUrl(kGet), id.TokenBytes());
}

// Stops the player's own recruitment, and does nothing unless the flag says one is running.
// RequestStopRecruitingOf has no such check.
void CAdventurerAgencyMgr::RequestStopRecruiting() {
    if (!recruiting) return;
    RequestStopRecruitingOf(tal::web::CurrentWebIdentity().accountId);
}

// The target is remembered because the reply handler receives no account id; OnStopRecruiting
// compares it with the player's own to decide whether to write chat lines.
void CAdventurerAgencyMgr::RequestStopRecruitingOf(uint32_t masterAid) {
    stopTargetAid = masterAid;
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
    works->PostStopRecruiting(static_cast<int32_t>(id.accountId), id.worldName, GetUrl(kDel), id.TokenBytes(),
                              static_cast<int32_t>(masterAid));
}

void CAdventurerAgencyMgr::RequestChangeMaster(uint32_t toAid, uint32_t toGid, const std::string& toName) {
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
    works->PostChangePartyMaster(static_cast<int32_t>(id.accountId), static_cast<int32_t>(id.characterId),
                                 GetGameState().GetCharName(), static_cast<int32_t>(toAid),
                                 static_cast<int32_t>(toGid), toName, id.worldName, GetUrl(kChange),
                                 id.TokenBytes());
}

// Only an explicit refusal writes the failure line. A failed transfer, an unparsable body or an
// outcome of the wrong kind ends without any message and leaves the recruiting flag as it was.
void CAdventurerAgencyMgr::OnRegistered(const AsyncWorkResult& result, const std::string& reply) {
    Json::Value root;
    if (!result.ok || !tal::web::ParseWebReply(reply, root)) return;
    switch (JudgeBoardReply(root, "Result")) {
    case BoardVerdict::kDrop: return;
    case BoardVerdict::kRefused: return BoardChat(kMsgRegisterFailed, kRefusedColour);
    case BoardVerdict::kAccepted: break;
    }
    recruiting = true;
    BoardChat(kMsgRegistered, kDoneColour);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* board = windows.GetWindow(kBoardWindowId))
        NotifyBoardRefresh(board);
    else
        windows.MakeWindow(kBoardWindowId);  // a new board asks for its first page itself
}

// Records are gathered in a local vector and moved into partyList only at the end, so one bad
// record leaves the old list whole. Null data is valid and empties the list. For an object the
// member values are read as records. Reading stops at 500, so a malformed record after that no
// longer fails the reply.
bool CAdventurerAgencyMgr::ParsePartyInfo(const Json::Value& data) {
    std::vector<CAdvenPartyInfo> records;
    if (!data.isNull()) {
        if (!data.isArray() && !data.isObject()) return false;
        for (const Json::Value& element : data) {
            if (records.size() == kMaxPartyRecords) break;
            CAdvenPartyInfo r;
            if (!tal::partyboard::ReadPartyRecord(element, r)) return false;
            records.push_back(std::move(r));
        }
    }
    partyList = std::move(records);
    return true;
}

// The page total and the records are both checked before the list or the window is touched, so a
// malformed reply leaves the board as it was.
void CAdventurerAgencyMgr::OnPartyList(const AsyncWorkResult& result, const std::string& reply) {
    Json::Value root;
    if (!result.ok || !tal::web::ParseWebReply(reply, root)) return;
    if (JudgeBoardReply(root, "Type") != BoardVerdict::kAccepted) return;
    int32_t totalPage = 0;
    if (!tal::partyboard::ReadInt(root, "totalPage", 0, totalPage)) return;
    if (!ParsePartyInfo(root.get("data", Json::Value()))) return;
    // The list has already been replaced here, since the board redraws its rows from it on the
    // message below. If no window can be made, the new list still stays.
    UIWindow* board = UIWindowMgr::GetInstance().MakeWindow(kBoardWindowId);
    if (!board) return;
    // A total of 0 is not passed on, so the board keeps the page count it had.
    if (totalPage != 0)
        if (AdvenPartyBoard* view = BoardOf(board)) view->SetPageTotal(totalPage);
    board->SendMsg(nullptr, kBoardListArrived, 0, 0, 0);
}

// Null data means the player has no recruitment and clears the flag; a readable record sets it. A
// record that cannot be read changes neither the flag nor the board.
void CAdventurerAgencyMgr::OnMyParty(const AsyncWorkResult& result, const std::string& reply) {
    Json::Value root;
    if (!result.ok || !tal::web::ParseWebReply(reply, root)) return;
    if (JudgeBoardReply(root, "Type") != BoardVerdict::kAccepted) return;
    // get returns a value, not a reference into root; binding it to a const reference keeps that
    // temporary alive to the end of the function.
    const Json::Value& data = root.get("data", Json::Value());
    if (data.isNull()) {
        recruiting = false;
        if (AdvenPartyBoard* view = BoardOf(UIWindowMgr::GetInstance().MakeWindow(kBoardWindowId)))
            view->SetRecruitingState(false);
        return;
    }
    CAdvenPartyInfo record;
    if (!tal::partyboard::ReadPartyRecord(data, record)) return;
    if (AdvenPartyBoard* view = BoardOf(UIWindowMgr::GetInstance().MakeWindow(kBoardWindowId)))
        view->SetMyRecruitment(record);
    recruiting = true;
}

// Chat lines appear only when the stopped recruitment is the player's own. With account 5 playing
// and a stop sent for leader 7, own is false and both success and refusal stay silent.
void CAdventurerAgencyMgr::OnStopRecruiting(const AsyncWorkResult& result, const std::string& reply) {
    const bool own = stopTargetAid == tal::web::CurrentWebIdentity().accountId;
    // Unlike the other handlers, a failed transfer is reported here too, with the same line as a
    // refusal.
    if (!result.ok) {
        if (own) BoardChat(kMsgCannotStop, kRefusedColour);
        return;
    }
    Json::Value root;
    if (!tal::web::ParseWebReply(reply, root)) return;
    switch (JudgeBoardReply(root, "Result")) {
    case BoardVerdict::kDrop: return;
    case BoardVerdict::kRefused:
        if (own) BoardChat(kMsgCannotStop, kRefusedColour);
        return;
    case BoardVerdict::kAccepted: break;
    }
    if (own) BoardChat(kMsgStopped, kDoneColour);
    recruiting = false;
    // Looks the board up instead of making it, so a stop does not open a board that is not there.
    if (UIWindow* board = UIWindowMgr::GetInstance().GetWindow(kBoardWindowId)) {
        if (AdvenPartyBoard* view = BoardOf(board)) view->HideStopControl();
        NotifyBoardRefresh(board);
    }
}

// Success only refreshes an existing board, and the recruiting flag is not touched. Failures and
// refusals are silent.
void CAdventurerAgencyMgr::OnChangeMaster(const AsyncWorkResult& result, const std::string& reply) {
    Json::Value root;
    if (!result.ok || !tal::web::ParseWebReply(reply, root)) return;
    if (JudgeBoardReply(root, "Result") != BoardVerdict::kAccepted) return;
    NotifyBoardRefresh(UIWindowMgr::GetInstance().GetWindow(kBoardWindowId));
}
