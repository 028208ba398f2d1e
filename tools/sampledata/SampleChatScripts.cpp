/*
 * Keeps the default chat layout and the Lua reader that passes it on, keyed by script path. The
 * layout sets global blocks and the reader looks them up by name, so the reader has to run after a
 * layout has set them.
 */
#include "SampleChatScripts.h"

namespace tal::tools {

// Only blocks 1 and 2 are set after the clearing, so the reader stops at 3. The numbering must
// have no gaps: a block 4 without a 3 would not be reached.
const char* const kSampleChatLayout = R"(
-- Blocks a broken saved layout may have left behind are not taken for ours.
for n = 1, 10 do _G["ChatSubWnd_" .. n] = nil end
CanDragWnd = 1

ChatSubWnd_1 = {
  XPos = 0, YPos = 0, Width = 0, Height = 0,
  TabState = "On", TabName = "Talk",
  option1 = 1, option2 = 1, option3 = 1, option4 = 1, option5 = 1, option6 = 1, option7 = 1,
  option8 = 1, option9 = 1, option10 = 1, option11 = 1, option12 = 1, option13 = 1, option14 = 1,
  option15 = 1, option16 = 0, option17 = 0, option18 = 1, option19 = 1, option20 = 1, option21 = 1,
  option22 = 1,
}

ChatSubWnd_2 = {
  XPos = 0, YPos = 0, Width = 0, Height = 0,
  TabState = "On", TabName = "Battle",
  option1 = 1, option2 = 0, option3 = 0, option4 = 0, option5 = 0, option6 = 1, option7 = 1,
  option8 = 1, option9 = 1, option10 = 1, option11 = 1, option12 = 0, option13 = 1, option14 = 0,
  option15 = 0, option16 = 1, option17 = 1, option18 = 1, option19 = 0, option20 = 0, option21 = 0,
  option22 = 0,
}
)";

// The index that SetSubChatWndList returns ties the 22 options to their window. When it returns no
// number, that block's options are skipped and the walk goes on.
const char* const kSampleChatLayoutReader = R"(
local function Number(v)
  if type(v) == "number" then return v end
  return 0
end
local function Text(v)
  if type(v) == "string" then return v end
  return ""
end
for n = 1, 10 do
  local block = _G["ChatSubWnd_" .. n]
  if type(block) ~= "table" then break end
  local state = Text(block.TabState)
  local index = SetSubChatWndList(state, Text(block.TabName), Number(block.XPos), Number(block.YPos),
                                  Number(block.Width), Number(block.Height))
  if type(index) == "number" then
    for option = 1, 22 do
      SetSubChatWndOption(state, index, option, Number(block["option" .. option]))
    end
  end
end
)";

std::map<std::string, std::string> BuildSampleChatScripts() {
    return {
        {"ChatWndInfo/ChatWndInfo.lub", kSampleChatLayout},
        {"ChatWndInfo/ChatWndInfo_F.lub", kSampleChatLayoutReader},
    };
}

}  // namespace tal::tools
