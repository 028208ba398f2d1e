// The tip-box manager: its script, the four functions' checks, selection,
// search and where a tip's picture goes.
#include "resource/CResMgr.h"
#include "script/CTipBoxMgr.h"
#include "script/LuaChunk32.h"
#include "script/LuaTestSupport.h"
#include "support/Cp949.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kTipScript = "System/tipbox.lua";
constexpr const char* kCompiled = "System/tipbox.lub";
// "유저인터페이스\" in the game's code page.
const std::string kUi = tal::test::Cp949("유저인터페이스\\");

// Tests either write a script and load it, or fill mgr directly. mgr keeps its tips from one load
// to the next, so tests that loop over scripts clear m_tips themselves when old tips would spoil a
// check.
class CTipBoxMgrTest : public ::testing::Test {
protected:
    // The resource manager is shared by the whole process, so a picture loaded by one test would
    // otherwise still be there in the next.
    void TearDown() override { CResMgr::GetInstance().UnloadAll(); }

    // Runs the script; answers the last box's text, or "(no box)".
    std::string Run(const std::string& script) {
        dir.Write(kTipScript, script);
        // Emptied before the load, so that a box found afterwards belongs to this script.
        boxes.boxes.clear();
        loaded = mgr.Load();
        return boxes.boxes.empty() ? std::string("(no box)") : boxes.boxes.back().text;
    }
    // One call inside the script; its two results as "true:good" or "false:<text>".
    std::string Call(const std::string& call) {
        // The call runs as the file loads; main then raises its results as an error, because the
        // box is the way to get them out. Level 0 keeps the file position out of the text. Load
        // therefore fails here even for a good call, but the rows it stored remain.
        return Run("local ok, msg = " + call + "\nfunction main() error(tostring(ok) .. ':' .. tostring(msg), 0) end\n");
    }
    // main has to return true and a string for a load without a box.
    static std::string Good(const std::string& rows) { return rows + "\nfunction main() return true, 'good' end\n"; }

    tal::test::TempDir dir{true};
    tal::test::BoxCapture boxes;
    CTipBoxMgr mgr;
    bool loaded = false;
};

