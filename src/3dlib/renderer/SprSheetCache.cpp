// The sprite-sheet cache of the renderer: palette-indexed images are written
// into cells of shared 16-bit sheet textures and found again by (image,
// palette) on later frames. Cells idle for a quarter of the purge age take new
// images; sheets idle for the whole purge age are dropped.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTextDC.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "resource/CSprImage.h"

#include <algorithm>
#include <cstring>

static_assert(CRenderer::kSprCellReuseAge == CTexMgr::TexturePurgeAge / 4);

namespace {

constexpr int kSpareSide = 256;
constexpr int kCellSide[5] = {32, 64, 128, 256, 512};

int SizeClass(int pixels) {
    if (pixels <= 32) return 0;
    if (pixels <= 64) return 1;
    if (pixels <= 128) return 2;
    if (pixels <= 256) return 3;
    return 4;
}

// A side of a sheet texture as the divisor of texture coordinates.
float Extent(uint32_t side) { return static_cast<float>(std::max<uint32_t>(side, 1)); }

int SheetSide(int pixels) { return pixels <= 256 ? 256 : (pixels / 256 + 1) * 256; }

// Ages are measured as differences, so that the stamps stay right across the
// clock's wrap and in the first seconds after it starts.
bool IsIdle(uint32_t lastUsed, uint32_t now, uint32_t age) { return now - lastUsed > age; }

bool IsFree(const SprCell& cell, uint32_t now) {
    return !cell.image || IsIdle(cell.lastUsed, now, CRenderer::kSprCellReuseAge);
}

void CopyCoordinates(const SprCell& cell, SprCell* out) {
    if (!out) return;
    out->u0 = cell.u0;
    out->v0 = cell.v0;
    out->u1 = cell.u1;
    out->v1 = cell.v1;
}

// A new sheet starts fully transparent (all texels 0).
void ClearTexels(CTexture* texture) {
    if (!texture->surface) return;
    uint32_t pitch = 0;
    uint8_t* texels = texture->surface->Lock(nullptr, pitch);
    if (!texels) return;
    std::memset(texels, 0, static_cast<size_t>(pitch) * texture->surface->Height());
    texture->surface->Unlock();
}

}  // namespace

int SizeClassPixels(int cls) { return cls >= 0 && cls <= 3 ? kCellSide[cls] : -1; }

int CRenderer::SprBucket(int w, int h) { return SizeClass(w) * 5 + SizeClass(h); }

CTexture* CRenderer::GetSprTexture(const CSprImage* image, const void* palette, SprCell* out) {
    if (!image) return nullptr;
    for (SprSheet& sheet : sprSheets_[SprBucket(image->width, image->height)]) {
        for (SprCell& cell : sheet.cells) {
            if (cell.image != image || cell.palette != palette) continue;
            cell.lastUsed = sheet.lastUsed = tal::platform::TimeGetTime();
            CopyCoordinates(cell, out);
            return sheet.texture;
        }
    }
    return nullptr;
}

