// The login screen's background: where the pieces stand, which piece a press
// picks and how it is dragged, the masked text's rule, and one composed
// 800 x 600 frame against its golden image.
#include "3dlib/CTexMgr.h"
#include "UITestSupport.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/UIHarness.h"

namespace {

using Piece = std::tuple<int, int>;

class UILoginBackgroundTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Pictures looked for by an earlier test (and missed) are looked for again.
        CTexMgr::GetInstance().UnloadAll();
        CResMgr::GetInstance().UnloadAll();
    }
    void TearDown() override {
        CTexMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(UILoginBackgroundTest, GradeMarkStandsInTheTopRightCorner) {
    mgr().DrawLoginBackground();
    const auto& b = mgr().GetLoginBackground();
    EXPECT_EQ(Piece(b.gradeX, b.gradeY), Piece(587, 10)) << "203 x 115 without its picture";
    EXPECT_EQ(b.tapeTop, 500);
}

TEST_F(UILoginBackgroundTest, LoadedGradeMarkTakesItsOwnSize) {
    tal::test::WriteLoginFixtures(dir, true, 120, 60);
    mgr().DrawLoginBackground();
    const auto& b = mgr().GetLoginBackground();
    EXPECT_EQ(Piece(b.gradeW, b.gradeH), Piece(120, 60));
    EXPECT_EQ(Piece(b.gradeX, b.gradeY), Piece(670, 10));
}

TEST_F(UILoginBackgroundTest, APressPicksTheLastPieceItHits) {
    mgr().DrawLoginBackground();  // places the grade mark; cw 200, ch 200
    struct Case {
        int x, y;
        int piece;
    };
    const Case cases[] = {
        {600, 50, 3},   // the grade mark
        {700, 545, 4},  // label and tape: the tape is tested last
        {700, 490, 2},  // the label alone
        {100, 100, 1},  // the strip block (from y -25 on this service)
        {100, 30, 0},   // above the block
        {587, 50, 0},   // on the grade mark's edge: the tests are strict
    };
    for (const Case& c : cases) {
        mgr().PickLoginPiece(c.x, c.y);
        EXPECT_EQ(mgr().GetLoginBackground().selected, c.piece) << c.x << "," << c.y;
    }
}

TEST_F(UILoginBackgroundTest, DraggingMovesThePieceAndTheTapeStopsAtZero) {
    mgr().DrawLoginBackground();
    MouseFrame(600, 50, {tal::platform::WM_LBUTTONDOWN});
    mgr().DrawLoginBackground();
    MouseFrame(580, 70);
    mgr().DrawLoginBackground();
    EXPECT_EQ(Piece(mgr().GetLoginBackground().gradeX, mgr().GetLoginBackground().gradeY), Piece(567, 30));
    mgr().PickLoginPiece(100, 590);
    ASSERT_EQ(mgr().GetLoginBackground().selected, 4);
    mgr().DragLoginPiece(0, 30);
    mgr().DragLoginPiece(0, -50);
    EXPECT_EQ(mgr().GetLoginBackground().tapeY, 30) << "an offset below 0 is refused";
    mgr().DragLoginPiece(0, -30);
    EXPECT_EQ(mgr().GetLoginBackground().tapeY, 0);
}

TEST_F(UILoginBackgroundTest, MaskedTextOnlyWhenTheTapeReachesTheBottom) {
    for (auto [h, shown] : {std::pair{480, true}, {600, false}}) {
        UIWindowMgr::ResetInstance();
        mgr().SetScreenSize(640 * h / 480, h);
        mgr().DrawLoginBackground();
        EXPECT_EQ(mgr().GetLoginBackground().tapeTop + 80 >= h, shown) << h;
    }
}

class UILoginFrameTest : public tal::test::UIHarnessTest {
protected:
    UILoginFrameTest() : UIHarnessTest(800, 600) {}
    tal::test::TempDir dir{true};
};

TEST_F(UILoginFrameTest, ComposedBackgroundMatchesItsGolden) {
    tal::test::WriteLoginFixtures(dir, true);
    CResMgr::GetInstance().UnloadAll();
    beforeFrame = [] { UIWindowMgr::GetInstance().DrawLoginBackground(); };
    Play([&] {
        Frame();
        Frame(true);
    });
    ASSERT_EQ(lastFrame.width, 800);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "login_background", 3, 40));
}

}  // namespace
