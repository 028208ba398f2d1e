/*
 * Builds, in memory, the Lua source of the sample client's scripts as a map from path to text;
 * nothing is written to disk here. BuildSampleScripts first collects the scripts that other
 * builders make, putting each name below the data-script folder, then adds the feature tables
 * under "System/" and the data scripts kept here as literals. The feature tables pass through
 * Feature, which wraps bare rows in a table and a main function. Many data scripts come in pairs,
 * one holding a global table and the other the functions that look it up with a fallback. Each
 * path is a map key, so a later assignment replaces an earlier one and the order of the steps
 * matters.
 */
#include "SampleScripts.h"

#include "EffectToolLua.h"
#include "SampleChatScripts.h"
#include "SampleAchievements.h"
#include "SampleAttendanceAssets.h"
#include "SampleActors.h"
#include "SampleBookingScripts.h"
#include "SampleEffectScripts.h"
#include "SampleNaviScripts.h"
#include "SampleFormWindowAssets.h"
#include "SampleLookupScripts.h"
#include "SampleRouletteAssets.h"
#include "SampleSmallWindowAssets.h"
#include "SampleStylingTabAssets.h"
#include "SampleWorldViewScripts.h"

#include <string>

namespace tal::tools {
namespace {

// The data scripts live below "data\LuaFiles514\".
const std::string kLua = "data/LuaFiles514/Lua Files/";

// Every feature table ends the same way: run the rows, stop at the first
// refused one.
const char* kFeatureMain = R"(
function main()
  for _, row in ipairs(rows) do
    local ok, message = row[1](unpack(row, 2))
    if not ok then return false, message end
  end
  return true, "good"
end
)";

// Each row is a Lua table whose first field is a function and whose other fields are its
// arguments, so { AddItem, 1, 1.25 } becomes the call AddItem(1, 1.25). The function names are
// looked up while the rows table is built, so the reader must have registered them before it runs
// the script, not just before it calls main. A function that returns nothing counts as a refusal,
// because ok is then nil. With no rows at all, main still returns true, "good".
std::string Feature(const std::string& rows) { return "rows = {\n" + rows + "}\n" + kFeatureMain; }

// Writes the table that ReqJobName searches: job 46 with the default sprite, then the sample NPC,
// then one line per sample monster. The job ids must differ, since Lua does not promise which of
// two equal keys in a constructor wins. Sprite names go between the quotes unescaped, so a quote
// or a backslash in one would change the script.
std::string JobNames() {
    // The std::string around the constant gives the + operators a string to work on; a literal and
    // a plain character pointer cannot be added.
    std::string s = "JobNameTable = {\n  [46] = \"" + std::string(kSampleDefaultSprite) + "\",\n";
    s += "  [" + std::to_string(kSampleNpc.job) + "] = \"" + kSampleNpc.sprite + "\",\n";
    // Every line ends in a comma, the last one too; Lua accepts a trailing comma, so the loop
    // needs no special case for the final monster.
    for (const SampleActorClass& monster : kSampleMonsters)
        s += "  [" + std::to_string(monster.job) + "] = \"" + monster.sprite + "\",\n";
    return s + "}\n";
}

}  // namespace

