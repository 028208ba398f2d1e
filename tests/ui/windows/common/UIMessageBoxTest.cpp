// The message boxes: the answer of each kind to Enter, Escape, its buttons
// and a countdown; their layouts; the line cuts; the picture; the link.
#include "BoxesTestSupport.h"
#include "platform/OpenUrl.h"
#include "script/MsgStr.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIMessageBox.h"

#include <string>
#include <vector>

namespace boxes_test {

using tal::test::FrameInput;
namespace pf = tal::platform;

// Tests the boxes along two paths. On the modal path MessageBox blocks inside Play until an answer
// is set, so input is either scripted before the call or given by the beforeFrame hook, which
// finds the box through Running. On the other path a box is built but not run: the test sets the
// clock, calls OnProcess or SendMsg itself and reads GetModalResult. That result belongs to the
// window manager and not to a box, so the stepping tests set it to 0 first.
class UIMessageBoxTest : public BoxesTest {
protected:
    // Null when no modal window is up, and also when the modal window is of another class; the
    // hooks use this to wait for the box.
    UIMessageBox* Running() { return dynamic_cast<UIMessageBox*>(Mgr().GetModal()); }
    // A built box that is not run: its countdown is stepped by hand.
    UIMessageBox* Built(const std::string& text, int kind, int countdownMs, int w = 280, int h = 120) {
        auto* box = new UIMessageBox;
        box->Build(text, kind, 1, countdownMs, "Notice", w, h, 1, nullptr);
        // The manager holds the box from here on; the tests keep only a plain pointer and do not
        // delete it.
        Mgr().AddWindow(box);
        return box;
    }
};

TEST_F(UIMessageBoxTest, EachKindAnswersEnterEscapeAndItsTimeAsItsTableSays) {
    struct Case {
        const char* name;
        int kind;
        // Matters for kind 2 in this table: Enter gives 172 with 1 and 173 with 0.
        int enterIsOk;
        int key;          // 0: no key, the countdown answers
        int countdownMs;
        int answer;
    };
    // A time out gives 172 for kinds 0, 1 and 4 alike, while Enter gives these kinds 169 or 170,
    // so a countdown that ran out can be told from a key.
    const Case cases[] = {
        {"kind 0, Enter", 0, 1, pf::VK_RETURN, 0, 169},
        {"kind 0, Escape", 0, 1, pf::VK_ESCAPE, 0, 173},
        {"kind 1, Enter", 1, 1, pf::VK_RETURN, 0, 170},
        {"kind 2, Enter is OK", 2, 1, pf::VK_RETURN, 0, 172},
        {"kind 2, Enter is no", 2, 0, pf::VK_RETURN, 0, 173},
        {"kind 2, Escape", 2, 1, pf::VK_ESCAPE, 0, 173},
        {"kind 3, Enter", 3, 1, pf::VK_RETURN, 0, 170},
        {"kind 4, Enter", 4, 1, pf::VK_RETURN, 0, 170},
        {"kind 5, Enter", 5, 1, pf::VK_RETURN, 0, 169},
        {"kind 9, Enter", 9, 1, pf::VK_RETURN, 0, 170},
        {"kind 0, time out", 0, 1, 0, 1500, 172},
        {"kind 1, time out", 1, 1, 0, 1500, 172},
        {"kind 4, time out", 4, 1, 0, 1500, 172},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int answer = 0;
        Play([&] {
            // The input must be queued before MessageBox, which does not return until it is
            // answered. One wait of 800 ms leaves 700 of the 1500 ms; the second brings the total
            // to 1600 and passes the end.
            if (c.key) Script({FrameInput().Key(c.key)});
            else Script({FrameInput().Wait(800), FrameInput().Wait(800)});
            answer = Mgr().MessageBox("Leave the Frostmere camp?", c.kind, c.enterIsOk, 0, c.countdownMs,
                                      "Notice", 280, 120);
        });
        EXPECT_EQ(answer, c.answer);
        // A modal box left over would make the next case's request answer 170 at once.
        EXPECT_EQ(Mgr().GetModal(), nullptr);
    }
}

TEST_F(UIMessageBoxTest, TheButtonsOfEachKindStandWhereTheyShouldAndAnswerTheirIds) {
    struct Button {
        int id, x, y;
    };
    struct Case {
        int kind, w, h;
        std::vector<Button> buttons;
    };
    // The places follow from the size: the rightmost button is at w - 46 and h - 24, and its
    // neighbour 45 further left. For 280 x 120 that is 234, 189 and 96; for 250 x 130 it is 204,
    // 159 and 106.
    const std::vector<Case> cases = {
        {0, 280, 120, {{169, 234, 96}}},
        {1, 280, 120, {}},
        {2, 280, 120, {{172, 189, 96}, {173, 234, 96}}},
        {2, 250, 130, {{172, 159, 106}, {173, 204, 106}}},
        {3, 280, 120, {}},
        {4, 280, 120, {{170, 234, 96}}},
        {5, 280, 120, {{169, 234, 96}, {411, 14, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.w));
        // A press ends the modal run, so each button gets a fresh box.
        for (const Button& expected : c.buttons) {
            int answer = 0;
            bool done = false;
            Play([&] {
                beforeFrame = [&] {
                    UIMessageBox* box = Running();
                    // The hook is called for every frame, also before the box is up. It waits for
                    // the box and then acts once, so the click is not scripted again on later
                    // frames.
                    if (!box || done) return;
                    done = true;
                    // The box stands where the 640 x 480 layout puts it, whatever its size.
                    EXPECT_EQ(std::pair(box->x, box->y), std::pair(185, 180));
                    int buttons = 0;
                    // The text area is a child window like the buttons and is left out of the
                    // count.
                    for (UIWindow* child : box->children) buttons += child != box->TextArea() ? 1 : 0;
                    EXPECT_EQ(buttons, static_cast<int>(c.buttons.size()));
                    UIWindow* button = box->Button(expected.id);
                    ASSERT_NE(button, nullptr);
                    EXPECT_EQ(std::pair(button->x, button->y), std::pair(expected.x, expected.y));
                    // The link is checked for its place only. The run is ended by hand with the OK
                    // answer, which is why OK and not the link's id is expected below.
                    if (expected.id == UIMessageBox::kLinkId) {
                        Mgr().SetModalResult(UIMessageBox::kAnswerOk);
                    } else {
                        const auto [cx, cy] = Centre(button);
                        Script({FrameInput::At(cx, cy).Press(), FrameInput::At(cx, cy).Release()});
                    }
                };
                answer = Mgr().MessageBox("Sell the Glimmer Shard?", c.kind, 1, 0, 0, "Notice", c.w, c.h);
            });
            // The hook refers to locals of this pass, so it must be gone before they are.
            beforeFrame = nullptr;
            EXPECT_EQ(answer, expected.id == UIMessageBox::kLinkId ? UIMessageBox::kAnswerOk : expected.id);
        }
    }
}

TEST_F(UIMessageBoxTest, ACountdownOf1500ShowsTwoThenOneSecondAndAnswersAfterItsEnd) {
    // The countdown starts from the clock's value at the build, so the clock is set first; the
    // steps are offsets from this base.
    clock.Set(100000);
    UIMessageBox* box = Built("The gate closes in %d seconds.", 0, 1500);
    Mgr().SetModalResult(0);
    EXPECT_EQ(box->Text(), "The gate closes in 2 seconds.");
    EXPECT_TRUE(box->CountdownOn());
    struct Step {
        uint32_t at;  // ms after the build
        const char* text;
        int result;
    };
    // Seconds left are rounded up: at 499 there are 1001 ms left, shown as 2, and at 500 exactly
    // 1000, shown as 1. At 1500 the text is already 0, but the answer comes only once the time is
    // past, at 1501.
    const Step steps[] = {
        {499, "The gate closes in 2 seconds.", 0},
        {500, "The gate closes in 1 seconds.", 0},
        {1500, "The gate closes in 0 seconds.", 0},
        {1501, "The gate closes in 0 seconds.", 172},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        clock.Set(100000 + s.at);
        box->OnProcess();
        EXPECT_EQ(box->Text(), s.text);
        EXPECT_EQ(Mgr().GetModalResult(), s.result);
    }
    EXPECT_FALSE(box->CountdownOn()) << "it answers once";
    // Cleared so that a second answer, long after the end, would show up.
    Mgr().SetModalResult(0);
    clock.Set(100000 + 9000);
    box->OnProcess();
    EXPECT_EQ(Mgr().GetModalResult(), 0);
    EXPECT_EQ(box->Text(), "The gate closes in 0 seconds.") << "the last text stays";
}

TEST_F(UIMessageBoxTest, TheTemplateIsFilledOnlyWithItsOneNumberAndShownVerbatimWithoutACountdown) {
    // Without a countdown the text is not treated as a template at all. With one, the first %d
    // takes the seconds, with its padding (1 becomes 00001), and %% becomes a single percent sign.
    // Other specifiers, a second %d and an oversized width stay as plain characters.
    const struct {
        const char* text;
        int countdownMs;
        const char* shown;
    } cases[] = {
        {"100% sure in %d s", 0, "100% sure in %d s"},
        {"%d%% left", 2000, "2% left"},
        {"%s wins in %d s %n", 3000, "%s wins in 3 s %n"},
        {"%05d and %d", 1000, "00001 and %d"},
        {"%99999d", 1000, "%99999d"},
        {"no number", 1000, "no number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        UIMessageBox* box = Built(c.text, 0, c.countdownMs);
        EXPECT_EQ(box->Text(), c.shown);
    }
    // The result is limited to 511 characters, so here the number lies beyond the cut.
    const std::string huge(4000, 'x');
    EXPECT_EQ(UIMessageBox::FormatCountdown(huge + "%d", 5).size(), 511u);
}

TEST_F(UIMessageBoxTest, TheFirstTextIsCutAt37CharactersAndLaterOnesAt38) {
    const std::string text(100, 'a');
    UIMessageBox* box = Built(text, 0, 0);
    std::vector<std::string> lines = box->Lines();
    ASSERT_GE(lines.size(), 2u);
    // 280 / 7.5 is 37.3, rounded down; the wide box below gives 400 / 7.5 = 53.3, so 53.
    EXPECT_EQ(lines[0].size(), 37u) << "280 / 7.5";
    // The message carries a bare pointer to the characters, so the string has to live through the
    // call.
    box->SendMsg(nullptr, 57, reinterpret_cast<intptr_t>(text.c_str()));
    lines = box->Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 38u);
    EXPECT_EQ(box->DisplayedText(), text) << "message 57 leaves the displayed text";

    clock.Set(200000);
    UIMessageBox* counting = Built(text + "%d", 0, 2000);
    EXPECT_EQ(counting->Lines()[0].size(), 37u);
    // One second takes the number from 2 to 1, so the text changes and the lines are cut anew.
    clock.Set(200000 + 1000);
    counting->OnProcess();
    EXPECT_EQ(counting->Lines()[0].size(), 38u) << "a countdown step refills at 38";

    UIMessageBox* wide = Built(text, 0, 0, 400, 120);
    EXPECT_EQ(wide->Lines()[0].size(), 53u) << "400 / 7.5";
}

TEST_F(UIMessageBoxTest, ThePictureMovesTheTextRightAndNarrowsIt) {
    // The picture has to be on disk before the box that names it is opened.
    dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "info_mark.bmp",
              tal::test::TileBmp(40, 32, 0x3060A0));
    UIWindowMgr::MessageBoxArgs args;
    args.text = "A parcel from Tovan arrived.";
    args.caption = "Notice";
    args.bitmap = TAL_UI_FOLDER "info_mark.bmp";
    Mgr().OpenMessageBox(args);
    auto* with = dynamic_cast<UIMessageBox*>(Mgr().Windows().back());
    ASSERT_NE(with, nullptr);
    ASSERT_NE(with->Picture(), nullptr);
    EXPECT_EQ(std::pair(with->Picture()->x, with->Picture()->y), std::pair(10, 22));
    EXPECT_EQ(with->TextArea()->x, 60);
    args.bitmap.clear();
    Mgr().OpenMessageBox(args);
    auto* without = dynamic_cast<UIMessageBox*>(Mgr().Windows().back());
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->Picture(), nullptr);
    EXPECT_EQ(without->TextArea()->x, 10);
    // The text starts 50 further right with the picture (60 against 10) and is 50 narrower, so its
    // right edge stays in place.
    EXPECT_EQ(without->TextArea()->width - with->TextArea()->width, 50);
    EXPECT_EQ(without->TextArea()->height, 120 - 55);
    EXPECT_EQ(without->Modal(), 0);
    // A modeless box closes itself on its OK; Cancel-like answers leave it.
    without->SendMsg(nullptr, 6, UIMessageBox::kAnswerCancel);
    EXPECT_FALSE(Mgr().IsRemovalQueued(without));
    without->SendMsg(nullptr, 6, UIMessageBox::kAnswerOk);
    // Removal is queued and not done at once, so the pointer can still be used here.
    EXPECT_TRUE(Mgr().IsRemovalQueued(without));
}

