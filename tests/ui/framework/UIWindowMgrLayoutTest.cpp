// The window layout in the settings store: defaults without a stored layout,
// the read rules of the special values, values of the wrong kind, the save
// and read round trip, the start of play reopening stored windows, and the
// shortcut slots.
#include "UITestSupport.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tal::platform;

// Drives the window manager against a registry kept in a temporary folder. A case puts raw values
// under the layout key or lets SaveLayout write them, then calls LoadLayout and looks at the
// records and fields of the manager. Registry and manager both hold state in memory, so a case
// that wants a true read from the store reloads the first and resets the second, then sets the
// screen size again. The shortcut and skill level cases follow the same path with keys of their
// own and the game state as the target.
const std::string kLayout = std::string(kProductRegistryKey) + "\\UIRectInfo";

class UIWindowMgrLayoutTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // The registry has to be reloaded after the variable is changed; until then it would still
        // hold the values of the former folder.
        ReloadRegistry();
    }
    void TearDown() override {
        UITest::TearDown();
    }
    // Stores a four-byte number, creating the key if needed. The ASSERT macros need a void
    // function, and a failure leaves this helper but not the calling test.
    static void Put(const std::string& keyPath, const std::string& name, int32_t value) {
        RegKey key = 0;
        ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, keyPath, key));
        ASSERT_TRUE(SetRegistryValue(key, name, REG_DWORD, &value, 4));
        CloseRegistryKey(key);
    }
    // Stores the bytes of the text without a terminating zero, since size() does not count one.
    // The type is open so that a case can store data of a kind the reader does not expect.
    static void PutText(const std::string& keyPath, const std::string& name, const std::string& text,
                        uint32_t type = REG_SZ) {
        RegKey key = 0;
        ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, keyPath, key));
        ASSERT_TRUE(SetRegistryValue(key, name, type, text.data(), text.size()));
        CloseRegistryKey(key);
    }
    // Stores place and size only. SHOW and the other fields of a record have to be put separately,
    // or they count as missing.
    static void PutRecord(const std::string& prefix, int x, int y, int w, int h) {
        Put(kLayout, prefix + ".X", x);
        Put(kLayout, prefix + ".Y", y);
        Put(kLayout, prefix + ".W", w);
        Put(kLayout, prefix + ".H", h);
    }
    // Leaves out show and extra, so a case that depends on them has to check them itself.
    static auto Place(const UIWndInfo& r) { return std::make_tuple(r.x, r.y, r.width, r.height); }

    tal::test::TempDir dir;
};

TEST_F(UIWindowMgrLayoutTest, WithoutAStoredLayoutEveryRecordTakesItsDefault) {
    // Cleared first, so that the 8 expected below can only come from LoadLayout.
    mgr().m_itemStoreWndNum = 0;
    mgr().LoadLayout();
    EXPECT_EQ(Place(mgr().GetWndInfo("ITEMWNDINFO")), std::make_tuple(0, 120, 280, 120));
    // The default place depends on the screen width: 800 - 536 = 264.
    EXPECT_EQ(Place(mgr().GetWndInfo("MINIMAPWNDINFO")), std::make_tuple(800 - 536, 190, 516, 559));
    EXPECT_EQ(Place(mgr().GetWndInfo("ITEMSTOREWNDINFO_7")), std::make_tuple(60, 515, 140, 145));
    EXPECT_EQ(mgr().GetWndInfo("SHORTCUTWNDINFO").show, 1);
    EXPECT_EQ(mgr().GetWndInfo("MESSENGERGROUPWNDINFO").extra[0], 1);
    EXPECT_EQ(mgr().m_itemStoreWndNum, 8);
}

