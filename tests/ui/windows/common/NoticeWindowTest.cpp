// The notice window (93): pages and rows from "notice_patch.txt", the copy
// that tells a changed notice, and the one byte of the reading position.
#include "SampleInterface.h"
#include "platform/Fs.h"
#include "resource/CResMgr.h"
#include "script/ServiceText.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/NoticeText.h"
#include "ui/windows/common/UINoticeWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace notice_test {

using tal::ui::NoticeText;
using tal::ui::ScanNotice;

// n lines "L0".."L<n-1>", each ending in "\n"; a "^" line replaces line caret (-1: none).
std::string Lines(int n, int caret = -1) {
    // The caret takes the place of a line without shifting the numbers, so a label always equals
    // its line index: Lines(3, 1) gives "L0", "^", "L2".
    std::string text;
    for (int i = 0; i < n; ++i) text += (i == caret ? std::string("^") : "L" + std::to_string(i)) + "\n";
    return text;
}

TEST(NoticeScan, ACaretEndsAPageAndLeavesItsLineAndTheOneAboveOut) {
    const NoticeText t = ScanNotice(Lines(30, 10), "");
    EXPECT_EQ(t.lastPage, 1);
    EXPECT_EQ(t.pageEnds[0] - t.pageStarts[0], 9) << "page 0 shows lines 0-8";
    EXPECT_EQ(t.pageStarts[1], 11);
    EXPECT_EQ(t.pageEnds[1], 30);
    ASSERT_EQ(t.firstDisplay.size(), 19u);
    EXPECT_EQ(t.Line(t.firstDisplay[9]), "L9") << "the first display of a changed notice shows line 9";
    EXPECT_EQ(t.Line(t.firstDisplay[10]), "L11") << "and never the caret's line";
}

TEST(NoticeScan, ChangesCountOnlyInTheFirstThousandBytesOfTheCopy) {
    const std::string base(1200, 'a');
    // The base text has 1200 bytes so that a difference can lie past the limit and still inside
    // both texts. The second row changes index 1000, the first byte that no longer counts; the
    // fourth changes index 0, which does.
    const struct {
        std::string notice, copy;
        bool changed;
    } cases[] = {
        {base, base, false},
        {base.substr(0, 1000) + "b" + base.substr(1001), base, false},  // past the first 1000
        {base + "more\nnews\n", base, false},                            // only added after the copy's end
        {"b" + base.substr(1), base, true},
        {base, "", true},                                                // an empty copy
        {"x\r\n", "x\n", false},                                         // a "\r" is not compared
    };
    // Only zero or not zero matters here; the exact count of changes is left open.
    for (const auto& c : cases) EXPECT_EQ(ScanNotice(c.notice, c.copy).changedCount != 0, c.changed) << c.notice.size();
}

TEST(NoticeScan, PagesAndLinesStopAtTheWindowsLimits) {
    std::string carets;
    // Twelve carets would end twelve pages. The scan keeps indexes 0 to 9 and reports through
    // "cut" that something was dropped.
    for (int i = 0; i < 12; ++i) carets += "line\n^\n";
    const NoticeText pages = ScanNotice(carets, "");
    EXPECT_EQ(pages.lastPage, 9) << "ten pages at most";
    EXPECT_TRUE(pages.cut);
    // Far more line ends than the limit: the count stops one short of kMaxLines, so the stored
    // lines still fit within it.
    const NoticeText lines = ScanNotice(std::string(20000, '\n'), "");
    EXPECT_EQ(lines.lineCount, NoticeText::kMaxLines - 1);
    EXPECT_LE(lines.lines.size(), static_cast<size_t>(NoticeText::kMaxLines));
    EXPECT_TRUE(lines.cut);
    const NoticeText empty = ScanNotice("", "");
    EXPECT_EQ(empty.pageEnds[0], 0);
    EXPECT_FALSE(empty.cut);
}

