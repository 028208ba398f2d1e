// The interface as the player drives it, headless on the real drawing
// device: windows opened by id, raised, dragged with the fade, snapped,
// closed, modal boxes answered, and a golden frame of composed windows.
#include "3dlib/FontCache.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/FontCatalog.h"
#include "support/UIHarness.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::FrameInput;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }

class HarnessTest : public tal::test::UIHarnessTest {
protected:
    HarnessTest() : UIHarnessTest(kWidth, kHeight) {}

    // The screen centre of a window.
    static FrameInput On(const UIWindow* w, int dx = 0, int dy = 0) {
        int x = 0, y = 0;
        UIWindowMgr::GetAbsoluteWindowPos(w, x, y);
        return FrameInput::At(x + w->width / 2 + dx, y + w->height / 2 + dy);
    }
};

// A panel painted in bands, with a framed inner box.
class Panel : public UIFrameWnd {
public:
    Panel(uint32_t body, uint32_t band) : body_(body), band_(band) {}
    void OnDraw() override {
        ClearDC(kColourKey);
        DrawRoundBox(0, 0, width, height, body_);
        for (int y = 20; y < height - 8; y += 12) FillBox(8, y, width - 16, 4, band_);
        DrawRect(4, 4, width - 8, height - 8, 0x00FFFFFF);
        FillTriangle(width - 30, height - 10, width - 10, height - 10, width - 20, height - 28, 0x0000FFFF);
    }

private:
    uint32_t body_, band_;
};

// A window composed into its own texture: a solid queue quad and two children.
class Composed : public UIFrameWnd {
public:
    Composed() : UIFrameWnd(1) {}
    void OnDraw() override { SetQuad(width, height, 0xFF203050); }
};

class Swatch : public UIWindow {
public:
    explicit Swatch(uint32_t gdi) : colour_(gdi) {}
    void OnDraw() override {
        ClearDC(kColourKey);
        DrawRoundBox(0, 0, width, height, colour_);
    }

private:
    uint32_t colour_;
};

TEST_F(HarnessTest, WindowsOpenRaiseDragWithTheFadeSnapAndClose) {
    Play([&] {
        UIWindow* inventory = Mgr().MakeWindow(8);
        UIWindow* equip = Mgr().MakeWindow(10);
        ASSERT_TRUE(inventory && equip);
        equip->Move(200, 150);  // over the inventory's right part
        EXPECT_EQ(Mgr().Windows().back(), equip);
        Frame();

        // A press on the inventory's visible part raises it.
        Script({On(inventory, -100, 0), FrameInput(On(inventory, -100, 0)).Press(),
                FrameInput(On(inventory, -100, 0)).Release()});
        RunScript();
        EXPECT_EQ(Mgr().Windows().back(), inventory);

        // Drag it: half opacity while held, then back to full.
        const int startX = inventory->x, startY = inventory->y;
        FrameInput grab = On(inventory, -100, 0);
        Script({FrameInput(grab).Wait(600).Press()});  // not a double click
        RunScript();
        EXPECT_EQ(Mgr().GetCapture(), inventory);
        for (int i = 1; i <= 10; ++i) Script({FrameInput::At(grab.x + 10 * i, grab.y + 3 * i)});
        RunScript();
        EXPECT_EQ(std::make_pair(inventory->x, inventory->y), std::make_pair(startX + 100, startY + 30));
        EXPECT_LT(inventory->curAlpha, 255u);
        Script({FrameInput().Wait(127 * 16)});
        RunScript();
        EXPECT_EQ(inventory->curAlpha, 128u) << "held long enough: half opacity";
        // Let go 6 px from the right edge: it lands on it.
        const int toEdge = kWidth - 6 - (inventory->x + inventory->width);
        Script({FrameInput::At(grab.x + 100 + toEdge, grab.y + 30)});
        Script({FrameInput::At(grab.x + 100 + toEdge, grab.y + 30).Release()});
        RunScript();
        EXPECT_EQ(inventory->x + inventory->width, kWidth) << "snapped within 10 px";
        EXPECT_EQ(Mgr().GetCapture(), nullptr);
        Script({FrameInput().Wait(127 * 16)});
        RunScript();
        EXPECT_EQ(inventory->curAlpha, 255u);

        // Closed by id: listed until the next input pass.
        const UIWindowHandle handle(equip);
        EXPECT_TRUE(Mgr().DeleteWindow(10));
        EXPECT_TRUE(handle);
        Frame();
        EXPECT_FALSE(handle);
        EXPECT_EQ(Mgr().WindowCount(), 1u);
    });
}