TEST_F(UIWindowMgrLayoutTest, SpecialValuesAreReadByTheirRules) {
    // One row is one load: the value to store, if present, and the field it should reach. The
    // pointer to member lets a single loop check different fields.
    struct Case {
        const char* name;
        bool present;
        int32_t stored;
        int32_t UIWindowMgr::*field;
        int32_t expected;
    };
    // A stored 5 becomes 1, so the flag is reduced to 0 or 1. A missing value has three outcomes
    // here: 1 for dragging, 0 for the compass, and the value already in the field for the chat
    // height.
    const Case cases[] = {
        {"M_ISDRAGALL", true, 0, &UIWindowMgr::m_isDragAll, 0},
        {"M_ISDRAGALL", true, 5, &UIWindowMgr::m_isDragAll, 1},
        {"M_ISDRAGALL", false, 0, &UIWindowMgr::m_isDragAll, 1},
        {"M_ISDRAWCOMPASS", false, 0, &UIWindowMgr::m_isDrawCompass, 0},
        {"M_ISDRAWCOMPASS", true, 1, &UIWindowMgr::m_isDrawCompass, 1},
        {"M_CHATWNDHEIGHT", true, 150, &UIWindowMgr::m_chatWndHeight, 150},
        {"M_CHATWNDHEIGHT", false, 0, &UIWindowMgr::m_chatWndHeight, 98},  // unchanged
    };
    int store = 0;
    auto freshStore = [&] {
        // Each case reads its own, otherwise empty store.
        ::setenv("XDG_CONFIG_HOME", (dir.Path() + "/" + std::to_string(++store)).c_str(), 1);
        ReloadRegistry();
        // A new manager starts with its initial field values, such as the chat height of 98;
        // otherwise the result of the previous row would show through. The screen size belongs to
        // the instance and is set again after this.
        UIWindowMgr::ResetInstance();
        mgr().SetScreenSize(800, 600);
        // Creates the layout key with no values in it, so the rows that store nothing test a
        // missing value and not a missing layout.
        RegKey key = 0;
        ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, kLayout, key));
        CloseRegistryKey(key);
    };
    for (const Case& c : cases) {
        freshStore();
        if (c.present) Put(kLayout, c.name, c.stored);
        mgr().LoadLayout();
        EXPECT_EQ(mgr().*c.field, c.expected) << c.name << " " << c.present << " " << c.stored;
    }
    // The half-transparent colour 0x80FFFFFF comes back as 0xAAFFFFFF, while the opaque white
    // stays as stored. The cast in Put's argument keeps the 32 bits and only changes the sign.
    for (uint32_t argb : {0x80FFFFFFu, 0xFFFFFFFFu}) {
        freshStore();
        Put(kLayout, "M_MINIMAPARGB", static_cast<int32_t>(argb));
        mgr().LoadLayout();
        EXPECT_EQ(mgr().m_minimapArgb, argb == 0xFFFFFFFFu ? 0xFFFFFFFFu : 0xAAFFFFFFu);
    }
}

TEST_F(UIWindowMgrLayoutTest, AnIncompleteStorageSetFallsBackToItsDefaults) {
    // All eight numbered records are complete and valid, so the stored count alone decides whether
    // they are used.
    for (int i = 0; i < 8; ++i) PutRecord("ITEMSTOREWNDINFO_" + std::to_string(i), 5, 5, 150, 150);
    PutRecord("ITEMSTOREWNDINFO", 1, 2, 300, 400);
    // With 7 instead of 8 the whole set is refused: record 0 goes to 210, 50 and not to the stored
    // 5, 5, and the unnumbered record takes its default too.
    Put(kLayout, "ITEMSTOREWNDNUM", 7);
    mgr().LoadLayout();
    EXPECT_EQ(Place(mgr().GetWndInfo("ITEMSTOREWNDINFO_0")), std::make_tuple(210, 50, 140, 145));
    EXPECT_EQ(Place(mgr().GetWndInfo("ITEMSTOREWNDINFO")), std::make_tuple(360, 200, 280, 458));
    EXPECT_EQ(mgr().m_itemStoreWndNum, 8);
    // Only the count changes before the second load. The records are read this time, which also
    // shows that the first load did not overwrite them in the store.
    Put(kLayout, "ITEMSTOREWNDNUM", 8);
    mgr().LoadLayout();
    EXPECT_EQ(Place(mgr().GetWndInfo("ITEMSTOREWNDINFO_0")), std::make_tuple(5, 5, 150, 150));
}

