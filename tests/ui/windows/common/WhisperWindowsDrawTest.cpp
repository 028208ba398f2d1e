// A whisper conversation drawn on the real device over a dark ground: the
// see-through history with the partner's and the player's lines, the title
// strip with the code text, the input line and the grip.
#include "SampleInterface.h"
#include "SampleWhisperAssets.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GlTestDevice.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIWhisperWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <string>
#include <vector>

namespace whisper_draw_test {

// A ground for the translucent window to stand on.
class GroundStandIn : public UIFrameWnd {
public:
    void OnDraw() override {
        ClearDC(0x3A5A4A);
        for (int i = 0; i < height; i += 24) FillBox(0, i, width, 12, 0x4A6E5C);
    }
};

class WhisperWindowsDrawTest : public tal::test::UIHarnessTest {
protected:
    WhisperWindowsDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleWhisperAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        GetGameState().m_options.m_isShowWhisperWnd = 1;
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    // Odalric Venn's window over the ground, at (40, 60) in the size given; null when none opened.
    static UIWhisperWnd* OpenOverTheGround(int w, int h, const char* code) {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* ground = new GroundStandIn;
        ground->Create(640, 480);
        windows.AddWindow(ground);
        windows.GetWndInfo("WHISPERWNDINFO") = {40, 60, w, h, 0, {}};
        windows.SendMsg(14, "Odalric Venn", 0, reinterpret_cast<intptr_t>(code));
        return dynamic_cast<UIWhisperWnd*>(windows.GetWhisperWindow("Odalric Venn"));
    }

    tal::test::TempDir dir{true};
};

TEST_F(WhisperWindowsDrawTest, AConversationMatchesItsGolden) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* window = OpenOverTheGround(344, 184, "KT-418");
        ASSERT_NE(window, nullptr);
        const char* lines[][2] = {
            {"Odalric Venn : Psst. Over here, by the old mill. Whisper back if you can hear me.", "0"},
            {"Brannoc : I hear you. What is it?", "1"},
            {"Odalric Venn : The river rises tonight; keep to the high road.", "0"},
        };
        for (const auto& line : lines)
            window->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(line[0]),
                            line[1][0] == '1' ? UIWhisperWnd::kOwnLineKind : 0x222222);
        window->edit->SetText("Thank you");
        windows.SetFocus(nullptr);  // the typed line as it stands, no selection over it
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_whisper", 8, 600));
}

// A whisper window that opened without the keys shows its empty input line:
// the line's frame stands under the separator, in the window's frame colour.
TEST_F(WhisperWindowsDrawTest, TheEmptyLineShowsWithoutTheKeys) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* window = OpenOverTheGround(280, 120, nullptr);
        ASSERT_NE(window, nullptr);
        windows.SetFocus(nullptr);
        Frames(2);
        Frame(true);
        int ex = 0, ey = 0;
        UIWindowMgr::GetAbsoluteWindowPos(window->edit, ex, ey);
        const int w = window->edit->width, h = window->edit->height;
        for (const auto& [px, py] : {std::pair{ex + w / 2, ey}, std::pair{ex + w / 2, ey + h - 1}, std::pair{ex, ey + h / 2},
                                     std::pair{ex + w - 1, ey + h / 2}})
            EXPECT_TRUE(tal::test::ColorNear(lastFrame.At(px, py), 0xC0C0C0, 24)) << px << "," << py;
        // Inside, the ground shows through.
        EXPECT_FALSE(tal::test::ColorNear(lastFrame.At(ex + w / 2, ey + h / 2), 0xC0C0C0, 60));
    });
}

}  // namespace whisper_draw_test
