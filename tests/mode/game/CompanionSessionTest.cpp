// The pet and the probe against the practice server, end to end: the pet
// given at map entry shows in its window, a performance and a new name are
// answered, and "!probe" opens the monster information window.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMonsterInfoWnd.h"
#include "ui/windows/common/UIPetInfoWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace companion_session_test {

using tal::test::GameModeSession;

int Say(CGameMode& game, const std::string& text) {
    std::array<std::string, 3> texts{text, "", ""};
    CMode& asMode = game;
    return asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
}

TEST_F(GameModeSession, ThePracticePetAndAProbeReachTheirWindows) {
    UIWindowMgr::ResetInstance();
    RegisterCommonWindows();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const PetRecord& pet = GetGameState().m_pet;
    ASSERT_TRUE(RunUntil(*game, [&] { return pet.NameText() == "Pipkin" && pet.id == 30001; }));
    EXPECT_EQ(pet.NameText(), "Pipkin");

    auto* window = dynamic_cast<UIPetInfoWnd*>(windows.MakeWindow(UIPetInfoWnd::kWindowId));
    ASSERT_NE(window, nullptr);
    const int before = pet.intimacy;
    CMode& asMode = *game;
    asMode.SendMsg(UIPetInfoWnd::kActionRequest, 2, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return pet.intimacy == before + 1; }));
    const std::string name = "Bramble";
    asMode.SendMsg(UIPetInfoWnd::kNameRequest, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return pet.nameFlag == 1; }));
    EXPECT_EQ(pet.NameText(), "Bramble");

    Say(*game, "!probe");
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIMonsterInfoWnd::kWindowId) != nullptr; }));
    auto* info = dynamic_cast<UIMonsterInfoWnd*>(windows.GetWindow(UIMonsterInfoWnd::kWindowId));
    ASSERT_NE(info, nullptr);
    EXPECT_GT(info->ReadValues().classId, 0);
    EXPECT_GT(info->ReadValues().hp, 0);
    // The chat word probes without a target of ours: the class names the monster.
    EXPECT_EQ(info->FullName(), GetGameState().GetJobName(info->ReadValues().classId, -1));
    tal::test::ExpectTableRowsSent(f.server, "the pet: map entry, feeding, performing; \"!probe\"");
}

}  // namespace companion_session_test
