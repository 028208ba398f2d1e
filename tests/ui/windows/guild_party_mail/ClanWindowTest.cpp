// The clan information page: its picture names, the map name it looks up,
// its layout record rule, and the refresh a clan packet sends it.
#include "RecruitmentTestSupport.h"
#include "script/CClanInfoMgr.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/guild_party_mail/recruitment/UIClanInfoManageWnd.h"

#include <gtest/gtest.h>

namespace clan_window_test {

// Adds the clan manager to the recruitment fixture. It is created after the base SetUp and
// destroyed before the base TearDown, so it lives inside the harness's lifetime.
class ClanWindowTest : public recruitment_test::RecruitmentTest {
protected:
    void SetUp() override {
        RecruitmentTest::SetUp();
        CClanInfoMgr::CreateInstance();
    }
    void TearDown() override {
        CClanInfoMgr::DestroyInstance();
        RecruitmentTest::TearDown();
    }
};

TEST_F(ClanWindowTest, PicturesAreNumberedWithTwoDigits) {
    EXPECT_TRUE(UIClanInfoManageWnd::EmblemName(7).ends_with("clan_system\\clan_emblem07.bmp"));
    EXPECT_TRUE(UIClanInfoManageWnd::IllustrationName(7).ends_with("clan_system\\clan_illust07.bmp"));
    EXPECT_TRUE(UIClanInfoManageWnd::EmblemName(12).ends_with("clan_emblem12.bmp"));
}

TEST_F(ClanWindowTest, TheMapIsLookedUpByItsWorldName) {
    // The first .gat in the name is replaced by .rsw, wherever it stands, but not when it is at
    // the very start: x.gat.gat becomes x.rsw.gat and a bare .gat stays as it is. Names without it
    // pass unchanged.
    const struct {
        const char* given;
        const char* looked;
    } cases[] = {{"reedholm.gat", "reedholm.rsw"}, {"a.gat", "a.rsw"}, {".gat", ".gat"}, {"fen", "fen"},
                 {"x.gat.gat", "x.rsw.gat"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(UIClanInfoManageWnd::MapLookupName(c.given), c.looked) << c.given;
}

TEST_F(ClanWindowTest, OpeningInAClanSetsTheNumberAndALayoutOffScreenIsReset) {
    CClanInfoMgr::GetInstance()->SetClanInfo(7, "Tidewardens", "Saltmere", "reedholm.gat", {"Ashveil"}, {});
    auto* clan = dynamic_cast<UIClanInfoManageWnd*>(mgr().MakeWindow(UIClanInfoManageWnd::kWindowId));
    ASSERT_NE(clan, nullptr);
    EXPECT_EQ(CClanInfoMgr::GetInstance()->m_level, 1);
    EXPECT_EQ(clan->GetTabIndex(), 0);
    // Record fields are x, y, width and height. The second record starts too far right for its 400
    // pixels, and the third has a width other than 400; both send the window to 0, 34 and get
    // width 400 written back.
    const struct {
        UIWndInfo record;
        int x, y;
    } cases[] = {{{30, 60, 400, 317}, 30, 60}, {{700, 60, 400, 317}, 0, 34}, {{30, 60, 300, 317}, 0, 34}};
    // Copied by value, since attaching and storing write into the record.
    for (auto c : cases) {
        clan->SendMsg(nullptr, UIClanWnd::kMsgAttachLayout, reinterpret_cast<intptr_t>(&c.record));
        EXPECT_EQ(clan->x, c.x) << c.record.x << " " << c.record.width;
        EXPECT_EQ(clan->y, c.y);
        EXPECT_EQ(c.record.width, 400);
        clan->Move(12, 80);
        clan->StoreInfo();
        EXPECT_EQ(c.record.x, 12);
        // The window still points at the record, which ends with this turn of the loop, so it is
        // detached first.
        clan->layoutInfo = nullptr;
    }
    EXPECT_TRUE(clan->emblem.ends_with("clan_emblem01.bmp")) << "no picture of clan 7: the first clan's";
    // The picture is put in place only now, so the refresh has to look for it again and not keep
    // the earlier fallback.
    dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "clan_system/clan_emblem07.bmp",
              tal::test::WriteBmp24(24, 24, std::vector<uint32_t>(24 * 24, 0xFF2A5A9A)));
    clan->SendMsg(nullptr, UIClanWnd::kMsgRefresh);
    EXPECT_TRUE(clan->emblem.ends_with("clan_emblem07.bmp")) << clan->emblem;
    CClanInfoMgr::GetInstance()->Clear();
    clan->SendMsg(nullptr, UIClanWnd::kMsgRefresh);
    EXPECT_EQ(clan->emblem, "") << "outside a clan no emblem";
    clan->SendMsg(nullptr, 6, UIClanInfoManageWnd::kCloseId);
    EXPECT_EQ(mgr().GetWindow(UIClanInfoManageWnd::kWindowId), nullptr);
}

}  // namespace clan_window_test
