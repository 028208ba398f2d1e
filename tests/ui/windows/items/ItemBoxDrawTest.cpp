// The synthesis box with its candidate list and two stacks put in, and the
// NPC who hands it out beside it, drawn on the real device with the sample
// data's pictures and tables.
#include "CharacterSprites.h"
#include "SampleActors.h"
#include "SampleInterface.h"
#include "SampleItemBoxAssets.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/ItemTablesState.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageWriters.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/equipment/UINpcSprWnd.h"
#include "ui/windows/items/itembox/LeporeBoxTables.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeBox_IngredientListWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

namespace itembox_draw_test {

using tal::tools::kSamplePebble;
using tal::tools::kSampleSynthesisBox;
using tal::tools::kSampleTonic;

// A 24 x 24 round stone or vial in a colour of its own.
std::vector<uint8_t> BoxDrawIcon(uint32_t face, bool vial) {
    std::vector<uint32_t> px(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // The neck covers columns 9 to 14 and rows 3 to 8. It touches the vial's body, whose
            // disc of radius 7 around (12, 15) begins at row 8, so the two shapes join without a
            // gap.
            const bool neck = vial && x >= 9 && x < 15 && y >= 3 && y < 9;
            // The limit is a squared radius: 49 gives a vial radius 7 and 64 gives a stone radius
            // 8. The stone then spans rows 7 to 23, which just fits the 24 rows.
            const bool body = (x - 12) * (x - 12) + (y - 15) * (y - 15) <= (vial ? 49 : 64);
            // The neck is tested before the body, so it keeps its brown where the two overlap at
            // row 8. Pixels outside both shapes become magenta.
            px[static_cast<size_t>(y * 24 + x)] = 0xFF000000 | (neck ? 0x806040 : body ? face : 0xFF00FF);
        }
    return tal::test::WriteBmp24(24, 24, px);
}

// The icon string serves twice, as the name of the bitmap written to disk and as the resource name
// in the item table. Keeping both in one record means they cannot drift apart.
struct DrawItem {
    int32_t id;
    const char* icon;
    const char* name;
    uint32_t face;
    bool vial;
};
constexpr DrawItem kDrawItems[] = {
    {kSampleTonic, "fernleaf_tonic", "Fernleaf Tonic", 0x40A060, true},
    {kSamplePebble, "duskmote_pebble", "Duskmote Pebble", 0x6A5A8A, false},
    {kSampleSynthesisBox, "fernlight_crate", "Fernlight Mixing Crate", 0xB07A40, false},
};

// The index is the inventory position by which the box and its list address a stack. Two stacks of
// one item id must therefore differ in it, as the tonics at 3 and 5 do.
ItemInfo Stack(int32_t id, int32_t index, int32_t count) {
    ItemInfo item;
    item.SetItemId(id);
    item.index = index, item.count = count, item.identified = 1;
    return item;
}

class ItemBoxDrawTest : public tal::test::UIHarnessTest {
protected:
    ItemBoxDrawTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked here before anything builds on it.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleItemBoxAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {{2896, "Put the ingredients in the box"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        // The table file has to be on disk before this call reads it.
        LoadMsgStringTable(0);
        const std::string icons = std::string("data/texture/") + tal::test::kUiDiskFolder + "item/";
        const tal::tools::CharacterPart npc = tal::tools::BuildCharacterPart(tal::tools::CharacterPartKind::Body, 7);
        const std::string npcBase = std::string("data/sprite/npc/") + tal::tools::kSampleNpc.sprite;
        dir.Write(npcBase + ".spr", npc.spr);
        dir.Write(npcBase + ".act", npc.act);
        for (const DrawItem& item : kDrawItems) {
            dir.Write(icons + item.icon + ".bmp", BoxDrawIcon(item.face, item.vial));
            ItemTables().items[item.id].identifiedResName = item.icon;
            ItemTables().items[item.id].identifiedName = item.name;
        }
        // The manager needs its state first, and it becomes the main one before the box functions
        // are installed, because that call is given no state of its own. The table script runs
        // last.
        lua.Init();
        SetMainLuaMgr(&lua);
        tal::itembox::InstallBoxLuaFunctions();
        ASSERT_EQ(luaL_dostring(lua.GetState(), tal::tools::kSampleSynthesisBoxTable), 0);
        // Both caches are emptied once the files are written, so that pictures are read from this
        // test's directory and not kept from an earlier test.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go first, while the tables, the Lua state and the pictures they use still
        // exist. The main manager pointer is cleared next because it points at a member of this
        // fixture.
        UIWindowMgr::ResetInstance();
        SetMainLuaMgr(nullptr);
        GetGameState().ClearInventoryAndEquip();
        // The item tables are shared by the whole process, so the entries added in the set-up are
        // taken out again.
        for (const DrawItem& item : kDrawItems) ItemTables().items.erase(item.id);
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
};

// The frame's set-up: the box opened on the crate with two of its stacks
// put in, at (40, 60); other windows may be placed beside it.
UILeporeBoxWnd* OpenDrawnSynthesisBox() {
    // The inventory is filled before SetBox, because the candidate list is built from what is held
    // at that moment.
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    for (const ItemInfo& item : {Stack(kSampleSynthesisBox, 2, 1), Stack(kSampleTonic, 3, 12),
                                 Stack(kSamplePebble, 4, 1), Stack(kSampleTonic, 5, 3), Stack(kSamplePebble, 6, 2)})
        state.AddInventoryItem(item, false);
    auto* box = dynamic_cast<UILeporeBoxWnd*>(UIWindowMgr::GetInstance().MakeWindow(UILeporeBoxWnd::kWindowId));
    if (!box) return nullptr;
    box->SetBox(static_cast<uint32_t>(kSampleSynthesisBox));
    // Each put names its stack by inventory index, and so does the message 104 before it. Five of
    // the twelve tonics at index 3 go in, leaving 7 on their row; the single pebble at index 4
    // goes in whole and its row disappears.
    box->list->SendMsg(nullptr, 104, 3);
    box->PutItem(3, 5);
    box->list->SendMsg(nullptr, 104, 4);
    box->PutItem(4, 1);
    box->Move(40, 60);
    return box;
}

TEST_F(ItemBoxDrawTest, TheSynthesisBoxMatchesItsGolden) {
    // An ASSERT inside this lambda leaves only the lambda, so the comparison with the golden
    // picture below still runs after such a failure.
    Play([&] {
        UILeporeBoxWnd* box = OpenDrawnSynthesisBox();
        ASSERT_NE(box, nullptr);
        auto* npc = new UINpcSprWnd;
        npc->SetSprite(UINpcSprWnd::kDefaultWidth, UINpcSprWnd::kDefaultHeight, tal::tools::kSampleNpc.sprite);
        // The box has already been moved to (40, 60), so the NPC lands 16 pixels to the right of
        // its edge with the tops level. Moving the box later would not carry the NPC along.
        npc->Move(box->x + box->width + 16, box->y);
        UIWindowMgr::GetInstance().AddWindow(npc);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "itembox", 8, 600));
}

}  // namespace itembox_draw_test
