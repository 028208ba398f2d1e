// A second window of controls kept as a golden frame: a tagged text viewer
// with links, an open combo box, check boxes and radio buttons, gauges, bar
// graphs, tab strips, a tree view and a resize grip.
#include "app/CMode.h"
#include "support/GoldenImage.h"
#include "support/UIHarness.h"
#include "ui/controls/GalleryFixture.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIPcGage.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UITab.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/controls/UITreeView.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::AddControl;
using tal::test::GalleryWindow;
// Taken from the fixture, so the size check at the end follows any change made there.
constexpr int kFrameWidth = tal::test::GalleryTest::kWidth;

// Adds nothing to the shared fixture; the separate class gives this test its own suite name.
class ControlGallery2Test : public tal::test::GalleryTest {};

TEST_F(ControlGallery2Test, ViewersCombosAndGaugesMatchTheGoldenFrame) {
    SetServiceCodePage(949);
    // Needed before the viewer receives its tagged text, so it is created ahead of Play.
    ASSERT_TRUE(CTagMgr::CreateInstance());
    // The weight bar keeps the addresses of these two, so they are declared outside the lambda and
    // stay alive for the frames drawn in it.
    int32_t weight = 1200, weightMax = 2000;
    Play([&] {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        auto* gallery = new GalleryWindow;
        gallery->Create(600, 440);
        gallery->Move(20, 20);
        mgr.AddWindow(gallery);

        // The tagged text of a dialog, with links of three kinds and styles.
        auto* viewer = new UITagTextViewer;
        viewer->Create(300, 200);
        viewer->background = 0xF2F2F2;
        AddControl(gallery, viewer, 16, 16);
        // The doubled backslash puts a backslash and an n into the text, which the tag parser
        // reads as a line break. The first colour code covers the name only; ^000000 returns to
        // black for the rest.
        viewer->AddText("^202080Keeper Mirelda^000000\\nThe gate of <B>Frostvale</B> stays shut until dusk. Ask "
                        "<NAVI>the watch<INFO>frost_fild01,120,80</INFO></NAVI> or read the "
                        "<URL>notice board<INFO>https://example.test/notice</INFO></URL>.");
        viewer->AddText("<FONT SIZE=16 COLOR=A03010>Reward</FONT>: <ITEM>Amber Flask<INFO>501,0</INFO></ITEM> "
                        "and <I>a word of thanks</I>. <QUEST>Open the quest<INFO>1203</INFO></QUEST>");
        for (int i = 0; i < 4; ++i) viewer->AddText("A further line of the keeper's long story about the river.");

        // A combo box, open over what lies below it, the pointer on a row.
        auto* combo = new UIComboBoxDefWnd;
        combo->listHeight = 64;
        combo->Create(150, 20);
        AddControl(gallery, combo, 340, 16);
        for (const char* name : {"North road", "River ford", "Old mill", "Frost pass"})
            combo->AddItem(name, 0x303030);
        combo->SelectItem(1);
        // Sends what a press on the combo's own button would send, so the list opens without a
        // simulated click. The pointer position after it is given to the list directly, not to the
        // gallery.
        combo->SendMsg(nullptr, UIComboBoxDefWnd::kMsgToggle, UIComboBoxDefWnd::kButtonId);
        combo->list->OnMouseMove(10, 36);

        // Check boxes and a radio group, one of them disabled.
        const char* options[] = {"Show names", "Show gauges"};
        for (int i = 0; i < 2; ++i) {
            auto* box = new UICheckBox;
            box->Create(120, 16);
            // Bitmaps the test data does not hold: the label alone is drawn.
            box->SetBitmapsAndLabel("chk_on.bmp", "chk_off.bmp", options[i]);
            // The state is set directly from the index, so "Show names" is drawn off and "Show
            // gauges" on.
            box->state = i;
            AddControl(gallery, box, 340, 120 + 20 * i);
        }
        for (int i = 0; i < 3; ++i) {
            auto* radio = new UIRadioBtn;
            radio->Create(120, 16);
            radio->SetText(i == 0 ? "Walk" : i == 1 ? "Ride" : "Sail");
            // "Ride" is the chosen one and "Sail" the disabled one, so the picture holds a plain,
            // a chosen and a disabled button.
            radio->enabled = i != 2;
            radio->state = i == 1;
            AddControl(gallery, radio, 340, 170 + 18 * i);
        }

        // Gauges and bar graphs.
        auto* hp = new UIPcGage;
        // The four gauges are each 60 wide and start at 16, 90, 164 and 238, which leaves 14
        // pixels between neighbours.
        hp->Create(60, 9);
        hp->SetMode(1);
        hp->SetValue(70, 100);
        hp->SetValue2(40, 100);
        AddControl(gallery, hp, 16, 240);
        auto* low = new UIPcGage;
        low->Create(60, 5);
        low->SetValue(20, 100);
        AddControl(gallery, low, 90, 242);
        auto* monster = new UIMonsterGage;
        monster->Create(60, 5);
        monster->SetValue(55, 100);
        AddControl(gallery, monster, 164, 242);
        auto* cast = new UIRechargeGage;
        cast->Create(60, 6);
        // 600 of 1000 is 60 per cent of the way.
        cast->SetProgress(600, 1000);
        AddControl(gallery, cast, 238, 242);
        auto* bar = new UIBarGraph2;
        bar->Create(200, 18);
        bar->SetRatio(62.5f);
        AddControl(gallery, bar, 16, 264);
        auto* upright = new UIBarGraph2;
        // Width and height change places here along with the vertical flag: 18 wide and 60 high,
        // ending at y 324, beside the flat bars and clear of them.
        upright->Create(18, 60);
        upright->vertical = 1;
        upright->SetRatio(40);
        AddControl(gallery, upright, 230, 264);
        auto* chip = new UIBarGraph4;
        chip->Create(200, 12);
        // Takes pointers where the other bars take a ratio; 1200 of 2000 comes to 60 per cent.
        chip->SetValuePointers(&weight, &weightMax);
        AddControl(gallery, chip, 16, 290);

        // Tab strips: a row open downward with a new mark and its own fill,
        // and a column open to the right.
        auto* row = new UITabControl;
        UITabControl::Look rowLook;
        rowLook.thickness = 20;
        rowLook.extraLength = 16;
        rowLook.curFill = 0xF8F0E8;
        rowLook.otherFill = 0xD8D0C8;
        rowLook.curBorder = 0x806040;
        rowLook.curText = 0x202020;
        rowLook.otherText = 0x606060;
        row->Setup(rowLook);
        for (const char* caption : {"Gear", "Skills", "Notes"}) row->AddTab(caption);
        // The fill and the new mark go to the same tab, while SetCurTab below picks a different
        // one, so the marked tab is drawn as one that is not current.
        row->SetTabFill(2, 0xC8E0F0);
        row->SetNewMark(2, true);
        AddControl(gallery, row, 16, 320);
        row->SetCurTab(1);
        auto* column = new UITabControl;
        // A copy, made once the colours are set, so the column differs from the row only in its
        // direction and extra length, and the row's look stays as it was.
        UITabControl::Look columnLook = rowLook;
        columnLook.orientation = UITabControl::kOpenRight;
        columnLook.extraLength = 10;
        column->Setup(columnLook);
        for (const char* caption : {"Ab", "Cd", "Ef"}) column->AddTab(caption);
        AddControl(gallery, column, 260, 320);

        // A tree view, one branch open, one node selected.
        auto* tree = new UITreeView;
        tree->Create(200, 150);
        AddControl(gallery, tree, 340, 240);
        tree->Clear();
        // Returns the pointer AddNode gives back, and the calls below use that one as the parent.
        // A branch must therefore be added before its children; a null parent makes a top-level
        // node.
        const auto node = [&](intptr_t id, const char* name, UITreeView::Node* parent) {
            auto* n = new UITreeView::Node;
            n->identity = id;
            n->name = name;
            n->parent = parent;
            return tree->AddNode(n, false);
        };
        UITreeView::Node* camp = node(1, "Camp", nullptr);
        node(2, "Tents", camp);
        UITreeView::Node* fire = node(3, "Fire pit", camp);
        node(4, "River", nullptr);
        node(5, "Watchtower", nullptr);
        // Only an open branch shows its children, and the selected "Fire pit" lies under this one.
        camp->expanded = 1;
        tree->selected = fire;
        // The helper sets only identity, name and parent, so the text button is reached only after
        // AddNode has taken the node.
        fire->textButton->fillWhenSelected = 1;
        fire->textButton->fillColour = 0xF0D8C8;

        auto* grip = new UIResizer;
        grip->Create(40, 12);
        grip->SetColors(0x806040, 0xD8E0E8);
        // The grip ends at 580 by 424, inside the 600 by 440 window.
        AddControl(gallery, grip, 540, 412);

        // The frames run only after all the controls are in place, and lastFrame is read once Play
        // has returned.
        Frames(2);
        Frame(true);
    });
    // Comes before the checks because a failed ASSERT leaves the function at once and would keep
    // the instance alive for later tests.
    CTagMgr::DestroyInstance();
    ASSERT_EQ(lastFrame.width, kFrameWidth);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "control_gallery2", 3, 40));
}

}  // namespace