// The order inside is part of the result: collected scripts first, then the literals, then the
// effect scripts, and a path set twice keeps the later text. The one text built in two steps is
// Common.lub, which is assigned and then extended. Keys are full paths with forward slashes, and
// the caller owns the returned map.
std::map<std::string, std::string> BuildSampleScripts() {
    // The map is ordered by path, so whoever walks it meets the files in the same sequence on
    // every run, whatever order they were added in.
    std::map<std::string, std::string> files;
    // The builders name their scripts relative to the data-script folder, and kLua is put in front
    // here and in the five loops below. If two builders gave the same name, the later loop's text
    // would stay. The loops bind with auto& and not const auto&, because std::move on a const text
    // would quietly copy it.
    for (auto& [name, text] : BuildEffectToolScripts()) files[kLua + name] = std::move(text);
    for (auto& [name, text] : BuildSampleChatScripts()) files[kLua + name] = std::move(text);
    for (auto& [name, text] : BuildSampleNaviScripts()) files[kLua + name] = std::move(text);
    for (auto& [name, text] : BuildSampleWorldViewScripts()) files[kLua + name] = std::move(text);
    for (auto& [name, text] : BuildSampleBookingScripts()) files[kLua + name] = std::move(text);
    for (auto& [name, text] : BuildSampleLookupScripts()) files[kLua + name] = std::move(text);

    // --- feature tables, read from the client folder ---
    files["System/Towninfo.lub"] = Feature(R"(  { AddTownInfo, "sample", "Keeper's Lantern", 42, 46, 0 },
  { AddTownInfo, "sample", "Old Watchtower", 30, 30, 1 },
)");
    // A champion's size: kind 1 grows by a quarter.
    files["System/monster_size_effect_new.lub"] = Feature("  { AddItem, 1, 1.25 },\n");
    // Where a feature's rows come from a helper, the helper must return bare rows, each closed by
    // a comma; Feature supplies the enclosing braces and main.
    files["System/PetEvolutionCln_true.lub"] = Feature(SamplePetEvolutionRows());
    files["System/Achievement_list.lub"] = Feature(SampleAchievementRows());
    // The one sample map is listed both as a start and as an end, through two separate row
    // functions.
    files["System/PrivateAirplane_True.lub"] = Feature(R"(  { InsertStartableMap, "sample" },
  { InsertEndableMap, "sample" },
)");
    files["System/CheckAttendance.lub"] = Feature(SampleAttendanceRows());
    // The last number of a wearable's row agrees with the key of its sprite name further down: the
    // caps end in 5 and AccNameTable[5] is "_frost_cap", the blades end in 1 and
    // WeaponNameTable[1] is "_mirel_blade". Change both sides together. Rows run from top to
    // bottom, and each description row here follows the AddItem row of its id. Several items
    // borrow another's resource name, as the arrows do with the pebble's. The styling and roulette
    // rows are joined on as text, so the literal must end with a comma and a newline.
    files["System/iteminfo_true.lub"] = Feature(
        R"(  { AddItem, 1201, "Blade", "_mirel_blade", "Mirel Blade", "_mirel_blade", 3, 1 },
  { AddItemIdentifiedDesc, 1201, "A light blade forged by the river folk." },
  { AddItem, 2205, "Cap", "_frost_cap", "Frost Cap", "_frost_cap", 0, 5 },
  { AddItemIdentifiedDesc, 2205, "A woollen cap against the winter wind." },
  { AddItem, 11701, "Tonic", "_dewberry_tonic", "Dewberry Tonic", "_dewberry_tonic", 0, 0 },
  { AddItemIdentifiedDesc, 11701, "A sweet tonic pressed from dewberries." },
  { AddItem, 7110, "Book", "_reed_almanac", "Almanac of the Reed Marsh", "_reed_almanac", 0, 0 },
  { AddItemIdentifiedDesc, 7110, "A keeper's notes on the marsh. Use it to read." },
  { AddItem, 23101, "Crate", "_fernlight_crate", "Fernlight Mixing Crate", "_fernlight_crate", 0, 0 },
  { AddItemIdentifiedDesc, 23101, "Use it, then put five tonics and a pebble inside." },
  { AddItem, 23201, "Case", "_emberglass_case", "Emberglass Tempering Case", "_emberglass_case", 0, 0 },
  { AddItemIdentifiedDesc, 23201, "Use it to temper a blade one level higher." },
  { AddItem, 7411, "Pebble", "_duskmote_pebble", "Duskmote Pebble", "_duskmote_pebble", 0, 0 },
  { AddItem, 7420, "Draught", "_glimmerroot_draught", "Glimmerroot Draught", "_glimmerroot_draught", 0, 0 },
  { AddItem, 11702, "Tonic", "_dewberry_tonic", "Thornberry Tonic", "_dewberry_tonic", 0, 0 },
  { AddItem, 2206, "Cap", "_frost_cap", "Hearth Cap", "_frost_cap", 0, 5 },
  { AddItem, 1202, "Blade", "_mirel_blade", "Reedcutter Blade", "_mirel_blade", 3, 1 },
  { AddItem, 1772, "Arrow", "_duskmote_pebble", "Fletched Arrow", "_duskmote_pebble", 0, 0 },
  { AddItem, 1773, "Arrow", "_duskmote_pebble", "Emberhead Arrow", "_duskmote_pebble", 0, 0 },
  { AddItem, 4133, "Card", "_reed_almanac", "Lantern Moth Card", "_reed_almanac", 0, 0 },
  { AddItemIdentifiedDesc, 4133, "Set it into a blade: use it, then choose the blade." },
  { AddItem, 9107, "Egg", "_duskmote_pebble", "Speckled Egg", "_duskmote_pebble", 0, 0 },
  { AddItem, 7113, "Herb", "_glimmerroot_draught", "Marsh Herb", "_glimmerroot_draught", 0, 0 },
  { AddItem, 11742, "Draught", "_glimmerroot_draught", "Mossward Draught", "_glimmerroot_draught", 0, 0 },
  { AddItemIdentifiedDesc, 11742, "A bitter draught the keeper keeps for travellers." },
  { AddItem, 501, "Reeds", "_duskmote_pebble", "Bundle of Marsh Reeds", "_duskmote_pebble", 0, 0 },
  { AddItem, 512, "Pear", "_dewberry_tonic", "Windfall Pear", "_dewberry_tonic", 0, 0 },
  { AddItemIdentifiedDesc, 512, "The item comparison shows it when it has no other item." },
  { AddItemIdentifiedDesc, 501, "Reeds cut where the marsh meets the meadow." },
)" + SampleStylingAccessoryItemRows() + SampleRoulettePrizeItemRows());
    // The map name "sample" is also written in the town and airplane tables above, so renaming the
    // map means changing all three.
    files["System/mapInfo_true.lub"] = Feature(R"(  { AddMapDisplayName, "sample", "Practice Meadow", false },
)");

    // --- data scripts of the main state, read from the archive ---
    files[kLua + "Common.lub"] = R"(
-- What the client reads out of the settings tables.
function GetTableIntValueForC(tableName, key)
  local t = _G[tableName]
  if type(t) ~= "table" or type(t[key]) ~= "number" then return -1 end
  return t[key]
end
function GetTableBoolValueForC(tableName, key)
  local t = _G[tableName]
  return type(t) == "table" and t[key] == true
end
function GetTableSizeForC(tableName)
  local t = _G[tableName]
  if type(t) ~= "table" then return 0 end
  return #t
end
-- The status icons: "-1" leaves each to the client's own table.
function GetEFSTImgFileName(statusId, group)
  return "-1"
end
)";
    // Has to come after the assignment to Common.lub, which would otherwise replace this text. The
    // literal ends in a newline, so the added Lua starts on a line of its own and runs in the same
    // chunk.
    files[kLua + "Common.lub"] += SampleDressRoomLua();
    // These tables must stay global, because the getters in Common.lub find them by name in _G.
    // GetTableIntValueForC("MaxLevelTable", "BaseLevel3rd") gives 175, while a misspelt key gives
    // -1, which keeps a missing entry apart from a real 0 such as Default99LvAura_sub. The boolean
    // getter makes no such difference: Felyn = false and no Felyn entry both read as false.
    // GetTableSizeForC counts list entries only, so it reports 0 for tables with named keys like
    // these. The same text is copied below for the second service folder.
    files[kLua + "service_korea/ExternalSettings_kr.lub"] = R"(
