#pragma once
// The interface pictures of the chrome tests, written as BMP files under
// data/texture/ of a temp folder: three-tile title bars (10 / 16 / 10 pixels
// wide), button bars, 14-pixel box pieces, item-window pieces and a colour
// chip with known cell colours. Every tile has a darker first column and a
// lighter first row, so tile starts can be found in a drawn canvas. Also
// skin archives (zips) built from a list of entries, links and bad names included.
#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

// The interface folder as it lies on disk (UTF-8), with a trailing '/'.
extern const char* const kUiDiskFolder;
// The same folder as game code names it (code page 949), with a trailing '\'.
extern const char* const kUiGameFolder;

struct ChipCell {
    int column, row;
    uint32_t rgb;  // 0x00RRGGBB
};
// The colour chip's known cells: (2, 2), (6, 2), (10, 2), (14, 6), (18, 2), (22, 2).
const std::vector<ChipCell>& ChipCells();
// A chip cell's colour as a GDI value (0x00BBGGRR).
uint32_t ChipGdi(int column, int row);

// The base colour of a tile by its file name (without folder), 0x00RRGGBB.
uint32_t TileColour(const std::string& fileName);

// Writes every chrome picture under <dir>/<root>data/texture/<interface folder>.
void WriteChromeFixtures(const TempDir& dir, const std::string& root = {});
// One picture of w x h in a tile's pattern.
std::vector<uint8_t> TileBmp(int w, int h, uint32_t rgb);

// The login background's pictures: twelve tiles of the 4 x 3 grid, four
// tape strips, four block strips, the rating label and, unless withoutGrade,
// a game-grade mark of gradeW x gradeH. Each picture one flat colour with a
// one-pixel dark frame.
void WriteLoginFixtures(const TempDir& dir, bool withGrade, int gradeW = 120, int gradeH = 60);

struct ZipEntrySpec {
    std::string name;
    std::string bytes;
    bool link = false;  // stored as a Unix symbolic link whose target is bytes
};
// A zip file on disk made from the entries, names stored as given.
bool WriteZip(const std::string& diskPath, const std::vector<ZipEntrySpec>& entries);

}  // namespace tal::test
