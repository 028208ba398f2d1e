// Ground units against the practice server, end to end: a trap laid hidden
// beside the player, sprung into sight with a cry and lifted, in each version
// of the announcement; a text written on the ground; then the second
// version on the second map.
#include "support/WordSession.h"
#include "PracticeGroundWords.h"
#include "actor/CGraffiSkill.h"
#include "actor/CSkill.h"
#include "mode/login/LoginSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ground_words_session_test {

using namespace tal::practice;
using GroundWordsSession = tal::test::WordSession;

// The units of a kind in the world's skill list.
int UnitsOfKind(CGameMode& game, int kind) {
    int count = 0;
    for (CGameObject* object : game.world->skills)
        if (auto* unit = dynamic_cast<CSkill*>(object); unit && unit->GetRenderJob() == kind) ++count;
    return count;
}

bool Written(CGameMode& game, const char* text) {
    for (CGameObject* object : game.world->skills)
        if (auto* scrawl = dynamic_cast<CGraffiSkill*>(object); scrawl && std::strcmp(scrawl->text, text) == 0) return true;
    return false;
}

TEST_F(GroundWordsSession, TrapsAndScrawlsLieOnTheGroundInEveryVersion) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const uint32_t trapId = kTrapBase + tal::GetLoginSession().accountId;
    const auto trap = [&] { return game->world->GetSkillByAID(trapId); };
    const auto laid = [&] { return trap() && trap()->GetRenderJob() == kTrapKind; };

    Play(*game, {
        // Laid by the wanderer: there, but not shown to the player.
        {"!trap", {kGroundUnitFifth}, [&] { return laid() && trap()->shown == 0; }},
        {"!trap spring", {kGroundUnitSprung, kGroundUnitCry},
         [&] { return laid() && trap()->shown == 1 && trap()->balloonWnd != nullptr; }},
        {"!trap off", {kGroundUnitRemoved}, [&] { return !trap(); }},
        {"!trap 3", {kGroundUnitThird}, [&] { return laid() && trap()->shown == 0; }},
        {"!trap off", {}, [&] { return !trap(); }},
        {"!trap 4", {kGroundUnitFourth}, [&] { return laid() && trap()->shown == 0; }},
        {"!scrawl fresh paint", {}, [&] { return Written(*game, "fresh paint"); }},
        // A second scrawl replaces the first.
        {"!scrawl wet paint", {}, [&] { return Written(*game, "wet paint") && !Written(*game, "fresh paint"); }},
    });
    // Said again, the trap is the same one.
    Say(*game, "!trap");
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(UnitsOfKind(*game, kTrapKind), 1);

    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    Play(*game, {
        {"!trap", {kGroundUnitSecond}, [&] { return UnitsOfKind(*game, kTrapKind) == 1; }},
        {"!scrawl old paint", {}, [&] { return Written(*game, "old paint"); }},
    });
    game->Exit();
}

// The announcements' layouts: the fixed part of each version, the text of
// a text unit after it (or in the second version's field), cut at its most.
TEST(GroundWords, EachVersionHasItsLayout) {
    struct Case {
        int version;
        int kind;
        std::string text;
        size_t size;
    };
    const std::string longText(200, 'x');
    for (const Case& c : std::vector<Case>{{2, kTrapKind, "", 97},
                                           {3, kTrapKind, "", 19},
                                           {4, kTrapKind, "", 22},
                                           {5, kTrapKind, "", 23},
                                           {5, kScrawlKind, "ab", 26},
                                           {5, kTrapKind, "ab", 23},
                                           {5, kScrawlKind, longText, 23 + kMostScrawl + 1},
                                           {2, kScrawlKind, longText, 97}}) {
        const std::vector<uint8_t> bytes = BuildGroundUnitOf(c.version, 7, 8, 10, 11, c.kind, true, c.text);
        ASSERT_EQ(bytes.size(), c.size) << c.version << " " << c.kind;
        if (c.version > 2) {
            EXPECT_EQ(bytes[2] | bytes[3] << 8, static_cast<int>(c.size));
        }
    }
    // The second version marks a text unit and ends its text inside the field.
    const std::vector<uint8_t> second = BuildGroundUnitOf(2, 7, 8, 10, 11, kScrawlKind, true, longText);
    EXPECT_EQ(second[16], 1);
    EXPECT_EQ(second[96], 0);
}

}  // namespace ground_words_session_test