MaxLevelTable = {
  BaseLevel = 99, BaseLevel3rd = 175, BaseLevelExtend2 = 160, BaseLevelUpperJob = 99, BaseLevelHomun = 150,
  JobLevelNovice = 10, JobLevelSuperNovice = 99, JobLevelBase = 50, JobLevel2nd = 50, JobLevel3rd = 60,
  JobLevelExtend2 = 70, JobLevelUpperJob = 70, BaseLevelFelyn = 175, JobLevelFelyn = 60,
}
Level99AuraTable = {
  Default99LvAura = 1, Default99LvAura_sub = 0, Baby99LvAura = 1, Baby99LvAura_sub = 0,
  SecondHigh99LvAura = 2, SecondHigh99LvAura_sub = 0, Homun99LvAura = 1, Homun99LvAura_sub = 0,
  Boss99LvAura_sub = 0,
}
MaxLevelAuraTable = {
  Default150LvAura = 3, Default150LvAura_sub = 0, Default160LvAura = 3, Default160LvAura_sub = 0,
  HomunMaxLvAura = 3, HomunMaxLvAura_sub = 0, Default185LvAura = 3, Default185LvAura_sub = 0,
}
MakeableRace = { Felyn = false }
)";
    // The practice set-up's service reads its settings from its own folder.
    files[kLua + "service_usa/ExternalSettings_usa.lub"] = files[kLua + "service_korea/ExternalSettings_kr.lub"];
    // Slots count from 0 in the calls and in the player's rows but from 1 inside HotKeyList, hence
    // the index + 1. Bar entry 10 is row 1, column 1, so key 50 with modifier 17, Ctrl+2; the
    // bar's last two rows start unbound with key 0. The interface list fills all 60 slots, because
    // a gap would make its # length unreliable and IsEntry depends on it. UserKeys reads
    // UserHotKeyRows once, at the first lookup, so the player's file must have run by then.
    // GetBehaviorOfHotKey returns the first match, so the bar in use wins over the interface and
    // the macros.
    files[kLua + "HotKey_v2.lub"] = R"(
