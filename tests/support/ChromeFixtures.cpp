/*
 * Generates small pictures whose colours a test can compute again, and writes them where the
 * interface looks for its textures. One table of tiles and one of chip cells feed both the files
 * and the lookups TileColour and ChipGdi, so the expected values follow the pictures. The login
 * pictures get their colours from their indices instead. WriteZip is separate from the pictures
 * and packs entries held in memory into an archive with libzip.
 */
#include "support/ChromeFixtures.h"

#include "support/ImageWriters.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace tal::test {

const char* const kUiDiskFolder = "\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0\xED\x8E\x98\xEC\x9D\xB4\xEC\x8A\xA4/";
const char* const kUiGameFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";

namespace {

struct TileSpec {
    const char* file;  // relative to the interface folder, '/' separators
    int w, h;
    uint32_t rgb;
};

// TileColour accepts a bare file name and returns the first match, so names must stay unique
// across folders.
const TileSpec kTiles[] = {
    {"basic_interface/titlebar_left.bmp", 10, 17, 0x3050A0},
    {"basic_interface/titlebar_mid.bmp", 16, 17, 0x4070C0},
    {"basic_interface/titlebar_right.bmp", 10, 17, 0x2040B0},
    {"basic_interface/titlebar_fix3.bmp", 32, 17, 0x506070},
    {"basic_interface/btnbar_left.bmp", 12, 21, 0x808030},
    {"basic_interface/btnbar_mid.bmp", 16, 21, 0xA0A040},
    {"basic_interface/btnbar_right.bmp", 12, 21, 0x909020},
    {"basic_interface/btnbar_left2.bmp", 12, 21, 0x308080},
    {"basic_interface/btnbar_mid2.bmp", 16, 21, 0x40A0A0},
    {"basic_interface/btnbar_right2.bmp", 12, 21, 0x209090},
    {"basic_interface/itemwin_left.bmp", 20, 8, 0x705030},
    {"basic_interface/itemwin_right.bmp", 20, 8, 0x604020},
    {"basic_interface/itemwin_mid.bmp", 32, 32, 0x906040},
    {"sysbox_lu.bmp", 14, 14, 0xC03030}, {"sysbox_mu.bmp", 14, 14, 0xD05050}, {"sysbox_ru.bmp", 14, 14, 0xB02020},
    {"sysbox_lm.bmp", 14, 14, 0x30C030}, {"sysbox_rm.bmp", 14, 14, 0x20B020}, {"sysbox_ld.bmp", 14, 14, 0x3030C0},
    {"sysbox_md.bmp", 14, 14, 0x5050D0}, {"sysbox_rd.bmp", 14, 14, 0x2020B0}, {"sysbox_bg.bmp", 14, 14, 0xE0D0B0},
};

// Each cell must lie inside the 24 x 8 chip drawn by WriteChromeFixtures, because the column and
// row are used there as an unchecked index.
const std::vector<ChipCell> kCells = {{2, 2, 0xF4F0E8}, {6, 2, 0xDCE4F0}, {10, 2, 0xB8C8E0},
                                      {14, 6, 0x8098C0}, {18, 2, 0x202840}, {22, 2, 0x603010}};

}  // namespace

const std::vector<ChipCell>& ChipCells() { return kCells; }

// Swaps red and blue: cell (2, 2), 0xF4F0E8, becomes 0xE8F0F4. Any other position gives 0x0000FF,
// pure red in GDI order, which no known cell has.
uint32_t ChipGdi(int column, int row) {
    for (const ChipCell& c : kCells)
        if (c.column == column && c.row == row)
            return (c.rgb >> 16 & 0xFF) | (c.rgb & 0xFF00) | (c.rgb & 0xFF) << 16;
    return 0x0000FF;
}

uint32_t TileColour(const std::string& fileName) {
    for (const TileSpec& t : kTiles) {
        std::string f = t.file;
        // A name without '/' makes rfind return npos, and npos + 1 wraps to 0, so substr then
        // yields the whole name.
        if (f == fileName || f.substr(f.rfind('/') + 1) == fileName) return t.rgb;
    }
    return 0;
}

std::vector<uint8_t> TileBmp(int w, int h, uint32_t rgb) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = rgb;
            // The mask drops the bit that the shift moves into the next channel: 0x010000 becomes
            // 0x008000 and then 0. The column is tested first, so the corner pixel is dark. The
            // top row sets one bit in each channel: 0x3050A0 becomes 0x3070A0.
            if (x == 0) c = (rgb >> 1) & 0x7F7F7F;
            else if (y == 0) c = rgb | 0x202020;
            px[static_cast<size_t>(y * w + x)] = 0xFF000000u | c;
        }
    return WriteBmp24(w, h, px);
}

