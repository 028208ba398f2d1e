/*
 * Supplies the guild windows' sample data: Lua scripts and tips kept as text, and pictures
 * computed pixel by pixel. AddSampleGuildInfoAssets brings it together, sending scripts, buttons,
 * arrows and skill icons to the archive map, and the tips and emblems to the disk map. The emblems
 * are written byte by byte through ByteWriter, because they need an 8-bit form with a palette as
 * well as a 24-bit one. Entries assigned directly replace those of the same name.
 */
#include "SampleGuildInfoAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "foundation/ByteWriter.h"

#include <array>

#include <cstring>

namespace tal::tools {

namespace {

// An unknown castle gives an empty name and a cost of 0. For castle 1 the cost is 1200, or 3400
// when second is true; Lua counts only nil and false as untrue, so passing 0 also picks the guild
// cost.
constexpr const char* kSampleCastleScript = R"(-- The practice world's castles: names and the two costs of entering one.
local castles = {
  [1] = { name = "Thornwick Keep", alone = 1200, guild = 3400 },
  [2] = { name = "Saltmere Hold", alone = 900, guild = 2100 },
}
function get_agit_name(id)
  local c = castles[id]
  if c == nil then return "" end
  return c.name
end
function get_agit_costflorin(id, second)
  local c = castles[id]
  if c == nil then return 0 end
  if second then return c.guild end
  return c.alone
end
)";

// A line feed only breaks the line within a tip; the '#' ends it, so a tip's text cannot contain
// one.
constexpr const char* kSampleGuildTips =
    "A guild keeps its members' tribute together.\nThe master sets the positions and their rights.#\n"
    "Allies share their castle battles; enemies may be fought anywhere.#\n"
    "An emblem is a 24 x 24 picture in the emblem folder.\nIt may not be larger than 50 KB.#\n";

// Names of the practice guild's skills; other skills keep the client's
// own answers for a name the tables lack.
constexpr const char* kSampleGuildSkillNames = R"(-- The practice guild's skills.
local guildSkillNames = {
  [10000] = { "GS_LANTERN_HALL", "Lantern Hall" },
  [10001] = { "GS_WARDEN_CALL", "Warden's Call" },
  [10002] = { "GS_STEADY_HEARTH", "Steady Hearth" },
  [10003] = { "GS_RALLY_LAMPS", "Rally the Lamps" },
  [10004] = { "GS_FROST_WICK", "Frost Wick" },
}
function GetSkillName(id)
  local s = guildSkillNames[id]
  if s == nil then return "Unknown-Skill" end
  return s[2]
end
function GetSkillIdName(id)
  local s = guildSkillNames[id]
  if s == nil then return "Zero Skill" end
  return s[1]
end
)";

// Copies up to the terminating zero and leaves that zero out, so the stored file holds the text
// alone.
std::vector<uint8_t> TextBytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// The folder name is spelled as UTF-8 bytes, which keeps the path independent of the source file's
// encoding.
const std::string kGuildUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kGuildKey = 0xFF00FF;  // the windows' colour key

// A dark triangle 9 x 5 on the colour key, its point up or down.
std::vector<uint8_t> GuildSortArrow(bool up) {
    return EncodeBmp24(9, 5, [up](int x, int y) -> uint32_t {
        // Row 0 is the point, one pixel wide at x = 4; each further row gains a pixel on both
        // sides, up to all nine at row 4.
        const int row = up ? y : 4 - y;
        const int dx = x < 4 ? 4 - x : x - 4;
        return dx <= row ? 0x3A3A5A : kGuildKey;
    });
}