TEST_F(UIWindowMgrLayoutTest, ValuesOfTheWrongKindCountAsMissing) {
    PutRecord("ITEMWNDINFO", 10, 20, 280, 150);
    // Replaces the number 10 that PutRecord has just stored under the same name, so the order of
    // these calls matters.
    PutText(kLayout, "ITEMWNDINFO.X", "400");       // a text
    PutText(kLayout, "ITEMWNDINFO.Y", "12345678", 3);  // eight bytes
    // A reader that converted the text would get 0; the expected 1 shows that the type is checked.
    PutText(kLayout, "MESSENGERGROUPWNDINFO.RADIO", "0");
    // Marks the fields in memory. X and Y are unreadable and keep 7 and 8, while W and H are still
    // read from the store as 280 and 150.
    mgr().GetWndInfo("ITEMWNDINFO").x = 7;
    mgr().GetWndInfo("ITEMWNDINFO").y = 8;
    mgr().LoadLayout();
    EXPECT_EQ(Place(mgr().GetWndInfo("ITEMWNDINFO")), std::make_tuple(7, 8, 280, 150));
    EXPECT_EQ(mgr().GetWndInfo("MESSENGERGROUPWNDINFO").extra[0], 1) << "a missing RADIO reads as 1";
    EXPECT_EQ(mgr().GetWndInfo("STATUSWNDINFO").show, 0);
}

TEST_F(UIWindowMgrLayoutTest, SavedLayoutReadsBackTheSame) {
    mgr().LoadLayout();  // the defaults
    // The five extra values all differ, so two fields swapped between writing and reading would be
    // noticed.
    mgr().GetWndInfo("ITEMWNDINFO") = {12, 34, 280, 200, 1, {200, 2, 1, 0, 3}};
    mgr().GetWndInfo("MINIMAPWNDINFO").x = 600;
    mgr().GetWndInfo("MINIMAPWNDINFO").extra[1] = 0;
    mgr().GetWndInfo("NAVIGATIONWNDINFO").extra[0] = 0;
    // 2.5 has an exact binary form, so the comparison after the round trip can be for equality.
    mgr().m_minimapZoomWnd = 2.5f;
    mgr().m_isDragAll = 0;
    mgr().m_chatWndStickOn = 1;
    mgr().m_memorialWndX = 44;
    mgr().SaveLayout();
    // A copy, not a reference: the manager that owns the record is reset on the next line.
    const UIWndInfo item = mgr().GetWndInfo("ITEMWNDINFO");
    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    // Drops the values held in memory, so that the load below depends on what SaveLayout brought
    // to the disk.
    ReloadRegistry();
    mgr().LoadLayout();
    const UIWndInfo& back = mgr().GetWndInfo("ITEMWNDINFO");
    EXPECT_EQ(Place(back), Place(item));
    EXPECT_EQ(std::memcmp(back.extra, item.extra, sizeof item.extra), 0);
    EXPECT_EQ(back.show, 1);
    EXPECT_EQ(mgr().GetWndInfo("MINIMAPWNDINFO").x, 600);
    EXPECT_EQ(mgr().GetWndInfo("MINIMAPWNDINFO").extra[1], 0);
    EXPECT_EQ(mgr().GetWndInfo("MINIMAPWNDINFO").width, 516) << "the size is not stored";
    EXPECT_EQ(mgr().GetWndInfo("NAVIGATIONWNDINFO").extra[0], 0);
    EXPECT_EQ(mgr().m_minimapZoomWnd, 2.5f);
    EXPECT_EQ(mgr().m_isDragAll, 0);
    EXPECT_EQ(mgr().m_chatWndStickOn, 1);
    EXPECT_EQ(mgr().m_memorialWndX, 44);
    EXPECT_EQ(mgr().m_itemStoreWndNum, 8);
}

