// The practice mailboxes check every request again: a draft takes no more
// than the bag holds and at most five stacks, a mail goes only to a known
// other character whose id matches, and only when the money and its fee are
// covered. A refused request changes neither bag nor box.
#include "PracticeItems.h"
#include "PracticeMail.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace practice_mail_test {

using tal::practice::PracticeItems;
using tal::practice::PracticeMail;
using Bytes = std::vector<uint8_t>;

// The practice bag: tonics at index 2 (12), a blade at 3, a worn cap at 4; 5000 florin.
constexpr uint16_t kTonicAt = 2, kBladeAt = 3, kCapAt = 4;
constexpr uint32_t kTonicId = 11701, kBladeId = 1201;
// These are accounts, to which answers are addressed. The mailboxes go by character id instead,
// kWriterChar and kReaderChar.
constexpr uint32_t kWriter = 2000001, kReader = 2000002;
const std::string kWriterName = "Ressa Vale", kReaderName = "Corvin Dale";

Bytes Named(uint16_t id, const std::string& name) {
    tal::ByteWriter w;
    w.U16(id);
    w.FixedString(name, 24);
    return w.Bytes();
}

Bytes Stack(uint16_t id, uint16_t index, uint16_t count) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(index);
    w.U16(count);
    return w.Bytes();
}

Bytes SendMail(const std::string& to, uint32_t toId, int64_t money, const std::string& title = "Hello there") {
    tal::ByteWriter w;
    w.U16(PracticeMail::kSend);
    // This word is left at zero and the packet is closed with Framed, where the shorter requests
    // return Bytes. It takes two bytes, so the title size comes to lie at 2 + 2 + 24 + 24 + 8 =
    // 60.
    w.U16(0);
    w.FixedString(to, 24);
    w.FixedString(kWriterName, 24);
    w.I64(money);
    // Both sizes count the closing zero: Hello there gives 11 + 1 = 12, and the 3 on the next line
    // covers hi and its zero. A different body needs that number changed.
    w.U16(static_cast<uint16_t>(title.size() + 1));
    w.U16(3);
    w.U32(toId);
    w.ZString(title);
    w.ZString("hi");
    return w.Framed();
}