CTexture* CRenderer::AddSprTexture(const CSprImage* image, const void* palette, SprCell* out) {
    // Without a palette the cell could not be written and would show what it
    // held before.
    if (!image || !palette || image->width <= 0 || image->height <= 0) return nullptr;
    const int w = image->width, h = image->height;
    if (w > kSprMaxImageSide || h > kSprMaxImageSide) {
        static bool reported = false;
        if (!reported) tal::Logf("Sprite image of %d x %d fits no sprite-sheet cell and is not drawn", w, h);
        reported = true;
        return nullptr;
    }
    const uint32_t now = tal::platform::TimeGetTime();
    const int widthClass = SizeClass(w), heightClass = SizeClass(h);
    std::vector<SprSheet>& sheets = sprSheets_[widthClass * 5 + heightClass];

    SprSheet* sheet = nullptr;
    SprCell* cell = nullptr;
    for (SprSheet& s : sheets) {
        auto it = std::find_if(s.cells.begin(), s.cells.end(), [now](const SprCell& c) { return IsFree(c, now); });
        if (it != s.cells.end()) {
            sheet = &s;
            cell = &*it;
            break;
        }
    }
    if (!cell) {
        const int sheetW = SheetSide(w), sheetH = SheetSide(h);
        CTexture* texture = nullptr;
        if (w <= kSpareSide && h <= kSpareSide) {
            if (!spareSheets.empty()) {
                texture = spareSheets.back();
                spareSheets.pop_back();
            } else {
                texture = CTexMgr::GetInstance().CreateTexture(kSpareSide, kSpareSide, kTexARGB1555);
            }
        } else {
            texture = CTexMgr::GetInstance().CreateTexture(sheetW, sheetH, kTexARGB1555);
        }
        if (!texture) return nullptr;
        ClearTexels(texture);
        SprSheet made;
        made.texture = texture;
        made.cellWidth = kCellSide[widthClass];
        made.cellHeight = kCellSide[heightClass];
        made.columns = sheetW / made.cellWidth;
        made.rows = sheetH / made.cellHeight;
        // Texture coordinates come from the texture's real size: a sheet of
        // 768 is made 1,024 wide by the power-of-two rule.
        const float texW = Extent(texture->width), texH = Extent(texture->height);
        made.cells.resize(static_cast<size_t>(made.columns) * static_cast<size_t>(made.rows));
        for (int r = 0; r < made.rows; ++r) {
            for (int c = 0; c < made.columns; ++c) {
                SprCell& m = made.cells[static_cast<size_t>(r) * made.columns + c];
                m.x = c * made.cellWidth;
                m.y = r * made.cellHeight;
                m.u0 = static_cast<float>(m.x) / texW;
                m.v0 = static_cast<float>(m.y) / texH;
            }
        }
        sheets.push_back(std::move(made));
        sheet = &sheets.back();
        cell = &sheet->cells.front();
    }

    const float texW = Extent(sheet->texture->width), texH = Extent(sheet->texture->height);
    cell->image = image;
    cell->palette = palette;
    cell->u1 = static_cast<float>(cell->x + w) / texW;
    cell->v1 = static_cast<float>(cell->y + h) / texH;
    // Service 10 draws sheet images a little inside their far edges.
    if (GetTextLanguage().serviceType == 10) {
        if (w > 64) cell->u1 -= 0.005f;
        if (h > 64) cell->v1 -= 0.005f;
    }
    sheet->texture->UploadRleSprite(cell->x, cell->y, sheet->cellWidth, sheet->cellHeight, w, h,
                                    image->pixels.data(), image->pixels.size(),
                                    static_cast<const uint32_t*>(palette));
    cell->lastUsed = sheet->lastUsed = now;
    CopyCoordinates(*cell, out);
    return sheet->texture;
}

namespace {

// A locked spare-sized texture goes back to the spare list; any other is deleted.
void DropSheetTexture(CTexture* texture, std::vector<CTexture*>& spares) {
    if (texture->lockCount != 0 && texture->width == kSpareSide && texture->height == kSpareSide)
        spares.push_back(texture);
    else
        delete texture;
}

}  // namespace

void CRenderer::PurgeSprSheets() {
    const uint32_t now = tal::platform::TimeGetTime();
    for (std::vector<SprSheet>& sheets : sprSheets_) {
        std::erase_if(sheets, [&](const SprSheet& sheet) {
            if (!IsIdle(sheet.lastUsed, now, CTexMgr::TexturePurgeAge)) return false;
            DropSheetTexture(sheet.texture, spareSheets);
            return true;
        });
    }
}

void CRenderer::ReleaseSprSheets() {
    for (std::vector<SprSheet>& sheets : sprSheets_) {
        for (const SprSheet& sheet : sheets) DropSheetTexture(sheet.texture, spareSheets);
        sheets.clear();
    }
}

void CRenderer::CreateSpareSheets() {
    for (int i = 0; i < kSpareSheetCount; ++i) {
        CTexture* texture = CTexMgr::GetInstance().CreateTexture(kSpareSide, kSpareSide, kTexARGB1555);
        if (!texture) continue;
        texture->Lock();
        spareSheets.push_back(texture);
    }
}

void CRenderer::ReleaseSpareSheets() {
    for (CTexture* texture : spareSheets) {
        if (!texture) continue;
        texture->Unlock();
        delete texture;
    }
    spareSheets.clear();
}
