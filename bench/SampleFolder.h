#pragma once
// The folder the window benches run in: the sample interface pictures and
// the assets each bench adds, written once per run, with the resource and
// picture caches emptied so that nothing read before is kept.
#include "SampleInterface.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "ui/framework/UIBitmapCache.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace tal::bench {

using SampleAssets = void (*)(std::map<std::string, std::vector<uint8_t>>&);

// The first call enters the folder and writes it; later calls do nothing.
inline void EnterSampleFolder(std::initializer_list<SampleAssets> assets) {
    static tal::test::TempDir dir{true};
    static bool written = false;
    if (written) return;
    written = true;
    std::map<std::string, std::vector<uint8_t>> files;
    tal::tools::AddSampleInterface(files);
    for (SampleAssets add : assets) add(files);
    for (const auto& [name, bytes] : files) dir.Write(name, bytes);
    CResMgr::GetInstance().UnloadAll();
    tal::ui::PurgeUiBitmaps();
}

}  // namespace tal::bench
