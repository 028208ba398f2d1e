// A window of controls drawn headless on the real drawing device and kept
// as a golden frame: buttons, labels, a balloon, scroll bars, a list box, a
// chat box with item and navigation links.
#include "3dlib/FontCache.h"
#include "app/CMode.h"
#include "platform/FontCatalog.h"
#include "support/GoldenImage.h"
#include "support/UIHarness.h"
#include "ui/controls/GalleryFixture.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/ItemLink.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::AddControl;
using tal::test::GalleryWindow;
// Taken from the shared fixture, so the size check at the end follows the harness width of 640.
constexpr int kWidth = tal::test::GalleryTest::kWidth;

// Adds nothing to GalleryTest; it gives these tests their own suite name and inherits the
// suite-wide install and removal of the controls' text tables.
class ControlGalleryTest : public tal::test::GalleryTest {};

// The controls are built inside Play and drawn on the harness device, and only then is the kept
// frame compared. A change to a position, colour or caption below changes the picture, so the
// golden image must change with it.
TEST_F(ControlGalleryTest, ControlsMatchTheGoldenFrame) {
    // The golden frame depends on glyph shapes and widths, so the test stops here when the font
    // family is not installed.
    ASSERT_TRUE(tal::platform::HasFontFamily("Noto Sans CJK KR"));
    SetServiceCodePage(949);
    // The tag manager has to exist before the chat box is given lines with link tags; the test
    // destroys it again after Play.
    ASSERT_TRUE(CTagMgr::CreateInstance());
    Play([&] {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        auto* gallery = new GalleryWindow;
        gallery->Create(600, 440);
        gallery->Move(20, 20);
        mgr.AddWindow(gallery);

        // Buttons: plain text, colour, image-with-caption faces without images.
        auto* go = new UITextButton;
        go->SetCaption("Open the map", 0x00A03010, 0, 12, false, true);
        // Comes after SetCaption because the size is worked out from the caption just set.
        go->FitToCaption();
        AddControl(gallery, go, 16, 16);
        auto* colour = new UIColorButton;
        colour->Create(90, 22);
        colour->caption = "Accept";
        colour->hoverRed = 120, colour->hoverGreen = 160, colour->hoverBlue = 220;
        colour->normalRed = 90, colour->normalGreen = 120, colour->normalBlue = 180;
        AddControl(gallery, colour, 130, 12);
        auto* pressed = new UIColorButton;
        pressed->Create(90, 22);
        pressed->caption = "Pressed";
        // Set by hand, since this test scripts no pointer input that could press the button.
        pressed->state = 2;
        pressed->hoverRed = 200, pressed->hoverGreen = 120, pressed->hoverBlue = 90;
        AddControl(gallery, pressed, 230, 12);
        auto* outlined = new UITextButton;
        outlined->SetCaption("Outlined", 0x000000FF, 0, 14, true, false);
        outlined->FitToCaption();
        AddControl(gallery, outlined, 340, 14);

        // Labels: plain, shadowed, outlined, cut to width.
        auto* label = new UIStaticText;
        label->Create(180, 16);
        label->SetTextColor(20, 40, 120);
        label->SetText("Frostvale watch post", 0);
        AddControl(gallery, label, 16, 50);
        auto* cut = new UIStaticText;
        cut->Create(120, 16);
        cut->outlined = 1;
        cut->outlineColour = 0x00FFFFFF;
        // At 120 pixels the label is too narrow for this text, so the cut shows in the frame.
        cut->SetTextClipped("A label far too long for its width");
        AddControl(gallery, cut, 210, 50);

        // A list box of rows with a selection, and its bar.
        auto* list = new UIListBox;
        // Setup takes the position together with the size, so the list goes in through AddChild
        // and not through AddControl, which would move it.
        list->Setup(16, 80, 180, 128, 0);
        // Twenty rows are more than the 128-pixel box shows at once. Index 2 becomes "Route step 3
        // ^C02020(closed)", a row with a caret code in the middle of its text.
        for (int i = 0; i < 20; ++i)
            list->AddString(("Route step " + std::to_string(i + 1) + (i == 2 ? " ^C02020(closed)" : "")).c_str());
        gallery->AddChild(list);
        list->SendMsg(nullptr, UIListBox::kMsgSelectRow, 1);
        // The list's own bar is named as the sender, so the message reaches the list as if that
        // bar had sent it.
        list->SendMsg(list->verticalBar, 7, 1);

        // Stand-alone scroll bars of the two drawn-box kinds.
        auto* bar2 = new UIScrollBar2;
        bar2->Create(210, 80, 1, 128);
        // The range is set before the position, here and on the next bar.
        bar2->SetRange(10, 4, 14);
        bar2->SetPos(3);
        gallery->AddChild(bar2);
        auto* bar3 = new UIScrollBar3;
        bar3->Create(230, 80, 1, 128);
        bar3->SetRange(5, 5, 10);
        bar3->SetPos(5);
        gallery->AddChild(bar3);

        // A chat box with item and navigation links.
        auto* chat = new UIChatHisBox2;
        chat->Setup(260, 80, 320, 154, 0);
        gallery->AddChild(chat);
        // Only the fields that matter to the link are set; the constructor has cleared the rest.
        ItemInfo knife;
        knife.SetItemId(1201);
        knife.type = 5;
        knife.refine = 7;
        knife.cards[0] = 4001;
        // BuildItemLink gives only the body, so the tags are put around it here. The same string
        // serves the three item links below.
        const std::string link = "<ITEML>" + BuildItemLink(knife) + "</ITEML>";
        const char* said[] = {"Welcome to Frostvale.", "Orla : who sells a ", "Brell : meet me at ",
                              "Orla : a long line that wraps over the width of the box with no link at all in it"};
        chat->AddWrappedText(said[0], 0x00C000, nullptr);
        chat->InsertLine((std::string(said[1]) + link + " here?").c_str(), 0x000000, "Orla");
        chat->InsertLine((std::string(said[2]) + "<NAVIL>ferrow9696</NAVIL> now").c_str(), 0x800000, "Brell");
        chat->AddWrappedText(said[3], 0x000000, "Orla");
        // Two links in one line, so the second has to be placed after the drawn width of the
        // first.
        chat->InsertLine(("Two: " + link + " and " + link).c_str(), 0x0000A0, "Brell");

        // A balloon over it all.
        auto* balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        balloon->SetText("The bridge over the frozen river opens at dusk.", 24);
        balloon->Move(300, 300);
        // Added to the manager after the gallery and in screen coordinates: the gallery covers
        // 20,20 to 620,460, so a balloon at 300,300 lies over it.
        mgr.AddWindow(balloon);

        // Two frames run uncaptured before the one that is kept for the comparison.
        Frames(2);
        Frame(true);
    });
    CTagMgr::DestroyInstance();
    // Fatal on purpose: without a captured frame there is nothing to compare with the golden
    // image.
    ASSERT_EQ(lastFrame.width, kWidth);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "control_gallery", 3, 40));
}

}  // namespace
