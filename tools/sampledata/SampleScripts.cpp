#include "SampleScripts.h"

#include "EffectToolLua.h"
#include "SampleActors.h"
#include "SampleEffectScripts.h"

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

std::string Feature(const std::string& rows) { return "rows = {\n" + rows + "}\n" + kFeatureMain; }

std::string JobNames() {
    std::string s = "JobNameTable = {\n  [46] = \"" + std::string(kSampleDefaultSprite) + "\",\n";
    s += "  [" + std::to_string(kSampleNpc.job) + "] = \"" + kSampleNpc.sprite + "\",\n";
    for (const SampleActorClass& monster : kSampleMonsters)
        s += "  [" + std::to_string(monster.job) + "] = \"" + monster.sprite + "\",\n";
    return s + "}\n";
}

}  // namespace

std::map<std::string, std::string> BuildSampleScripts() {
    std::map<std::string, std::string> files;
    for (auto& [name, text] : BuildEffectToolScripts()) files[kLua + name] = std::move(text);

    // --- feature tables, read from the client folder ---
    files["System/Towninfo.lub"] = Feature(R"(  { AddTownInfo, "sample", "Keeper's Lantern", 42, 46, 0 },
  { AddTownInfo, "sample", "Old Watchtower", 30, 30, 1 },
)");
    // A champion's size: kind 1 grows by a quarter.
    files["System/monster_size_effect_new.lub"] = Feature("  { AddItem, 1, 1.25 },\n");
    files["System/PetEvolutionCln_true.lub"] = Feature("");
    files["System/Achievement_list.lub"] = Feature("");
    files["System/PrivateAirplane_True.lub"] = Feature(R"(  { InsertStartableMap, "sample" },
  { InsertEndableMap, "sample" },
)");
    files["System/CheckAttendance.lub"] = Feature("  { InsertCheckAttendanceConfig, 20260101, 20261231 },\n");
    files["System/iteminfo_true.lub"] = Feature(
        R"(  { AddItem, 1201, "Blade", "_mirel_blade", "Mirel Blade", "_mirel_blade", 3, 1 },
  { AddItemIdentifiedDesc, 1201, "A light blade forged by the river folk." },
  { AddItem, 2205, "Cap", "_frost_cap", "Frost Cap", "_frost_cap", 0, 5 },
  { AddItemIdentifiedDesc, 2205, "A woollen cap against the winter wind." },
  { AddItem, 11701, "Tonic", "_dewberry_tonic", "Dewberry Tonic", "_dewberry_tonic", 0, 0 },
  { AddItemIdentifiedDesc, 11701, "A sweet tonic pressed from dewberries." },
)");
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
    files[kLua + "HotKey_v2.lub"] = R"(
-- Hot key lists 1..4: { key code, modifier, key text, what it does }.
HotKeyList = {
  { { 112, 0, "F1", "Shortcut 1" }, { 113, 0, "F2", "Shortcut 2" }, { 114, 0, "F3", "Shortcut 3" },
    { 115, 0, "F4", "Shortcut 4" }, { 116, 0, "F5", "Shortcut 5" }, { 117, 0, "F6", "Shortcut 6" },
    { 118, 0, "F7", "Shortcut 7" }, { 119, 0, "F8", "Shortcut 8" }, { 120, 0, "F9", "Shortcut 9" } },
  { { 73, 18, "Alt+I", "Items" }, { 83, 18, "Alt+S", "Skills" }, { 69, 18, "Alt+E", "Equipment" },
    { 81, 18, "Alt+Q", "Status" }, { 77, 18, "Alt+M", "Map" } },
  { { 13, 0, "Enter", "Chat" } },
  { { 27, 0, "Esc", "Options" } },
}
FixedHotKeys = {}
function GetOriginalHotKeyListSize(list)
  local l = HotKeyList[list]
  return l and #l or 0
end
function GetHotKey(list, index)
  local l = HotKeyList[list]
  local k = l and l[index + 1]
  if not k then return 0, 0, "", "" end
  return k[1], k[2], k[3], k[4]
end
-- A key the client keeps for itself: list, id, key code, modifier.
function ResetTheHotKey(list, id, key, modifier)
  FixedHotKeys[#FixedHotKeys + 1] = { list, id, key, modifier }
end
-- F10 shows and hides the chat window; F11 steps the interface out of sight and back.
function GetBehaviorOfHotKey(option, key, modifier)
  if modifier == 0 and key == 121 then return 119 end
  if modifier == 0 and key == 122 then return 116 end
  return -1
end
)";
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
function SaveToFileCmdOnOffValueEx(kind)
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
    files[kLua + "DataInfo/jobName.lub"] = JobNames();
    files[kLua + "DataInfo/jobName_F.lub"] = "DefaultJobName = \"" + std::string(kSampleDefaultSprite) + "\"\n" + R"(
function ReqJobName(id)
  return JobNameTable[id] or DefaultJobName
end
)";
    files[kLua + "DataInfo/accName.lub"] = "AccNameTable = { [5] = \"_frost_cap\" }\n";
    files[kLua + "DataInfo/accName_F.lub"] = R"(
function ReqAccName(id)
  return AccNameTable[id] or ""
end
)";
    files[kLua + "DataInfo/WeaponTable.lub"] = R"(
WeaponNameTable = { [1] = "_mirel_blade" }
WeaponHitWaveNameTable = {}
RealWeaponIdTable = {}
)";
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
function IsLevelUseSkill(id)
  return false
end
)";
    files[kLua + "DataInfo/ShadowTable.lub"] = "ShadowFactorTable = {}\n";
    files[kLua + "DataInfo/ShadowTable_F.lub"] = R"(
function ReqshadowFactor(job)
  return ShadowFactorTable[job] or -1
end
)";
    files[kLua + "transparentItem/transparentItem.lub"] = "TransparentItemList = {}\n";
    files[kLua + "transparentItem/transparentItem_f.lub"] = R"(
-- The i-th pulsing layer: id, first alpha, second alpha, period; id 0 ends the list.
function querytransparentiteminfo(i)
  local t = TransparentItemList[i]
  if not t then return 0, 0, 0, 0 end
  return t[1], t[2], t[3], t[4]
end
)";
    files[kLua + "SprEditInfo/_New_2DLayerDir_F.lub"] = R"(
-- No layer of the sample set is drawn above the body.
function _New_DrawOnTop(job, sex, action, frame, direction)
  return false, 0
end
)";
    files[kLua + "SprEditInfo/2DLayerDir_F.lub"] = R"(
function DrawOnTop(job, sex, action, frame, direction)
  return false
end
)";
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
  [156] = { 280, 120, 372, 320 },
  [159] = { 77, 34, 372, 700 },
  [181] = { 400, 300, 312, 234 },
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
    files[kLua + "SignBoardList_F.lub"] = R"(
function GetSignBoardListTable(index)
  local row = SignBoardList[index]
  if not row then return "", 0, 0, 0, 0, "", "", "" end
  return row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8]
end
)";
    AddSampleEffectScripts(files);
    return files;
}

}  // namespace tal::tools