// Files writes through the temporary directory while Read and the window use the bare file names,
// so these tests depend on such names resolving inside that directory. Opening the window may
// itself rewrite the files, which is why several tests read them back afterwards.
class NoticeWindowTest : public tal::test::UIHarnessTest {
protected:
    NoticeWindowTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterLoginSideWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        UIHarnessTest::TearDown();
    }
    // The three files as the last run left them (empty strings: missing).
    void Files(const std::string& notice, const std::string& copy, int saved) {
        // An empty string or a negative position writes nothing and deletes nothing, so a file
        // from an earlier call in the same test, or one written by the window, stays in place.
        if (!notice.empty()) dir.Write(UINoticeWnd::kNoticeFile, notice);
        if (!copy.empty()) dir.Write(UINoticeWnd::kCheckFile, copy);
        // The position is a single byte, so only 0 to 255 can be given; 255 is the value with
        // which an unchanged notice does not open.
        if (saved >= 0) dir.Write(UINoticeWnd::kReadFile, std::string(1, static_cast<char>(saved)));
    }
    UINoticeWnd* Open() { return dynamic_cast<UINoticeWnd*>(UIWindowMgr::GetInstance().MakeWindow(93)); }
    static std::string Read(const char* name) {
        std::vector<uint8_t> bytes;
        tal::platform::ReadWholeFile(name, bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    // A notice window that decides not to show is still returned by Open, with its removal already
    // queued. A null check therefore cannot tell the two outcomes apart; this does.
    static bool Closing(UINoticeWnd* w) { return UIWindowMgr::GetInstance().IsRemovalQueued(w); }
    // The index counts the rows on screen, not the lines of the file: row 0 holds the line at
    // topLine.
    static std::string Row(UINoticeWnd* w, int k) { return w->lineTexts[static_cast<size_t>(k)]->fullText; }

    tal::test::TempDir dir{true};
};

TEST_F(NoticeWindowTest, AnUnchangedNoticeOpensAtTheSavedPositionOrNotAtAll) {
    // The window shows 19 rows, so the last possible top of a page is its end minus 19. For 50
    // lines that is 31, and a saved 40 is pulled back to it. Ten lines fit on one screen, so the
    // top is 0 whatever was saved.
    const struct {
        int lines, saved;
        bool opens;
        int top;
    } cases[] = {
        {100, 255, false, 0},
        {100, 40, true, 40},
        {50, 40, true, 31},  // the first page ends earlier
        {10, 5, true, 0},    // a short page keeps its start
    };
    for (const auto& c : cases) {
        Files(Lines(c.lines), Lines(c.lines), c.saved);
        UINoticeWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(!Closing(w), c.opens) << c.lines << " " << c.saved;
        if (c.opens) {
            EXPECT_EQ(w->topLine, c.top) << c.lines << " " << c.saved;
            EXPECT_EQ(Row(w, 0), "L" + std::to_string(c.top));
        }
        // The second call completes the removal without drawing a frame, so that the next pass
        // opens a new window that reads the new files.
        UIWindowMgr::GetInstance().DeleteWindow(93);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
}

TEST_F(NoticeWindowTest, AChangedNoticeResetsThePositionAndRefreshesTheCopy) {
    // No copy is written at all here, and the saved 200 must be overwritten by a zero byte, since
    // a position in the old text means nothing in the new one.
    Files(Lines(40), "", 200);
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Closing(w)) << "an empty copy always counts as changed";
    EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, '\0'));
    EXPECT_EQ(Read(UINoticeWnd::kCheckFile), Lines(40));
    EXPECT_EQ(w->topLine, 0);
}

// Starting from no files, one opening writes all three: a substitute notice, a position of 0 and a
// copy.
TEST_F(NoticeWindowTest, AMissingNoticeIsReplacedAndTheWindowDoesNotShow) {
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Closing(w));
    // The comparison is made on raw bytes, so it does not depend on the encoding of this source.
    EXPECT_EQ(Read(UINoticeWnd::kNoticeFile), "\xB0\xF8\xC1\xF6\xBB\xE7\xC7\xD7\xC6\xC4\xC0\xCF\xBE\xF8\xC0\xBD");
    EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, '\0'));
    EXPECT_FALSE(Read(UINoticeWnd::kCheckFile).empty());
}

TEST_F(NoticeWindowTest, PagingScrollingAndTheWheel) {
    Files(Lines(60, 30), "", -1);
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // Page 0 is lines 0-28 (the caret on 30, line 29 belongs to no page).
    EXPECT_EQ(w->scrollBar->maximum, 29 - 19);
    // A negative wheel value moves down the text.
    w->OnWheel(-120);
    EXPECT_EQ(w->topLine, 6) << "six lines a notch";
    EXPECT_EQ(w->SendMsg(nullptr, 7, 100), 4) << "no further than the page's end";
    EXPECT_EQ(w->SendMsg(nullptr, 9), -1);
    EXPECT_EQ(Row(w, 0), "L9");
    w->SendMsg(nullptr, 6, UINoticeWnd::kNextId);
    EXPECT_EQ(std::pair(w->currentPage, w->topLine), std::pair(1, 31));
    EXPECT_EQ(Row(w, 0), "L31");
    w->SendMsg(nullptr, 6, UINoticeWnd::kNextId);
    EXPECT_EQ(w->currentPage, 1) << "no page past the last";
    // The second press has no page before it to go to, so page 0 stays.
    w->SendMsg(nullptr, 6, UINoticeWnd::kBackId);
    w->SendMsg(nullptr, 6, UINoticeWnd::kBackId);
    EXPECT_EQ(std::pair(w->currentPage, w->topLine), std::pair(0, 0));
}

