/*
 * Answers a player's mailbox packets and keeps boxes, drafts and send times in memory. Requests
 * reach MailRequest through the table; PracticeMail::Handle changes box, bag and purse and gathers
 * packets in a Result, which MailRequest sends after the refreshed bag and purse. Writing follows
 * an order: kWrite opens a draft, kAttach and kDetach move items between bag and draft, kSend
 * turns the draft into a mail. Attached items live in the draft and not in the bag, so code that
 * drops a draft must first give them back or move them into a mail.
 */
#include "PracticeMail.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "PracticeItems.h"
#include "network/GamePackets.h"
#include "platform/Clock.h"

#include <algorithm>
#include <ctime>

namespace tal::practice {
namespace {

using tal::net::ListItem;

constexpr size_t kMailNameField = 24;
// The fixed part of a send packet: id 2, length 2, two names of 24, money 8, title size 2, body
// size 2 and recipient id 4 make 68. Title and body follow it.
constexpr size_t kMailSendHeader = 68;
// Keeps a list under the 65535 bytes that its two-byte length field can express.
constexpr size_t kMailMaxListBytes = 60000;
constexpr uint8_t kMailMoneyFlag = 2, kMailItemsFlag = 4;
// Counted per attached entry, not per unit: three entries weigh 30 whatever their counts.
constexpr int16_t kMailWeightPerItem = 10;
constexpr const char* kPostmaster = "Postmaster Brindle";

// Send results the client words as failures.
constexpr uint8_t kSentOk = 0, kSentNoRecipient = 1, kSentNoMoney = 2, kSentNoItems = 3, kSentUnreachable = 4;
// In milliseconds, the unit of the times kept in sentAt_.
constexpr uint32_t kSendWindowMs = 60000;

// Wall-clock seconds, for expiry only. The send limit runs on the platform's millisecond clock, so
// the two kinds of time must not be mixed.
int64_t MailNowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

bool MailIdentified(const ListItem& item) { return (item.flags & 1) != 0; }
// Bit 2 of the flags counts as damage only on items that are not of the usable type.
bool MailDamaged(const ListItem& item) { return item.type != PracticeItems::kUsableType && (item.flags & 2) != 0; }

// Writes five bytes for each option. The read and attach replies both use it, so a change here
// alters both packets.
void MailOptions(ByteWriter& w, const ListItem& item) {
    for (const tal::net::ListItemOption& option : item.options) {
        w.I16(option.id);
        w.I16(option.value);
        w.U8(option.param);
    }
}

int16_t MailWeight(const std::vector<ListItem>& items) {
    return static_cast<int16_t>(kMailWeightPerItem * static_cast<int>(items.size()));
}

// The two bits add up: money and items together give 6, an emptied mail gives 0. Both list forms
// send this, so a mail emptied by the take requests shows as such in the next list.
uint8_t MailFlagsOf(const std::vector<ListItem>& items, int64_t money) {
    return static_cast<uint8_t>((money > 0 ? kMailMoneyFlag : 0) | (items.empty() ? 0 : kMailItemsFlag));
}

// Result 0 means taken, 1 that there was no such mail or nothing of that kind in it, and 2 that
// the purse cannot hold the money.
std::vector<uint8_t> MailTakeReply(uint16_t id, uint64_t mailId, uint8_t type, uint8_t result) {
    ByteWriter w;
    w.U16(id);
    w.U64(mailId);
    w.U8(type);
    w.U8(result);
    return w.Bytes();
}

}  // namespace

// Makes an empty box when there is none. Code that must tell a missing box from an empty one has
// to look in boxes_ itself.
PracticeMail::Box& PracticeMail::BoxOf(uint32_t charId) { return boxes_[charId]; }

// The status travels with the account id as its gid. The count sits in the second value, capped so
// that the cast to 32 bits cannot turn negative.
std::vector<uint8_t> PracticeMail::CountNotice(uint32_t accountId, size_t count) {
    tal::net::StatusChange change;
    change.gid = accountId;
    change.status = kCountStatus;
    change.values[1] = static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
    return tal::net::BuildStatusChange(change);
}

// Looks the box up without making one, so that asking for the count never changes boxes_.
size_t PracticeMail::MailCount(uint32_t charId) const {
    auto it = boxes_.find(charId);
    return it == boxes_.end() ? 0 : it->second.size();
}

bool PracticeMail::Welcome(uint32_t charId, bool gift) {
    // The test must come before BoxOf, which would create the box. An existing box, even an empty
    // one, gets no second gift.
    if (boxes_.find(charId) == boxes_.end() && gift) {
        Mail mail;
        // senderCharId stays 0, which marks the mail as the post's own; DropBox does not return
        // such mails.
        mail.id = nextId_++;
        mail.sender = kPostmaster;
        mail.title = "Welcome to the post";
        mail.body = "Your mailbox is ready. A small gift to begin with: take it out with the buttons below.";
        ListItem gift;
        gift.index = 0;
        gift.itemId = kWelcomeItem;
        gift.count = kWelcomeCount;
        gift.type = PracticeItems::kUsableType;
        mail.items.push_back(gift);
        mail.money = kWelcomeMoney;
        mail.expires = MailNowSeconds() + kLifetimeSeconds;
        BoxOf(charId)[mail.id] = mail;
    }
    const Box& box = BoxOf(charId);
    return std::any_of(box.begin(), box.end(), [](const auto& entry) { return entry.second.read == 0; });
}

// The pointer leads into the box's map: it stays good while other mails come and go, but not once
// this mail or its box is erased.
PracticeMail::Mail* PracticeMail::Find(uint32_t charId, uint8_t type, uint64_t mailId) {
    // Only the received box (type 0) holds mails here.
    if (type != 0) return nullptr;
    auto box = boxes_.find(charId);
    if (box == boxes_.end()) return nullptr;
    auto it = box->second.find(mailId);
    return it == box->second.end() ? nullptr : &it->second;
}

// Lists the mails with ids greater than `above`. Ids rise and the map is ordered by them, so a
// list cut short by the size limit ends at an id from which a later refresh can go on.
std::vector<uint8_t> PracticeMail::List(const Box& box, uint64_t above, int64_t now) {
    ByteWriter w;
    w.U16(kList);
    w.U16(0);
    w.U8(1);
    for (const auto& [id, mail] : box) {
        if (id <= above) continue;
        // The 41 bytes are the entry's fixed part: 1 + 8 + 1 + 1 + 24 + 4 + 2, with the title
        // after it. Change the number together with the fields below.
        if (w.Size() + 41 + mail.title.size() > kMailMaxListBytes) break;
        w.U8(0);
        w.U64(id);
        w.U8(mail.read);
        w.U8(MailFlagsOf(mail.items, mail.money));
        w.FixedString(mail.sender, kMailNameField);
        // The client gets the seconds left, not a date; a mail past its time shows 0 instead of a
        // negative number.
        w.I32(static_cast<int32_t>(std::clamp<int64_t>(mail.expires - now, 0, INT32_MAX)));
        w.I16(static_cast<int16_t>(mail.title.size()));
        w.Raw(mail.title);
    }
    return w.Framed();
}

std::vector<uint8_t> PracticeMail::OlderList(uint16_t id, const Box& box, uint64_t above, int64_t now) {
    ByteWriter w;
    w.U16(id);
    w.U16(0);
    w.U8(0);  // the received box
    w.U8(0);  // the count, filled below
    w.U8(1);  // the whole list
    uint8_t count = 0;
    for (const auto& [mailId, mail] : box) {
        if (mailId <= above) continue;
        // The count field is one byte, hence the stop at 255. The fixed part here is 8 + 1 + 1 +
        // 24 + 4 + 4 + 2 = 44 bytes.
        if (count == 255 || w.Size() + 44 + mail.title.size() > kMailMaxListBytes) break;
        w.U64(mailId);
        w.U8(mail.read);
        w.U8(MailFlagsOf(mail.items, mail.money));
        w.FixedString(mail.sender, kMailNameField);
        w.Zeros(4);
        w.I32(static_cast<int32_t>(std::clamp<int64_t>(mail.expires - now, 0, INT32_MAX)));
        w.I16(static_cast<int16_t>(mail.title.size()));
        w.Raw(mail.title);
        ++count;
    }
    // Offset 5 follows the id (bytes 0 and 1), the length (2 and 3) and the box type (4). A field
    // added before the count moves it.
    w.Bytes()[5] = count;
    return w.Framed();
}

// The sizes and the item count go ahead of the body, and the items come after it, so the client
// can find where the body ends. Reading takes nothing out: money and items are only shown here.
std::vector<uint8_t> PracticeMail::ReadReply(const Mail& mail) {
    ByteWriter w;
    w.U16(kReadReply);
    w.U16(0);
    w.U8(0);
    w.U64(mail.id);
    w.I16(static_cast<int16_t>(mail.body.size()));
    w.I64(mail.money);
    w.U8(static_cast<uint8_t>(mail.items.size()));
    w.Raw(mail.body);
    for (const ListItem& item : mail.items) {
        w.U16(static_cast<uint16_t>(item.count));
        w.U32(item.itemId);
        w.U8(MailIdentified(item) ? 1 : 0);
        w.U8(MailDamaged(item) ? 1 : 0);
        w.U8(item.refine);
        for (uint32_t card : item.cards) w.U32(card);
        w.U32(item.locations);
        w.U8(item.type);
        w.U16(item.look);
        w.I16(static_cast<int16_t>(item.bindType));
        MailOptions(w, item);
    }
    return w.Framed();
}

// Clearing the draft after the puts keeps a second call from handing out the same items again.
void PracticeMail::GiveBack(Draft& draft, PracticeItems& bag) {
    for (const ListItem& item : draft.items) bag.Put(item);
    draft.items.clear();
}

// Does nothing without a draft, so it can be called at any time. It must run while the player's
// bag is still there to take the items.
void PracticeMail::Leave(uint32_t accountId, PracticeItems& bag) {
    auto it = drafts_.find(accountId);
    if (it == drafts_.end()) return;
    GiveBack(it->second, bag);
    drafts_.erase(it);
}

// Gives the mail its id and stores it; an id set by the caller is overwritten. The notices are
// added only when the recipient is being played, account 0 meaning nobody. The count is read after
// the insert, so it includes the new mail.
bool PracticeMail::Deliver(uint32_t charId, const std::string& to, Mail mail, const Players& players, Result& result) {
    Box& box = BoxOf(charId);
    if (box.size() >= kMaxMailsPerBox) return false;
    mail.id = nextId_++;
    box[mail.id] = std::move(mail);
    if (const uint32_t account = players.onlineAccountOf ? players.onlineAccountOf(to) : 0) {
        result.outs.push_back({account, NewMailNotice()});
        result.outs.push_back({account, CountNotice(account, box.size())});
    }
    return true;
}

std::vector<PracticeMail::Out> PracticeMail::DropBox(uint32_t charId, const Players& players) {
    auto it = boxes_.find(charId);
    if (it == boxes_.end()) return {};
    // The box leaves boxes_ before any mail is returned, so the loop runs over a map that the
    // inserts into other boxes cannot touch.
    Box gone = std::move(it->second);
    boxes_.erase(it);
    Result ignored;  // only the notices
    for (auto& [id, mail] : gone) {
        // Skipped are mails from the post, mails the character sent to itself and mails with
        // nothing left in them. A self-sent one would otherwise bring the dropped box back through
        // BoxOf.
        if (mail.senderCharId == 0 || mail.senderCharId == charId || (mail.items.empty() && mail.money <= 0)) continue;
        const std::optional<Character> sender = players.findByName ? players.findByName(mail.sender) : std::nullopt;
        // The name alone is not enough: a new character may have taken the sender's old name, and
        // the id tells them apart.
        if (!sender || sender->charId != mail.senderCharId) continue;
        // senderCharId is left at 0, so a returned mail is not sent back once more when the
        // sender's own box is dropped later.
        Mail back;
        back.sender = kPostmaster;
        // The cut keeps repeated text bounded: 10 characters of prefix and at most 40 of the old
        // title.
        back.title = "Returned: " + mail.title.substr(0, 40);
        back.body = "The recipient is gone; what you sent comes back to you.";
        back.items = std::move(mail.items);
        back.money = mail.money;
        back.expires = MailNowSeconds() + kLifetimeSeconds;
        // A full box of the sender still takes what is its own.
        Box& home = BoxOf(sender->charId);
        back.id = nextId_++;
        home[back.id] = std::move(back);
        if (const uint32_t account = players.onlineAccountOf ? players.onlineAccountOf(sender->name) : 0) {
            ignored.outs.push_back({account, NewMailNotice()});
            ignored.outs.push_back({account, CountNotice(account, home.size())});
        }
    }
    return ignored.outs;
}

// Runs every check before it changes the bag or the draft, so a refused send leaves the draft open
// with its items and the writer can try again. A malformed packet gets no answer at all, while the
// other refusals answer with a code.
void PracticeMail::Send(uint32_t accountId, uint32_t charId, const std::string& name, PracticeItems& bag,
                        const uint8_t* p, size_t n, const Players& players, Result& result) {
    ByteReader r(p, n);
    r.Skip(2);
    const uint16_t length = r.U16();
    const std::string recipient = r.FixedString(kMailNameField);
    r.Skip(kMailNameField);  // the sender's own name: the server knows who sends
    const int64_t money = r.I64();
    const uint16_t titleSize = r.U16();
    const uint16_t bodySize = r.U16();
    const uint32_t recipientId = r.U32();
    // The three sizes must agree exactly: with a title of 5 and a body of 20 the packet has to be
    // 68 + 25 = 93 bytes. This also guarantees that the two text reads below stay inside the
    // packet.
    if (!r.Ok() || length != n || titleSize == 0 || bodySize == 0 || kMailSendHeader + titleSize + bodySize != n)
        return;
    const std::string title = r.FixedString(titleSize);
    const std::string body = r.FixedString(bodySize);
    auto answer = [&](uint8_t code) {
        ByteWriter w;
        w.U16(kSent);
        w.U8(code);
        result.outs.push_back({accountId, w.Bytes()});
    };
    auto draft = drafts_.find(accountId);
    const std::optional<Character> target = players.findByName ? players.findByName(recipient) : std::nullopt;
    // The id must be the one kCheck reported for this name, so a name that has passed to another
    // character since then is refused. Mail to oneself is refused as well.
    if (draft == drafts_.end() || !target || target->charId != recipientId || target->charId == charId)
        return answer(kSentNoRecipient);
    // A few mails a minute: nobody fills another's box in a moment.
    const uint32_t now = tal::platform::TimeGetTime();
    std::vector<uint32_t>& sent = sentAt_[accountId];
    // Unsigned subtraction stays right when the millisecond clock wraps: a send at 4294967290 seen
    // at 5 is 11 ms old. Only successful sends are recorded, so refused tries do not use up the
    // limit.
    std::erase_if(sent, [now](uint32_t at) { return now - at >= kSendWindowMs; });
    if (sent.size() >= kMaxSentPerMinute) return answer(kSentNoRecipient);
    // Checked here with find, so that no box is made for a refused mail. It also has to precede
    // the payment, because Deliver's result is not looked at below.
    const auto box = boxes_.find(target->charId);
    if (box != boxes_.end() && box->second.size() >= kMaxMailsPerBox) return answer(kSentUnreachable);
    // Bounded by the purse first: the fee of an absurd amount would overflow.
    if (money < 0 || money > bag.money) return answer(kSentNoMoney);
    // For 1000 florin and two items the fee is 2 * 2500 + 1000 * 2 / 100 = 5020, so the purse
    // needs 6020. The fee is lost to the writer; the recipient gets only the 1000.
    const int64_t fee = Fee(money, static_cast<int>(draft->second.items.size()));
    if (money + fee > bag.money) return answer(kSentNoMoney);
    if (draft->second.items.size() > static_cast<size_t>(kMaxAttachments)) return answer(kSentNoItems);
    Mail mail;
    mail.sender = name;
    mail.senderCharId = charId;
    mail.title = title;
    mail.body = body;
    // The items come from the server's draft and not from the packet, which names none. They are
    // moved out before the draft is erased, or they would be lost with it.
    mail.items = std::move(draft->second.items);
    mail.money = money;
    mail.expires = MailNowSeconds() + kLifetimeSeconds;
    drafts_.erase(draft);
    bag.money = static_cast<int32_t>(bag.money - money - fee);
    result.moneyChanged = true;
    result.bagChanged = true;
    sent.push_back(now);
    // Answered ahead of Deliver, so the writer's result stands before the recipient's notices in
    // the list of packets.
    answer(kSentOk);
    Deliver(target->charId, target->name, std::move(mail), players, result);
}

// Each case checks the full packet size before it changes anything, and a wrong size leaves the
// Result empty. Replies go to the asking account, while a send may add packets for the recipient.
// The caller must act on the two flags, since bag and purse are changed here directly.
PracticeMail::Result PracticeMail::Handle(uint32_t accountId, uint32_t charId, const std::string& name,
                                          PracticeItems& bag, const std::vector<uint8_t>& packet,
                                          const Players& players, bool olderForms) {
    Result result;
    const uint8_t* p = packet.data();
    const size_t n = packet.size();
    ByteReader r(p, n);
    const uint16_t id = r.U16();
    auto reply = [&](std::vector<uint8_t> bytes) { result.outs.push_back({accountId, std::move(bytes)}); };
    switch (id) {
    case kOpen:
    case kRefresh: {
        // The highest ids the client holds: types 0, 2, 1.
        const uint64_t above = r.U64();
        // 26 bytes are the id and three 8-byte ids. Only the first, for type 0, is used, as there
        // are no mails of the other types.
        if (!r.Ok() || n != 26) break;
        if (olderForms)
            reply(OlderList(id == kOpen ? kListReplacedOld : kListAddedOld, BoxOf(charId), above, MailNowSeconds()));
        else
            reply(List(BoxOf(charId), above, MailNowSeconds()));
        // Counts the whole box, not only the mails just listed, since a refresh may list none.
        reply(CountNotice(accountId, BoxOf(charId).size()));
        break;
    }
    case kRead: {
        const uint8_t type = r.U8();
        const uint64_t mailId = r.U64();
        if (!r.Ok() || n != 11) break;
        Mail* mail = Find(charId, type, mailId);
        if (!mail) break;
        // Marked before the reply is built; later lists and the unread test in Welcome see it as
        // read.
        mail->read = 1;
        reply(ReadReply(*mail));
        break;
    }
    case kTakeItems:
    case kTakeMoney: {
        // The id comes before the type here, the other way round from read and delete, though both
        // packets are 11 bytes long.
        const uint64_t mailId = r.U64();
        const uint8_t type = r.U8();
        if (!r.Ok() || n != 11) break;
        const bool items = id == kTakeItems;
        Mail* mail = Find(charId, type, mailId);
        // Also covers a repeated request: the first one empties the mail, so the second gets
        // result 1 and no goods.
        if (!mail || (items ? mail->items.empty() : mail->money <= 0)) {
            reply(MailTakeReply(items ? kItemsTaken : kMoneyTaken, mailId, type, 1));
            break;
        }
        if (items) {
            for (const ListItem& item : mail->items) bag.Put(item);
            mail->items.clear();
            result.bagChanged = true;
        } else {
            // The mail's money is 64 bits wide, so this sum cannot overflow before it is compared.
            // On refusal the money stays in the mail: a purse of 2147483000 cannot take 1200.
            if (bag.money + mail->money > INT32_MAX) {
                reply(MailTakeReply(kMoneyTaken, mailId, type, 2));
                break;
            }
            bag.money = static_cast<int32_t>(bag.money + mail->money);
            mail->money = 0;
            result.moneyChanged = true;
        }
        reply(MailTakeReply(items ? kItemsTaken : kMoneyTaken, mailId, type, 0));
        break;
    }
    case kDelete: {
        const uint8_t type = r.U8();
        const uint64_t mailId = r.U64();
        if (!r.Ok() || n != 11) break;
        if (!Find(charId, type, mailId)) break;
        // Whatever is still in the mail goes with it; nothing is returned to the sender.
        BoxOf(charId).erase(mailId);
        ByteWriter w;
        w.U16(kDeleted);
        w.U8(type);
        w.U64(mailId);
        reply(w.Bytes());
        reply(CountNotice(accountId, BoxOf(charId).size()));
        break;
    }
    case kWrite: {
        const std::string recipient = r.FixedString(kMailNameField);
        if (!r.Ok() || n != 26) break;
        // A draft left open (a lost close) gives its items back first.
        Leave(accountId, bag);
        // The lookup alone creates the empty draft, and its presence is what permits attaching and
        // sending.
        drafts_[accountId];
        result.bagChanged = true;
        ByteWriter w;
        w.U16(kWriteOpened);
        w.FixedString(recipient, kMailNameField);
        w.U8(1);
        reply(w.Bytes());
        break;
    }
    case kWriteEnd:
        if (n != 2) break;
        Leave(accountId, bag);
        // The client put the attachments back on its own: the bag says where they are.
        result.bagChanged = true;
        break;
    // The id in this answer is what kSend must bring back. Unknown names and the player's own give
    // id 0 with the name echoed as it came. No draft is needed to ask.
    case kCheck: {
        const std::string recipient = r.FixedString(kMailNameField);
        if (!r.Ok() || n != 26) break;
        std::optional<Character> target = players.findByName ? players.findByName(recipient) : std::nullopt;
        if (target && target->charId == charId) target.reset();
        ByteWriter w;
        w.U16(kChecked);
        w.U32(target ? target->charId : 0);
        w.U16(target ? target->job : 0);
        w.U16(target ? target->level : 0);
        w.FixedString(target ? target->name : recipient, kMailNameField);
        reply(w.Bytes());
        break;
    }
    case kAttach: {
        const uint16_t index = r.U16();
        const uint16_t count = r.U16();
        if (!r.Ok() || n != 6) break;
        auto draft = drafts_.find(accountId);
        const ListItem* held = bag.Find(index);
        ListItem taken;
        // The draft is tested first because the later terms use it, and the held item before its
        // fields. Worn items are refused. Only when all of this holds does the next line call
        // Take, which removes the items from the bag.
        const bool fits = draft != drafts_.end() &&
                          draft->second.items.size() < static_cast<size_t>(kMaxAttachments) && held && count > 0 &&
                          count <= held->count && held->worn == 0;
        ByteWriter w;
        w.U16(kAttached);
        if (!fits || !bag.Take(index, count, taken)) {
            w.U8(1);
            // Fills the place of the item's fields: with four cards and five options these are 12
            // + 16 + 25 + 7 = 60 bytes, so both answers have one length.
            w.Zeros(60);
            reply(w.Bytes());
            break;
        }
        // Keeps the bag index the item came from, which is how kDetach finds it. Two parts of one
        // stack attached separately remain two entries with the same index, and each counts toward
        // the limit.
        taken.index = static_cast<int16_t>(index);
        draft->second.items.push_back(taken);
        w.U8(0);
        w.I16(static_cast<int16_t>(index));
        w.U16(static_cast<uint16_t>(taken.count));
        w.U32(taken.itemId);
        w.U8(taken.type);
        w.U8(MailIdentified(taken) ? 1 : 0);
        w.U8(MailDamaged(taken) ? 1 : 0);
        w.U8(taken.refine);
        for (uint32_t card : taken.cards) w.U32(card);
        MailOptions(w, taken);
        w.I16(MailWeight(draft->second.items));
        w.U8(0);
        w.U32(taken.locations);
        reply(w.Bytes());
        break;
    }
    case kDetach: {
        const uint16_t index = r.U16();
        const uint16_t count = r.U16();
        if (!r.Ok() || n != 6) break;
        auto draft = drafts_.find(accountId);
        ByteWriter w;
        w.U16(kDetached);
        std::vector<ListItem>* items = draft == drafts_.end() ? nullptr : &draft->second.items;
        auto it = items ? std::find_if(items->begin(), items->end(),
                                       [index](const ListItem& i) { return static_cast<uint16_t>(i.index) == index; })
                        : std::vector<ListItem>::iterator();
        // The missing draft must be tested first: the iterator is then an empty one that may not
        // be compared.
        if (!items || it == items->end() || count == 0) {
            w.U8(0);
            w.I16(static_cast<int16_t>(index));
            w.U16(count);
            w.I16(0);
            reply(w.Bytes());
            break;
        }
        ListItem back = *it;
        // Asking for more than is attached moves what is there: 10 asked of 4 gives 4. The rest of
        // a partly detached entry stays in the draft.
        const int16_t moved = static_cast<int16_t>(std::min<int32_t>(count, it->count));
        back.count = moved;
        it->count = static_cast<int16_t>(it->count - moved);
        // The iterator is dead after this; the lines below use the copy in `back` and the vector
        // itself.
        if (it->count <= 0) items->erase(it);
        bag.Put(back);
        result.bagChanged = true;
        w.U8(1);
        w.I16(static_cast<int16_t>(index));
        w.U16(static_cast<uint16_t>(moved));
        w.I16(MailWeight(*items));
        reply(w.Bytes());
        break;
    }
    case kSend:
        Send(accountId, charId, name, bag, p, n, players, result);
        break;
    default:
        break;
    }
    return result;
}

// The callbacks hold a pointer to the server, so they must not outlive it. They hand out copies
// and account ids and no pointers into the store or the client list.
tal::practice::PracticeMail::Players PracticeServer::MailPlayers() {
    tal::practice::PracticeMail::Players players;
    players.findByName = [this](const std::string& name) -> std::optional<tal::practice::PracticeMail::Character> {
        const StoredCharacter* stored = store_.FindCharacterByName(name);
        if (!stored) return std::nullopt;
        const tal::net::CharacterRecord& c = stored->record;
        return tal::practice::PracticeMail::Character{static_cast<uint32_t>(c.charId), static_cast<uint16_t>(c.job),
                                                      static_cast<uint16_t>(c.baseLevel), c.name};
    };
    players.onlineAccountOf = [this](const std::string& name) -> uint32_t {
        for (const auto& other : clients_)
            if (other->onMap && other->ready && other->character && other->character->name == name)
                return other->accountId;
        return 0;
    };
    return players;
}

// ---- The mailbox's requests of a player on the map ----
namespace {

// The mailbox's close button: the box keeps nothing open on this side.
void MailClose(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

// The bag lists and the purse are sent ahead of the mail's own packets. Those go through
// DeliverOuts because some may belong to another account.
void MailRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const PracticeMail::Result done =
        server.Mail().Handle(client.accountId, static_cast<uint32_t>(client.character->charId), client.character->name,
                             client.items, r.packet, server.MailPlayers(), client.SpeaksOlderForms());
    if (done.bagChanged)
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
    if (done.moneyChanged) server.Queue(client, PracticeTrade::MoneyPacket(client.items.money));
    server.DeliverOuts(done.outs);
}

}  // namespace

// Each id given to MailRequest needs a case in Handle; one without it would be accepted here and
// then silently ignored.
void AddMailRequests(RequestTable& table) {
    table.Add(PracticeMail::kClose, MailClose);
    table.Add({PracticeMail::kOpen, PracticeMail::kRefresh, PracticeMail::kRead, PracticeMail::kTakeMoney,
               PracticeMail::kTakeItems, PracticeMail::kDelete, PracticeMail::kWrite, PracticeMail::kWriteEnd,
               PracticeMail::kCheck, PracticeMail::kAttach, PracticeMail::kDetach, PracticeMail::kSend},
              MailRequest);
}

}  // namespace tal::practice