TEST_F(CTipBoxMgrTest, ArgumentChecksAndTheirTexts) {
    // The replies must match letter for letter, ordinals included. AddPage checks the id before
    // the text, calling the id 2st and the text 1th, so AddPage() reports 2st. Id 0 is refused by
    // AddTip but accepted by AddPage.
    const struct {
        const char* call;
        const char* reply;
    } cases[] = {
        {"AddTip(7, 'Lanterns', 1, 'lamp')", "true:good"},
        {"AddTip(7, 'Lanterns', 1, 12)", "true:good"},  // a number counts as a string
        {"AddTip(7, 'Lanterns', 1, {})", "false:4th argment is must string"},
        {"AddTip(7, 'Lanterns', 'x', 'lamp')", "false:3nd argment is must number"},
        {"AddTip(7, {}, 1, 'lamp')", "false:2st argment is must string"},
        {"AddTip(0, 'Lanterns', 1, 'lamp')", "false:1st argment is must number"},
        {"AddTip('x', 'Lanterns', 1, 'lamp')", "false:1st argment is must number"},
        {"AddTip(7, 'Lanterns', 1)", "false:4th argment is must string"},
        {"AddImgcoord(7, 5, 100)", "true:good"},
        {"AddImgcoord(7, 5, 'x')", "false:3nd argment is must number"},
        {"AddImgcoord(7, 'x', 100)", "false:2nd argment is must number"},
        {"AddImgcoord('x', 5, 100)", "false:1st argment is must number"},
        {"AddPage(0, 'text')", "true:good"},
        {"AddPage('x', 'text')", "false:2st argment is must number"},
        {"AddPage(7, {})", "false:1th argment is must string"},
        {"AddPage()", "false:2st argment is must number"},
        {"AddPageEx(7, 2, 1, 10, 20, 30, 40, 1.5)", "true:good"},
        {"AddPageEx(7, -1, 1, 10, 20, 30, 40, 1.5)", "true:good"},
        {"AddPageEx(0, 2, 1, 10, 20, 30, 40, 1.5)", "true:good"},
        {"AddPageEx(7, 2, 1, 10, 20, 30, 40, 'x')", "false:8nd argment is must number"},
        {"AddPageEx(7, 2, 1, 10, 20, 30, 'x', 1)", "false:7nd argment is must number"},
        {"AddPageEx(7, 2, 1, 10, 20, 'x', 40, 1)", "false:6st argment is must number"},
        {"AddPageEx(7, 2, 1, 10, 'x', 30, 40, 1)", "false:5st argment is must number"},
        {"AddPageEx(7, 2, 1, 'x', 20, 30, 40, 1)", "false:4st argment is must number"},
        {"AddPageEx(7, 2, 'x', 10, 20, 30, 40, 1)", "false:3st argment is must number"},
        {"AddPageEx(7, 'x', 1, 10, 20, 30, 40, 1)", "false:2st argment is must number"},
        {"AddPageEx('x', 2, 1, 10, 20, 30, 40, 1)", "false:1st argment is must number"},
    };
    for (const auto& c : cases) {
        // Without this, a tip stored by an earlier case would be counted for a call that was
        // refused.
        mgr.m_tips.clear();
        EXPECT_EQ(Call(c.call), c.reply) << c.call;
        const bool stored = std::string(c.reply) == "true:good";
        const std::string call = c.call;
        // rfind with position 0 tests how the text begins. The bracket is part of the prefix, so
        // "AddPage(" does not match a call of AddPageEx.
        if (call.rfind("AddTip(", 0) == 0) {
            EXPECT_EQ(mgr.m_tips.count(7), stored ? 1u : 0u) << c.call;
        } else if (call.rfind("AddPageEx(", 0) == 0) {
            // Kind -1 and id 0 answer good but keep nothing.
            const bool kept = stored && call.find("(7, 2,") != std::string::npos;
            EXPECT_EQ(mgr.GetTip(7).markers.size(), kept ? 1u : 0u) << c.call;
            EXPECT_TRUE(mgr.GetTip(0).markers.empty()) << c.call;
        } else if (call.rfind("AddPage(", 0) == 0) {
            // The good AddPage row uses id 0, so its page is looked for there; the refused ones
            // leave tip 0 without pages.
            EXPECT_EQ(mgr.GetTip(0).pages.size(), stored ? 1u : 0u) << c.call;
        }
    }
}

TEST_F(CTipBoxMgrTest, TheScriptFillsTips) {
    // The backslashes of 'a\\\\nb' are halved twice, by C++ and then by Lua, so the manager gets a
    // backslash and the letter n. It turns these two characters into one line break, giving the
    // page "a\nb".
    ASSERT_EQ(Run(Good("AddTip(12, 'Refining#upgrade weapon', 1, 'ui_pic')\n"
                       "AddImgcoord(12, 4.9, 80.7)\n"
                       "AddPage(12, 'a\\\\nb')\n"
                       "AddPage(12, 'second')\n"
                       "AddPageEx(12, 6, 0, 0, 0, 40, 0, 4)\n"
                       "AddTip(12, 'Refining#upgrade weapon', 0.5, 'ui_pic')\n")),
              "(no box)");
    EXPECT_TRUE(loaded);
    const CTipBoxMgr::lcTip& tip = mgr.GetTip(12);
    EXPECT_EQ(tip.title, "Refining#upgrade weapon");
    EXPECT_EQ(tip.listed, 0);  // 0.5 truncates to 0; the pages and markers stay
    // Fractions are cut off, not rounded: 4.9 becomes 4 and 80.7 becomes 80.
    EXPECT_EQ(tip.imageCell, 4);
    EXPECT_EQ(tip.imageScale, 80);
    EXPECT_EQ(tip.pages, (std::vector<std::string>{"a\nb", "second"}));
    ASSERT_EQ(tip.markers.size(), 1u);
    // The kind is the second argument of AddPageEx, x2 the sixth and value the eighth.
    EXPECT_EQ(tip.markers[0].kind, 6);
    EXPECT_EQ(tip.markers[0].x2, 40);
    EXPECT_FLOAT_EQ(tip.markers[0].value, 4.0f);
    // An id that was never added gives an empty tip, not an error.
    EXPECT_TRUE(mgr.GetTip(99).title.empty());
}

