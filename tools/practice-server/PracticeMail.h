#pragma once
// The practice server's mailboxes: one per character (by id, so a rename
// keeps it and a new character of an old name starts empty), shared by every
// connected client and kept while the server runs. A player lists, reads,
// empties and deletes the mails of their box and writes new ones: the
// server opens a draft, moves attached items out of the writer's bag into
// it, and on sending checks the recipient, the money with its fee and the
// items again before the mail lands in the recipient's box; a full box
// refuses new mail. A character's first box starts with a welcome mail
// carrying an item and some florin.
#include "network/ItemPackets.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tal::practice {

class PracticeItems;

class PracticeMail {
public:
    static constexpr uint16_t kNotice = 0x09E7, kRead = 0x09EA, kReadReply = 0x09EB, kSent = 0x09ED,
                              kTakeMoney = 0x09F1, kMoneyTaken = 0x09F2, kTakeItems = 0x09F3, kItemsTaken = 0x09F4,
                              kDelete = 0x09F5, kDeleted = 0x09F6, kWriteEnd = 0x0A03, kAttach = 0x0A04,
                              kAttached = 0x0A05, kDetach = 0x0A06, kDetached = 0x0A07, kWrite = 0x0A08,
                              kWriteOpened = 0x0A12, kCheck = 0x0A13, kChecked = 0x0A51, kSend = 0x0A6E,
                              kOpen = 0x0AC0, kRefresh = 0x0AC1, kList = 0x0AC2, kClose = 0x09E9,
                              // The older lists: a page added (refresh) and the list replaced (open).
                              kListAddedOld = 0x09F0, kListReplacedOld = 0x0A7D;
    static constexpr int kMaxAttachments = 5;
    static constexpr int64_t kItemFee = 2500;
    // Ids start above 2^31: a client that kept only 32 bits would show it.
    static constexpr uint64_t kFirstMailId = (uint64_t{1} << 31) + 1;
    static constexpr size_t kMaxMailsPerBox = 50;
    // Mails one account may send within a minute.
    static constexpr size_t kMaxSentPerMinute = 10;
    static constexpr int32_t kLifetimeSeconds = 30 * 24 * 3600;
    static constexpr uint32_t kWelcomeItem = 11701;
    static constexpr int16_t kWelcomeCount = 3;
    static constexpr int64_t kWelcomeMoney = 1200;

    struct Out {
        uint32_t to;  // the account the bytes go to
        std::vector<uint8_t> bytes;
    };
    struct Character {
        uint32_t charId = 0;
        uint16_t job = 0;
        uint16_t level = 0;
        std::string name;
    };
    struct Players {
        // Any character of the server by name, online or not.
        std::function<std::optional<Character>(const std::string& name)> findByName;
        // The account playing the character now; 0 when nobody does.
        std::function<uint32_t(const std::string& name)> onlineAccountOf;
    };
    // What one request did; the server resends the writer's bag or florin when told.
    struct Result {
        std::vector<Out> outs;
        bool bagChanged = false;
        bool moneyChanged = false;
    };

    // Tells a player that unread mail waits.
    static std::vector<uint8_t> NewMailNotice() { return {kNotice & 0xFF, kNotice >> 8, 1}; }
    // The number the inbox draws at its top: the client keeps it from status
    // 824 started on the player, whose second value is the count.
    static constexpr int16_t kCountStatus = 824;
    static std::vector<uint8_t> CountNotice(uint32_t accountId, size_t count);
    static int64_t Fee(int64_t money, int items) { return kItemFee * items + money * 2 / 100; }

    // The character's box, made on the first call, with the welcome mail when
    // `gift` (the character never had it); true when it holds a mail not read yet.
    bool Welcome(uint32_t charId, bool gift);
    // A mail request of the player (account, playing character) with their bag.
    // A packet of the wrong size gets no answer.
    // olderForms: the box's lists go out in the older form.
    Result Handle(uint32_t accountId, uint32_t charId, const std::string& name, PracticeItems& bag,
                  const std::vector<uint8_t>& packet, const Players& players, bool olderForms = false);
    // The character is gone: its box goes, and the florin and items of each
    // mail go back to a sender who still has a character, as a returned mail.
    // The new-mail notices of senders on line.
    std::vector<Out> DropBox(uint32_t charId, const Players& players);
    // The player left: the items of an unsent draft go back to the bag.
    void Leave(uint32_t accountId, PracticeItems& bag);

    size_t MailCount(uint32_t charId) const;

private:
    struct Mail {
        uint64_t id = 0;
        uint8_t read = 0;
        std::string sender;
        uint32_t senderCharId = 0;  // 0: the post itself
        std::string title;
        std::string body;
        std::vector<tal::net::ListItem> items;
        int64_t money = 0;
        int64_t expires = 0;  // seconds since 1970
    };
    struct Draft {
        std::vector<tal::net::ListItem> items;  // the bag indices they came from
    };
    using Box = std::map<uint64_t, Mail>;

    Box& BoxOf(uint32_t charId);
    Mail* Find(uint32_t charId, uint8_t type, uint64_t mailId);
    // False when the box is full: nothing in it is ever dropped for a newcomer.
    bool Deliver(uint32_t charId, const std::string& to, Mail mail, const Players& players, Result& result);
    static std::vector<uint8_t> List(const Box& box, uint64_t above, int64_t now);
    // The older form: the received box's entries with their count (at most 255).
    static std::vector<uint8_t> OlderList(uint16_t id, const Box& box, uint64_t above, int64_t now);
    static std::vector<uint8_t> ReadReply(const Mail& mail);
    static void GiveBack(Draft& draft, PracticeItems& bag);
    void Send(uint32_t accountId, uint32_t charId, const std::string& name, PracticeItems& bag, const uint8_t* p,
              size_t n, const Players& players, Result& result);

    std::map<uint32_t, Box> boxes_;  // by character id
    std::map<uint32_t, std::vector<uint32_t>> sentAt_;  // by account: the times (ms) of its last sends
    std::map<uint32_t, Draft> drafts_;
    uint64_t nextId_ = kFirstMailId;
};

}  // namespace tal::practice