TEST_F(UIMessageBoxTest, TheLinkOpensOnlyAWebAddressFromTheMessageTable) {
    std::vector<std::string> opened;
    // Stands in for the real opening of a page: it notes the address and reports success, so the
    // test starts no browser.
    pf::SetWebPageStarter([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    // Only http and https addresses open. The right scheme is not enough: an address followed by a
    // blank and more text is refused whole, not cut at the blank.
    const struct {
        const char* text;
        bool opens;
    } cases[] = {
        {"https://talvenor.example/support", true},
        {"http://talvenor.example/", true},
        {"calc.exe", false},
        {"file:///etc/passwd", false},
        {"https://talvenor.example/ && rm -rf ~", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string table;
        // An entry is found by its place in the table, so all rows before 3445 must be there as
        // fillers, each ended by a # and a line break.
        for (int n = 0; n <= 3445; ++n) table += (n == 3445 ? std::string(c.text) : "m" + std::to_string(n)) + "#\r\n";
        dir.Write("data/msgStringTable.txt", table);
        // The table is read again in each case, after the file is written; otherwise the link
        // would still use the previous case's row.
        LoadMsgStringTable(1);
        opened.clear();
        UIMessageBox* box = Built("Visit the site", 5, 0);
        box->SendMsg(nullptr, 98, UIMessageBox::kAnswerOk);
        EXPECT_TRUE(opened.empty()) << "only the link's id opens anything";
        box->SendMsg(nullptr, 98, UIMessageBox::kLinkId);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens && !opened.empty()) EXPECT_EQ(opened[0], c.text);
    }
    // The starter refers to the local list, so it is taken out before the list goes.
    pf::SetWebPageStarter(nullptr);
    LoadMsgStringTable(0);
}

TEST_F(UIMessageBoxTest, ASecondModalRequestAnswers170AtOnceAndReplacesTextOnlyWhenAllowed) {
    // The -1 is no answer of a box, so a request that never ran cannot pass for one that was
    // refused.
    int second = -1, automatic = -1, answer = 0;
    std::string shownAfterReplace, shownAfterKept;
    bool done = false;
    Play([&] {
        beforeFrame = [&] {
            UIMessageBox* box = Running();
            if (!box || done) return;
            done = true;
            // This call is made from inside the first box's modal loop. It does not open a second
            // box but returns 170, having put its text into the running one.
            second = Mgr().MessageBox("Another question", 0, 1, 1);
            shownAfterReplace = box->Text();
            // After this message the box keeps its text: the next request has the same arguments
            // apart from the text, yet changes nothing.
            box->SendMsg(nullptr, 157, 1);
            Mgr().MessageBox("Yet another", 0, 1, 1);
            shownAfterKept = box->Text();
            automatic = Mgr().AutoReturnMessageBox("Closing in %d", 3000);
            // Set last, because this answer ends the first box's run; the refused requests have
            // not ended it.
            Mgr().SetModalResult(UIMessageBox::kAnswerOk);
        };
        answer = Mgr().MessageBox("First question", 0, 1);
    });
    beforeFrame = nullptr;
    EXPECT_EQ(answer, 169);
    EXPECT_EQ(second, 170);
    EXPECT_EQ(automatic, 170);
    EXPECT_EQ(shownAfterReplace, "Another question");
    EXPECT_EQ(shownAfterKept, "Another question");
}

TEST_F(UIMessageBoxTest, TheAutoReturnBoxFillsItsBarAndAnswers172WhenTimeRunsOut) {
    clock.Set(300000);
    auto* box = new UIMessageBoxAutoreturn;
    box->Build("Returning in %d seconds", 2000);
    Mgr().AddWindow(box);
    Mgr().SetModalResult(0);
    EXPECT_EQ(std::pair(box->width, box->height), std::pair(280, 120));
    ASSERT_NE(box->Bar(), nullptr);
    EXPECT_EQ(std::pair(box->Bar()->x, box->Bar()->y), std::pair(20, 70));
    ASSERT_NE(box->Button(170), nullptr);
    EXPECT_EQ(std::pair(box->Button(170)->x, box->Button(170)->y), std::pair(234, 96));
    EXPECT_EQ(box->Text(), "Returning in 2 seconds");
    // The bar shows the elapsed share in whole percent, rounded down: 500 of 2000 ms is 25, and
    // 1999 is 99.95, shown as 99. At 2001 the box answers without another refresh, so the bar
    // stays at 99 and does not reach 100.
    const struct {
        uint32_t at;
        float percent;
        int result;
    } steps[] = {{0, 0, 0}, {500, 25, 0}, {1000, 50, 0}, {1999, 99, 0}, {2001, 99, 172}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        clock.Set(300000 + s.at);
        box->OnProcess();
        EXPECT_FLOAT_EQ(box->BarPercent(), s.percent);
        EXPECT_EQ(Mgr().GetModalResult(), s.result);
    }
    // Its Cancel answers 170; the text messages of the other box do nothing here.
    Mgr().SetModalResult(0);
    box->SendMsg(nullptr, 57, reinterpret_cast<intptr_t>("other"));
    // With 1 ms left at the step of 1999 the seconds were rounded up to 1.
    EXPECT_EQ(box->Text(), "Returning in 1 seconds") << "the last step's text stays";
    box->SendMsg(nullptr, 0);
    EXPECT_EQ(Mgr().GetModalResult(), 170);
}

}  // namespace boxes_test
