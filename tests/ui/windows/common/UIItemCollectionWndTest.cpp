// The item description windows: the toggle on a second request, the height
// that follows the description rows, the card row of forged items, and the
// item name in coloured pieces.
#include "ItemWindowsTestSupport.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/ItemInfoPopup.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/common/ItemNameComposer.h"
#include "ui/windows/common/UIItemCollectionWnd.h"

namespace collection_test {

using items_test::MakeItem;

class ItemCollectionTest : public UITest {
protected:
    tal::test::TempDir dir{true};
    // The numbered messages are loaded before every test body, because the name parts test
    // compares its pieces with what MsgStr returns.
    void SetUp() override {
        UITest::SetUp();
        trade_test::LoadNumberedMessages(dir);
    }
    // Registering nullptr takes the factories away again. One test registers a factory for 82 that
    // captures a local by reference, so it must not outlive that test.
    void TearDown() override {
        for (int id : {12, 234, 82, 250}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        items_test::ClearItemTables();
        UITest::TearDown();
    }
    // The tables are written before the windows are registered. A test may call this again with
    // another extraLines to change how many rows item 1210 describes, as the height test does for
    // each case.
    void Load(int extraLines = 0) {
        items_test::WriteItemTables(dir, extraLines);
        RegisterCommonItemWindows();
    }
    // Message 24 carries the item's address and the compare flag. The window is looked up afresh
    // afterwards because the message itself may close it; the result is then nullptr, and the
    // pointer from MakeWindow must not be used. A temporary item is fine here, as it lives until
    // the call has returned.
    static UIItemCollectionWnd* Show(const ItemInfo& item, intptr_t compare = 0) {
        auto* window = dynamic_cast<UIItemCollectionWnd*>(mgr().MakeWindow(12));
        if (window) window->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&item), compare, 0, 0);
        return dynamic_cast<UIItemCollectionWnd*>(mgr().GetWindow(12));
    }
};

