/*
 * Checks how a status id and a draw group are turned into an image file name, and how the list of
 * active statuses is queried. A Lua function is asked for the name first; when it gives none, the
 * built-in table answers, with some images replaced according to the job in m_identity. The active
 * list is shared state, so the fixture empties it around each test.
 */
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameTopicTestSupport.h"
#include "gamestate/StatusIcons.h"
#include "support/Cp949.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace tal::test {
namespace {

class StatusIconsTest : public GameTopicTest {
protected:
    void SetUp() override {
        GameTopicTest::SetUp();
        GetActiveStatuses().clear();
    }
    void TearDown() override {
        GetActiveStatuses().clear();
        GameTopicTest::TearDown();
    }
};

// Without a script answer, a status shows its built-in image in its own draw
// group and in no other; statuses without one show nothing anywhere.
TEST_F(StatusIconsTest, AStatusShowsItsBuiltInImageInItsOwnGroupOnly) {
    using namespace tal::status;
    CGameState& s = State();
    s.m_identity.job = 0;
    int32_t previous = -1;
    for (size_t i = 0; i < kStatusIconCount; ++i) {
        const StatusIcon& e = kStatusIcons[i];
        // The range runs one past each end, so groups -1 and kDrawGroupCount must give no image as
        // well.
        for (int group = -1; group <= kDrawGroupCount; ++group)
            EXPECT_EQ(s.GetEFSTImgFileName(e.id, group), group == e.group ? e.image : "") << e.id << " " << group;
        // The ids between two entries have no image.
        for (int32_t id = previous + 1; id < e.id; id += std::max(1, (e.id - previous) / 3))
            for (int group = 0; group < kDrawGroupCount; ++group)
                EXPECT_EQ(s.GetEFSTImgFileName(id, group), "") << id << " " << group;
        // The gap probes need ids that rise through the table. They step by a third of the gap, at
        // least 1: between ids 10 and 20 they would try 11, 14 and 17.
        previous = e.id;
    }
}

TEST_F(StatusIconsTest, BuiltInImagesByGroupAndDrawnJob) {
    struct Case {
        int id, group, job;
        std::string image;
    } cases[] = {
        {762, 0, 0, "effect\\SWORDCLAN.TGA"},
        {762, 1, 0, ""},
        {765, 0, 0, "effect\\CROSSBOWCLAN.TGA"},
        {90, 1, 0, Cp949("effect\\프레임런쳐.tga")},
        {90, 1, 4047, "effect\\i_p_FIRE.tga"},
        {90, 2, 4047, ""},  // the job's image keeps the status's group
        {91, 2, 4225, "effect\\i_p_WATER.tga"},
        {92, 2, 4227, "effect\\i_p_WIND.tga"},
        {93, 3, 4046, "effect\\i_p_EARTH.tga"},
        {17, 4, 4238, "effect\\i_p_SAINT.tga"},
        {64, 4, 4244, "effect\\i_p_SAINT.tga"},
        {17, 4, 4245, Cp949("effect\\아스페르시오.tga")},
        {64, 4, 4050, Cp949("effect\\아스페르시오.tga")},
        {91, 2, 4228, Cp949("effect\\프로스트웨폰.tga")},
        {102, 1, 4047, Cp949("effect\\글로리아.tga")},  // other statuses ignore the job
        {37, 3, 0, Cp949("effect\\공속물약.tga")},
        {40, 3, 0, Cp949("effect\\공속물약.tga")},
        {54, 3, 0, Cp949("effect\\케미컬프로텍션[웨폰].tga")},
        {0, 2, 0, Cp949("effect\\프로보크.tga")},
        {1121, 2, 0, "effect\\ICON05.tga"},
        {723, 4, 0, "effect\\KINGS_GRACE.tga"},
        {3, 2, 0, ""},
        {107, 2, 0, ""},
        {1121, 5, 0, ""},
        {-1, 0, 0, ""},
        {INT_MAX, INT_MIN, 0, ""},
        {762, INT_MAX, 0, ""},
    };
    CGameState& s = State();
    for (const Case& c : cases) {
        // The job is read at lookup time, so it is set before each call: status 91 in group 2
        // gives the water image for job 4225 but its usual one for 4228.
        s.m_identity.job = c.job;
        EXPECT_EQ(s.GetEFSTImgFileName(c.id, c.group), c.image) << c.id << " " << c.group << " " << c.job;
    }
}

TEST_F(StatusIconsTest, ScriptAnswersComeFirst) {
    // The group 5 test comes first, so it answers whatever the id is, as for status 1. Status 12
    // meets none of the conditions and keeps its built-in image.
    RunLua(R"(
        function GetEFSTImgFileName(id, group)
            if group == 5 then return "effect\\five.tga" end
            if id == 762 and group == 0 then return "effect\\clan.tga" end
            if id == 10 then return "-1" end
            if id == 11 then error("broken") end
            return ""
        end
    )");
    // A script error, as for status 11, must not reach the caller: the lookup falls back to the
    // built-in image.
    struct Case {
        int id, group;
        std::string image;
    } cases[] = {
        {1, 5, "effect\\five.tga"},
        {762, 0, "effect\\clan.tga"},
        {762, 1, ""},
        {10, 4, Cp949("effect\\블레싱.tga")},  // the scripts' "no value"
        {11, 4, Cp949("effect\\시그넘크루시스.tga")},
        {12, 4, Cp949("effect\\민첩성증가.tga")},
    };
    for (const Case& c : cases) EXPECT_EQ(State().GetEFSTImgFileName(c.id, c.group), c.image) << c.id;
}

TEST_F(StatusIconsTest, HasStatusReadsTheActiveList) {
    CGameState& s = State();
    EXPECT_EQ(s.HasStatus(107) + s.HasStatus107() + s.HasStatus29() + s.HasStatus(0), 0);
    GetActiveStatuses().push_back({29, 1000, 2});
    // Id 0 is an ordinary status, so an entry holding it has to be told apart from an empty list.
    GetActiveStatuses().push_back({0});
    EXPECT_EQ(s.HasStatus29(), 1);
    EXPECT_EQ(s.HasStatus(29), 1);
    EXPECT_EQ(s.HasStatus(0), 1);
    EXPECT_EQ(s.HasStatus107(), 0);
    GetActiveStatuses().push_back({107});
    EXPECT_EQ(s.HasStatus107(), 1);
    // This drops the entry for 29, the first one pushed.
    GetActiveStatuses().erase(GetActiveStatuses().begin());
    EXPECT_EQ(s.HasStatus29(), 0);
    EXPECT_EQ(s.HasStatus(-1), 0);
}

}  // namespace
}  // namespace tal::test