// A 24 x 24 skill icon: a rounded tile in the skill's colour with a pale
// lamp flame, its height growing with the skill's place in the list.
std::vector<uint8_t> GuildSkillIcon(uint32_t face, int place) {
    return EncodeBmp24(24, 24, [face, place](int x, int y) -> uint32_t {
        const bool corner = (x < 2 || x > 21) && (y < 2 || y > 21);
        if (corner) return kGuildKey;
        if (x == 0 || y == 0 || x == 23 || y == 23) return 0x202020;
        // The side is even, so columns 11 and 12 both count as distance 0 and the flame stays
        // symmetric.
        const int dx = x < 12 ? 11 - x : x - 12;
        // Place 0 starts the flame at row 14 and place 4 at row 6. It always ends at row 17, so a
        // taller flame is also wider at its foot: 6 pixels for place 0, 14 for place 4.
        const int flameTop = 14 - 2 * place;
        if (y >= flameTop && y <= 17 && dx <= (y - flameTop) / 2 + 1) return 0xF8E8A0;
        if (y >= 18 && y <= 20 && dx <= 4) return 0x5A4A3A;
        return face;
    });
}

}  // namespace

std::vector<uint8_t> MakeEmblemBmp(int side, int bitsPerPixel, size_t padTo) {
    // Every depth other than 8 is written as 24 bits.
    const bool paletted = bitsPerPixel == 8;
    // BMP rows are padded to a multiple of four bytes: a 24-bit row of 5 pixels takes 15 bytes and
    // is stored as 16, while one of 24 pixels takes 72 and needs no padding.
    const uint32_t rowBytes = (static_cast<uint32_t>(side) * (paletted ? 1 : 3) + 3) & ~3u;
    const uint32_t paletteBytes = paletted ? 256 * 4 : 0;
    const uint32_t pixelOffset = 14 + 40 + paletteBytes;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(side);
    tal::ByteWriter w;
    w.U8('B');
    w.U8('M');
    // The size field counts headers, palette and pixels, 1654 bytes for a 24-pixel emblem with a
    // palette. Bytes appended for padTo are not included in it.
    w.U32(pixelOffset + imageBytes);
    w.U32(0);
    w.U32(pixelOffset);
    w.U32(40);
    w.I32(side);
    w.I32(side);
    w.U16(1);
    w.U16(static_cast<uint16_t>(paletted ? 8 : 24));
    w.U32(0);
    w.U32(imageBytes);
    // Resolution in pixels per metre, about 72 to the inch.
    w.I32(2835);
    w.I32(2835);
    w.U32(paletted ? 256 : 0);
    w.U32(0);
    for (uint32_t i = 0; i < paletteBytes / 4; ++i) {
        w.U8(static_cast<uint8_t>(i));          // blue
        w.U8(static_cast<uint8_t>(255 - i));    // green
        w.U8(static_cast<uint8_t>(i / 2 + 64)); // red
        w.U8(0);
    }
    // A ring on a plain ground, so the emblem reads at a glance.
    for (int y = 0; y < side; ++y) {
        uint32_t written = 0;
        for (int x = 0; x < side; ++x) {
            // Distances are doubled so that the centre of an even side, which lies between two
            // pixels, stays a whole number. For side 24 the ring takes squared distances between
            // 256 and 576, that is a radius from 8 to 12 pixels. The shape is symmetric, so BMP's
            // bottom-up row order does not alter it.
            const int dx = 2 * x - side + 1, dy = 2 * y - side + 1;
            const int r2 = dx * dx + dy * dy;
            const bool ring = r2 > (side - 8) * (side - 8) && r2 < side * side;
            if (paletted) {
                // Palette indices: with the ramp above, 40 is a green (blue 40, green 215, red 84)
                // and 200 a purple.
                w.U8(static_cast<uint8_t>(ring ? 40 : 200));
                written += 1;
            } else {
                w.U8(ring ? 40 : 230);
                w.U8(ring ? 90 : 200);
                w.U8(ring ? 200 : 120);
                written += 3;
            }
        }
        for (; written < rowBytes; ++written) w.U8(0);
    }
    std::vector<uint8_t> bytes = w.Bytes();
    // Only ever lengthens the file; a padTo below the natural size changes nothing.
    if (bytes.size() < padTo) bytes.resize(padTo, 0);
    return bytes;
}

