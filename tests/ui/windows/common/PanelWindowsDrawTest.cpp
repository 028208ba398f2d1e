// The basic information window in both layouts with the menu bar and the
// button strip below it, and the status window, drawn on the real device
// from the sample pictures at 1024 x 768.
#include "PanelTestSupport.h"
#include "SampleMenuBarAssets.h"
#include "support/GoldenImage.h"
#include "ui/windows/common/CommonWindows.h"

namespace panel_draw_test {

class PanelDrawTest : public panel_test::PanelTest {
protected:
    // The real menu bar hangs below the panel.
    PanelDrawTest() : PanelTest(1024, 768) {}
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterMenuBarWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleMenuBarAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
    }
};

TEST_F(PanelDrawTest, TheFullLayoutWithItsAttachedWindowsMatchesItsGolden) {
    InGame([&] {
        UIBasicInfoWnd* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        ASSERT_NE(Mgr().MakeWindow(182), nullptr);
        basic->SetLayout(UIBasicInfoWnd::kFullHeight);
        basic->Move(10, 10);
        basic->SetLayout(basic->height);
        // Heavy enough to turn red.
        GetGameState().m_identity.statusParams[24] = 130;
        GetGameState().m_identity.money = 950;
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "panel_basic_full", 8, 600));
}

TEST_F(PanelDrawTest, TheCompactLayoutWithItsAttachedWindowsMatchesItsGolden) {
    InGame([&] {
        UIWndInfo& info = Mgr().GetWndInfo("BASICINFOWNDINFO");
        info = UIWndInfo{};
        info.x = 10, info.y = 10, info.width = 220, info.height = 55, info.show = 1;
        UIBasicInfoWnd* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        ASSERT_NE(Mgr().MakeWindow(182), nullptr);
        basic->SendMsg(nullptr, UIBasicInfoWnd::kMsgShowStrip);
        // Low health draws the HP part red.
        GetGameState().m_identity.statusParams[5] = 40;
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "panel_basic_compact", 8, 600));
}

TEST_F(PanelDrawTest, TheStatusWindowMatchesItsGolden) {
    InGame([&] {
        GetGuildRoster().guildName = "Ember Wardens";
        UIStatusWnd* status = OpenStatus();
        ASSERT_NE(status, nullptr);
        status->Move(40, 40);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "panel_status", 8, 600));
}

}  // namespace panel_draw_test
