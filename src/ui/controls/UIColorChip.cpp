/*
 * Looks up one pixel of the interface's colour chip bitmap and hands it back in the byte order of
 * a GDI colour.
 */
#include "ui/controls/UIColorChip.h"

#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"
#include "ui/controls/UIPaths.h"

uint32_t GetColorChipColor(int column, int row) {
    const std::string path = ResolveUiPath(std::string(kUiFolder) + "colorchip.bmp");
    auto* chip = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path.c_str()));
    if (!chip || column < 0 || row < 0 || column >= chip->width || row >= chip->height) return 0;
    const uint32_t argb = chip->GetPixel(column, row);
    // Swaps red and blue and drops alpha: 0xFF112233 becomes 0x00332211.
    return (argb & 0xFF) << 16 | (argb & 0xFF00) | (argb >> 16 & 0xFF);
}
