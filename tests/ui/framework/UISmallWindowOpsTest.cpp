// The mail row icons and the copy of a child list.
#include "3dlib/CDCBitmap.h"
#include "UITestSupport.h"
#include "resource/CResMgr.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UISmallWindows.h"

#include <array>

namespace {

constexpr uint32_t kWindowBackdrop = 0x808080;

using tal::test::Rgb;

class UISmallWindowOpsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    // A 3 x 3 picture of one colour under the interface folder.
    void Picture(const std::string& name, uint32_t rgb) {
        dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + name,
                  tal::test::WriteBmp24(3, 3, std::vector<uint32_t>(9, 0xFF000000 | rgb)));
    }
    tal::test::TempDir dir{true};
};

TEST_F(UISmallWindowOpsTest, MailRowIcons) {
    const std::string folder = "basic_interface/tadexsystem/renewal/";
    Picture(folder + "icon_status_mail_returned.bmp", 0x100000);
    Picture(folder + "icon_status_mail_read.bmp", 0x200000);
    Picture(folder + "icon_status_mail_received.bmp", 0x300000);
    Picture(folder + "shadow_item_on.bmp", 0x400000);
    Picture(folder + "icon_florin_n_item.bmp", 0x500000);
    Picture(folder + "icon_florin.bmp", 0x600000);
    Picture(folder + "icon_item.bmp", 0x700000);
    const struct {
        int row, flags;
        bool read, returned;
        uint32_t status, shadow, attachment;
    } cases[] = {
        {0, 6, true, true, 0x100000, 0x400000, 0x500000},
        {1, 2, true, false, 0x200000, 0x400000, 0x600000},
        {2, 4, false, false, 0x300000, 0x400000, 0x700000},
        {1, 1, false, false, 0x300000, kWindowBackdrop, kWindowBackdrop},  // bit value 1 alone: the status only
        {0, 0, false, true, 0x100000, kWindowBackdrop, kWindowBackdrop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        UITadexInboxWnd inbox;
        inbox.Create(260, 240);
        inbox.ClearDC(kWindowBackdrop);
        inbox.DrawRowIcons(c.row, c.flags, c.read, c.returned);
        const int dy = 44 * c.row;
        EXPECT_EQ(Rgb(inbox, 37, 125 + dy), c.status);
        EXPECT_EQ(Rgb(inbox, 217, 140 + dy), c.shadow);
        EXPECT_EQ(Rgb(inbox, 220, 128 + dy), c.attachment);
    }
}

TEST_F(UISmallWindowOpsTest, ChildListCopy) {
    UIFrameWnd parent;
    parent.Create(50, 50);
    auto* a = new UIFrameWnd;
    auto* b = new UIFrameWnd;
    parent.AddChild(a);
    parent.AddChild(b);
    std::list<UIWindow*> copy = parent.GetChildren();
    EXPECT_EQ(copy, (std::list<UIWindow*>{a, b}));
    parent.RemoveChild(a, 1);
    EXPECT_EQ(copy.size(), 2u) << "a copy, not the list itself";
    EXPECT_EQ(parent.GetChildren(), (std::list<UIWindow*>{b}));
}

}  // namespace