void WriteChromeFixtures(const TempDir& dir, const std::string& root) {
    // Root is joined without a separator, so a root that is not empty must bring its own trailing
    // '/'.
    const std::string base = root + "data/texture/" + kUiDiskFolder;
    for (const TileSpec& t : kTiles) dir.Write(base + t.file, TileBmp(t.w, t.h, t.rgb));
    // The system mark: a keyed (magenta) ring around a dark square.
    std::vector<uint32_t> mark(11 * 11, 0xFFFF00FF);
    // Covers 2 to 8 both ways, a 7 x 7 square that leaves a keyed border two pixels wide.
    for (int y = 2; y < 9; ++y)
        for (int x = 2; x < 9; ++x) mark[static_cast<size_t>(y * 11 + x)] = 0xFF102030;
    dir.Write(base + "basic_interface/sys_base_off.bmp", WriteBmp24(11, 11, mark));
    // The chip: a neutral grey with the known cells.
    std::vector<uint32_t> chip(24 * 8, 0xFF808080);
    for (const ChipCell& c : kCells) chip[static_cast<size_t>(c.row * 24 + c.column)] = 0xFF000000u | c.rgb;
    dir.Write(base + "colorchip.bmp", WriteBmp24(24, 8, chip));
}

namespace {

std::vector<uint32_t> Framed(int w, int h, uint32_t rgb) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h), 0xFF000000u | rgb);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) px[static_cast<size_t>(y * w + x)] = 0xFF101010;
    return px;
}

}  // namespace

void WriteLoginFixtures(const TempDir& dir, bool withGrade, int gradeW, int gradeH) {
    const std::string base = std::string("data/texture/") + kUiDiskFolder;
    // "배경" and "테입" in UTF-8, as the names lie on disk.
    const std::string tile = "T_\xEB\xB0\xB0\xEA\xB2\xBD", tape = "T_\xED\x85\x8C\xEC\x9E\x85";
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) {
            // Red follows the column and green the row, so no two tiles match: tile 1-1 is
            // 0x507060 and tile 3-4 is 0xE0F060. A fifth column or a fourth row would overflow its
            // byte.
            const uint32_t rgb = static_cast<uint32_t>(0x20 + 0x30 * c) << 16 | static_cast<uint32_t>(0x30 + 0x40 * r) << 8 | 0x60;
            dir.Write(base + tile + std::to_string(r) + "-" + std::to_string(c) + ".bmp", WriteBmp24(16, 16, Framed(16, 16, rgb)));
        }
    for (int k = 1; k <= 4; ++k)
        dir.Write(base + tape + std::to_string(k) + ".tga", WriteTga(32, 8, Framed(32, 8, 0xE0C040 - 0x200000 * (k - 1)), 32, false));
    for (int k = 1; k <= 4; ++k)
        dir.Write(base + "T_R" + std::to_string(k) + ".tga", WriteTga(16, 16, Framed(16, 16, 0x40A0E0 - 0x002020 * k), 32, false));
    dir.Write(base + "T_RatingLabel.tga", WriteTga(16, 8, Framed(16, 8, 0xF0F0F0), 32, false));
    if (withGrade) dir.Write(base + "T_GameGrade.tga", WriteTga(gradeW, gradeH, Framed(gradeW, gradeH, 0xC02020), 32, false));
}

// An entry that cannot be added makes the result false, but the remaining entries are still
// written.
bool WriteZip(const std::string& diskPath, const std::vector<ZipEntrySpec>& entries) {
    int error = 0;
    zip_t* zip = zip_open(diskPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    bool ok = true;
    for (const ZipEntrySpec& e : entries) {
        // An empty entry keeps this source of zero length; one with bytes swaps it for a buffer
        // source.
        zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, nullptr);
        if (!e.bytes.empty()) {
            zip_source_free(src);
            // libzip copies nothing: the bytes must outlive zip_close, so they are duplicated.
            void* copy = std::malloc(e.bytes.size());
            std::memcpy(copy, e.bytes.data(), e.bytes.size());
            // The last argument hands the copy to libzip, which frees it together with the source.
            src = zip_source_buffer(zip, copy, e.bytes.size(), 1);
        }
        // The raw flag stores the name's bytes without interpreting them, and the overwrite flag
        // lets a later entry replace an earlier one of the same name. The archive owns the source
        // only if this call succeeds, hence the free on failure.
        const zip_int64_t index = zip_file_add(zip, e.name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            ok = false;
            continue;
        }
        // The upper 16 bits of the attributes hold the Unix mode, here a symbolic link with
        // permissions 0777.
        if (e.link)
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (0120777u) << 16);
    }
    // The archive is written out here, not while adding. A failed close leaves the handle open, so
    // it has to be discarded.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return false;
    }
    return ok;
}

}  // namespace tal::test
