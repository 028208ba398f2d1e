#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "foundation/Log.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "world/WorldHost.h"

#include <set>
#include <string>

namespace {

// A map whose file is broken is entered again and again: its failure is
// told once.
bool FirstToolReport(const std::string& key) {
    static std::set<std::string> reported;
    return reported.insert(key).second;
}

bool HasKeptToolEffect(const std::map<int32_t, std::vector<CEffect*>>& kept) {
    for (const auto& [id, effects] : kept)
        if (!effects.empty()) return true;
    return false;
}

}  // namespace

void CEffectMgr::LoadEffectToolInfo(int32_t) {
    if (!HasKeptToolEffect(keptEffects)) return;
    CLuaMgr* lua = GetMainLuaMgr();
    tal::WorldHost* mode = tal::GetWorldHost();
    if (!lua || !mode) return;

    const std::string key = GetEffectToolMapKey(mode->GetMapName());
    // The name comes from the server: one that is no plain file name reads
    // no file at all.
    if (!tal::efftool::IsUsableMapKey(key)) {
        if (FirstToolReport(key)) tal::LogLine("effect-tool data not read: the map name is no file name");
        return;
    }
    bool present = tal::efftool::HasEffectToolTables(*lua, key);
    if (!present) {
        std::string error;
        present = lua->LoadFile(tal::efftool::EffectToolPath(key), true, false, &error);
        if (!present && !error.empty() && FirstToolReport(key))
            tal::Logf("effect-tool data of map \"%s\" not loaded: %s", key.c_str(), error.c_str());
    }
    if (!present) return;
    tal::efftool::RunEffectToolReaders(*lua, key, tal::efftool::ReadEffectToolVersion(*lua, key));
}
