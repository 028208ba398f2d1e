/*
 * Builds a practice skill tree as a Lua script and draws the pictures that go with it, storing
 * both in the caller's map under archive paths. SampleSkillTree holds the one table of skills, and
 * AddSampleSkillTreeAssets walks it twice: once to write the script's rows between a fixed head
 * and tail, once to draw an icon per skill. The pictures come from small per-pixel functions
 * handed to EncodeBmp24, so no image files are read. Most entries are assigned by path, which
 * replaces an entry already there.
 */
#include "SampleSkillTreeAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <cstdlib>
#include <cstring>

namespace tal::tools {

namespace {

// "data/texture/유저인터페이스/"
const std::string kTreeUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
// Magenta marks the pixels that are meant to be see-through, since a 24-bit bitmap has no alpha
// channel.
constexpr uint32_t kKey = 0xFF00FF;

// Script order matters: a skill's needs follow it.
constexpr const char* kTreeScriptHead = R"(-- The practice character's skill tree: every character learns the
-- basics (tab 0) and the warden's skills (tab 1).
JobInheritTable = { [1] = 0 }
function GetInheritJob(job)
  return 1
end

local tree = {
)";

// Closes the table that the head leaves open. The previous GetSkillName and GetSkillIdName are
// kept in locals before being redefined; taken afterwards, the locals would hold the new functions
// and an unknown id would call itself without end. Ids are looked up in this tree, then in
// OtherSkillNames, then through the kept function. The 62 in LevelUseSkills is written by hand and
// has to follow the id in SampleSkillTree.
constexpr const char* kTreeScriptTail = R"(}
LevelUseSkills = { [62] = true }

function InitSkillTreeView(job, kind)
  for _, s in ipairs(tree) do
    c_AddSkillList(s[1], s[2], s[4], s[5], s[6], s[7])
    for _, need in ipairs(s[8]) do c_AddNeedSkillList(s[2], need[1], need[2]) end
  end
end

local tabNames = { [0] = { "Basics", "Warden", "Third" } }
function JobSkillTab_GetTabName(job)
  local t = tabNames[job]
  if t == nil then return "", "", "" end
  return t[1], t[2], t[3]
end

local treeNames = {}
for _, s in ipairs(tree) do treeNames[s[2]] = { s[3], s[4] } end
local otherName, otherIdName = GetSkillName, GetSkillIdName
function GetSkillName(id)
  if treeNames[id] then return treeNames[id][2] end
  if OtherSkillNames and OtherSkillNames[id] then return OtherSkillNames[id][2] end
  if otherName then return otherName(id) end
  return "Unknown-Skill"
end
function GetSkillIdName(id)
  if treeNames[id] then return treeNames[id][1] end
  if OtherSkillNames and OtherSkillNames[id] then return OtherSkillNames[id][1] end
  if otherIdName then return otherIdName(id) end
  return "Zero Skill"
end
)";

// The bytes stop before the terminating zero, so a zero inside the text would cut it short.
std::vector<uint8_t> Text(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// A bar piece: a dark blue band with a lighter top line.
std::vector<uint8_t> Bar(int w, int h) {
    // Colour depends on the row alone, so left, middle and right pieces of one height join without
    // a seam. With h = 20, row 0 is the light line, rows 1 to 9 the lighter blue and rows 10 to 19
    // the darker.
    return EncodeBmp24(w, h, [h](int, int y) -> uint32_t {
        if (y == 0) return 0x6C8CC8;
        return y < h / 2 ? 0x3C5A96 : 0x2E4878;
    });
}

// A 24 x 24 icon: a rounded square of the colour with a light sign inside.
std::vector<uint8_t> Icon(uint32_t colour, int sign) {
    return EncodeBmp24(24, 24, [colour, sign](int x, int y) -> uint32_t {
        // Two by two pixels at each corner. They are tested before the border, which would
        // otherwise paint them grey and leave the icon square.
        const bool corner = (x < 2 || x > 21) && (y < 2 || y > 21);
        if (corner) return kKey;
        if (x == 0 || y == 0 || x == 23 || y == 23) return 0x303030;
        const int cx = x - 12, cy = y - 12;
        bool mark = false;
        switch (sign) {
            case 0: mark = cx == cy || cx == -cy; break;
            // A ring: 4 pixels from the centre gives 16 and is drawn, 3 gives 9 and 6 gives 36,
            // which are not.
            case 1: mark = cx * cx + cy * cy < 30 && cx * cx + cy * cy > 12; break;
            case 2: mark = (cx == 0 || cy == 0) && cx * cx + cy * cy < 49; break;
            // Integer division rounds toward zero, so cx = 3 gives rows -1 and 0: a shallow
            // stroke, two pixels thick, rising to the right.
            default: mark = cy == -cx / 2 || cy == -cx / 2 + 1; break;
        }
        return mark ? 0xF4F4F4 : colour;
    });
}

std::vector<uint8_t> Arrow(bool left) {
    return EncodeBmp24(11, 11, [left](int x, int y) -> uint32_t {
        // The shape is worked out pointing right and mirrored for left. Columns 2 and 3 fill the
        // whole height, then each column loses a pixel at both ends until column 8 keeps the
        // single point at y = 5.
        const int ax = left ? 10 - x : x;
        return ax >= 2 && ax <= 8 && std::abs(y - 5) <= 8 - ax ? 0x505A78 : kKey;
    });
}

}  // namespace

const std::vector<SampleTreeSkill>& SampleSkillTree() {
    // Built on the first call and shared by reference afterwards. Ids must stay unique because the
    // script keys its names by them, and each need names a skill listed further up with a level
    // within that skill's maximum.
    static const std::vector<SampleTreeSkill> tree = {
        {0, 5, "PRACTICE_STRIKE", "Lantern Strike", 0, 10, {}},
        {0, 7, "PRACTICE_BREATH", "Steady Breath", 1, 10, {}},
        {0, 12, "PRACTICE_WARD", "Frost Ward", 2, 10, {{5, 1}}},
        {0, 8, "PRACTICE_EMBER", "Ember Bolt", 8, 5, {{5, 2}, {7, 1}}},
        {1, 60, "PRACTICE_MARK", "Warden's Mark", 0, 5, {{12, 3}}},
        {1, 61, "PRACTICE_GUARD", "Hearth Guard", 1, 5, {{60, 2}, {7, 1}}},
        {1, 62, "PRACTICE_LANCE", "Rime Lance", 8, 10, {{61, 1}, {8, 2}}},
    };
    return tree;
}

void AddSampleSkillTreeAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    std::string script = kTreeScriptHead;
    for (const SampleTreeSkill& skill : SampleSkillTree()) {
        // The field order must match the s[1] to s[8] that the tail reads. Frost Ward becomes { 0,
        // 12, "PRACTICE_WARD", "Frost Ward", 2, 10, 1, { { 5, 1 }, } }. Names go in unescaped, so
        // they must hold no double quote or backslash.
        script += "  { " + std::to_string(skill.tab) + ", " + std::to_string(skill.id) + ", \"" + skill.idName +
                  "\", \"" + skill.name + "\", " + std::to_string(skill.position) + ", " +
                  std::to_string(skill.maxLevel) + ", 1, {";
        // A skill without needs leaves an empty table, over which ipairs runs zero times; Lua
        // accepts the trailing commas.
        for (const auto& [id, level] : skill.needs)
            script += " { " + std::to_string(id) + ", " + std::to_string(level) + " },";
        script += " } },\n";
    }
    script += kTreeScriptTail;
    files["data/LuaFiles514/Lua Files/SkillInfoz/skilltreeview.lub"] = Text(script.c_str());
    files[kTreeUi + "skill_upbar_left.bmp"] = Bar(12, 20);
    files[kTreeUi + "skill_upbar_mid.bmp"] = Bar(5, 20);
    files[kTreeUi + "skill_upbar_right.bmp"] = Bar(12, 20);
    files[kTreeUi + "skill_botbar_left.bmp"] = Bar(12, 32);
    files[kTreeUi + "skill_botbar_mid.bmp"] = Bar(5, 32);
    files[kTreeUi + "skill_botbar_right.bmp"] = Bar(12, 32);
    files[kTreeUi + "no_skill.bmp"] = EncodeBmp24(24, 24, [](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == 23 || y == 23 ? 0xD8D8D8 : 0xF2F2F2;
    });
    files[kTreeUi + "item_skill.bmp"] = EncodeBmp24(8, 8, [](int x, int y) -> uint32_t {
        return (x - 4) * (x - 4) + (y - 4) * (y - 4) < 12 ? 0x20A0F0 : kKey;
    });
    AddSampleLabelledButton(files, "btn_apply", {"", "_a", "_b"}, 48, 20, "APPLY", 0x3C7A5A);
    AddSampleLabelledButton(files, "btn_reset", {"", "_a", "_b"}, 48, 20, "RESET", 0x7A4A4A);
    AddSampleSideArrows(files);
    const uint32_t colours[] = {0x3050C0, 0x30A050, 0x40A0D0, 0xC05030, 0x806040, 0x8040A0, 0x2090A0};
    int i = 0;
    for (const SampleTreeSkill& skill : SampleSkillTree()) {
        // The file name is the skill's idName, the same string the script's GetSkillIdName
        // returns. Seven colours and four signs share no factor, so a pair first repeats at the
        // 29th skill. The 7 has to follow the length of colours.
        files[kTreeUi + "item/" + skill.idName + ".bmp"] = Icon(colours[i % 7], i % 4);
        ++i;
    }
}

void AddSampleSideArrows(SharedPictureFiles& files) {
    files[kTreeUi + "basic_interface/arw_left.bmp"] = Arrow(true);
    files[kTreeUi + "basic_interface/arw_right.bmp"] = Arrow(false);
}

}  // namespace tal::tools
