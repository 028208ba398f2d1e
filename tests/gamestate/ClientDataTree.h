/*
 * Holds the Lua sources as a constant table and writes them, together with the text and XML
 * tables, below a temporary folder. One call to the writer makes the whole tree; nothing is loaded
 * here. Each Lua file from the table gets a first line that raises a counter, so a test can ask
 * the Lua state how many of them ran. Settings and saved files stay out of that count, and
 * navigation files have a counter of their own. The rows are few and their values simple, so a
 * test can name the exact result it expects.
 */
#pragma once
// A complete client data tree made by our own code: every text table, XML
// table, Lua data file, settings file and navigation script that the
// start-up sequence reads, small and well formed, defining the globals and
// functions the client calls. Several folders are written in another letter
// case than the client asks for, as data trees often are.
#include "support/TempDir.h"

#include <string>

namespace tal::test {

// One Lua file of the tree. The path leaves out the folder and the extension because the writer
// adds both, and it keeps the letter case used on disk. Both pointers refer to string literals, so
// entries need no clean-up.
struct ClientDataTreeFile {
    const char* path;  // under "data/LuaFiles514/", without ".lua"
    // An empty source still gives a file that runs and counts. Where functions are given, they
    // answer unknown keys with a plain default: ReqJobName(1) gives 'Bladesman' and an id outside
    // the table gives ''; ReqshadowFactor gives 1 for job 0, 1.5 for job 1 and -1 otherwise.
    // Functions read their tables when called, so jobName_F may run before jobName has defined
    // JobName, as long as no call comes between.
    const char* source;
};

// Every data file the main Lua state runs. Each adds one to LoadedDataFiles;
// some define what the client asks of them.
inline constexpr ClientDataTreeFile kClientDataLuaFiles[] = {
    {"Lua Files/DataInfo/ChangeDirectoryList", ""},
    {"Lua Files/MsgString_KR", ""},
    {"Lua Files/Common",
     "function GetTableIntValueForC(t, k) local v = _G[t] and _G[t][k] if v == nil then return -1 end return v end\n"
     "function GetTableBoolValueForC(t, k) return _G[t] ~= nil and _G[t][k] == true end\n"},
    {"Lua Files/wndInfo", ""},
    {"Lua Files/HotKey_v2",
     "function GetOriginalHotKeyListSize(list) return 0 end\n"
     "function GetHotKey(list, index) return 0, 0, '', '' end\n"
     "FixedKeys = 0\nfunction ResetTheHotKey(a, b, c, d) FixedKeys = FixedKeys + 1 end\n"},
    {"Lua Files/Emotion/EmotionList_F", "function ReqEmotionByMsgStr(word) return -1 end\n"},
    {"Lua Files/Emotion/EmotionList", ""},
    {"Lua Files/DataInfo/NPCIdentity", ""},
    {"Lua Files/DataInfo/jobName_F",
     "function ReqJobName(id) local n = JobName[id] if n == nil then return '' end return n end\n"},
    {"Lua Files/DataInfo/jobName", "JobName = { [0] = 'Initiate', [1] = 'Bladesman', [1288] = 'BOG_TITAN' }\n"},
    {"Lua Files/DataInfo/PetInfo", ""},
    {"Lua Files/DataInfo/AccessoryId", ""},
    {"Lua Files/DataInfo/accName_F", "function ReqAccName(id) if id == 1 then return '_goggle' end return '' end\n"},
    {"Lua Files/DataInfo/accName", ""},
    {"xofyldas", ""},
    {"Lua Files/ChatWndInfo/ChatWndInfo", "ChatSubWnd_1 = { 0, 0, 400, 120 }\n"},
    {"Lua Files/ChatWndInfo/ChatWndInfo_F", "CanDragWnd = 1\n"},
    {"Lua Files/SkillInfoz/jobinheritlist", ""},
    {"Lua Files/SkillInfoz/SkillID", ""},
    {"Lua Files/SkillInfoz/SkillInfoList", ""},
    {"Lua Files/SkillInfoz/SkillDescript", ""},
    {"Lua Files/SkillInfoz/SkillInfo_F", ""},
    {"Lua Files/SkillInfoz/skilltreeview", ""},
    {"Lua Files/StateIcon/EFSTIDs", ""},
    {"Lua Files/StateIcon/StateIconInfo", ""},
    {"Lua Files/StateIcon/StateIconInfo_F", "function GetEFSTImgFileName(id) return '' end\n"},
    {"Lua Files/StateIcon/StateIconImgInfo", ""},
    {"Lua Files/SeekParty/party_booking_config", ""},
    {"Lua Files/SeekParty/party_booking_function", ""},
    {"Lua Files/OptionInfo/CmdInfo", ""},
    {"Lua Files/OptionInfo/OptionInfo_F",
     "function l_GetOptionValue(k) return -1 end\nfunction l_GetDefaultOptionValue(k) return -1 end\n"},
    {"Lua Files/DataInfo/SpriteRobeId", ""},
    {"Lua Files/DataInfo/SpriteRobeName_F", "function ReqRobSprName(id) return '' end\n"},
    {"Lua Files/DataInfo/SpriteRobeName", ""},
    {"Lua Files/SprEditInfo/2DLayerDir_F", ""},
    {"Lua Files/SprEditInfo/BigLayerDir_male", ""},
    {"Lua Files/SprEditInfo/BigLayerDir_female", ""},
    {"Lua Files/SprEditInfo/SmallLayerDir_male", ""},
    {"Lua Files/SprEditInfo/SmallLayerDir_female", ""},
    {"Lua Files/SprEditInfo/_New_2DLayerDir_F", ""},
    {"Lua Files/SprEditInfo/_New_BigLayerDir_male", ""},
    {"Lua Files/SprEditInfo/_New_BigLayerDir_female", ""},
    {"Lua Files/SprEditInfo/_New_SmallLayerDir_male", ""},
    {"Lua Files/SprEditInfo/_New_SmallLayerDir_female", ""},
    {"Lua Files/DataInfo/NpcLocationRadius", ""},
    {"Lua Files/DataInfo/NpcLocationRadius_F", ""},
    {"Lua Files/EffectTool/effectmsgid", ""},
    {"Lua Files/EffectTool/effectfunc", ""},
    {"Lua Files/EffectTool/EffectToolUtil_ver_2", ""},
    {"Lua Files/SkillEffectInfo/EffectID", ""},
    {"Lua Files/SkillEffectInfo/ActorState", ""},
    {"Lua Files/SkillEffectInfo/SkillEffectInfoList", ""},
    {"Lua Files/SkillEffectInfo/SkillEffectInfo_F", "function HaveSkillEffectInfo(id) return false end\n"},
    {"Lua Files/DataInfo/VardaMoveMapServiceList", ""},
    {"Lua Files/DataInfo/VardaMoveMapServiceList_F", ""},
    {"Lua Files/DataInfo/HelpMsgStr", ""},
    {"Lua Files/EntryQueue/EntryQueueList", ""},
    {"Lua Files/DataInfo/WeaponTable", ""},
    {"Lua Files/DataInfo/WeaponTable_F",
     "function ReqWeaponName(id) if id == 1 then return '_dagger' end return '' end\n"
     "function ReqWeaponHitWaveName(id) if id == 1 then return '_hit_dagger.wav' end return '' end\n"},
    {"Lua Files/DataInfo/JobIdentity", ""},
    {"Lua Files/DataInfo/ShadowTable", ""},
    {"Lua Files/DataInfo/ShadowTable_F",
     "function ReqshadowFactor(job) if job == 0 then return 1 elseif job == 1 then return 1.5 end return -1 end\n"},
    {"Lua Files/DataInfo/EnumVAR", ""},
    {"Lua Files/DataInfo/AddRandomOptionNameTable", ""},
    {"Lua Files/DataInfo/AddRandomOption_F", ""},
    {"Lua Files/DressRoom/Dress_f", ""},
    {"Lua Files/DressRoom/jobDressList", ""},
    {"Lua Files/DataInfo/TitleTable", ""},
    {"Lua Files/HatEffectInfo/HatEffectInfo", ""},
    {"Lua Files/SignBoardList_F", ""},
    {"Lua Files/SignBoardList", ""},
    {"Lua Files/StylingShop/StylingShopInfo_F", ""},
    {"Lua Files/StylingShop/StylingShopInfo", ""},
    {"Lua Files/EffectTool/ForceRenderEffect", ""},
    {"Lua Files/OffsetItemPos/OffsetItemPos_F", ""},
    {"Lua Files/OffsetItemPos/OffsetItemPos", ""},
    {"Lua Files/DataInfo/LeporeDdukDDakBox", ""},
    {"Lua Files/DataInfo/LeporeUpgradeBox", ""},
    {"Lua Files/TransparentItem/transparentItem", "TransparentRows = { { 7, 50, 250, 1000 } }\n"},
    {"Lua Files/TransparentItem/transparentItem_f",
     "function querytransparentiteminfo(i) local r = TransparentRows[i]\n"
     "  if r == nil then return 0, 0, 0, 0 end return r[1], r[2], r[3], r[4] end\n"},
    {"Lua Files/DataInfo/TB_Layer_Priority", ""},
    {"Lua Files/DataInfo/tb_cashshop_banner", ""},
    {"Lua Files/Agit/AgitConfig", ""},
    {"Lua Files/Agit/AgitConfig_F", ""},
    {"Lua Files/DataInfo/tb_checkAttendance_banner", ""},
};

// The level limits every service's settings file gives.
inline constexpr const char* kClientDataSettings =
    "MaxLevelTable = { BaseLevel = 175, BaseLevel3rd = 175, BaseLevelExtend2 = 160, BaseLevelUpperJob = 99,\n"
    "  BaseLevelHomun = 150, JobLevelNovice = 10, JobLevelSuperNovice = 70, JobLevelBase = 50, JobLevel2nd = 50,\n"
    "  JobLevel3rd = 70, JobLevelExtend2 = 70, JobLevelUpperJob = 70, BaseLevelFelyn = 175, JobLevelFelyn = 60 }\n"
    "MakeableRace = { Felyn = true }\n"
    "Level99AuraTable = { Default99LvAura = 1, Default99LvAura_sub = 2, Baby99LvAura = 3, Baby99LvAura_sub = 4,\n"
    "  SecondHigh99LvAura = 5, SecondHigh99LvAura_sub = 6, Homun99LvAura = 7, Homun99LvAura_sub = 8,\n"
    "  Boss99LvAura_sub = 9 }\n"
    "MaxLevelAuraTable = { Default150LvAura = 10, Default150LvAura_sub = 11, Default160LvAura = 12,\n"
    "  Default160LvAura_sub = 13, HomunMaxLvAura = 14, HomunMaxLvAura_sub = 15, Default185LvAura = 16,\n"
    "  Default185LvAura_sub = 17 }\n";

// All paths are relative to the given folder, and the working folder is not changed, so a test
// that wants relative reads to find the tree has to switch there itself. Tables, saved files and
// scripts are written one after the other and do not depend on each other's order. A new Lua data
// file belongs in the table above, where it gets the counter line, and not in a separate write
// here.
inline void WriteClientDataTree(const TempDir& dir) {
    // Puts "data/" before the name; files outside that folder call dir.Write themselves.
    auto data = [&](const std::string& name, const std::string& bytes) { dir.Write("data/" + name, bytes); };

    // Text tables.
    data("msgStringTable.txt", "OK#\r\nCancel#\r\n");
    // In these tables '#' closes every field, the last one included, and each row ends with CR and
    // LF.
    data("manner.txt", "badword#\r\n");
    // The doubled backslash is C++ escaping, so the table holds one: bgm\05.mp3. Both map names
    // come back in the map name and map position tables, so a test can follow one map through all
    // three.
    data("mp3NameTable.txt", "vdm_fild01.rsw#bgm\\05.mp3#\r\nseaholm.rsw#bgm\\12.mp3#\r\n");
    data("indoorRswTable.txt", "vdm_in.rsw#\r\nshm_in.rsw#\r\n");
    // A comment row comes first, so a reader has to skip it before the map row with its nine
    // numbers, three of them negative.
    data("ViewPointTable.txt", "// camera per map\r\nvdm_in.rsw#300#100#350#0#360#45#-35#-65#-50#\r\n");
    // The row mixes number forms: decimal fractions around a hexadecimal word with its 0x prefix.
    data("fogParameterTable.txt", "dun_fild.rsw#0.1#0.9#0xFF808080#0.2#\r\n");
    data("mapNameTable.txt", "vdm_fild01.rsw#West Field#\r\nseaholm.rsw#Harbour#\r\n");
    data("BuyingStoreItemList.txt", "501#502#\r\n");
    // The first line ends in '@' and not in '#', unlike the rows below it. In each row the last
    // two numbers are the first two plus 40, so 100, 100 goes with 140, 140.
    data("mapPosTable.txt",
         "2@\r\n"
         "0#vdm_fild01.rsw#100#100#140#140#\r\n"
         "0#seaholm.rsw#150#120#190#160#\r\n"
         "1#dun_fild.rsw#400#300#440#340#\r\n");
    data("ExceptionMinimapNameTable.txt", "sec_pri.rsw#\r\n");
    data("mapObjLightTable.txt", "vdm_in.rsw#off#\r\n");
    // Starts with a comment line; the rows are added in the loop below, each behind a block
    // comment, so both comment forms have to be skipped.
    std::string scp = "// map properties: one row per map-property key\r\n";
    for (int row = 0; row < 2; ++row) {
        scp += "/* row " + std::to_string(row) + " */ ";
        // Each row has 27 numbers made from row and column: 0 to 26 in the first and 100 to 126 in
        // the second. No number occurs twice, so a value read from the wrong place shows where it
        // came from. Column 5 of row 1 is 105.
        for (int column = 0; column < 27; ++column) scp += std::to_string(row * 100 + column) + " ";
        scp += "\r\n";
    }
    data("MapInfoTable.scp", scp);

    // XML tables.
    data("PetTalkTable.xml", "<?xml version=\"1.0\"?>\r\n<monster_talk_table><pet>1</pet></monster_talk_table>\r\n");
    // This table and the next begin directly with the root element, without the XML declaration
    // that the pet table has. The root name differs from table to table.
    data("MonsterSkillInfo.xml", "<Monster_Action_Table><monster>1</monster></Monster_Action_Table>\r\n");
    data("MonsterTalkTable.xml", "<enemy_monster_talk_table><talk>1</talk></enemy_monster_talk_table>\r\n");

    // Item text tables.
    data("item.txt", "501#Red_Potion#\r\nHeals a little.#\r\nRed_Potion#\r\nHeals a little.#\r\n");
    // Item 501 is the key in the item tables and 4001 in the card tables, so one id can be looked
    // up across each group.
    data("EventNum2ItemResNameTable.txt", "501#red_potion#\r\n");
    data("EventIdNum2ItemResNameTable.txt", "501#red_potion#\r\n");
    data("itemSlotTable.txt", "501#0#\r\n");
    // The row holds nothing but the id, so being listed is all it can tell.
    data("CardItemNameTable.txt", "4001#\r\n");
    data("Num2CardIllustNameTable.txt", "4001#card_4001#\r\n");
    data("CardPrefixNameTable.txt", "4001#Lucky#\r\n");
    // Here blanks separate the fields and not '#', and one also follows the last of the eight
    // flags.
    data("ItemMoveInfoV5.txt", "// id and eight flags\r\n501 0 0 0 0 0 0 0 0 \r\n");

    // Lua data files, the player's saved files, settings and navigation.
    for (const ClientDataTreeFile& file : kClientDataLuaFiles)
        dir.Write(std::string("data/LuaFiles514/") + file.path + ".lua",
                  std::string("LoadedDataFiles = (LoadedDataFiles or 0) + 1\n") + file.source);
    // The file is present but empty, so running it defines nothing.
    dir.Write("SaveData/UserKeys.lua", "");
    // Keeps an option list that already exists and makes one only when there is none, while the
    // System file below always starts a new list. Run after the System file, this one changes
    // nothing.
    dir.Write("SaveData/OptionInfo.lua", "OptionInfoList = OptionInfoList or {}\n");
    dir.Write("System/LuaFiles514/OptionInfo.lua", "OptionInfoList = {}\n");
    // Both services get the same level limits, so a result does not depend on which of the two is
    // chosen. These files lack the counter line and do not raise LoadedDataFiles.
    for (const char* settings : {"service_korea/ExternalSettings_kr", "service_usa/ExternalSettings_usa_qen"})
        dir.Write(std::string("data/LuaFiles514/Lua Files/") + settings + ".lua", kClientDataSettings);
    // Two suffixes with nine names each make 18 files. Every one adds 1 to NaviFiles, so a Lua
    // state that runs one full set once ends at 9, and one that mixes in the other set goes above
    // it.
    for (const char* suffix : {"_krpri", "_krQen"})
        for (const char* name : {"Navi_f", "Navi_Map", "Navi_Npc", "Navi_Mob", "Navi_Link", "Navi_LinkDistance",
                                 "Navi_NpcDistance", "Navi_Scroll", "navi_picknpc"})
            dir.Write(std::string("data/LuaFiles514/Lua Files/Navigation/") + name + suffix + ".lua",
                      "NaviFiles = (NaviFiles or 0) + 1\n");
}

}  // namespace tal::test
