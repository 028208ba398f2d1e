/*
 * Holds Lua scripts as text and hands them out for the sample data; nothing here runs them. Most
 * of the scripts pair a global table with functions that look an id up in it and give a fallback
 * such as 0, 1 or -1 instead of nil for an id the table lacks. Costs are worked out from the
 * table: skill 8 at level 3 takes 10 + 2 * (3 - 1) = 14 SP. BuildSampleLookupScripts returns the
 * texts that are files of their own, while SampleHatEffectLookups returns the one that has to be
 * joined to another script.
 */
#include "SampleLookupScripts.h"

namespace tal::tools {

namespace {

// Skill costs, ranges, areas and descriptions of the practice skills, and
// the names of the practice skills the tree does not hold (the keeper's
// warp, the heal and the probe). The tree script asks OtherSkillNames.
constexpr const char* kSkillInfoList = R"(-- The practice skills: { SP at level 1, SP more per level, range in cells }.
SkillCostTable = {
  [5] = { 6, 1, 1 }, [7] = { 4, 0, 1 }, [8] = { 10, 2, 9 }, [12] = { 12, 2, 9 },
  [27] = { 0, 0, 1 }, [28] = { 10, 3, 9 }, [60] = { 8, 2, 9 }, [61] = { 10, 2, 1 },
  [62] = { 14, 3, 9 }, [93] = { 6, 0, 9 },
}
OtherSkillNames = {
  [27] = { "PRACTICE_KEEPER_WARP", "Keeper's Passage" },
  [28] = { "PRACTICE_MEND", "Mending Glow" },
  [93] = { "PRACTICE_PROBE", "Probe" },
}
function GetLevelUseSpAmount(id, level)
  local c = SkillCostTable[id]
  if c == nil then return 0 end
  if type(level) ~= "number" or level < 1 then level = 1 end
  return c[1] + c[2] * (level - 1)
end
function GetSkillAttackRange(id, level)
  local c = SkillCostTable[id]
  if c == nil then return 1 end
  return c[3]
end
-- The cells a ground skill covers: rows, columns.
function GetSkillScale(id, level)
  if id == 12 then return 3, 3 end
  return 1, 1
end
)";

// The raw string keeps each \n as two characters, and Lua turns them into a line break when it
// reads the quoted text. The table is keyed by the same skill ids as SkillCostTable; id 27 has a
// cost entry but no description, so it takes the fallback. The job and short arguments play no
// part in the answer.
constexpr const char* kSkillDescript = R"(-- What the skill description window says of each practice skill.
SkillDescriptTable = {
  [5] = "Lantern Strike^000000\nA quick blow at one monster next to you.",
  [7] = "Steady Breath^000000\nPassive. You recover SP a little faster.",
  [8] = "Ember Bolt^000000\nA spark thrown at a monster up to nine cells away.",
  [12] = "Frost Ward^000000\nA ring of frost on the ground that slows what walks in.",
  [28] = "Mending Glow^000000\nHeals you or a friend.",
  [60] = "Warden's Mark^000000\nMarks a monster for your party.",
  [61] = "Hearth Guard^000000\nRaises your defence for a while.",
  [62] = "Rime Lance^000000\nA lance of ice thrown along a line.",
  [93] = "Probe^000000\nShows what a monster is made of.",
}
function GetSkillDescript(job, id, short)
  return SkillDescriptTable[id] or ""
end
)";

// No practice skill has effects of its own in the scripts: the client's own
// tables and kinds draw them.
constexpr const char* kSkillEffectInfoList = R"(-- Skill id -> { begin = effect id, wave = cast sound,
-- targetWave = hit sound, effects = { ids }, targets = { ids }, ground = { ids },
-- onTarget = whether the effects move onto the target }.
SkillEffectInfoList = {}
)";

// Reads the global SkillEffectInfoList at the time of each call, so the list script must have run
// before the first lookup, or Info would index nil. The local helpers absorb missing data: Count
// gives 0 for a missing list and At gives -1 for a missing entry. Indices are Lua's own and start
// at 1, so GetEffectID(id, 0) gives -1 for a plain list. While the list is empty,
// HaveSkillEffectInfo is false for every id.
constexpr const char* kSkillEffectInfoF = R"(
local function Info(id) return SkillEffectInfoList[id] end
local function Count(list) if list then return #list end return 0 end
local function At(list, i) if list and list[i] then return list[i] end return -1 end
function HaveSkillEffectInfo(id) return Info(id) ~= nil end
function GetBeginEffectID(id) local s = Info(id) return s and s.begin or -1 end
function GetEffectWaveFileName(id) local s = Info(id) return s and s.wave or "" end
function GetTargetEffectWaveFileName(id) local s = Info(id) return s and s.targetWave or "" end
function GetEffectNum(id) local s = Info(id) return Count(s and s.effects) end
function GetEffectID(id, i) local s = Info(id) return At(s and s.effects, i) end
function GetTargetEffectNum(id) local s = Info(id) return Count(s and s.targets) end
function GetTargetEffectID(id, i) local s = Info(id) return At(s and s.targets, i) end
function GetGroundEffectNum(id) local s = Info(id) return Count(s and s.ground) end
function GetGroundEffectID(id, i) local s = Info(id) return At(s and s.ground, i) end
function IsOnTarget(id) local s = Info(id) return s ~= nil and s.onTarget == true end
)";

// The practice server's pet is class 1002 (its egg 9001); "-1" asks the
// client for its own no-image picture.
constexpr const char* kPetInfo = R"(-- Pets: class -> { name, food item, egg item, illustration }.
PetInfoTable = {
  [1002] = { "Lantern Moth", 11701, 9001, "-1" },
}
PetAccessoryTable = {}
function GetPetString(job)
  local p = PetInfoTable[job]
  if p == nil then return "" end
  return p[1]
