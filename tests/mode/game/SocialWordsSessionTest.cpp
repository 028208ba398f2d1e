// The clan, the name card and the wanderer's questions against the practice
// server, end to end: clan chat heard by the members, the clan left and
// joined again; the speaker's whole card with the title he wears and its tag
// changed; the boxes of a proposal and of an adoption, and the answer taken
// only for the question asked.
#include "support/WordSession.h"
#include "PracticeNames.h"
#include "PracticeRecruit.h"
#include "PracticeSocialWords.h"
#include "app/CMode.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "script/CClanInfoMgr.h"
#include "ui/controls/CActorNameCard.h"
#include "ui/windows/common/CommonWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace social_words_session_test {

using namespace tal::practice;

constexpr int kProposalBox = 104, kAdoptionBox = 105;
constexpr uint32_t kWanderer = tal::practice::PracticeServer::kWandererGid;

class SocialWordsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        CClanInfoMgr::CreateInstance();
        RegisterTradeWindows();  // the boxes of the questions
    }
    void TearDown() override {
        CClanInfoMgr::DestroyInstance();
        GetGameState().m_achievements.currentTitle = 0;
        WordSession::TearDown();
    }
    static void ClanSay(CGameMode& game, const char* text) {
        static_cast<CMode&>(game).SendMsg(289, reinterpret_cast<intptr_t>(text), 0, 0, 0);
    }
};

TEST_F(SocialWordsSession, ClanCardsAndQuestionsShowWhatTheyChange) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ProbeChat();
    const uint32_t self = GetGameState().m_identity.accountId;
    const CClanInfoMgr& clan = CClanInfoMgr::Get();
    ASSERT_TRUE(RunUntil(*game, [&] { return clan.m_inClan; }));

    // Garbage and tags past their field send nothing; the whole card said
    // after them fences them (the server answers in order).
    for (const char* refused : {"!clan x", "!clan offf", "!namecard a tag far longer than its field", "!propose now",
                                "!adopt 2"})
        Say(*game, refused);
    GetGameState().m_achievements.currentTitle = 0;
    const std::vector<uint8_t> title = {0x2E, 0x0A, 7, 0, 0, 0};
    game->GetConnection().Send(static_cast<int>(title.size()), title.data());
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_achievements.currentTitle == 7; })) << "the title worn";
    GetGameState().m_achievements.currentTitle = 0;
    Play(*game, {{"!namecard", {kWholeNameCard}, [&] {
                      const CActorNameCard* card = game->actorNameCards.Find(self);
                      return card && card->name == "Ressa Vale" && card->secondLine == kCardLine &&
                             card->secondLineTag == kCardTag && GetGameState().m_achievements.currentTitle == 7;
                  }}});
    for (uint16_t id : {kNameCardTag, kClanLeft, kProposalAsked, kAdoptionAsked}) EXPECT_FALSE(f.server.HasSent(id)) << id;

    ClanSay(*game, "lanterns at dusk");
    ASSERT_TRUE(RunUntil(*game, [&] { return Printed("Ressa Vale : lanterns at dusk"); })) << "a member hears the clan";
    Play(*game, {
        {"!namecard lamplit", {kNameCardTag}, [&] {
             const CActorNameCard* card = game->actorNameCards.Find(self);
             return card && card->secondLineTag == "lamplit" && card->name == "Ressa Vale";
         }},
        {"!clan off", {kClanLeft}, [&] { return !clan.m_inClan && clan.m_clanId == 0; }},
    });
    ClanSay(*game, "anyone there");
    // Joining again fences the line said outside the clan: nobody heard it.
    Play(*game, {{"!clan", {}, [&] { return clan.m_inClan && clan.m_clanId == kPracticeClanId; }}});
    EXPECT_FALSE(Printed("Ressa Vale : anyone there"));

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    Play(*game, {{"!propose", {kProposalAsked}, [&] {
                      return windows.GetWindow(kProposalBox) && game->proposalIds[0] == kWanderer;
                  }}});
    // The box's yes answers with the ids the question brought.
    static_cast<CMode&>(*game).SendMsg(167, 0, 1, 0, 0);
    Play(*game, {{"!adopt", {kAdoptionAsked}, [&] { return windows.GetWindow(kAdoptionBox) != nullptr; }}});
    ExpectTableRowsSent("\"!clan off\", clan chat");
    ExpectTableRowsSent("\"!namecard\", \"!namecard TEXT\"");
    ExpectTableRowsSent("\"!propose\", \"!adopt\"");

    // On the second map no wanderer walks: nobody asks.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    windows.DeleteWindow(kProposalBox);
    Say(*game, "!propose");
    Play(*game, {{"!namecard", {}, [&] { return game->actorNameCards.Find(self) != nullptr; }}});
    EXPECT_EQ(windows.GetWindow(kProposalBox), nullptr);
    game->Exit();
}

// An answer is taken once, for the question asked, from its asker.
TEST(SocialWords, TheAnswerIsTakenOnlyForTheQuestionAsked) {
    const auto answer = [](uint16_t id, uint32_t account, uint32_t character, uint32_t yes) {
        tal::ByteWriter w;
        w.U16(id);
        w.U32(account);
        w.U32(character);
        w.U32(yes);
        return w.Bytes();
    };
    std::vector<uint8_t> shortAnswer = answer(kProposalAnswer, kWanderer, kWanderer, 1);
    shortAnswer.pop_back();
    struct Case {
        const char* name;
        uint16_t asked;
        std::vector<uint8_t> packet;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"the yes", kProposalAnswer, answer(kProposalAnswer, kWanderer, kWanderer, 1), true},
        {"the no", kAdoptionAnswer, answer(kAdoptionAnswer, kWanderer, kWanderer, 0), true},
        {"nothing asked", 0, answer(kProposalAnswer, kWanderer, kWanderer, 1), false},
        {"the other question", kProposalAnswer, answer(kAdoptionAnswer, kWanderer, kWanderer, 1), false},
        {"another asker", kProposalAnswer, answer(kProposalAnswer, kWanderer + 1, kWanderer, 1), false},
        {"another character", kProposalAnswer, answer(kProposalAnswer, kWanderer, 9, 1), false},
        {"neither yes nor no", kProposalAnswer, answer(kProposalAnswer, kWanderer, kWanderer, 2), false},
        {"cut short", kProposalAnswer, shortAnswer, false},
    };
    for (const Case& c : cases) {
        ScenarioMemory memory;
        memory.question = c.asked;
        EXPECT_EQ(TakeQuestionAnswer(memory, c.packet.data(), c.packet.size(), kWanderer), c.taken) << c.name;
        EXPECT_EQ(memory.question, c.taken ? 0 : c.asked) << c.name;
        EXPECT_FALSE(TakeQuestionAnswer(memory, c.packet.data(), c.packet.size(), kWanderer)) << c.name << ", twice";
    }
}

}  // namespace social_words_session_test
