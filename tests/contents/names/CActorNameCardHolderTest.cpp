// The name-card holder stepped frame by frame (one 0x0368 per frame, the
// ten-second hold) and its replay block, whole and damaged.
#include "contents/namecards/CActorNameCardHolder.h"
#include "contents/names/NameRequestFixture.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::test::Requests;
using Bytes = std::vector<uint8_t>;

// Steps one holder with a clock set by hand and a connection that records what is sent. GetCard
// only queues an id; ProcessRequests, run once in each frame, decides whether a request goes out.
class CActorNameCardHolderFrames : public ::testing::Test {
protected:
    void SetUp() override { cards.SetConnection(&net.connection); }
    // The clock moves before the requests are processed, so a request is stamped with the new
    // time. With 0 the frame runs at exactly the time a test has set. Taking the requests also
    // empties the record, so each call returns those of its own frame.
    Requests Frame(uint32_t ms = 16) {
        clock.Advance(ms);
        cards.ProcessRequests();
        return net.TakeRequests();
    }
    // The packets a frame should have sent, in order; an empty list means none.
    static Requests Asked(std::initializer_list<uint32_t> ids) {
        Requests r;
        for (uint32_t id : ids) r.emplace_back(0x0368, id);
        return r;
    }
    // Delivers a whole card, which SetName alone does not. The texts all differ, so a mix-up
    // shows: Ford is the second line, Elder its tag and Hall the top line.
    void Whole(uint32_t id, const std::string& name) { cards.SetCard(id, name, "Lantern", "Ford", "Elder", "Warden", "Hall", 4); }

    tal::test::ManualMillisecondClock clock{50000};
    tal::test::NameRequestConnection net;
    CActorNameCardHolder cards;
};

TEST_F(CActorNameCardHolderFrames, ACardIsAskedForOnceAndShownOnlyWhenWhole) {
    // Asked in two statements: the order of a call's arguments is the compiler's.
    for (int i = 0; i < 3; ++i) {
        const CActorNameCard* first = &cards.GetCard(110001);
        const CActorNameCard* second = &cards.GetCard(110002);
        EXPECT_EQ(first, second) << "the shared empty card";
    }
    // Six look-ups of two ids leave two entries, because an id that is already waiting is not
    // queued again.
    EXPECT_EQ(cards.PendingCount(), 2u);
    EXPECT_FALSE(cards.HasCard(110001)) << "asking makes no card";
    cards.SetName(110001, "Orla");
    EXPECT_TRUE(cards.GetCard(110001).name.empty()) << "a name alone is no whole card";
    EXPECT_EQ(Frame(), Asked({110001}));
    EXPECT_EQ(Frame(), Asked({110002}));
    EXPECT_EQ(Frame(), Asked({}));
    Whole(110001, "Orla");
    const CActorNameCard& card = cards.GetCard(110001);
    EXPECT_EQ(card.name, "Orla");
    EXPECT_EQ(card.topLine, "Hall");
    EXPECT_EQ(card.groupIconId, 4);
    EXPECT_EQ(card.isComplete, 1);
    EXPECT_EQ(cards.PendingCount(), 0u) << "a whole card queues nothing";
}

// A frame that drops ids sends nothing in their place: 9 is already waiting, yet it goes out one
// frame later.
TEST_F(CActorNameCardHolderFrames, InFlightAndZeroIdsAreDroppedWithoutARequest) {
    cards.GetCard(5);
    EXPECT_EQ(Frame(), Asked({5}));
    cards.GetCard(5);
    cards.GetCard(0);
    cards.GetCard(9);
    EXPECT_EQ(Frame(), Asked({})) << "5 is in flight and 0 names nobody";
    EXPECT_EQ(Frame(), Asked({9}));
}

// Whether a card is whole is looked at again when its turn comes. Id 7 was queued while unknown,
// so checking only in GetCard would send a needless request.
TEST_F(CActorNameCardHolderFrames, AWholeCardQueuedBeforeItCameIsNotAskedFor) {
    cards.GetCard(7);
    Whole(7, "Tamsin");
    EXPECT_EQ(Frame(), Asked({}));
    EXPECT_EQ(cards.PendingCount(), 0u);
}

