// Both tabs of the options window on the real device: the game options with
// their boxes, bars and skin selector; the display choices with the device,
// the resolution, the quality bars and the Apply button a change brings.
#include "GraphicSettingsFixture.h"
#include "support/GoldenImage.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITab.h"

namespace graphic_settings_test {

TEST_F(GraphicSettingsTest, BothTabsMatchTheirGoldens) {
    toggles.values = {{"/fog", 1}, {"/aura", 0}, {"/effect", 1}, {"/lightmap", 1}, {"/noctrl", 1}};
    GetGameState().m_options.display.textureMode = 1;
    CSoundMgr::GetInstance()->SetStreamVolume(90);
    CSoundMgr::GetInstance()->SetEffectVolume(40);
    tal::test::RgbImage game, display;
    Play([&] {
        UIGraphicSettingWnd* w = Open();
        ASSERT_NE(w, nullptr);
        w->Move(100, 80);
        Frames(2);
        Frame(true);
        game = lastFrame;
        w->SendMsg(nullptr, UITabControl::kMsgTab, 1);
        w->SendMsg(w->spriteBar, UIScrollBar::kMsgPageLeft);
        Frames(2);
        Frame(true);
        display = lastFrame;
        EXPECT_GT(w->applyButton->x, 0);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(game, "graphic_settings_game_tab", 8, 600));
    EXPECT_TRUE(tal::test::MatchesGolden(display, "graphic_settings_display_tab", 8, 600));
}

}  // namespace graphic_settings_test
