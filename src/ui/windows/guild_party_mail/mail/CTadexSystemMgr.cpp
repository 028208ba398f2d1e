/*
 * Holds the mailbox in one map per open type, behind a single instance that is made and destroyed
 * explicitly. Lookups by type go through List, so a bad type ends in null, false or 0 instead of
 * an index outside the array.
 */
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/MadeGameState.h"

CTadexSystemMgr* CTadexSystemMgr::instance_ = nullptr;

CTadexSystemMgr::CTadexSystemMgr() { ready = 1; }

bool CTadexSystemMgr::CreateInstance() {
    if (instance_) return false;
    instance_ = new CTadexSystemMgr;
    if (instance_->ready) return true;
    delete instance_;
    instance_ = nullptr;
    return false;
}

void CTadexSystemMgr::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

CTadexSystemMgr::lcMail* CTadexSystemMgr::Find(int type, int64_t mailId) {
    MailList* list = List(type);
    if (!list) return nullptr;
    auto it = list->find(mailId);
    return it == list->end() ? nullptr : &it->second;
}

bool CTadexSystemMgr::Insert(int type, int64_t mailId, const lcMail& mail) {
    MailList* list = List(type);
    if (!list) return false;
    // A full box takes no new mail (a known id is still found and kept);
    // the server pages far fewer than this to any player.
    if (list->size() >= kMaxMailsPerBox) return false;
    return list->emplace(mailId, mail).second;
}

void CTadexSystemMgr::ClearList(int type) {
    if (MailList* list = List(type)) list->clear();
}

int64_t CTadexSystemMgr::HighestId(int type) {
    MailList* list = List(type);
    // The map is ordered by mail id, so its last entry has the highest one.
    return list && !list->empty() ? list->rbegin()->first : 0;
}

void CTadexSystemMgr::ClearAll() {
    for (MailList& list : lists_) list.clear();
    if (CGameState* state = MadeGameState()) state->ClearMailItems();
    currentMailId = 0;
    currentOpenType = 0;
}

void CTadexSystemMgr::PurgeDeleted() {
    // Erasing ends the life of these mails, so a pointer that Find gave for one of them must not
    // be used afterwards. Pointers to the mails that remain stay valid, as map entries do not
    // move.
    for (MailList& list : lists_)
        std::erase_if(list, [](const auto& entry) { return entry.second.deleted == 1; });
}