-- Hot key lists 1..4, the hot-key window's tabs: { key code, modifier, what
-- it does, behaviour }. Lists 1 and 2 are the skill bar's two sets (they
-- share their keys; one set is in use): entry i uses the bar's slot i % 9 of
-- row i / 9. Modifiers: 0 none, 9 Tab, 16 Shift, 17 Ctrl, 18 Alt.
local function Bar(name)
  local list = {}
  for i = 0, 35 do
    local row, column = math.floor(i / 9), i % 9
    local key, modifier = 0, 0
    if row == 0 then key = 112 + column end
    if row == 1 then key, modifier = 49 + column, 17 end
    list[i + 1] = { key, modifier, string.format("%s row %d, slot %d", name, row + 1, column + 1), i }
  end
  return list
end

-- The interface list keeps slots the client does not show (30, 33, 34, 36,
-- 43, 45, 53, 56 and 58); slot 31 takes only keys a chat line cannot swallow
-- (Enter opens the line). The keys are those the windows' close and
-- minimise buttons name in their tips (Alt+A status, Alt+E items, Alt+Q
-- equipment, Alt+M macros, Alt+Y commands, Alt+V layout, Ctrl+` world map).
local function Interface()
  local named = {
    [0] = { 123, 0, "Skill bar: rows", 117 },
    [1] = { 123, 17, "Skill bar: turn the page", 148 },
    [2] = { 122, 17, "Skill bar: swap the sets", 155 },
    [3] = { 121, 0, "Chat window size", 119 },
    [4] = { 122, 0, "Hide the interface", 116 },
    [5] = { 192, 17, "World map", 108 },
    [6] = { 78, 18, "Navigation", 142 },
    [7] = { 0, 0, "Screen shot", 121 },
    [8] = { 75, 18, "Mini map", 150 },
    [9] = { 66, 18, "Memorial dungeon", 122 },
    [10] = { 76, 18, "Emotion list", 111 },
    [11] = { 77, 18, "Chat macros", 114 },
    [12] = { 80, 18, "Party setup", 129 },
    [13] = { 67, 18, "Chat room", 106 },
    [14] = { 69, 18, "Inventory", 109 },
    [15] = { 81, 18, "Equipment", 101 },
    [16] = { 71, 18, "Guild", 110 },
    [17] = { 83, 18, "Skill tree", 102 },
    [18] = { 85, 18, "Quests", 103 },
    [19] = { 70, 18, "Achievements", 149 },
    [20] = { 74, 18, "Pet information", 123 },
    [21] = { 84, 18, "Tip box", 154 },
    [22] = { 82, 18, "Homunculus information", 124 },
    [23] = { 82, 17, "Mercenary information", 125 },
    [24] = { 90, 18, "Friends and party", 105 },
    [25] = { 72, 18, "Friend list", 104 },
    [26] = { 87, 17, "Social posting", 153 },
    [27] = { 65, 18, "Status", 147 },
    [28] = { 86, 18, "Basic window layout", 100 },
    [29] = { 71, 17, "Clan information", 144 },
    [31] = { 13, 0, "Chat line on and off", 131 },
    [32] = { 89, 18, "Command list", 115 },
    [35] = { 73, 18, "Friend options", 128 },
    [48] = { 79, 18, "Mailbox", 151 },
    [51] = { 88, 17, "Bot report", 286 },
    [52] = { 85, 17, "Captcha registration", 284 },
  }
  local hidden = { [30] = true, [33] = true, [34] = true, [36] = true, [43] = true, [45] = true,
                   [53] = true, [56] = true, [58] = true }
  local list = {}
  for slot = 0, 59 do
    if named[slot] then
      list[slot + 1] = named[slot]
    elseif hidden[slot] then
      list[slot + 1] = { 0, 0, "Kept by the scripts " .. slot, -1 }
    else
      list[slot + 1] = { 0, 0, "Free key " .. slot, -1 }
    end
  end
  return list
end

-- The ten chat macros: Alt+1 ... Alt+9 send macros 0-8, Alt+0 macro 9.
local function Emotions()
  local list = {}
  for i = 0, 9 do list[i + 1] = { i == 9 and 48 or 49 + i, 18, "Chat macro " .. (i + 1), 200 + i } end
  return list
end

HotKeyList = { Bar("Skill bar"), Bar("Skill bar 2"), Interface(), Emotions() }
FixedHotKeys = {}

local keyNames = { [9] = "Tab", [13] = "Enter", [20] = "Caps Lock", [27] = "Esc", [32] = "Space",
                   [45] = "Insert", [144] = "Num Lock" }
keyNames[192] = "`"
for f = 1, 12 do keyNames[111 + f] = "F" .. f end
local modifierNames = { [0] = "", [9] = "Tab+", [16] = "Shift+", [17] = "Ctrl+", [18] = "Alt+" }

local function KeyText(key, modifier)
  if key == 0 then return "" end
  local name = keyNames[key]
  if not name then
    if (key >= 48 and key <= 57) or (key >= 65 and key <= 90) then name = string.char(key)
    else name = "Key " .. key end
  end
  return (modifierNames[modifier] or "") .. name
end

local function IsWhole(v, low, high) return type(v) == "number" and v == math.floor(v) and v >= low and v <= high end
local function IsEntry(list, slot)
  return IsWhole(list, 1, #HotKeyList) and IsWhole(slot, 0, #HotKeyList[list] - 1)
end
local function IsKey(key, modifier) return IsWhole(key, 0, 255) and modifierNames[modifier] ~= nil end
local kMaxText = 100

-- The player's own bindings: "SaveData\UserKeys.lua", run after this file,
-- leaves the rows { list, slot, key, modifier, text }; rows that do not fit
-- are dropped.
local userKeys = nil
local function UserKeys()
  if userKeys then return userKeys end
  userKeys = { {}, {}, {}, {} }
  if type(UserHotKeyRows) == "table" then
    for _, row in ipairs(UserHotKeyRows) do
      if type(row) == "table" and IsEntry(row[1], row[2]) and IsKey(row[3], row[4]) and type(row[5]) == "string" then
        userKeys[row[1]][row[2]] = { row[3], row[4], string.sub(row[5], 1, kMaxText) }
      end
    end
  end
  return userKeys
end

function GetKeyDes(key, modifier) return KeyText(key, modifier) end
function GetOriginalHotKeyListSize(list)
  local l = HotKeyList[list]
  return l and #l or 0
end
function GetOriginalHotKeyInfo(list, index)
  if not IsEntry(list, index) then return 0, 0, "", "" end
  local k = HotKeyList[list][index + 1]
  return k[1], k[2], KeyText(k[1], k[2]), k[3]
end
function GetUserHotKeyInfo(list, index)
  if not IsEntry(list, index) then return 0, 0, "", "" end
  local k = UserKeys()[list][index]
  if not k then return 0, 0, "", "" end
  return k[1], k[2], KeyText(k[1], k[2]), k[3]
end
function GetHotKey(list, index)
  local key, modifier, text, desc = GetUserHotKeyInfo(list, index)
  if desc ~= "" then return key, modifier, text, desc end
  return GetOriginalHotKeyInfo(list, index)
end
-- A binding equal to the default is no change of the player's.
function ChangeUserHotKey(list, index, desc, key, modifier)
  if not IsEntry(list, index) or not IsKey(key, modifier) or type(desc) ~= "string" then return end
  local original = HotKeyList[list][index + 1]
  if key == original[1] and modifier == original[2] then
    UserKeys()[list][index] = nil
  else
    UserKeys()[list][index] = { key, modifier, string.sub(desc, 1, kMaxText) }
  end
end
-- Data only, texts quoted, through a temporary file, so that a failed write
-- leaves the last file whole.
function SaveUserHotKeys(name)
  if type(name) ~= "string" or name == "" then return end
  local lines = { "-- The player's own key bindings, written by the client.", "UserHotKeyRows = {" }
  local keys = UserKeys()
  for list = 1, #HotKeyList do
    local slots = {}
    for slot in pairs(keys[list]) do slots[#slots + 1] = slot end
    table.sort(slots)
    for _, slot in ipairs(slots) do
      local k = keys[list][slot]
      lines[#lines + 1] = string.format("  { %d, %d, %d, %d, %q },", list, slot, k[1], k[2], k[3])
    end
  end
  lines[#lines + 1] = "}"
  local temporary = name .. ".new"
  local file = io.open(temporary, "wb")
  if not file then return end
  local written = file:write(table.concat(lines, "\r\n"), "\r\n")
  file:close()
  if not written or not os.rename(temporary, name) then os.remove(temporary) end
end
function ClearUserHotKeys(name)
  userKeys = { {}, {}, {}, {} }
  SaveUserHotKeys(name)
end
-- A key the client keeps for itself: list, id, key code, modifier.
function ResetTheHotKey(list, id, key, modifier)
  FixedHotKeys[#FixedHotKeys + 1] = { list, id, key, modifier }
end
-- The bar set in use (option 0 or 1) first, then the interface and the emotions.
function GetBehaviorOfHotKey(option, key, modifier)
  if key == 0 then return -1 end
  local bar = option == 1 and 2 or 1
  for _, list in ipairs({ bar, 3, 4 }) do
    for slot = 0, #HotKeyList[list] - 1 do
      local k, m = GetHotKey(list, slot)
      local behaviour = HotKeyList[list][slot + 1][4]
      if k == key and m == modifier and behaviour >= 0 then return behaviour end
    end
  end
  return -1
end
)";
    // An option is looked up first among the saved values, then among the defaults, and gives -1
    // if neither has it: "Bgm_Volume" reads 60 until a saved value exists. The test is for nil, so
    // a saved 0 counts as a value. The "or {}" on both lists keeps what a saved file, run earlier,
    // has already put there. SaveToFileCmdOnOffValueEx opens its file with "wb", which empties it,
    // so lines meant to follow must be added after that call. Switches that report a negative
    // value or no number are left out.
    files[kLua + "OptionInfo/OptionInfo_F.lub"] = R"(
-- Option values saved by the client override these.
OptionInfoList = OptionInfoList or {}
DefaultOptionInfoList = {
  Trilinear = 0, Effect_Volume = 80, Bgm_Volume = 60, AutoOpen1to1Window = 1,
  AutoOpen1to1Window_Friend = 1, PlaySound_Open1to1Window = 1, Simplicity_SkillList = 0,
  Show_SkillDescript = 0, ChangeChatMode = 1, LockMouse = 0, ChannelCopID = 0,
}
CmdOnOffList = CmdOnOffList or {}
function SetCmdOnOffList()
  for command, value in pairs(CmdOnOffList) do c_SetCmdOnOffList(command, value) end
end
-- The command switches the options window offers, written anew at every
-- exit as the file's head; the client's own lines follow it.
local kSavedCommands = { "/bgm", "/sound", "/effect", "/snap", "/skillsnap", "/itemsnap", "/fog", "/aura",
                         "/aura2", "/lightmap", "/noctrl", "/noshift" }
function SaveToFileCmdOnOffValueEx(kind)
  local lines = { "-- The chat commands' switches, written at exit.", "CmdOnOffList = CmdOnOffList or {}" }
  for _, command in ipairs(kSavedCommands) do
    local value = c_GetCmdOnOffValue(command)
    if type(value) == "number" and value >= 0 then
      lines[#lines + 1] = string.format("CmdOnOffList[%q] = %d", command, value)
    end
  end
  local file = io.open("SaveData\\OptionInfo.lua", "wb")
  if not file then return end
  file:write(table.concat(lines, "\r\n"), "\r\n")
  file:close()
end
function l_GetOptionValue(key)
  local v = OptionInfoList[key]
  if v == nil then v = DefaultOptionInfoList[key] end
  if v == nil then return -1 end
  return v
end
function l_GetDefaultOptionValue(key)
  local v = DefaultOptionInfoList[key]
  if v == nil then return -1 end
  return v
end
)";
    // Holds data only; ReqJobName in the next script reads the table at each call, so the two may
    // run in either order as long as both have run before the first lookup.
    files[kLua + "DataInfo/jobName.lub"] = JobNames();
    // An id without a row gets the same sprite name as job 46, since both come from one constant,
    // so a lookup gives a usable name and not nil.
    files[kLua + "DataInfo/jobName_F.lub"] = "DefaultJobName = \"" + std::string(kSampleDefaultSprite) + "\"\n" + R"(
function ReqJobName(id)
  return JobNameTable[id] or DefaultJobName
end
)";
    // The styling names follow a comma inside the same braces, so they must be entries of the form
    // [id] = "name" and must not reuse key 5. If the helper returned nothing, the comma left over
    // would still be valid Lua.
    files[kLua + "DataInfo/accName.lub"] =
        "AccNameTable = { [5] = \"_frost_cap\"," + SampleStylingAccessoryNames() + " }\n";
    // An id without a name gives an empty string, so the caller gets a string in every case.
    files[kLua + "DataInfo/accName_F.lub"] = R"(
function ReqAccName(id)
  return AccNameTable[id] or ""
end
)";
    // The two empty tables still have to exist: the functions in the next script index them, and
    // indexing nil is a Lua error.
    files[kLua + "DataInfo/WeaponTable.lub"] = R"(
WeaponNameTable = { [1] = "_mirel_blade" }
WeaponHitWaveNameTable = {}
RealWeaponIdTable = {}
)";
    // Class 1 gives "_mirel_blade" and class 2 gives an empty string. GetRealWeaponId falls back
    // to the id it was given, so with the empty table every id stands for itself. IsLevelUseSkill
    // tests LevelUseSkills for nil first, so it can be called before the skill tree script has
    // run, and its == true turns a missing entry into false instead of nil.
    files[kLua + "DataInfo/WeaponTable_F.lub"] = R"(
function ReqWeaponName(class)
  return WeaponNameTable[class] or ""
end
function ReqWeaponNameByClassNum(class)
  return WeaponNameTable[class] or ""
end
function ReqWeaponHitWaveName(class)
  return WeaponHitWaveNameTable[class] or ""
end
function GetRealWeaponId(id)
  return RealWeaponIdTable[id] or id
end
function IsItemUsingArrow(class)
  return false
end
-- The skill tree script names the skills cast at a chosen level.
function IsLevelUseSkill(id)
  return LevelUseSkills ~= nil and LevelUseSkills[id] == true
end
)";
    // Empty but needed, since ReqshadowFactor indexes it without a check.
    files[kLua + "DataInfo/ShadowTable.lub"] = "ShadowFactorTable = {}\n";
    // With no rows in the table each job gives -1, which a caller can tell apart from a stored
    // factor of 0.
    files[kLua + "DataInfo/ShadowTable_F.lub"] = R"(
function ReqshadowFactor(job)
  return ShadowFactorTable[job] or -1
end
)";
    // Rows added here must be numbered without a gap and must not use id 0, as a missing row and
    // an id of 0 look the same to the query function below.
    files[kLua + "transparentItem/transparentItem.lub"] = "TransparentItemList = {}\n";
    // The list is empty, so whichever index is asked for first already gives the four zeros that
    // end it. All four values are returned even then, so none reaches the caller as nil.
    files[kLua + "transparentItem/transparentItem_f.lub"] = R"(