TEST_F(CTipBoxMgrTest, ScriptFailuresShowTheirBox) {
    // A false first result shows the script's own message after a fixed prefix, while a raised
    // error shows its text alone. nullptr stands for a syntax error, whose wording comes from Lua,
    // so that case checks just that a box appeared.
    const struct {
        const char* script;
        const char* text;
    } cases[] = {
        {"function main() return false, 'no tips today' end", "error found :no tips today"},
        {"function main() return true, 5 end", "(no box)"},  // a number counts as a string
        {"function main() return true end", "second return value is not string..."},
        {"function main() error('broken', 0) end", "broken"},
        {"this is not lua", nullptr},
    };
    for (const auto& c : cases) {
        const std::string text = Run(c.script);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.script;
        } else {
            EXPECT_NE(text, "(no box)") << c.script;
        }
        // Load succeeds exactly when no box was shown.
        EXPECT_EQ(loaded, std::string(text) == "(no box)") << c.script;
        if (!boxes.boxes.empty()) {
            EXPECT_EQ(boxes.boxes.back().caption, "TipBox");
        }
    }
}

// Tip files go from player to player: they get the maths, the clock and the
// calendar, but no files, no process and no other code.
TEST_F(CTipBoxMgrTest, TheScriptRunsWithDataLibrariesOnly) {
    // The checks are asserts inside the script: one that fails raises an error, and its box text
    // replaces "(no box)". Loading without a box therefore means that all of them held. The tips
    // added afterwards use the functions that must still be there.
    EXPECT_EQ(Run(Good("assert(io == nil and debug == nil and package == nil and require == nil and module == nil)\n"
                       "assert(dofile == nil and loadfile == nil and loadstring == nil and load == nil)\n"
                       "for _, name in ipairs({'execute', 'remove', 'rename', 'exit', 'getenv', 'tmpname', 'setlocale'}) do\n"
                       "  assert(os[name] == nil, name)\n"
                       "end\n"
                       "AddTip(3, string.format('%s %d', 'Moss', table.getn({1, 2})), 1, '')\n"
                       "AddTip(4, 'Week ' .. math.floor(os.time() / 604800) .. ' of ' .. os.date('%Y', 0), 1, '')\n"
                       "AddPage(4, string.format('%.1f', os.clock() - os.clock() + os.difftime(5, 2)))\n")),
              "(no box)");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(mgr.GetTip(3).title, "Moss 2");
    const std::string week = mgr.GetTip(4).title;
    // The week number depends on the day of the run, so the title is checked at its start and for
    // the year, not as a whole.
    EXPECT_EQ(week.rfind("Week ", 0), 0u) << week;
    EXPECT_NE(week.find(" of 19"), std::string::npos) << week;  // 1970 or 1969, by the time zone
    // Two clock readings in a row differ by next to nothing, and difftime(5, 2) is 3, so one
    // decimal gives "3.0".
    EXPECT_EQ(mgr.GetTip(4).pages, std::vector<std::string>{"3.0"});
}

// The compiled file loads when there is no source one, in this build's
// layout and in the 32-bit program's; damaged, it gives the box.
TEST_F(CTipBoxMgrTest, TheCompiledFileLoadsInEitherLayout) {
    const std::string rows = Good("AddTip(4, 'Compiled', 1, '') AddPage(4, 'one')");
    // The chunk that is cut short keeps 14 bytes: enough to be recognised as compiled, too few to
    // load. The last case shows that the file's content decides how it is read, not its .lub
    // ending.
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"this build's chunk", tal::test::CompileLua(rows), true},
        {"a 32-bit luac -s chunk", tal::test::CompileLua32(rows, true), true},
        {"a 32-bit chunk with its debug information", tal::test::CompileLua32(rows, false, "@System/tipbox.lua"), true},
        {"a 32-bit chunk cut short", tal::test::CompileLua32(rows, true).substr(0, 14), false},
        {"source text in the .lub", Good("AddTip(4, 'Plain', 1, '')"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A source script would be taken first and hide the compiled file. The result is ignored,
        // as there may be nothing to remove.
        std::remove(kTipScript);
        // Starting empty proves that tip 4 comes from this case's file, and that a damaged file
        // adds nothing.
        mgr.m_tips.clear();
        dir.Write(kCompiled, c.bytes);
        boxes.boxes.clear();
        EXPECT_EQ(mgr.Load(), c.loads);
        if (c.loads) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_FALSE(mgr.GetTip(4).title.empty());
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].caption, "TipBox");
            EXPECT_EQ(boxes.boxes[0].text, "System/tipbox.lub: precompiled chunk is cut short");
            EXPECT_TRUE(mgr.m_tips.empty());
        }
    }
    EXPECT_EQ(mgr.GetTip(4).title, "Plain");
}

