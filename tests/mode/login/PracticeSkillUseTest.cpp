// The keeper heals the players standing near it with the heal skill.
#include "PracticeBot.h"
#include "PracticeServer.h"
#include "PracticeSkillUse.h"
#include "network/SkillUsePackets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <tuple>

namespace {

using tal::practice::PracticeKeeperHeal;

// The reach is a square around the keeper and not a circle: (44, 48) is two cells off on both axes
// and still counts, while (39, 46) is three off on one axis and does not.
TEST(PracticeKeeperHeal, ReachesTwoCellsEachWay) {
    struct Case {
        int x, y;
        bool in;
    } cases[] = {{42, 46, true}, {40, 44, true}, {44, 48, true}, {39, 46, false}, {42, 49, false}, {45, 43, false}};
    for (const Case& c : cases) EXPECT_EQ(PracticeKeeperHeal::InReach(42, 46, c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(PracticeKeeperHeal, RoundsComeEveryFewSecondsAcrossTheClockWrap) {
    PracticeKeeperHeal heal;
    // This start lies 4,096 ms before the 32-bit clock wraps. With an interval at least that long
    // the next due time is a smaller number than the start, so a plain comparison would call the
    // heal due at once.
    const uint32_t start = 0xFFFFF000u;
    EXPECT_TRUE(heal.Due(start));
    EXPECT_FALSE(heal.Due(start + 1));
    EXPECT_FALSE(heal.Due(start + PracticeKeeperHeal::kEveryMs - 1));
    EXPECT_TRUE(heal.Due(start + PracticeKeeperHeal::kEveryMs));
    // Asking when nothing is due must not move the schedule, so after two granted rounds the next
    // one is two intervals from the start.
    EXPECT_EQ(heal.NextAt(), start + 2 * PracticeKeeperHeal::kEveryMs);
}

TEST(PracticeKeeperHeal, APlayerEnteringBesideTheKeeperIsHealed) {
    const std::string store = (std::filesystem::temp_directory_path() /
                               ("practice-heal-" + std::to_string(::getpid()) + ".txt")).string();
    std::filesystem::remove(store);
    tal::practice::PracticeServer server;
    tal::practice::ServerOptions options;
    options.storePath = store;
    options.digestRounds = 1000;  // one test account, not a real password
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    ASSERT_TRUE(server.Store().AddAccount("brambleton", "lantern9", 1));
    tal::test::PracticeBot bot(server);
    ASSERT_TRUE(bot.EnterMap("brambleton", "lantern9", "Ressa Vale"));
    std::vector<uint8_t> p;
    ASSERT_TRUE(bot.Take(p, tal::net::kSkillUseNotice));
    tal::net::SkillUseNotice heal;
    ASSERT_TRUE(tal::net::ReadSkillUseNotice(p.data(), static_cast<int>(p.size()), heal));
    // The bot asks for nothing after entering, so the notice comes from the server's own round:
    // skill 28 restores 150 to the bot's account, with 30001 as its source.
    EXPECT_EQ(std::tuple(heal.skillId, heal.value, heal.target, heal.source, heal.result),
              std::tuple(uint16_t{28}, int32_t{150}, bot.accountId, 30001u, uint8_t{1}));
    server.Stop();
    std::filesystem::remove(store);
}

}  // namespace