// The value names as the layout's registry sequence gives them, written out
// by hand: a misspelt or missing name would round-trip unnoticed otherwise.
std::set<std::string> LayoutValueNames() {
    std::set<std::string> names = {"m_minimapZoomWnd", "M_ISDRAGALL",      "M_ISDRAWCOMPASS",
                                   "M_MINIMAPARGB",    "M_CHATWNDSTATUS",  "M_CHATWNDHEIGHT",
                                   "M_CHATWNDX",       "M_CHATWNDY",       "M_CHATWNDSHOW",
                                   "ITEMSTOREWNDNUM",  "CHATWNDSTICKON",   "ONSTSUBCHAT",
                                   "ONBTSUBCHAT",      "QUESTDISPWNDINFO.QUESTDISPLAY", "ITEMSTOREWNDINFO.findWnd"};
    // Adds every pairing of the given prefixes and fields as "prefix.field", for example
    // "ITEMWNDINFO.X".
    const auto record = [&names](std::initializer_list<const char*> prefixes, std::initializer_list<const char*> fields) {
        for (const char* prefix : prefixes)
            for (const char* field : fields) names.insert(std::string(prefix) + "." + field);
    };
    record({"SAYDIALOGWNDINFO", "CHOOSEWNDINFO", "CHATROOMWNDINFO", "ITEMSTOREFINDWNDINFO", "BOOKINGLISTWNDINFO",
            "BOOKINGMBWNDINFO", "BOOKINGWNDINFO", "BOOKINGMBCHECKWNDINFO", "ITEMSHOPWNDINFO", "ITEMSELLWNDINFO",
            "ITEMPURCHASEWNDINFO", "EXCHANGEACCEPTWNDINFO", "MERCHANTMIRRORITEMWNDINFO", "MERCHANTSHOPMAKEWNDINFO",
            "MERCHANTITEMSHOPWNDINFO", "MERCHANTITEMMYSHOPWNDINFO", "MERCHANTITEMPURCHASEWNDINFO",
            "ITEMCOLLECTIONWNDINFO", "COMBINEDCARDITEMCOLLECTIONWNDINFO", "ITEMPARAMCHANGEDISPLAYWNDINFO",
            "PARTYSETTINGWNDINFO", "DETAILLEVELWNDINFO", "WHISPERWNDINFO", "FRIENDOPTIONWNDINFO",
            "ITEMCOMPOSITIONWNDINFO", "ITEMIDENTIFYWNDINFO", "SUBCHATWNDST", "SUBCHATWNDBT", "QUICKSLOTWNDINFO",
            "BATTLEFIELDWNDINFO", "GUILDHELPERWNDINFO", "BUYINGSTOREMAKEWNDINFO", "BUYINGSTOREMIRRORITEMWNDINFO",
            "BUYINGSTOREITEMMYSHOPWNDINFO", "BUYINGSTOREITEMSHOPWNDINFO", "BUYINGSTOREITEMSELLWNDINFO",
            "BUYINGSTOREMIRRORSELLLISTWNDINFO", "REPLAYRECCONTROLWNDINFO", "PETINFOWNDINFO", "HOMUNINFOWNDINFO",
            "MERINFOWNDINFO", "ADVEN_REGISTERWNDINFO", "ADVEN_JOINWNDINFO", "ADVEN_PARTYBOARDWNDINFO",
            "ITEMSTOREWNDINFO_0", "ITEMSTOREWNDINFO_1", "ITEMSTOREWNDINFO_2", "ITEMSTOREWNDINFO_3",
            "ITEMSTOREWNDINFO_4", "ITEMSTOREWNDINFO_5", "ITEMSTOREWNDINFO_6", "ITEMSTOREWNDINFO_7"},
           {"X", "Y", "W", "H"});
    record({"BASICINFOWNDINFO"}, {"X", "Y", "W", "H", "ISSHOW"});
    record({"ITEMWNDINFO"}, {"X", "Y", "W", "H", "ORGHEIGHT", "CURTAB", "CURRADIO1", "CURRADIO2", "CURRADIO3", "SHOW"});
    record({"QUESTWNDINFO"}, {"X", "Y", "W", "H", "ORGHEIGHT", "CURTAB", "SHOW"});
    record({"STATUSWNDINFO", "EQUIPWNDINFO", "OPTIONWNDINFO"}, {"X", "Y", "W", "H", "ORGHEIGHT", "SHOW"});
    record({"SHORTENITEMWNDINFO", "SHORTCUTWNDINFO", "SKILLLISTWNDINFO", "MERCHANTITEMWNDINFO"},
           {"X", "Y", "W", "H", "SHOW"});
    record({"ITEMSTOREWNDINFO"}, {"X", "Y", "W", "H", "subWnd"});
    record({"MESSENGERGROUPWNDINFO"}, {"X", "Y", "W", "H", "SHOW", "RADIO", "SIZEMODE"});
    record({"NAVIGATIONWNDINFO"}, {"X", "Y", "W", "H", "ISSCREEN"});
    // No W and H here: the minimap's size is not stored, and adding them would make the comparison
    // with the written names fail.
    record({"MINIMAPWNDINFO"}, {"X", "Y", "SHOWQUEST", "WHOWNPC", "WHOWMEMBER"});
    record({"MEMORIALDUNWND", "ACHTRACINGWNDINFO", "PREVIEWEQUIPWNDINFO", "SWAPEQUIPMENTWNDINFO"}, {"X", "Y"});
    return names;
}