TEST_F(ItemCollectionTest, TheSameItemAgainClosesUnlessCompared) {
    Load();
    struct Case {
        const char* name;
        ItemInfo second;
        intptr_t compare;
        bool open;
    };
    // These two differ from the first item in one field each, so each shows alone that the refine
    // or a card is part of what makes an item the same.
    ItemInfo refined = MakeItem(1201, 5);
    refined.refine = 3;
    ItemInfo carded = MakeItem(1201, 5);
    carded.cards[0] = 4101;
    const Case cases[] = {
        {"same again", MakeItem(1201, 5), 0, false},
        {"same, compared", MakeItem(1201, 5), 1, true},
        {"other refine", refined, 0, true},
        {"other card", carded, 0, true},
        {"other item", MakeItem(501, 0), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no window. The compared case leaves 1201 open, so without this the
        // next first Show would count as a repeat and close it.
        mgr().DeleteWindow(12);
        ASSERT_NE(Show(MakeItem(1201, 5)), nullptr);
        EXPECT_EQ(Show(c.second, c.compare) != nullptr, c.open);
    }
}

TEST_F(ItemCollectionTest, HeightFollowsTheRowsUpTo450) {
    // Four rows fit in the base height and each further row adds 18 pixels: 6 rows give 120 + 2 *
    // 18 = 156, and 5 rows with the card row give 175 + 18 = 193. Thirty rows would need 120 + 26
    // * 18 = 588 and are cut to 450.
    struct Case {
        int lines;
        int type;
        int height;
    };
    // Equipment shows the card row (base 175); a tonic does not (base 120).
    const Case cases[] = {
        {3, 0, 120}, {4, 0, 120}, {6, 0, 156}, {5, 5, 193}, {30, 0, 450}, {30, 5, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, type " + std::to_string(c.type));
        // The first cases ask for the very same item with other row counts, so a window left open
        // would be toggled shut instead of measured again.
        mgr().DeleteWindow(12);
        Load(c.lines);
        UIItemCollectionWnd* window = Show(MakeItem(1210, c.type));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->viewer->GetRowCount(), c.lines);
        EXPECT_EQ(window->height, c.height);
        EXPECT_LE(window->height, UIItemCollectionWnd::kMaxHeight);
        // The resizer keeps 17 pixels from the bottom edge and moves up 29 more when there is a
        // card row: at height 193 it sits at 147, at height 120 at 103.
        EXPECT_EQ(window->resizer->y, window->height - 17 - (window->cardRow ? 29 : 0));
    }
}

// A first entry of 255 or 254 turns the whole card array into maker data, so a 4101 further along
// must not be offered as a card either.
TEST_F(ItemCollectionTest, ForgedItemsOfferNoCardCells) {
    Load();
    struct Case {
        const char* name;
        int32_t cards[4];
        // The slot number the hit test returns, or -1 when the point offers no card.
        int cellAtFirst;
    };
    const Case cases[] = {
        {"card in a slot", {4101, 0, 0, 0}, 0},
        {"forged", {255, 4101, 0, 0}, -1},
        {"named", {254, 0, 4101, 0}, -1},
        {"empty slot", {0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mgr().DeleteWindow(12);
        ItemInfo item = MakeItem(1201, 5);
        std::copy(std::begin(c.cards), std::end(c.cards), item.cards);
        UIItemCollectionWnd* window = Show(item);
        ASSERT_NE(window, nullptr);
        int sx = 0, sy = 0;
        // The cells start 3 pixels in and 12 more reaches the inside of the first one; the point
        // lies 10 pixels above the window's bottom edge, in the card row.
        EXPECT_EQ(window->HitTestCardSlot(3 + 12, window->height - 10, sx, sy), c.cellAtFirst);
        // The cell's corner comes back in screen coordinates, hence the window's own x in the sum.
        if (c.cellAtFirst == 0) EXPECT_EQ(sx, window->x + 4);
    }
}

TEST_F(ItemCollectionTest, ACardBeyondTheSlotsOpensTheCardWindowFlagged) {
    Load();
    // The factory hands out this one object, so the test can still read its messages after the
    // window manager has asked for the window.
    auto* cardWindowShown = new RecordingWnd;  // stands for window 82
    UIWindowMgr::RegisterWindowClass(82, [&] { return cardWindowShown; });
    ItemInfo item = MakeItem(1202, 5);  // a cap without slots
    item.cards[1] = 4102;
    UIItemCollectionWnd* window = Show(item);
    ASSERT_NE(window, nullptr);
    // One cell pitch of 25 further right than the first cell, x = 40, is the second cell, where
    // cards[1] was put.
    window->OnRBtnDown(3 + 25 + 12, window->height - 10);
    ASSERT_NE(mgr().GetWindow(82), nullptr);
    bool flagged = false;
    for (const auto& [msg, a] : cardWindowShown->messages)
        if (msg == 24) flagged = true;
    EXPECT_TRUE(flagged);
}

// The option equipCompare is on throughout, so the noCompare argument alone decides whether window
// 234 appears.
TEST_F(ItemCollectionTest, AnItemLinkShowsTheWornItemBesideUnlessAskedNot) {
    Load();
    CGameState& state = GetGameState();
    state.m_options.equipCompare = 1;
    ItemInfo worn = MakeItem(1201, 5);
    worn.location = 2;
    worn.index = 9;
    // The worn item and the linked one share location 2, which makes this the item to set beside
    // the link. Their refines, 0 and 7, tell the two windows apart.
    state.SetEquipSlot(1, worn);
    ItemInfo linked = MakeItem(1201, 5);
    linked.location = 2;
    linked.refine = 7;
    // The loop deletes only window 12, so the turn without a comparison goes first, when no
    // earlier turn can have made 234.
    for (intptr_t noCompare : {1, 0}) {
        SCOPED_TRACE("noCompare " + std::to_string(noCompare));
        mgr().DeleteWindow(12);
        ShowItemInfoPopup(&linked, noCompare);
        auto* info = dynamic_cast<UIItemCollectionWnd*>(mgr().GetWindow(12));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->item.refine, 7);
        auto* beside = dynamic_cast<UIItemCollectionWnd*>(mgr().GetWindow(234));
        ASSERT_EQ(beside != nullptr, noCompare == 0);
        if (!beside) continue;
        EXPECT_EQ(beside->item.refine, 0) << "the worn one";
        // The comparison window touches the left edge of window 12, so its x is that edge less its
        // own width.
        EXPECT_EQ(beside->x, info->x - beside->width);
        info->Move(info->x + 30, info->y + 5);
        EXPECT_EQ(beside->x, info->x - beside->width) << "moves with 12";
        EXPECT_EQ(beside->y, info->y);
    }
    // The game state is shared by the whole program, so the worn item and the option are taken
    // back here for the tests that follow.
    state.ClearInventoryAndEquip();
    state.m_options.equipCompare = 0;
}

TEST_F(ItemCollectionTest, RandomOptionsTakeTheScriptsTextsAsDataOnly) {
    Load();
    // Each id stands for one kind of answer: a plain format, a text full of conversions, an empty
    // text, and a call that fails.
    dir.Write("options.lua",
              "function GetVarOptionName(id)\n"
              "  if id == 1 then return 'Strength +%d' end\n"
              "  if id == 2 then return '%s%s%n hostile %d' end\n"
              "  if id == 3 then return '' end\n"
              "  error('no such option')\n"
              "end\n");
    CGameState& state = GetGameState();
    // The script has to be loaded before Show, since the option texts are worked out while the
    // window takes its item.
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_TRUE(state.m_luaMgr->LoadFile("options", false, true));
    ItemInfo item = MakeItem(1201, 5);
    item.optionCount = 5;
    // Ids 1 and 2 give the two groups. Id 3 has an empty text, and the script has none for 4 and
    // 0. The values count up from 7, so id 1 becomes "Strength +7".
    const int16_t ids[] = {1, 2, 3, 4, 0};
    for (int i = 0; i < 5; ++i) item.options[i] = {ids[i], static_cast<int16_t>(7 + i), 0};
    UIItemCollectionWnd* window = Show(item);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->optionGroups.size(), 2u) << "an empty text and a failed call are left out";
    EXPECT_EQ(window->optionGroups[0], (std::vector<std::string>{"Strength +7"}));
    EXPECT_EQ(window->optionsHeight, 2 * (15 + 14));
    // Two groups of 29 pixels add 58 to the base with a card row, 175 + 58 = 233.
    EXPECT_EQ(window->height, 175 + window->optionsHeight) << "the card row and the options";
    state.CloseLuaMgr();
}

// Writes the pieces as bracketed text, with a star before the one at mainStart. Each entry of ends
// is the offset just past a piece, so ends of 3, 9, 19, 19, 23 give "[+4 ][Wispy ][Thornblade][][
// [2]]", and a repeated end shows as an empty pair. The ends must not decrease.
std::string Pieces(const ItemNameParts& parts) {
    std::string out;
    int start = 0;
    for (int end : parts.ends) {
        const std::string piece = parts.text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        out += (start == parts.mainStart ? "*" : "") + std::string("[") + piece + "]";
        start = end;
    }
    return out;
}

TEST_F(ItemCollectionTest, NamePartsInTheirOrder) {
    Load();
    ItemTextSources sources;
    // The maker's id is split over two card entries, the low half in cards[2] and the high half in
    // cards[3]: 5 and 7 make (7 << 16) + 5. Any other id gets an empty name.
    sources.playerName = [](int32_t id) { return id == (7 << 16) + 5 ? std::string("Brannoc") : std::string(); };
    SetItemTextSources(sources);
    struct Case {
        const char* name;
        ItemInfo item;
        bool extraBoundary, withSlots;
        std::string pieces;
        // The expected main colour; 0 means the case does not check it.
        uint32_t special;
    };
    ItemInfo refinedCarded = MakeItem(1201, 5);
    refinedCarded.refine = 4;
    refinedCarded.cards[0] = 4101;
    ItemInfo named = MakeItem(1201, 5);
    named.cards[0] = 254;
    named.cards[2] = 5;
    named.cards[3] = 7;
    named.refine = 2;
    ItemInfo forged = MakeItem(1201, 5);
    forged.cards[0] = 255;
    forged.cards[1] = 5 << 8;  // five stars
    forged.cards[2] = 5;
    forged.cards[3] = 7;
    // A copy of the named blade, refine included, whose high half of 9 gives an id without a name.
    // Message 581 then takes the maker's place.
    ItemInfo unknownMaker = named;
    unknownMaker.cards[3] = 9;
    const Case cases[] = {
        {"unidentified", MakeItem(1201, 5, false), false, true, "[Odd Blade]", 0},
        {"own name with slots", MakeItem(1201, 5), false, true, "[Thornblade][ [2]]", 0},
        {"own name, no slots asked", MakeItem(1201, 5), false, false, "[Thornblade]", 0},
        {"no slots to show", MakeItem(1202, 5), false, true, "[Reed Cap]", 0},
        {"refine and card", refinedCarded, false, true, "[+4 ][Wispy ][Thornblade][][ [2]]", 0},
        {"named: maker first, no slots", named, false, true,
         "[+2 ]*[Brannoc][" + MsgStr(450) + "][Thornblade]", tal::ui::kMakerColour},
        {"forged with a boundary", forged, true, true,
         "[" + MsgStr(459) + "]*[Brannoc][][" + MsgStr(450) + "][Thornblade]", tal::ui::kMakerColour},
        {"maker asked for", unknownMaker, false, false,
         "[+2 ]*[" + MsgStr(581) + "][" + MsgStr(450) + "][Thornblade]", tal::ui::kMakerColour},
        {"not equipment", MakeItem(501, 0), false, true, "[Marsh Tonic]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemNameParts parts = tal::ui::BuildItemNameParts(nullptr, c.item, c.extraBoundary, c.withSlots);
        EXPECT_EQ(Pieces(parts), c.pieces);
        if (c.special) EXPECT_EQ(parts.mainColour, c.special);
    }
}

// Leading blanks are skipped, a sign is kept and reading stops at the first character that is no
// digit. Text without a number gives 0 rather than a failure.
TEST(ItemIdTest, LeadingDigitsOfTheIdText) {
    const std::pair<const char*, int32_t> cases[] = {{"1201", 1201}, {"  42x", 42}, {"-7", -7}, {"abc", 0}, {"", 0}};
    for (const auto& [text, id] : cases) {
        ItemInfo item;
        item.itemId = text;
        EXPECT_EQ(item.GetItemId(), id) << text;
    }
}

}  // namespace collection_test
