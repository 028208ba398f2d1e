#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

CTadexSystemMgr& CTadexSystemMgr::GetInstance() {
    static CTadexSystemMgr manager;
    return manager;
}

MailRecord* CTadexSystemMgr::Find(int type, uint64_t mailId) {
    MailBox* box = Box(type);
    if (!box) return nullptr;
    auto it = box->find(mailId);
    return it == box->end() ? nullptr : &it->second;
}

bool CTadexSystemMgr::Insert(int type, const MailRecord& mail) {
    MailBox* box = Box(type);
    return box && box->emplace(mail.mailId, mail).second;
}

void CTadexSystemMgr::ClearBox(int type) {
    if (MailBox* box = Box(type)) box->clear();
}

void CTadexSystemMgr::Clear() {
    for (MailBox& box : boxes_) box.clear();
    listComplete = false;
    currentBoxType = 0;
    currentMailId = 0;
    noticeValue = 0;
    receiver = Receiver();
}
