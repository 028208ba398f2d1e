/*
 * Loads a palette file into entries as stored and derives converted from it, so the two arrays
 * describe the same colours.
 */
#include "resource/CPaletteRes.h"

#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"
#include "resource/PaletteConvert.h"

#include <cstring>
#include <string>

CRes* CPaletteRes::Clone() { return new CPaletteRes; }

bool CPaletteRes::Load(const char* path) {
    const std::string name = path ? path : "";
    CFile file;
    if (!path || !file.Open(path, 0, true, false)) {
        tal::ErrorMsg("CPaletteRes :: Cannot find File : " + name, 0);
        return false;
    }
    // Bytes beyond the 256 entries are ignored; fewer is a damaged file.
    if (file.Size() < sizeof entries) {
        tal::ReportBrokenFile("CPaletteRes", name, "shorter than 256 entries");
        return false;
    }
    // Both arrays are written only after the size check, so a failed load keeps the earlier
    // palette.
    std::memcpy(entries, file.Data(), sizeof entries);
    tal::ConvertToARGB1555(converted, entries, 256);
    file.Close();
    return true;
}