// Reads the registry file as plain text, not through the registry functions, and compares the
// names as sets. A name too many fails the test just as a missing one does.
TEST_F(UIWindowMgrLayoutTest, SavedLayoutWritesEveryValueNameOfTheSequence) {
    mgr().LoadLayout();
    mgr().SaveLayout();
    std::ifstream in(RegistryFilePath(), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading backslash and the closing bracket tie the match to the end of a section header,
    // so a longer key name beginning alike is not taken.
    const std::string section = "\\UIRectInfo]\n";
    const size_t start = file.find(section);
    ASSERT_NE(start, std::string::npos) << file.substr(0, 300);
    std::set<std::string> written;
    // Goes line by line until a line begins with '[', which opens the next section, or the file
    // ends.
    for (size_t at = start + section.size(); at < file.size() && file[at] != '[';) {
        const size_t end = file.find('\n', at);
        const std::string line = file.substr(at, end - at);
        // The name is what stands before the first '='. A line without one would enter the set
        // whole and fail the comparison.
        written.insert(line.substr(0, line.find('=')));
        // The last line may lack a line break; then find gives npos, substr has already taken the
        // rest, and the loop ends here.
        at = end == std::string::npos ? file.size() : end + 1;
    }
    EXPECT_EQ(written, LayoutValueNames());
}

// A character's chosen skill levels: by the skill's script name and the
// character slot, for skills whose level is chosen, over the three id ranges.
TEST_F(UIWindowMgrLayoutTest, SkillUseLevelsOfTheCharacterSlot) {
    CGameState& gs = GetGameState();
    // The game state is shared between cases, so the skill values are cleared here and again at
    // the end.
    gs.InitSkillValueTables();
    tal::test::TempDir scripts(true);
    scripts.Write("skills.lua",
              "Names = {[28] = 'MEND_LIGHT', [29] = 'STONE_SKIN', [8002] = 'CLAW_RUSH', [8210] = 'ARROW_RAIN'}\n"
              "function GetSkillIdName(id) return Names[id] end\n"
              "function IsLevelUseSkill(id) return id ~= 29 end\n");
    // The names and the level rule come from Lua, so a script manager has to be running with these
    // two functions before the levels are loaded.
    gs.m_luaMgr = std::make_unique<CLuaMgr>();
    gs.m_luaMgr->Init();
    ASSERT_TRUE(gs.m_luaMgr->LoadFile("skills", false, true));
    const std::string key = std::string(kProductRegistryKey) + "\\SkillUseLevelInfo";
    // The value name is the script name followed by the slot number, so slot 2 reads "MEND_LIGHT2"
    // and gets 7, not the 3 of slot 1.
    Put(key, "MEND_LIGHT2", 7);
    Put(key, "MEND_LIGHT1", 3);  // another character's
    Put(key, "STONE_SKIN2", 5);  // its level is not chosen
    Put(key, "CLAW_RUSH2", 4);
    Put(key, "ARROW_RAIN2", 6);
    // Id 30 has no name in the script. The 9 is there to show that the load sets such a skill to 0
    // and does not just skip it.
    gs.m_skillLists.playerSkills.SetSkillValue(30, 9);  // no stored value: back to 0
    mgr().LoadSkillUseLevels(2);
    EXPECT_EQ(gs.GetSkillValue(28), 7);
    EXPECT_EQ(gs.GetSkillValue(29), 0);
    EXPECT_EQ(gs.GetSkillValue(30), 0);
    // Ids 8002 and 8210 are read back through their own getters, one for each of the two further
    // ranges.
    EXPECT_EQ(gs.GetHomunSkillValue(8002), 4);
    EXPECT_EQ(gs.GetMercenarySkillValue(8210), 6);
    gs.CloseLuaMgr();
    gs.InitSkillValueTables();
}

TEST_F(UIWindowMgrLayoutTest, StartOfPlayReopensTheStoredWindows) {
    // Fits the screen, as 500 + 280 = 780 is below 800, so this place must be used unchanged.
    PutRecord("ITEMWNDINFO", 500, 40, 280, 160);
    Put(kLayout, "ITEMWNDINFO.SHOW", 1);
    PutRecord("QUESTWNDINFO", 900, 40, 280, 200);  // off an 800-wide screen
    Put(kLayout, "QUESTWNDINFO.SHOW", 1);
    Put(kLayout, "EQUIPWNDINFO.SHOW", 0);
    // The records must be loaded before window 0 is made, because making it opens the windows
    // whose SHOW is 1.
    mgr().LoadLayout();
    ASSERT_NE(mgr().MakeWindow(0), nullptr);
    UIWindow* inventory = mgr().GetWindow(8);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(std::make_tuple(inventory->x, inventory->y, inventory->width, inventory->height),
              std::make_tuple(500, 40, 280, 160));
    UIWindow* quest = mgr().GetWindow(321);
    ASSERT_NE(quest, nullptr);
    // Checks the right edge only, so the test holds if the default place changes but stays on the
    // screen.
    EXPECT_LE(quest->x + quest->width, 800) << "the stored place does not fit: the default instead";
    // A SHOW of 0 keeps the equipment window closed.
    EXPECT_EQ(mgr().GetWindow(10), nullptr);
}

TEST_F(UIWindowMgrLayoutTest, ShortcutSlotsRoundTripWithTheirTerminator) {
    CGameState& gs = GetGameState();
    // The server name is part of the registry key, so it has to be the same for saving and
    // loading.
    gs.m_serverName = "Frostwick";
    for (int i = 0; i < 36; ++i) {
        gs.m_shortcutNames[static_cast<size_t>(i)] = "nothing";
        gs.m_shortcutKeys[static_cast<size_t>(i)] = 0;
    }
    gs.m_shortcutNames[2] = "Red Draught";
    gs.m_shortcutNames[10] = "#Frost Nova";
    gs.m_shortcutKeys[10] = 5;
    // The store holds 32 bytes for a name with its terminator, so 40 characters come back as 31.
    gs.m_shortcutNames[11] = std::string(40, 'k');  // too long for the store
    mgr().SaveShortcutItems(1);
    // Overwrites names and keys with other values, so that a slot the load leaves alone fails the
    // checks below.
    for (int i = 0; i < 36; ++i) gs.m_shortcutNames[static_cast<size_t>(i)] = "x";
    gs.m_shortcutKeys.fill(9);
    mgr().LoadShortcutItems(1);
    EXPECT_EQ(gs.m_shortcutNames[2], "Red Draught");
    EXPECT_EQ(gs.m_shortcutNames[10], "#Frost Nova");
    EXPECT_EQ(gs.m_shortcutKeys[10], 5);
    EXPECT_EQ(gs.m_shortcutNames[11], std::string(31, 'k'));
    EXPECT_EQ(gs.m_shortcutNames[3], "nothing");
    EXPECT_EQ(gs.m_shortcutMaps.nameRow, 0);
    // A stored name of 32 bytes with no terminator is still read safely.
    PutText(UIWindowMgr::ShortcutSubkey("Frostwick"), "SITEM400", std::string(32, 'q'));
    // Slot 0 was not saved above; the raw value put under "SITEM400" is what it finds for index 4.
    // All 32 characters come back, one more than a saved name can have.
    mgr().LoadShortcutItems(0);
    EXPECT_EQ(gs.m_shortcutNames[4], std::string(32, 'q'));
}

TEST_F(UIWindowMgrLayoutTest, TheTestServerSharesOneShortcutKey) {
    const std::string testServer = "\xC4\xED\xBE\xC6\xB8\xB0";
    // The text before and after these bytes is dropped, so "old ... 2" ends up under the key named
    // by the bytes alone. A name without them is used whole, as the second check shows.
    EXPECT_EQ(UIWindowMgr::ShortcutSubkey("old " + testServer + " 2"),
              std::string(kProductRegistryKey) + "\\ShortcutItem\\" + testServer);
    EXPECT_EQ(UIWindowMgr::ShortcutSubkey("Frostwick"),
              std::string(kProductRegistryKey) + "\\ShortcutItem\\Frostwick");
}

}  // namespace
