#pragma once
// The mail manager: what the client knows of the mailbox. Three lists, one
// per open type, of mails by 64-bit mail id; the mail being read; the shown
// mail count (status 824) and whether the server's list has arrived. The
// mail packets fill it; the mail windows read it. Main thread only.
#include "script/ItemInfo.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTadexSystemMgr {
public:
    static constexpr int kOpenTypes = 3;
    static constexpr int kMaxAttachments = 5;
    // Mails one box holds at most.
    static constexpr size_t kMaxMailsPerBox = 1000;
    static constexpr int kAttachmentSize = 59;
    static constexpr uint8_t kMoneyLeft = 2;
    static constexpr uint8_t kItemsLeft = 4;
    static constexpr uint8_t kNoReply = 8;
    static constexpr size_t kSenderBytes = 24;

    // One mail.
    struct lcMail {
        uint8_t read = 0;
        uint8_t flags = 0;   // kMoneyLeft, kItemsLeft, kNoReply
        std::string sender;  // the 24 received bytes, zeros included
        int64_t expiryTime = 0;  // calendar seconds
        std::string title;
        std::string body;  // empty until read
        uint8_t attachmentCount = 0;
        std::array<uint8_t, kMaxAttachments * kAttachmentSize> attachments{};
        int64_t money = 0;
        uint8_t deleted = 0;

        // The sender up to its first zero byte.
        std::string SenderName() const { return sender.substr(0, sender.find('\0')); }
    };
    using MailList = std::map<int64_t, lcMail>;

    // False when the manager exists already or could not be made.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance and after DestroyInstance.
    static CTadexSystemMgr* GetInstance() { return instance_; }

    static bool IsOpenType(int type) { return type >= 0 && type < kOpenTypes; }

    // Null for an open type outside 0..2.
    MailList* List(int type) { return IsOpenType(type) ? &lists_[static_cast<size_t>(type)] : nullptr; }
    // Null when the list of that type does not hold the id.
    lcMail* Find(int type, int64_t mailId);
    // A mail already held keeps what it has (read flag, flags, body); false
    // then, and for an open type outside 0..2.
    bool Insert(int type, int64_t mailId, const lcMail& mail);
    void ClearList(int type);
    // The highest id held for a type; 0 for an empty list.
    int64_t HighestId(int type);
    // The three lists emptied, the current mail and open type zeroed; the
    // shown count and the list-received flag stay.
    void ClearAll();
    // Mails the server confirmed deleted leave their lists.
    void PurgeDeleted();

    uint8_t ready = 0;
    int64_t currentMailId = 0;
    uint8_t currentOpenType = 0;
    int32_t shownMailCount = 0;
    uint8_t listReceived = 0;

    // The receiver the compose window shows: the checked character, or the
    // name it was opened for (character id 0).
    struct Receiver {
        uint32_t characterId = 0;
        uint16_t job = 0;
        uint16_t level = 0;
        std::string name;
    };
    Receiver receiver;

private:
    CTadexSystemMgr();
    std::array<MailList, kOpenTypes> lists_;
    static CTadexSystemMgr* instance_;
};