-- The i-th pulsing layer: id, first alpha, second alpha, period; id 0 ends the list.
function querytransparentiteminfo(i)
  local t = TransparentItemList[i]
  if not t then return 0, 0, 0, 0 end
  return t[1], t[2], t[3], t[4]
end
)";
    // Returns two values, the answer and a number, unlike the plain DrawOnTop in the next script,
    // which returns the answer alone.
    files[kLua + "SprEditInfo/_New_2DLayerDir_F.lub"] = R"(
-- No layer of the sample set is drawn above the body.
function _New_DrawOnTop(job, sex, action, frame, direction)
  return false, 0
end
)";
    // Gives the same answer as the two-value function above; if a layer is ever to be drawn on
    // top, look at both.
    files[kLua + "SprEditInfo/2DLayerDir_F.lub"] = R"(
function DrawOnTop(job, sex, action, frame, direction)
  return false
end
)";
    // The table has to be created before the two functions are stored in it, because "function
    // TB_Layer_Priority.x" indexes it at that moment. GetLayerPriority hands the kind back as the
    // priority, so kind 3 gets 3 whatever the direction or the view.
    files[kLua + "DataInfo/TB_Layer_Priority.lub"] = R"(
-- Layers draw in their kind's order; no sample headgear is a robe.
TB_Layer_Priority = {}
function TB_Layer_Priority.IsIgnoredRidingState(job) return false end
function TB_Layer_Priority.IsHelmRobe(view) return false end
function GetLayerPriority(direction, kind, view)
  return kind
