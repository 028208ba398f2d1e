/*
 * Holds three Lua sources as text and files them: the functions go into the archive map, the two
 * quest lists into the disk map under each server name. The functions read the lists as globals at
 * the moment they are called, so a list must be loaded before its quests can be found. A missing
 * list gives empty values or no calls instead of a Lua error. Field names in the lists must match
 * those the functions read.
 */
#include "SampleQuestScripts.h"

namespace tal::tools {
namespace {

// Copies the characters as they are, without a closing zero byte.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The client's side of the quest data: answers by id from the two lists,
// honouring the player's saved choices.
constexpr const char* kQuestInfo = R"(-- Quest data of the practice world.
local function Listed(list, id)
  for _, v in ipairs(list or {}) do if v == id then return true end end
  return false
end

function GetOngoingQuestInfoByID(id)
  local q = OngoingQuestList and OngoingQuestList[id]
  if q == nil then return true, "", "", "", "", "", "", "", 0, 0 end
  return not Listed(OngoingSimpleViewList, id), q.Title, q.IconName, q.Summary, q.Sprite or "", q.SpriteParam or "",
         q.RewardEXP or "", q.RewardJEXP or "", q.SpriteValue1 or 0, q.SpriteValue2 or 0
end

function GetOngoingDescription(id)
  local q = OngoingQuestList and OngoingQuestList[id]
  if q == nil then return end
  for _, line in ipairs(q.Description or {}) do AddOngoingDescription(id, line) end
end

function GetOngoingRewardInfo(id)
  local q = OngoingQuestList and OngoingQuestList[id]
  if q == nil then return end
  for _, item in ipairs(q.RewardItem or {}) do AddOngoingRewardInfo(id, item[1], item[2]) end
end

function RecommendedQuestInfoLoad()
  for id, q in pairs(RecommendedQuestList or {}) do
    InsertRecommededQuestInfo(id, q.Title, q.IconName, q.Summary, q.Image or "", q.Sprite or "", q.SpriteParam or "",
                              q.SpriteValue1 or 0, q.SpriteValue2 or 0)
    for list = 0, 2 do
      for _, line in ipairs((q.Info or {})[list + 1] or {}) do AddRecommendedQuestInfo(id, list, line) end
    end
  end
end

function RecommendedQuestActiveLoad()
  for _, id in ipairs(RecommendedActiveList or {}) do SetRecommendedQuestActive(id) end
end
)";

// Fields may be left out where the functions supply a default: 70102 has no Sprite, so its lookup
// returns "" and 0. Each RewardItem pair becomes one call, here AddOngoingRewardInfo(70101, 501,
// 3). The icon names must be among those AddSampleQuestAssets draws.
constexpr const char* kOngoingList = R"(-- The ongoing quests of the practice world.
OngoingQuestList = {
  [70101] = {
    Title = "Thaw the Marsh",
    IconName = "ico_lq.bmp",
    Summary = "Clear the frozen reeds",
    Sprite = "lantern_keeper",
    SpriteParam = "sample",
    SpriteValue1 = 52,
    SpriteValue2 = 38,
    Description = { "The reeds by the old ford froze overnight.", "Drive off the toads that nest there." },
    RewardEXP = "Base 1,200",
    RewardJEXP = "Job 800",
    RewardItem = { { 501, 3 } },
  },
  [70102] = {
    Title = "Lantern Night",
    IconName = "ico_ev.bmp",
    Summary = "Light the square's lanterns",
    Description = { "Mirelda needs help before dusk." },
    RewardEXP = "Base 300",
    RewardJEXP = "Job 100",
  },
  [70103] = {
    Title = "Mend the Ferry Rope",
    IconName = "ico_dq.bmp",
    Summary = "Bring the ferryman fresh moss",
    Description = { "The ferry rope frayed in the frost." },
    RewardEXP = "Base 500",
    RewardJEXP = "Job 250",
  },
}
)";

// Info holds up to three lists of lines, passed on as lists 0 to 2, so "Level 1 and above" arrives
// as list 1. An empty list must still be written as { } to keep the later ones in place.
constexpr const char* kRecommendedList = R"(-- The quests the practice world recommends.
RecommendedQuestList = {
  [80101] = {
    Title = "First Steps in Frost Fild",
    IconName = "ico_gq.bmp",
    Summary = "Meet the keeper at the gate",
    Image = "img_firststeps.bmp",
    Sprite = "lantern_keeper",
    Info = { { "Talk to the keeper." }, { "Level 1 and above" }, { "A bag of bread" } },
  },
}
)";

}  // namespace

void AddSampleQuestScripts(std::map<std::string, std::vector<uint8_t>>& archive,
                           std::map<std::string, std::vector<uint8_t>>& disk) {
    archive["data/LuaFiles514/Lua Files/DataInfo/QuestInfo_f.lua"] = Bytes(kQuestInfo);
    // Both names get identical lists, so a quest added above appears for either one.
    for (const char* server : {"True", "Quarin"}) {
        disk[std::string("System/OngoingQuestInfoList_") + server + ".lua"] = Bytes(kOngoingList);
        disk[std::string("System/RecommendedQuestInfoList_") + server + ".lua"] = Bytes(kRecommendedList);
    }
}

}  // namespace tal::tools
