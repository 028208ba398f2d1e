// The equipment window drawn on the real device from the sample pictures: the
// novice's figure wearing the sample cap, the cap and a blade in their rows,
// the check-box row and the tabs.
#include "CharacterSprites.h"
#include "SampleEquipAssets.h"
#include "SampleInterface.h"
#include "actor/CharacterPreviewDrawer.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "support/ImageWriters.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/CharacterPreview.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEquipWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <memory>
#include <vector>

namespace equip_draw_test {

// The window's own texts; every other number reads "M<number>".
std::string EquipDrawMessages() {
    const std::map<int, std::string> texts = {{104, "Equipment"}, {1805, "Gear"},      {2419, "Costume"},
                                              {2685, "Titles"},   {1362, "Show others"}, {2986, "Sets"}};
    return tal::test::MessageTableText(texts);
}

// A 24 x 24 icon: a frame around a plain face.
std::vector<uint8_t> EquipDrawIcon(uint32_t face) {
    // Pixels are stored row by row, so (5, 5) is at 5 * 24 + 5 = 125. It takes the face colour,
    // while (0, 5) lies on the edge and takes the frame colour.
    std::vector<uint32_t> px(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            px[static_cast<size_t>(y * 24 + x)] =
                0xFF000000 | (x == 0 || y == 0 || x == 23 || y == 23 ? 0x303030 : face);
    return tal::test::WriteBmp24(24, 24, px);
}

// Sets up all that the equipment window draws from: pictures and character sprites written to a
// temporary folder, item names, a Lua script for the characters, and the drawer of the figure. The
// files have to be in place before the message table is loaded and the caches are emptied. Most of
// this lives in global objects, so TearDown takes the items, equipment, looks and Lua manager away
// again, after the windows that use them.
class UIEquipWndDrawTest : public tal::test::UIHarnessTest {
protected:
    UIEquipWndDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterEquipWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleEquipAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        // The character files are named from inside data, so the folder is added here; the files
        // above already carry their full names.
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", EquipDrawMessages());
        LoadMsgStringTable(0);
        const std::string icons = std::string("data/texture/") + tal::test::kUiDiskFolder + "item/";
        dir.Write(icons + "frost_cap_icon.bmp", EquipDrawIcon(0x40A0C0));
        dir.Write(icons + "mirel_blade_icon.bmp", EquipDrawIcon(0xB0B0C8));
        // This name has to match the icon file written above without its .bmp ending, and the key
        // 2205 has to match the id given to the cap in the test.
        ItemTables().items[2205].identifiedResName = "frost_cap_icon";
        ItemTables().items[2205].identifiedName = "Frost Cap";
        ItemTables().items[1201].identifiedResName = "mirel_blade_icon";
        ItemTables().items[1201].identifiedName = "Mirel Blade";
        CGameState& game = GetGameState();
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
        // Zero means that the script loaded and ran without an error.
        ASSERT_EQ(luaL_dostring(game.m_luaMgr->GetState(), tal::tools::CharacterScript()), 0);
        // The job names are built after the script has run, so that what it defines is there for
        // them.
        game.BuildJobNameTableKR();
        game.BuildJobNameTable();
        InstallCharacterPreviewDrawer();
        // Pictures kept from an earlier test would otherwise be drawn in place of the files just
        // written.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows are destroyed while the drawer, the item tables and the control kit are
        // still there.
        UIWindowMgr::ResetInstance();
        tal::ui::SetCharacterPreviewDrawer(nullptr);
        CGameState& state = GetGameState();
        state.m_tenSlotSets = {};
        state.m_looks.own = {};
        state.CloseLuaMgr();
        ItemTables().items.erase(2205);
        ItemTables().items.erase(1201);
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(UIEquipWndDrawTest, TheFigureWearsTheCapMatchesItsGolden) {
    CGameState& state = GetGameState();
    state.m_looks.own.hairStyle = 2;
    ItemInfo cap;
    cap.index = 4, cap.count = 1, cap.identified = 1, cap.type = 5, cap.location = cap.wearState = 0x0100;
    // The same 5 is expected as the figure's top look once the preview has been updated.
    cap.lookId = 5;
    cap.SetItemId(2205);
    ItemInfo blade;
    blade.index = 3, blade.count = 1, blade.identified = 1, blade.type = 4, blade.location = blade.wearState = 0x0002;
    blade.SetItemId(1201);
    // The slot is the position of the item's location bit: 0x0100 is bit 8, so the cap goes into
    // slot 8, and the blade's 0x0002 is bit 1, so it goes into slot 1. Keep the two in step when
    // adding an item.
    state.m_tenSlotSets.equipment[8] = cap;
    state.m_tenSlotSets.equipment[1] = blade;
    Play([&] {
        auto* w = dynamic_cast<UIEquipWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIEquipWnd::kWindowId));
        ASSERT_NE(w, nullptr);
        w->Move(40, 40);
        // Called by hand so that the looks can be checked before any frame is drawn.
        w->UpdatePreviewLook();
        EXPECT_EQ(w->looks.top, 5) << "the cap is on the figure's head";
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "equipment_figure", 8, 600));
}

}  // namespace equip_draw_test