end
function IsTopLayer(view)
  return false
end
)";
    // Windows made from their script rows: size, then position on a
    // 1024 x 768 screen.
    files[kLua + "wndInfo.lub"] = R"(
WindowInfoTable = {
  [156] = { 436, 424, 294, 40 },
  [159] = { 77, 34, 372, 700 },
  [181] = { 460, 390, 282, 190 },
  [182] = { 200, 20, 0, 120 },
}
function GetWindowInfo(id)
  local w = WindowInfoTable[id]
  if not w then return 0, 0, 0, 0 end
  return w[1], w[2], w[3], w[4]
end
function GetBeHaviorOfWindow(id)
  return ""
end
)";
    // The "or {}" keeps a radius table that another script set up earlier; a job without an entry
    // gets radius 0.
    files[kLua + "DataInfo/NpcLocationRadius_F.lub"] = R"(
NpcLocationRadiusTable = NpcLocationRadiusTable or {}
function GetNpcLocationRadius(job)
  return NpcLocationRadiusTable[job] or 0
end
)";
    // A job's line of inheritance for its skill tree; the sample's novice has
    // none to show.
    files[kLua + "SkillInfoz/jobinheritlist.lub"] = R"(
JobInheritDepth = {}
function GetInheritJob(job)
  return JobInheritDepth[job] or -1
end
function InitSkillTreeView(job, kind)
end
)";
    // Row 1 holds the defaults of the signs; the sample map has no signs.
    files[kLua + "SignBoardList.lub"] = R"(
SignBoardList = {
  { "", 0, 0, 0, 0, "", "", "" },
}
)";
    // Index 1 gives the defaults row, and any index past the end gives eight blanks of the same
    // types in the same order: a string, four numbers, three strings. A field added to the rows
    // has to be added to both return lines.
    files[kLua + "SignBoardList_F.lub"] = R"(
function GetSignBoardListTable(index)
  local row = SignBoardList[index]
  if not row then return "", 0, 0, 0, 0, "", "", "" end
  return row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8]
end
)";
    // Gets the map itself and not a list of names, so its keys must be full paths with the folder
    // included. As it runs last, a path it assigns replaces the text set above.
    AddSampleEffectScripts(files);
    return files;
}

}  // namespace tal::tools
