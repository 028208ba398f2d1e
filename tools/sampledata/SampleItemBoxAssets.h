#pragma once
// The item boxes of the sample data: the synthesis and upgrade box tables
// (two boxes each) and the box windows' pictures. The practice server keeps
// its own copy of the same boxes (PracticeItemBoxes) to re-check a make.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The box items and what they take.
inline constexpr int32_t kSampleSynthesisBox = 23101;  // Fernlight Mixing Crate
inline constexpr int32_t kSampleSynthesisBox2 = 23102;  // Brackwater Mixing Crate
inline constexpr int32_t kSampleUpgradeBox = 23201;     // Emberglass Tempering Case
inline constexpr int32_t kSampleUpgradeBox2 = 23202;    // Frostvein Tempering Case
inline constexpr int32_t kSampleTonic = 11701;          // the practice tonic: 5 a put
inline constexpr int32_t kSamplePebble = 7411;          // Duskmote Pebble: 1 a put
inline constexpr int32_t kSampleSynthesisProduct = 7420;  // Glimmerroot Draught

// "Lua Files\datainfo\LeporeDdukDDakBox"
inline constexpr const char kSampleSynthesisBoxTable[] = R"(
tblLeporeDdukddakBox = {}
local boxes = {
  [23101] = { items = { { 11701, 5 }, { 7411, 1 } }, minRefine = 0, maxRefine = 10, need = 2,
              text = "Five tonics and a pebble" },
  [23102] = { items = { { 7411, 2 } }, minRefine = 0, maxRefine = 0, need = 1, text = "Two pebbles" },
}
tblLeporeDdukddakBox.set_resource_item_list = function(id)
  local box = boxes[id]
  if box == nil then return end
  for _, item in ipairs(box.items) do add_ingredient(item[1], item[2]) end
end
tblLeporeDdukddakBox.get_min_need_refine = function(id) return boxes[id] and boxes[id].minRefine or 0 end
tblLeporeDdukddakBox.get_max_need_refine = function(id) return boxes[id] and boxes[id].maxRefine or 0 end
tblLeporeDdukddakBox.get_need_item_count = function(id) return boxes[id] and boxes[id].need or 0 end
tblLeporeDdukddakBox.get_need_source_string = function(id) return boxes[id] and boxes[id].text or "" end
)";

// "Lua Files\datainfo\LeporeUpgradeBox"
inline constexpr const char kSampleUpgradeBoxTable[] = R"(
tblLeporeUpgradeBox = {}
local boxes = {
  [23201] = { items = { 1201 }, minRefine = 0, maxRefine = 9, minOptions = 0, text = "A blade up to +9" },
  [23202] = { items = { 1201, 2205 }, minRefine = 4, maxRefine = 12, minOptions = 1, text = "Gear from +4" },
}
tblLeporeUpgradeBox.get_min_need_refine = function(id) return boxes[id] and boxes[id].minRefine or 0 end
tblLeporeUpgradeBox.get_max_need_refine = function(id) return boxes[id] and boxes[id].maxRefine or 0 end
tblLeporeUpgradeBox.get_min_need_option_num = function(id) return boxes[id] and boxes[id].minOptions or 0 end
tblLeporeUpgradeBox.set_resource_item_list = function(id)
  local box = boxes[id]
  if box == nil then return end
  for _, item in ipairs(box.items) do add_ingredient_lepore_upgrade_box(item) end
end
tblLeporeUpgradeBox.get_need_source_string = function(id) return boxes[id] and boxes[id].text or "" end
)";

// Adds the tables ("data/LuaFiles514/...") and the pictures ("data/texture/...").
void AddSampleItemBoxAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