void AddSampleGuildPictures(std::map<std::string, std::vector<uint8_t>>& archive) {
    archive[kGuildUi + "guild/guild_arrow_up.bmp"] = GuildSortArrow(true);
    archive[kGuildUi + "guild/guild_arrow_down.bmp"] = GuildSortArrow(false);
    // These names match the ones GetSkillIdName returns in the skill script, so rename a skill in
    // both places. The order sets the flame's height.
    const struct {
        const char* idName;
        uint32_t face;
    } skills[] = {{"GS_LANTERN_HALL", 0x8C6A3C}, {"GS_WARDEN_CALL", 0x3C6A8C}, {"GS_STEADY_HEARTH", 0x8C3C3C},
                  {"GS_RALLY_LAMPS", 0x3C8C5A}, {"GS_FROST_WICK", 0x5A5A9C}};
    int place = 0;
    for (const auto& skill : skills)
        archive[kGuildUi + "item/" + skill.idName + ".bmp"] = GuildSkillIcon(skill.face, place++);
}

// Both texts are string literals that last as long as the program; callers must not free them.
const char* SampleCastleScript() { return kSampleCastleScript; }
const char* SampleGuildTips() { return kSampleGuildTips; }

void AddSampleGuildInfoAssets(std::map<std::string, std::vector<uint8_t>>& archive,
                              std::map<std::string, std::vector<uint8_t>>& disk) {
    archive["data/LuaFiles514/Lua Files/Agit/AgitConfig.lub"] = TextBytes(kSampleCastleScript);
    // The functions are already in AgitConfig.lub, so this script holds nothing but a comment.
    archive["data/LuaFiles514/Lua Files/Agit/AgitConfig_F.lub"] =
        TextBytes("-- The castle functions live beside their table.\n");
    archive["data/LuaFiles514/Lua Files/SkillInfoz/SkillInfo_F.lub"] = TextBytes(kSampleGuildSkillNames);
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    const struct {
        const char* stem;
        const char* label;
        int width;
        uint32_t face;
    } buttons[] = {
        {"btn_edit", "EDIT", 42, 0x3C7A5A},          {"btn_disBand", "DISBAND", 60, 0x8C3C3C},
        {"btn_use", "USE", 42, 0x3C6A8C},            {"guild_helper/btn_help", "TIPS", 56, 0x5A5A8C},
        {"guild_helper/create_guild", "CREATE", 56, 0x3C7A5A}, {"guild_helper/btn_ok", "OK", 42, 0x3C6A8C},
    };
    for (const auto& b : buttons) AddSampleLabelledButton(archive, b.stem, plain, b.width, 20, b.label, b.face);
    // The skill-up arrow in its three states.
    const std::string basic = kGuildUi + "basic_interface/";
    const uint32_t arrowFaces[3] = {0x3C8C4A, 0x5CB46A, 0x2A6A36};
    const char* arrowNames[3] = {"skill_up_a.bmp", "skill_up_b.bmp", "skill_up_c.bmp"};
    for (int i = 0; i < 3; ++i) {
        const uint32_t face = arrowFaces[i];
        archive[basic + arrowNames[i]] = EncodeBmp24(16, 16, [face](int x, int y) -> uint32_t {
            if (x == 0 || y == 0 || x == 15 || y == 15) return 0x202020;
            // The head is empty at y = 3, where the range runs from 8 down to 7. It starts two
            // pixels wide at y = 4 and reaches ten, x 3 to 12, at y = 8.
            const bool head = y >= 3 && y <= 8 && x >= 8 - (y - 3) && x <= 7 + (y - 3);
            const bool stem = y > 8 && y <= 12 && x >= 6 && x <= 9;
            const bool arrow = head || stem;
            return arrow ? 0xF8F8F8 : face;
        });
    }
    AddSampleGuildPictures(archive);
    disk["GuildTip.txt"] = TextBytes(kSampleGuildTips);
    disk["emblem/ring_green.bmp"] = MakeEmblemBmp(24, 8);
    disk["emblem/ring_amber.bmp"] = MakeEmblemBmp(24, 24);
    disk["emblem/too_wide.bmp"] = MakeEmblemBmp(32, 24);
}

}  // namespace tal::tools