end
function GetPetFood(job)
  local p = PetInfoTable[job]
  if p == nil then return 0 end
  return p[2]
end
function GetPetJTID_by_PetEggITID(egg)
  for job, p in pairs(PetInfoTable) do
    if p[3] == egg then return job end
  end
  return 0
end
function GetPetIllustName_V3(job, large)
  local p = PetInfoTable[job]
  if p == nil then return "-1" end
  return p[4]
end
function GetPetAccActName(id)
  return PetAccessoryTable[id] or ""
end
function IsPetAccessory(id)
  return PetAccessoryTable[id] ~= nil
end
)";

// A new title needs only a line in the table. Ids other than 1 and 2 fall through to the fallback,
// so the caller gets a string and not nil.
constexpr const char* kTitleTable = R"(-- Titles an achievement can give.
TitleTable = {
  [1] = "Meadow Walker",
  [2] = "Lamp Bearer",
}
function GetTitleString(id)
  return TitleTable[id] or ""
end
)";

// The "or {}" keeps a table that an earlier script has already filled and makes an empty one
// otherwise; without it the lookup would fail on a nil table. A known id with a line number beyond
// its text gets the same fallback as an unknown id.
constexpr const char* kStateIconInfoF = R"(-- The status icons' tips; the client's own table draws the icons.
StateIconDescriptTable = StateIconDescriptTable or {}
function GetStateIconDescript(id, line)
  local d = StateIconDescriptTable[id]
  if d == nil then return "" end
  return d[line] or ""
end
)";

// The %d is returned untouched, as the script never sees the value: GetVarOptionName(2) gives "Max
// SP + %d", and whoever asks has to put the number in.
constexpr const char* kRandomOptionF = R"(-- Random item options: id -> format of the value.
VarOptionNameTable = {
  [1] = "Max HP + %d",
  [2] = "Max SP + %d",
  [3] = "Strength + %d",
}
function GetVarOptionName(id)
  return VarOptionNameTable[id] or ""
end
)";

// With the table empty every view id takes the fallback. A robe would be added as [view id] =
// "name", with no change to the function.
constexpr const char* kSpriteRobeName = R"(-- Robes (garments) by view id: the sample has none.
RobeNameTable = {}
function ReqRobSprName(view)
  return RobeNameTable[view] or ""
end
)";

// Returns two values, and both are needed by a caller that assigns a pair; all three arguments are
// ignored.
constexpr const char* kOffsetItemPosF = R"(-- Headgear offsets of the small-race jobs; the sample makes none.
function OffsetItemPos_GetOffsetForFelyn(item, direction, sex)
  return 0, 0
end
)";

// The text opens with a line break, so that when it is appended its first comment can't run on
// from the last line of the script before it. HatEffectItems is kept if that script defined it.
// Until it has entries, IsEffectHatItem is false for every item.
constexpr const char* kHatEffectLookups = R"(
-- -1: a hat plays the effect of its own index (the table above); items that
-- wear one, by item id.
HatEffectItems = HatEffectItems or {}
function GetHatEffectID(index)
  return -1
end
function IsEffectHatItem(id)
  return HatEffectItems[id] ~= nil
end
)";

// The raw string needs the "lua" delimiter because the script contains (on) and (off) right before
// a quote, which would end a plain raw string early. A value of 1 or 0 adds the switch's state, so
// "/sit" with 1 gives "Sit down or stand up. (on)"; any other value, nil included, gives the bare
// help. An unknown command comes back as its own text.
constexpr const char* kCmdHelp = R"lua(-- Help of the command list ("/" commands), by command text.
CmdHelpTable = {
  ["/sit"] = "Sit down or stand up.",
  ["/where"] = "Says where you stand.",
  ["/bm"] = "Enter opens the chat line, or sends what you typed.",
  ["/tip"] = "Opens the tip box.",
  ["/navi"] = "/navi map x/y: shows the way.",
}
function l_GetCmdHelpMsg(text, value)
  local help = CmdHelpTable[text]
  if help == nil then return text end
  if value == 1 then return help .. " (on)" end
  if value == 0 then return help .. " (off)" end
  return help
end
)lua";

}  // namespace

// Builds a new map on each call, with its own copies of the texts, so a caller may change the
// result freely.
std::map<std::string, std::string> BuildSampleLookupScripts() {
    // The keys are relative paths and must be unique: of two equal keys in this list the map would
    // keep only one. The skill effect functions and the list they read are separate entries, so
    // both have to be kept.
    return {
        {"SkillInfoz/SkillInfoList.lub", kSkillInfoList},
        {"SkillInfoz/SkillDescript.lub", kSkillDescript},
        {"SkillEffectInfo/SkillEffectInfoList.lub", kSkillEffectInfoList},
        {"SkillEffectInfo/SkillEffectInfo_F.lub", kSkillEffectInfoF},
        {"DataInfo/PetInfo.lub", kPetInfo},
        {"DataInfo/TitleTable.lub", kTitleTable},
        {"StateIcon/StateIconInfo_F.lub", kStateIconInfoF},
        {"DataInfo/AddRandomOption_F.lub", kRandomOptionF},
        {"DataInfo/SpriteRobeName_F.lub", kSpriteRobeName},
        {"OffsetItemPos/OffsetItemPos_F.lub", kOffsetItemPosF},
        {"OptionInfo/CmdInfo.lub", kCmdHelp},
    };
}

// Points at a string constant that lives as long as the program; the caller must not free it.
const char* SampleHatEffectLookups() { return kHatEffectLookups; }

}  // namespace tal::tools