TEST_F(NoticeWindowTest, AShortPageHasNoScrollRangeAndOnePageTurnsNowhere) {
    Files(Lines(8), "", -1);
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->scrollBar->maximum, 0);
    // Message 10 asks for one line down; all eight lines are already visible, so nothing moves and
    // 0 is returned.
    EXPECT_EQ(w->SendMsg(nullptr, 10), 0);
    EXPECT_EQ(w->topLine, 0);
    w->SendMsg(nullptr, 6, UINoticeWnd::kNextId);
    EXPECT_EQ(w->currentPage, 0);
    EXPECT_EQ(Row(w, 8), "") << "rows past the text are empty";
}

TEST_F(NoticeWindowTest, OkSavesTheNextReadingPosition) {
    // The saved value is the line after the last one shown: 10 + 19 gives 29. From 70 it would be
    // 89, past the last possible top of 100 - 19 = 81, so 81 is saved. A top already at 81, or any
    // page after the first, saves 255.
    const struct {
        int lines, caret, page, top, saved;
    } cases[] = {
        {100, -1, 0, 10, 29},
        {100, -1, 0, 81, 255},  // the end of the first page
        {100, -1, 0, 70, 81},   // one screen on passes the end: the end
        {60, 30, 1, 31, 255},   // any later page
    };
    for (const auto& c : cases) {
        Files(Lines(c.lines, c.caret), "", -1);
        UINoticeWnd* w = Open();
        ASSERT_NE(w, nullptr);
        if (c.page) w->SendMsg(nullptr, 6, UINoticeWnd::kNextId);
        w->SendMsg(nullptr, 7, c.top - w->topLine);
        ASSERT_EQ(w->topLine, c.top);
        w->SendMsg(nullptr, 0);  // Enter presses OK
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(93), nullptr);
        EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, static_cast<char>(c.saved))) << c.top;
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
}

TEST_F(NoticeWindowTest, TheFileIsReadOncePerOpening) {
    Files(Lines(60), "", -1);
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    dir.Write(UINoticeWnd::kNoticeFile, "gone\n");
    w->SendMsg(nullptr, 7, 12);
    EXPECT_EQ(Row(w, 0), "L12") << "scrolling does not go back to the disk";
}

// The title bar names the window: its white shadow is the only pure white
// over the fixture's title tiles.
TEST_F(NoticeWindowTest, TheTitleBarNamesTheWindowInEitherLanguage) {
    tal::test::WriteChromeFixtures(dir);
    // Bitmaps cached before the fixtures were written would be drawn in their place, so both
    // caches are emptied first.
    CResMgr::GetInstance().UnloadAll();
    tal::ui::PurgeUiBitmaps();
    Files("line one\nline two\n", "", -1);
    for (bool home : {true, false}) {
        // The language is a global switch and is set before the window is made, so that making and
        // drawing it both happen under the same setting.
        SetHomeServiceText(home);
        UINoticeWnd* w = Open();
        ASSERT_NE(w, nullptr);
        w->OnDraw();
        int white = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 18; x < 90; ++x) white += tal::test::Rgb(*w, x, y) == 0xFFFFFFu ? 1 : 0;
        EXPECT_GT(white, 8) << (home ? "home" : "other service");
        UIWindowMgr::GetInstance().DeleteWindow(93);
    }
    // The switch and the caches outlive this test; the next one must find neither the other
    // language nor images from this directory.
    SetHomeServiceText(true);
    tal::ui::PurgeUiBitmaps();
    CResMgr::GetInstance().UnloadAll();
}

TEST_F(NoticeWindowTest, TheSampleNoticeMatchesItsGolden) {
    tal::ui::InstallControlKit();
    std::map<std::string, std::vector<uint8_t>> files;
    tal::tools::AddSampleInterface(files);
    tal::tools::AddSampleKeypad(files);
    for (const auto& [name, bytes] : files) dir.Write(name, bytes);
    // Written after the sample files, so the fixtures win wherever both use the same name.
    tal::test::WriteChromeFixtures(dir);
    CResMgr::GetInstance().UnloadAll();
    tal::ui::PurgeUiBitmaps();
    Files(tal::tools::SampleNoticeText(), "", -1);
    Play([&] {
        UINoticeWnd* w = Open();
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 10);  // one line down
        Frames(2);
        // This must be the last frame drawn, since lastFrame is compared with the golden image
        // after Play has returned.
        Frame(true);
    });
    tal::ui::PurgeUiBitmaps();
    CResMgr::GetInstance().UnloadAll();
    tal::ui::UninstallControlKit();
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "notice_window", 8, 600));
}

}  // namespace notice_test
