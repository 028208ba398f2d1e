#pragma once
// The guild information windows' sample files: emblem candidates of the
// emblem folder (24 x 24 in 8 and 24 bits, and ones the upload refuses), the
// guild tips and the castle script with invented castle names and costs.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// An uncompressed BMP of side x side pixels, 8 (with a palette) or 24 bits a
// pixel, zero bytes appended up to padTo bytes when it is shorter.
std::vector<uint8_t> MakeEmblemBmp(int side, int bitsPerPixel, size_t padTo = 0);

// The castle script: get_agit_name (castle id -> name) and
// get_agit_costflorin (castle id, the second cost -> cost) for castles 1 and 2.
const char* SampleCastleScript();
// Three tips, each ended by '#'.
const char* SampleGuildTips();

// The member tab's sort arrows (up and down) and an icon for each of the
// practice guild's five skills, under the interface folder.
void AddSampleGuildPictures(std::map<std::string, std::vector<uint8_t>>& archive);

// archive: the castle script and the guild pictures; disk: the emblem folder
// and the tip file.
void AddSampleGuildInfoAssets(std::map<std::string, std::vector<uint8_t>>& archive,
                              std::map<std::string, std::vector<uint8_t>>& disk);

}  // namespace tal::tools
