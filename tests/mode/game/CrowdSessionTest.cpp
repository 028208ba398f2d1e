// The actor appearance packets of every age against the practice server, end
// to end: "!crowd" brings three neighbours into sight (appearing, standing and
// walking) in the newest forms on the meadow, the oldest when asked, the older
// on the second map; "!sweep" takes them away.
#include "support/WordSession.h"
#include "PracticeCrowd.h"
#include "PracticeServer.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/AppearancePackets.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace crowd_session_test {

using Server = tal::practice::PracticeServer;
using tal::net::AppearForm;

class CrowdSession : public tal::test::WordSession {
protected:
    bool SentAge(int version) const {
        for (AppearForm form : {AppearForm::kAppearing, AppearForm::kStanding, AppearForm::kMoving})
            if (!f.server.HasSent(tal::net::FindAppearanceKind(form, version)->id)) return false;
        return true;
    }
    static int InSight(CGameMode& game, uint32_t self) {
        int seen = 0;
        for (int i = 0; i < tal::practice::kCrowdSize; ++i)
            if (game.world->GetActorByAID(tal::practice::CrowdGid(self, i))) ++seen;
        return seen;
    }
};

TEST_F(CrowdSession, TheNeighboursComeInTheFormsOfEachAge) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const uint32_t self = tal::GetLoginSession().accountId;
    struct Step {
        const char* word;
        int version;
        int inSight;
    };
    for (const Step& step : std::vector<Step>{{"!crowd", 3, 3}, {"!sweep", 3, 0}, {"!crowd 1", 1, 3}}) {
        Say(*game, step.word);
        EXPECT_TRUE(RunUntil(*game, [&] { return SentAge(step.version) && InSight(*game, self) == step.inSight; }))
            << step.word;
    }
    // Said again, the same three come back: nobody more is in sight.
    const size_t actors = game->world->actors.size();
    Say(*game, "!crowd");
    EXPECT_TRUE(RunUntil(*game, [&] { return SentAge(3) && InSight(*game, self) == 3; }));
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(game->world->actors.size(), actors);

    // Through the gate: the second map speaks the older age.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    EXPECT_FALSE(SentAge(2));
    Say(*game, "!crowd");
    EXPECT_TRUE(RunUntil(*game, [&] { return SentAge(2) && InSight(*game, self) == 3; }));
    game->Exit();
}

TEST(CrowdWords, TheAgeAskedForIsBounded) {
    struct Case {
        const char* argument;
        bool older;
        int version;
    };
    for (const Case& c : std::vector<Case>{{"", false, 3}, {"", true, 2}, {"1", false, 1}, {"3", true, 3}, {"0", false, 3},
                                           {"4", true, 2}, {"12", false, 3}, {"x", false, 3}})
        EXPECT_EQ(tal::practice::CrowdVersion(c.argument, c.older), c.version) << c.argument;
}

}  // namespace crowd_session_test