TEST_F(CActorNameCardHolderFrames, AVanishedActorsCardIsAskedForAgainAfterTheHold) {
    cards.GetCard(8);
    EXPECT_EQ(Frame(), Asked({8}));
    // Frame has already moved the clock, so this is the very time the request was sent.
    const uint32_t sentAt = clock.Now();
    Whole(8, "Brindle");
    cards.EraseCard(8);
    EXPECT_FALSE(cards.HasCard(8));
    cards.GetCard(8);
    EXPECT_EQ(Frame(), Asked({})) << "its request is younger than 10,000 ms";
    // Erasing the card did not end the hold, which runs from the request. At exactly 10,000 ms it
    // is over, and Frame(0) keeps the clock on that limit.
    clock.Set(sentAt + 10000);
    cards.GetCard(8);
    EXPECT_EQ(Frame(0), Asked({8}));
}

TEST_F(CActorNameCardHolderFrames, ReadersThatDoNotAskAndTheNameSearch) {
    EXPECT_EQ(cards.GetName(21), "");
    EXPECT_TRUE(cards.HasCard(21)) << "GetName makes an empty card";
    EXPECT_EQ(cards.PendingCount(), 0u) << "and queues nothing";
    // The larger id is named first, so the answer 12 shows that the id decides and not the order
    // of arrival. A result of 0 can mean "not found" because 0 names nobody.
    cards.SetName(30, "Orla");
    cards.SetName(12, "Orla");
    cards.SetName(40, "Orla ");
    EXPECT_EQ(cards.FindIdByName("Orla"), 12u) << "the smaller id";
    EXPECT_EQ(cards.FindIdByName("Nobody"), 0u);
    cards.ClearAll();
    EXPECT_EQ(cards.Size(), 0u);
}

// Builds a replay block by hand: a 32-bit count, then for each card its id and its texts, each
// text as a 32-bit length and its bytes. One card with the name Orla and three empty texts takes 4
// + 4 + 8 + 12 = 28 bytes. The count is passed separately so that a test can make it disagree with
// the records.
Bytes Block(int32_t count, const std::vector<std::pair<uint32_t, std::vector<std::string>>>& records) {
    tal::ByteWriter w;
    w.I32(count);
    for (const auto& [id, texts] : records) {
        w.U32(id);
        for (const std::string& text : texts) {
            w.I32(static_cast<int32_t>(text.size()));
            w.Raw(text);
        }
    }
    return w.Bytes();
}

// A block holds four texts for each card: the name, its suffix, the second line and its tag.
// Title, top line and icon are not saved, which is why a loaded card counts as incomplete.
TEST(CActorNameCardBlock, SaveWritesAscendingIdsAndLoadGivesIncompleteCards) {
    CActorNameCardHolder cards;
    Bytes untouched{1, 2, 3};
    EXPECT_EQ(cards.Save(untouched), 0);
    EXPECT_EQ(untouched, (Bytes{1, 2, 3})) << "no cards: the output stays";

    // Added in the order 300, 100, 200, so the ascending ids in the block cannot come from the
    // order of adding.
    cards.SetCard(300, "Corvath", "", "Ford", "Elder", "Warden", "Hall", 2);
    cards.SetCard(100, "Orla", "Lantern", "", "", "", "", 0);
    cards.SetName(200, "Tamsin");
    Bytes block;
    EXPECT_EQ(cards.Save(block), 3);
    EXPECT_EQ(block, Block(3, {{100, {"Orla", "Lantern", "", ""}},
                               {200, {"Tamsin", "", "", ""}},
                               {300, {"Corvath", "", "Ford", "Elder"}}}));

    CActorNameCardHolder loaded;
    loaded.SetName(999, "gone");
    EXPECT_EQ(loaded.Load(block), 3);
    EXPECT_FALSE(loaded.HasCard(999)) << "the block replaces every card";
    const CActorNameCard* card = loaded.Find(300);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, "Corvath");
    EXPECT_EQ(card->secondLine, "Ford");
    EXPECT_EQ(card->secondLineTag, "Elder");
    EXPECT_EQ(card->title, "");
    EXPECT_EQ(card->topLine, "");
    EXPECT_EQ(card->groupIconId, 0);
    EXPECT_EQ(card->isComplete, 0);
    // Find returned the stored card above, while GetCard answers with the empty card until a whole
    // one arrives, and queues the id.
    EXPECT_TRUE(loaded.GetCard(300).name.empty()) << "loaded cards are asked for afresh";
    EXPECT_EQ(loaded.PendingCount(), 1u);
}