TEST_F(CTipBoxMgrTest, RandomChoiceTakesListedTipsBelow1000) {
    // Tip 1000 is listed but not below 1000, and tip 5 is below it but not listed, so each fails
    // one of the two conditions.
    mgr.AddTip(1000, "Harbour", 1, "");
    mgr.AddTip(5, "Unlisted", 0, "");
    // None qualifies: the empty tip, and no division by zero.
    EXPECT_TRUE(mgr.SelectRandomTip().title.empty());
    EXPECT_EQ(mgr.m_imageKind, CTipBoxMgr::kNoImage);
    mgr.AddTip(7, "Bridges", 1, "");
    mgr.AddPage(7, "one");
    mgr.AddPage(7, "two");
    // With one candidate the result must not depend on the random number. The page index is set to
    // 3 each time to show that a new choice goes back to page 0.
    for (int seed = 1; seed < 20; ++seed) {
        std::srand(static_cast<unsigned>(seed));
        mgr.m_pageIndex = 3;
        EXPECT_EQ(mgr.SelectRandomTip().title, "Bridges");
        EXPECT_EQ(mgr.m_pageIndex, 0);
    }
    // The candidates are kept in m_foundIds. After 19 choices it still holds a single 7, so the
    // list is built anew and not added to.
    EXPECT_EQ(mgr.m_foundIds, (std::vector<int32_t>{7}));
    // Tip 1000 is found by a search all the same.
    EXPECT_EQ(mgr.FindTips("Harb"), (std::vector<int32_t>{1000}));
}