// Needs at least two bytes, so it must not be given the empty packet that Answer returns when
// there was no answer.
uint16_t IdOf(const Bytes& p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint32_t kWriterChar = 150001, kReaderChar = 150002;

// Each test gets a new fixture, with fresh mailboxes and an untouched bag. The players are looked
// up through two functions: one finds a character by name, on line or not, and the other gives the
// account to tell, or 0.
class PracticeMailTest : public ::testing::Test {
protected:
    PracticeMailTest() {
        players.findByName = [](const std::string& name) -> std::optional<PracticeMail::Character> {
            if (name == kWriterName) return PracticeMail::Character{150001, 7, 42, name};
            if (name == kReaderName) return PracticeMail::Character{150002, 7, 40, name};
            return std::nullopt;
        };
        players.onlineAccountOf = [](const std::string& name) { return name == kReaderName ? kReader : 0u; };
        // Each character starts with one welcome mail, which the counts below include.
        mail.Welcome(kWriterChar, true);
        mail.Welcome(kReaderChar, true);
    }
    PracticeMail::Result Ask(const Bytes& packet) {
        return mail.Handle(kWriter, kWriterChar, kWriterName, bag, packet, players);
    }
    // The first answer to the writer, or an empty packet.
    Bytes Answer(const Bytes& packet) {
        // The loop reads the outs of a temporary result. That works because outs is a data member,
        // and binding to it keeps the whole result alive until the loop ends.
        for (const PracticeMail::Out& out : Ask(packet).outs)
            if (out.to == kWriter) return out.bytes;
        return {};
    }
    int Held(uint16_t index) {
        const auto* item = bag.Find(index);
        return item ? item->count : 0;
    }
    // Every piece of the item, wherever the bag put it back.
    int HeldOf(uint32_t itemId) const {
        int held = 0;
        for (const auto& item : bag.Items())
            if (item.itemId == itemId) held += item.count;
        return held;
    }

    PracticeMail mail;
    PracticeItems bag;
    PracticeMail::Players players;
};

TEST_F(PracticeMailTest, ADraftTakesOnlyWhatTheBagHolds) {
    EXPECT_TRUE(Answer(Stack(PracticeMail::kAttach, kTonicAt, 2)).at(2) == 1) << "no draft open yet";
    ASSERT_EQ(IdOf(Answer(Named(PracticeMail::kWrite, ""))), PracticeMail::kWriteOpened);
    struct Case {
        uint16_t index, count;
        uint8_t result;
    };
    // The order counts: all 12 tonics go into the draft in the fifth row, so the sixth finds none
    // left. Before that come one too many, none at all, a cap that is worn and an empty index.
    const Case cases[] = {{kTonicAt, 13, 1}, {kTonicAt, 0, 1}, {kCapAt, 1, 1}, {9, 1, 1},
                          {kTonicAt, 12, 0}, {kTonicAt, 1, 1}, {kBladeAt, 1, 0}};
    // The result is read with at(), which throws when no answer came instead of reading past the
    // end.
    for (const Case& c : cases) EXPECT_EQ(Answer(Stack(PracticeMail::kAttach, c.index, c.count)).at(2), c.result)
        << c.index << " x " << c.count;
    EXPECT_EQ(HeldOf(kTonicId), 0);
    EXPECT_EQ(HeldOf(kBladeId), 0);
    const Bytes back = Answer(Stack(PracticeMail::kDetach, kTonicAt, 5));
    // A detach that works has 1 in its third byte, where an attach has 0. The index and the count
    // follow, 2 and 5.
    EXPECT_EQ(back, (Bytes{0x07, 0x0A, 1, 2, 0, 5, 0, 20, 0}));
    EXPECT_EQ(HeldOf(kTonicId), 5);
    Ask({0x03, 0x0A});
    // Five tonics were already back and the draft still held seven, 12 in all, along with the
    // blade.
    EXPECT_EQ(HeldOf(kTonicId), 12) << "ending the writing gives the draft back";
    EXPECT_EQ(HeldOf(kBladeId), 1);
}

TEST_F(PracticeMailTest, NoMoreThanFiveStacksGoInAMail) {
    tal::net::ListItem blade;
    blade.itemId = kBladeId;
    blade.type = PracticeItems::kWeaponType;
    // With the blade already in the bag this makes seven, more than a mail takes.
    for (int i = 0; i < 6; ++i) bag.Put(blade);
    Ask(Named(PracticeMail::kWrite, ""));
    int attached = 0;
    // The loop runs over a copy, because each attach takes an item out of the bag and would
    // disturb the list being walked.
    for (const auto& item : std::vector<tal::net::ListItem>(bag.Items()))
        if (item.itemId == kBladeId && item.worn == 0 && Answer(Stack(PracticeMail::kAttach, item.index, 1)).at(2) == 0)
            ++attached;
    EXPECT_EQ(attached, PracticeMail::kMaxAttachments);
}

TEST_F(PracticeMailTest, SendingChecksTheRecipientAndTheMoneyAgain) {
    struct Case {
        const char* what;
        std::string to;
        uint32_t toId;
        int64_t money;
        uint8_t result;
    };
    // The accepted mail must come last, since it spends the draft the refused ones share. With the
    // fee of 2500 for the stack and 49 for the money, 2452 would come to 5001, one more than the
    // purse holds. Result 1 concerns the recipient, 2 the money.
    const Case cases[] = {
        {"unknown", "Nobody Here", 150009, 0, 1},
        {"oneself", kWriterName, 150001, 0, 1},
        {"the id of another", kReaderName, 150001, 0, 1},
        {"money and fee above the purse", kReaderName, 150002, 2452, 2},
        {"negative money", kReaderName, 150002, -5, 2},
        {"an amount whose fee would overflow", kReaderName, 150002, INT64_MAX, 2},
        {"covered", kReaderName, 150002, 2450, 0},
    };
    Ask(Named(PracticeMail::kWrite, ""));
    Ask(Stack(PracticeMail::kAttach, kTonicAt, 4));
    for (const Case& c : cases) {
        const PracticeMail::Result done = Ask(SendMail(c.to, c.toId, c.money));
        ASSERT_FALSE(done.outs.empty()) << c.what;
        EXPECT_EQ(done.outs[0].bytes, (Bytes{0xED, 0x09, c.result})) << c.what;
        if (c.result != 0) {
            EXPECT_EQ(bag.money, 5000) << c.what;
        }
    }
    // 2450, and 2500 for the stack and 49 for the money.
    EXPECT_EQ(bag.money, 1);
    // One is the welcome mail and the other the mail just sent, so none of the six refusals was
    // delivered.
    EXPECT_EQ(mail.MailCount(kReaderChar), 2u);
    EXPECT_EQ(Held(kTonicAt), 8);
    EXPECT_EQ(Answer(SendMail(kReaderName, 150002, 0)), (Bytes{0xED, 0x09, 1})) << "the draft is spent";
}

TEST_F(PracticeMailTest, ACutOrOverlongSendIsIgnored) {
    Ask(Named(PracticeMail::kWrite, ""));
    Bytes whole = SendMail(kReaderName, 150002, 0);
    // A cut at 4 leaves just the two leading words, 60 ends right before the title size, and the
    // last lacks only the final byte.
    for (size_t cut : {size_t{4}, size_t{60}, whole.size() - 1}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
        EXPECT_TRUE(Ask(part).outs.empty()) << cut;
    }
    Bytes lying = whole;
    // The whole packet has 83 bytes, so a title of 200 would run far beyond its end.
    lying[60] = 200;  // a title size past the packet
    EXPECT_TRUE(Ask(lying).outs.empty());
    EXPECT_EQ(mail.MailCount(kReaderChar), 1u);
}

TEST_F(PracticeMailTest, MailIdsStartAboveThirtyOneBits) {
    const Bytes list = Answer(Bytes{0xC0, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_GT(list.size(), 14u);
    uint64_t id = 0;
    // The first mail's id takes eight bytes from byte 6, low byte first, and is put together from
    // the top byte down. The assertion above makes sure they are there.
    for (int i = 7; i >= 0; --i) id = id << 8 | list[6 + static_cast<size_t>(i)];
    EXPECT_GT(id, uint64_t{1} << 31);
    // Asks for mails beyond that id. Only its low four bytes are sent and the upper four are zero,
    // which holds as long as the id stays below 2 to the 32nd.
    const Bytes above = Answer(Bytes{0xC0, 0x0A, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                     static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24), 0, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(above.size(), 5u) << "nothing above the highest id held";
}

}  // namespace practice_mail_test