// A block without bytes leaves the cards alone, but a block that counts no cards replaces them
// with nothing, and a negative count does the same. Every one of these loads returns 0, so the
// result does not tell them apart.
TEST(CActorNameCardBlock, CountsOfZeroOrLessAndTheEmptyBlock) {
    CActorNameCardHolder cards;
    cards.SetName(1, "Orla");
    EXPECT_EQ(cards.Load({}), 0);
    EXPECT_TRUE(cards.HasCard(1)) << "an empty block changes nothing";
    EXPECT_EQ(cards.Load(Block(0, {})), 0);
    EXPECT_EQ(cards.Size(), 0u);
    cards.SetName(1, "Orla");
    EXPECT_EQ(cards.Load(Block(-3, {})), 0);
    EXPECT_EQ(cards.Size(), 0u);
}

// Replay files are passed between players: a damaged block loads nothing.
TEST(CActorNameCardBlock, DamagedBlocksAreRefusedWhole) {
    const Bytes good = Block(2, {{4, {"Orla", "", "x", ""}}, {5, {"Tamsin", "Lantern", "", ""}}});
    tal::ByteWriter hugeLength;
    hugeLength.I32(1);
    hugeLength.U32(4);
    // The largest signed 32-bit length, with 12 bytes behind it. Added to a 32-bit read position
    // it would overflow.
    hugeLength.I32(0x7FFFFFFF);
    hugeLength.Raw(std::string(12, 'a'));
    Bytes longer = good;
    longer.push_back(0);
    struct Case {
        const char* what;
        Bytes block;
    };
    std::vector<Case> cases = {
        {"shorter than its count", {2, 0}},
        {"counts more cards than it holds", Block(3, {{4, {"Orla", "", "", ""}}})},
        {"counts far more cards than bytes", Block(0x7FFFFFFF, {{4, {"a", "", "", ""}}})},
        {"a text longer than the block", hugeLength.Bytes()},
        {"bytes after the last card", longer},
    };
    // The good block has 62 bytes: 4 for the count, 25 for the first card and 33 for the second.
    // The cuts run from 5 to 59 in steps of 3. The one at 29 falls exactly between the cards, and
    // even then the complete first card must not be loaded.
    for (size_t cut = 5; cut < good.size(); cut += 3) cases.push_back({"cut inside a card", Bytes(good.begin(), good.begin() + cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CActorNameCardHolder cards;
        // A card from before the load shows that a refused block neither clears the holder nor
        // adds to it.
        cards.SetName(1, "kept");
        EXPECT_EQ(cards.Load(c.block), 0);
        EXPECT_EQ(cards.Size(), 1u);
        EXPECT_EQ(cards.Find(1)->name, "kept");
    }
    CActorNameCardHolder cards;
    EXPECT_EQ(cards.Load(good), 2) << "the same block whole";
}

// The second and third lengths, -5 and 0, are followed directly by the next length. Reading bytes
// for either would shift the rest, and the tag would not come out as "ab".
TEST(CActorNameCardBlock, ALengthOfZeroOrLessIsAnEmptyTextWithNoBytes) {
    tal::ByteWriter w;
    w.I32(1);
    w.U32(6);
    w.I32(4);
    w.Raw(std::string("Orla"));
    w.I32(-5);
    w.I32(0);
    w.I32(2);
    w.Raw(std::string("ab"));
    CActorNameCardHolder cards;
    EXPECT_EQ(cards.Load(w.Bytes()), 1);
    EXPECT_EQ(cards.Find(6)->name, "Orla");
    EXPECT_EQ(cards.Find(6)->nameSuffix, "");
    EXPECT_EQ(cards.Find(6)->secondLineTag, "ab");
}

}  // namespace