TEST_F(HarnessTest, AModalBoxAnswersEachWay) {
    using namespace tal::platform;
    // Presses and releases a button of the running box in the frames it runs.
    auto clickButton = [this](int id) {
        beforeFrame = [this, id, step = 0]() mutable {
            auto* box = dynamic_cast<UIMessageBox*>(Mgr().GetModal());
            if (!box || !box->Button(id)) return;
            const FrameInput at = On(box->Button(id));
            if (step == 0) Script({FrameInput(at).Wait(600).Press()});
            if (step == 1) Script({FrameInput(at).Release()});
            ++step;
        };
    };
    Play([&] {
        for (int id : {UIMessageBox::kOkId, UIMessageBox::kCancelId}) {
            clickButton(id);
            const int framesBefore = framesRun;
            EXPECT_EQ(Mgr().MessageBox("Leave the party?", 2), id);  // kind 2: the two-button box
            EXPECT_GE(framesRun - framesBefore, 2) << "the frames ran inside the call";
            beforeFrame = nullptr;
            Frame();
            EXPECT_EQ(Mgr().WindowCount(), 0u) << "the answered box went at the next input pass";
        }

        // A second box while one runs is refused; removing every window ends the first.
        int busy = 0;
        beforeFrame = [&] {
            busy = Mgr().MessageBox("Again?", 0);
            Mgr().RemoveAllWindows();
        };
        EXPECT_EQ(Mgr().MessageBox("Change map?", 0), UIWindowMgr::kModalShutDown);
        EXPECT_EQ(busy, UIWindowMgr::kModalBusy);
        beforeFrame = nullptr;

        // Closing the main window ends the box with 169.
        Script({FrameInput::At(10, 10).Send(WM_CLOSE)});
        EXPECT_EQ(Mgr().MessageBox("Quit?", 1), UIWindowMgr::kModalQuit);
        ClearQuitFlag();
        Mgr().RemoveAllWindows();

        // Keys reach the shell's host through the window procedure.
        Script({FrameInput::At(10, 10).Key(VK_SNAPSHOT)});
        Frame();
        EXPECT_EQ(GetModeMgr().GetCurMode()->m_screenshotRequested, 1);
    });
}

TEST_F(HarnessTest, ComposedWindowsMatchTheGoldenFrame) {
    // Face 0 at size 12 draws with this family here; another would draw other glyphs.
    ASSERT_TRUE(tal::platform::HasFontFamily("Noto Sans CJK KR"));
    tal::platform::Font* font = FontCache::Instance().GetFont(0, 12, 129, false, false);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->Family(), "Noto Sans CJK KR");
    Play([&] {
        Mgr().SendMsg(1, "Welcome to Talvenor.", 0x00FFFF);
        Mgr().SendMsg(1, "Mirelda: the bridge at frost_fild01 is open", 0);
        Mgr().SendMsg(1, "You got 3 Frost Petals", 0x60FF60);
        ASSERT_NE(Mgr().MakeWindow(1), nullptr);
        UIWindow* inventory = Mgr().MakeWindow(8);
        ASSERT_NE(inventory, nullptr);

        auto* panel = new Panel(0x00604020, 0x00A08040);
        panel->Create(180, 110);
        panel->Move(380, 40);
        Mgr().AddWindow(panel);

        auto* composed = new Composed;
        composed->Create(150, 90);
        composed->Move(420, 200);
        const uint32_t swatches[] = {0x000000FF, 0x0000FF00, 0x00FF0000};
        for (int i = 0; i < 3; ++i) {
            auto* swatch = new Swatch(swatches[i]);
            swatch->Create(40, 40);
            swatch->UIWindow::Move(8 + 46 * i, 25);
            composed->AddChild(swatch);
        }
        Mgr().AddWindow(composed);

        UIWindowMgr::MessageBoxArgs notice;
        notice.text = "The storage is full.";
        notice.caption = "Notice";
        Mgr().OpenMessageBox(notice);

        // The panel is held in a drag over the others: it shows at alpha 128.
        Script({On(panel, 0, -40), FrameInput(On(panel, 0, -40)).Press(), On(panel, -160, 60)});
        Script({FrameInput().Wait(127 * 16)});
        RunScript();
        EXPECT_EQ(panel->curAlpha, 128u);
        Frame(true);
    });
    ASSERT_EQ(lastFrame.width, kWidth);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "ui_windows", 3, 24));
}

}  // namespace
