// Names and name cards in the forms of each age against the practice
// server, end to end: the trading bot's card names its group above it; on
// the second map a character's name and an actor's card come in the older
// forms, the card with the name alone.
#include "support/SentIdRows.h"
#include "support/WordSession.h"
#include "PracticeNames.h"
#include "PracticeTradeBot.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/login/LoginSession.h"
#include "ui/controls/CActorNameCard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace name_cards_session_test {

using namespace tal::practice;

class NameCardsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        CPlayerNameDictionary::DestroyInstance();
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    }
    void TearDown() override {
        CPlayerNameDictionary::DestroyInstance();
        WordSession::TearDown();
    }
    // A name or card request, as the client's name plates and windows send them.
    static void Ask(CGameMode& game, uint16_t request, uint32_t id) {
        tal::ByteWriter w;
        w.U16(request);
        w.U32(id);
        game.GetConnection().Send(static_cast<int>(w.Size()), w.Bytes().data());
    }
};

TEST_F(NameCardsSession, NamesAndCardsComeInTheFormsOfEachAge) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const uint32_t self = tal::GetLoginSession().accountId;
    const uint32_t character = GetGameState().m_identity.characterId;

    Ask(*game, kCardRequest, PracticeTradeBot::kGid);
    EXPECT_TRUE(RunUntil(*game, [&] {
        const CActorNameCard* card = game->actorNameCards.Find(PracticeTradeBot::kGid);
        return f.server.HasSent(kGroupCardAnswer) && card && card->name == PracticeTradeBot::Name() &&
               card->topLine == kTradeBotGroupLine && card->groupIconId == kTradeBotGroupIcon;
    }));

    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    // The name known only from the answer.
    CPlayerNameDictionary::DestroyInstance();
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    Ask(*game, kNameRequest, character);
    EXPECT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(kCharacterNameOld) && CPlayerNameDictionary::GetInstance().HasName(character);
    }));
    Ask(*game, kCardRequest, self);
    EXPECT_TRUE(RunUntil(*game, [&] {
        const CActorNameCard* card = game->actorNameCards.Find(self);
        return f.server.HasSent(kActorNameOld) && card && card->name == "Ressa Vale";
    }));
    tal::test::ExpectTableRowsSent(f.server, "a card asked for on the second map (the older form)");
    tal::test::ExpectTableRowsSent(f.server, "a name asked for on the second map (the older form)");
    tal::test::ExpectTableRowsSent(f.server, "the trading bot's card (its group)");
    game->Exit();
}

// The answers' layouts: the older forms carry the name alone; an unknown
// character is told in the newer form only, which can say so.
TEST(NameAnswers, TheOlderFormsCarryTheNameAlone) {
    const std::vector<KnownPlayer> known = {{7, 70, "Ressa Vale", "", 0}, {9, 0, "Perrin Ashcombe", "Lantern Traders", 3}};
    const auto ask = [](uint16_t request, uint32_t id) {
        tal::ByteWriter w;
        w.U16(request);
        w.U32(id);
        return w.Bytes();
    };
    const std::vector<uint8_t> name = ask(kNameRequest, 70), unknown = ask(kNameRequest, 71);
    const std::vector<uint8_t> card = ask(kCardRequest, 7), group = ask(kCardRequest, 9);
    const auto id = [](const std::vector<uint8_t>& bytes) { return bytes.size() < 2 ? 0 : bytes[0] | bytes[1] << 8; };
    EXPECT_EQ(id(AnswerNameRequest(name.data(), 6, known, true)), kCharacterNameOld);
    EXPECT_EQ(AnswerNameRequest(name.data(), 6, known, true).size(), 30u);
    EXPECT_EQ(id(AnswerNameRequest(unknown.data(), 6, known, true)), kNameLookupAnswer);
    EXPECT_EQ(id(AnswerCardRequest(card.data(), 6, known, true)), kActorNameOld);
    EXPECT_EQ(AnswerCardRequest(card.data(), 6, known, true).size(), 30u);
    EXPECT_EQ(id(AnswerCardRequest(card.data(), 6, known, false)), kNameCardAnswer);
    EXPECT_EQ(AnswerCardRequest(group.data(), 6, known, true).size(), 58u);
    EXPECT_TRUE(AnswerCardRequest(card.data(), 5, known, true).empty());
}

}  // namespace name_cards_session_test
