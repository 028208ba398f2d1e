// The mail lists of an older server against the practice server, end to
// end: on the second map the box opens with the list replaced (0x0A7D) and
// a refresh adds to it (0x09F0); the welcome mail is listed once.
#include "support/WordSession.h"
#include "PracticeMail.h"
#include "foundation/ByteWriter.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mail_lists_session_test {

using tal::practice::PracticeMail;

class MailListsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        ASSERT_TRUE(CTadexSystemMgr::CreateInstance());
    }
    void TearDown() override {
        CTadexSystemMgr::DestroyInstance();
        WordSession::TearDown();
    }
    // The box's open or refresh request with the highest ids held (types 0, 2, 1).
    static void Ask(CGameMode& game, uint16_t request, int64_t above) {
        tal::ByteWriter w;
        w.U16(request);
        w.U64(static_cast<uint64_t>(above));
        w.Zeros(16);
        game.GetConnection().Send(static_cast<int>(w.Size()), w.Bytes().data());
    }
};

TEST_F(MailListsSession, TheSecondMapListsTheBoxInTheOlderForms) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    CTadexSystemMgr& mail = *CTadexSystemMgr::GetInstance();
    Ask(*game, PracticeMail::kOpen, 0);
    ASSERT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(PracticeMail::kListReplacedOld) && mail.List(0)->size() == 1;
    }));
    const CTadexSystemMgr::lcMail& welcome = mail.List(0)->begin()->second;
    EXPECT_FALSE(welcome.title.empty());
    EXPECT_FALSE(welcome.SenderName().empty());
    // A refresh above the held id adds nothing new.
    Ask(*game, PracticeMail::kRefresh, mail.HighestId(0));
    EXPECT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(PracticeMail::kListAddedOld); }));
    EXPECT_EQ(mail.List(0)->size(), 1u);
    EXPECT_FALSE(f.server.HasSent(PracticeMail::kList)) << "the meadow's list form is not spoken here";
    game->Exit();
}

// The older lists' layout: the count byte, 44 bytes and the title per
// entry; a refresh above the held ids lists none.
TEST(MailLists, TheOlderListsCountTheirEntries) {
    PracticeMail mail;
    mail.Welcome(70, true);
    tal::practice::PracticeItems bag;
    const auto ask = [&](uint16_t request, uint64_t above) {
        tal::ByteWriter w;
        w.U16(request);
        w.U64(above);
        w.Zeros(16);
        const PracticeMail::Result result = mail.Handle(7, 70, "Ressa Vale", bag, w.Bytes(), {}, true);
        return result.outs.empty() ? std::vector<uint8_t>() : result.outs[0].bytes;
    };
    const std::vector<uint8_t> opened = ask(PracticeMail::kOpen, 0);
    ASSERT_GE(opened.size(), 7u + 44u);
    EXPECT_EQ(opened[0] | opened[1] << 8, PracticeMail::kListReplacedOld);
    EXPECT_EQ(opened[2] | opened[3] << 8, static_cast<int>(opened.size()));
    EXPECT_EQ(opened[5], 1);
    const uint16_t titleLength = static_cast<uint16_t>(opened[7 + 42] | opened[7 + 43] << 8);
    EXPECT_EQ(opened.size(), 7u + 44u + titleLength);
    const std::vector<uint8_t> refreshed = ask(PracticeMail::kRefresh, ~uint64_t{0});
    ASSERT_EQ(refreshed.size(), 7u);
    EXPECT_EQ(refreshed[0] | refreshed[1] << 8, PracticeMail::kListAddedOld);
    EXPECT_EQ(refreshed[5], 0);
}

}  // namespace mail_lists_session_test