TEST_F(CTipBoxMgrTest, SearchMatchesWholeTitlesAtCharacterStarts) {
    mgr.AddTip(2, "Refining#upgrade weapon", 1, "");
    mgr.AddTip(9, "Weapon racks", 1, "");
    mgr.AddTip(4, "Hidden weapon", 0, "");
    // "가나" (B0A1 B3AA): the bytes A1 B3 sit across its two characters.
    mgr.AddTip(6, tal::test::Cp949("가나"), 1, "");
    // Case counts: "weapon" is not found in "Weapon racks", but "eapon" is found in both titles.
    // Tip 4 is missing from both results because it is not listed. The ids come in ascending
    // order.
    EXPECT_EQ(mgr.FindTips("weapon"), (std::vector<int32_t>{2}));
    EXPECT_TRUE(mgr.HasFoundTips());
    EXPECT_EQ(mgr.FindTips("eapon"), (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(mgr.FindTips(tal::test::Cp949("나")), (std::vector<int32_t>{6}));
    // These bytes do occur in tip 6, but the match would begin with the second byte of a
    // character, so it is dropped.
    EXPECT_TRUE(mgr.FindTips("\xA1\xB3").empty());
    // Tells about the latest search, so an empty result wipes out the earlier hits.
    EXPECT_FALSE(mgr.HasFoundTips());
}

TEST_F(CTipBoxMgrTest, SelectionAndPages) {
    mgr.AddTip(3, "Ferries", 1, "");
    for (const char* page : {"p1", "p2", "p3"}) mgr.AddPage(3, page);
    mgr.AddPageEx(3, {2, 1, 5, 5, 50, 5, 1.0f});
    mgr.SelectTip(3);
    EXPECT_EQ(mgr.m_currentTip.title, "Ferries");
    EXPECT_TRUE(mgr.HasMarkers());
    EXPECT_FALSE(mgr.IsLastPage());
    // Set by hand to the last of three pages; the index counts from 0.
    mgr.m_pageIndex = 2;
    EXPECT_TRUE(mgr.IsLastPage());
    EXPECT_EQ(mgr.GetPageText(), "p3");
    // An unknown id keeps the tip but goes back to page 0.
    mgr.SelectTip(77);
    EXPECT_EQ(mgr.m_currentTip.title, "Ferries");
    EXPECT_EQ(mgr.m_pageIndex, 0);
    // A tip without pages has no page to show or turn to.
    mgr.AddTip(8, "Empty", 1, "");
    mgr.SelectTip(8);
    // With no pages the current one counts as the last, so nothing invites the user to turn
    // further.
    EXPECT_TRUE(mgr.IsLastPage());
    EXPECT_EQ(mgr.GetPageText(), "");
    // An index beyond the pages must give empty text instead of reading past the list.
    mgr.m_pageIndex = 5;
    EXPECT_EQ(mgr.GetPageText(), "");
}

TEST_F(CTipBoxMgrTest, BitmapPlacement) {
    // 100 by 60 pixels make the 6000 entries, all of one colour, since the placement depends on
    // the size alone.
    dir.Write("data/texture/유저인터페이스/tips/pic.bmp", tal::test::WriteBmp24(100, 60, std::vector<uint32_t>(6000, 0xFF336699)));
    // The numbers fit a 3 by 3 grid whose cell centres start at 40 and 70.33 and lie 80 apart
    // across and 106.67 down. The scaled picture is centred on its cell: for cell 5 the centre is
    // 120, 177, so 100 by 60 begins at 70, 147. Cell 9 at 50 percent has its centre at 200, 283.67
    // and begins at 175, 268.67.
    const struct {
        int cell, scale;
        float x, y;
        int clipX, clipY;
        float w, h;
    } cases[] = {
        {1, 100, 1.0f, 40.33333f, 11, 0, 100, 60},
        {5, 100, 70.0f, 147.0f, 0, 0, 100, 60},
        {9, 50, 175.0f, 268.66666f, 0, 0, 50, 30},
        {1, 200, 1.0f, 17.0f, 61, 6, 200, 120},
    };
    for (const auto& c : cases) {
        // The name has no ending; the manager adds ".bmp", as the resource check below shows.
        mgr.AddTip(20, "Picture", 1, kUi + "tips\\pic");
        mgr.AddImgcoord(20, c.cell, c.scale);
        // Selecting works out the placement, so the cell and scale have to be set before it.
        mgr.SelectTip(20);
        // Joins cell and scale into one label for failures: cell 9 at 50 shows as 9050.
        SCOPED_TRACE(c.cell * 1000 + c.scale);
        EXPECT_EQ(mgr.m_imageKind, CTipBoxMgr::kImageBitmap);
        EXPECT_FLOAT_EQ(mgr.m_imageX, c.x);
        EXPECT_NEAR(mgr.m_imageY, c.y, 1e-4);
        // A picture that would begin left of 1 or above 17 is moved there, and the clip holds what
        // was cut off. Cell 1 at 200 percent would begin at 40 - 100 = -60, so x is 1 and the clip
        // 61; at the top, 10.33 is raised to 17 and 6.67 is cut to 6.
        EXPECT_EQ(mgr.m_clipX, c.clipX);
        EXPECT_EQ(mgr.m_clipY, c.clipY);
        // Width and height are the full scaled size; the clipped part is not taken off.
        EXPECT_FLOAT_EQ(mgr.m_imageWidth, c.w);
        EXPECT_FLOAT_EQ(mgr.m_imageHeight, c.h);
        EXPECT_EQ(mgr.m_imageResource, kUi + "tips\\pic.bmp");
    }
    // A picture that cannot be had keeps the last placement.
    mgr.AddTip(21, "Lost", 1, kUi + "tips\\gone");
    mgr.AddImgcoord(21, 5, 100);
    mgr.SelectTip(21);
    EXPECT_EQ(mgr.m_imageKind, CTipBoxMgr::kImageBitmap);
    // These are the values of the last case above, cell 1 at 200 percent, and not those of the
    // cell 5 asked for here.
    EXPECT_FLOAT_EQ(mgr.m_imageX, 1.0f);
    EXPECT_EQ(mgr.m_clipX, 61);
    // No image at all.
    mgr.AddTip(22, "Bare", 1, "");
    // Unlike a picture that cannot be loaded, an empty picture name does reset the image kind.
    mgr.SelectTip(22);
    EXPECT_EQ(mgr.m_imageKind, CTipBoxMgr::kNoImage);
}

}  // namespace
