/*
 * Decides what happens to each arriving join request: dropped, shown at once or queued.
 * OnJoinRequest opens the window for the first one and queues the rest while it exists. After an
 * answer, ShowNextRequest feeds the same window from the queue and closes it when nothing is left.
 * The block list is consulted both on arrival and on leaving the queue.
 */
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyMgr.h"

#include "foundation/Log.h"
#include "foundation/MessageFormat.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <new>

bool UIRequestJoinPartyMgr::CreateInstance() {
    // False also means that an instance already exists, which is then left untouched.
    if (instance_) return false;
    auto* made = new (std::nothrow) UIRequestJoinPartyMgr;
    if (!made || !made->initialised_) {
        delete made;
        instance_ = nullptr;
        return false;
    }
    instance_ = made;
    return true;
}

void UIRequestJoinPartyMgr::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

bool UIRequestJoinPartyMgr::IsBlocked(uint32_t AID) const {
    return std::find(blocked_.begin(), blocked_.end(), AID) != blocked_.end();
}

void UIRequestJoinPartyMgr::Block(uint32_t AID) {
    if (IsBlocked(AID)) return;
    // Makes room before adding, so the list never exceeds kMaxBlocked; the oldest entry goes
    // first.
    if (blocked_.size() >= kMaxBlocked) {
        tal::Logf("join requests: block list full, account %u unblocked", blocked_.front());
        blocked_.pop_front();
    }
    blocked_.push_back(AID);
}

void UIRequestJoinPartyMgr::OnJoinRequest(uint32_t AID, uint32_t GID, const std::string& name, uint16_t level,
                                          uint16_t job) {
    if (IsBlocked(AID)) return;
    JoinRequestRecord record;
    // Cuts at the first zero byte, as a fixed-size name field may carry padding; without one, find
    // gives npos and the whole name is kept.
    record.name = name.substr(0, name.find('\0'));
    tal::CutText(record.name, kNameBytes);
    record.GID = GID;
    record.AID = AID;
    record.job = job;
    record.level = level;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // An existing window means a request is already on show, so this one must wait.
    if (windows.GetWindow(kWindowId)) {
        if (pending_.size() >= kMaxPending) {
            tal::Logf("join requests: queue full, request of account %u dropped", AID);
            return;
        }
        pending_.push_back(std::move(record));
        return;
    }
    // The record is a local, so its address is good only during the call and the window has to
    // copy what it needs.
    if (UIWindow* window = windows.MakeWindow(kWindowId))
        window->SendMsg(nullptr, kMsgShow, reinterpret_cast<intptr_t>(&record));
}

void UIRequestJoinPartyMgr::ShowNextRequest() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (;;) {
        if (pending_.empty()) {
            windows.DeleteWindow(kWindowId);
            return;
        }
        UIWindow* window = windows.GetWindow(kWindowId);
        if (!window) return;
        JoinRequestRecord next = std::move(pending_.front());
        pending_.pop_front();
        // The account may have been blocked after this request was queued, so the loop skips it
        // and tries the next.
        if (IsBlocked(next.AID)) continue;
        window->SendMsg(nullptr, kMsgShow, reinterpret_cast<intptr_t>(&next));
        return;
    }
}
