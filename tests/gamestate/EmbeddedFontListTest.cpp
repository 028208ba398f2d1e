/*
 * Runs CGameState::Init with an empty, a missing and an overlong list of embedded font files, and
 * checks that the font object exists each time and that no error box mentions fonts.
 */
#include "3dlib/CEmbedFont.h"
#include "gamestate/CGameState.h"
#include "gamestate/EmbeddedFontList.h"
#include "gamestate/GameStateTestSupport.h"

#include <gmock/gmock.h>

namespace {

using tal::test::GameStateTest;

// Whatever the list names, start-up goes on with the faces it could load.
TEST_F(GameStateTest, TheFontListIsASettingAndMissingFilesDoNotStopStartUp) {
    const std::vector<std::string> defaults = GetEmbeddedFontFiles();
    EXPECT_EQ(defaults.size(), 9u);
    host.serviceType = 0;
    const std::vector<std::vector<std::string>> lists = {{}, {"Missing_10.eot"}, std::vector<std::string>(12, "x.eot")};
    for (const auto& list : lists) {
        SetEmbeddedFontFiles(list);
        CGameState state;
        state.Init();
        EXPECT_NE(CEmbedFont::GetInstance(), nullptr);
        EXPECT_THAT(Boxes(), ::testing::ElementsAre("Error: ItemInfo file Init"));
        events.clear();
    }
    // The list is shared by the whole process, so the defaults are put back for later tests.
    SetEmbeddedFontFiles(defaults);
    EXPECT_EQ(GetEmbeddedFontFiles(), defaults);
}

}  // namespace
