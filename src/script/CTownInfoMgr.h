#pragma once
// The facilities of each town (shops, smithy, guide, inn, storage service,
// stylist, warp point, quest marker) with their cells and the icons that mark
// them on the mini maps. Read from "System/Towninfo.lub" by the start-up list.
#include "script/TableMgrFrame.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTownInfoMgr : public tal::TableMgrFrame<CTownInfoMgr> {
public:
    struct lcTownInfo {
        int32_t type = -1;
        std::string name;
        int32_t x = -1;
        int32_t y = -1;
        std::string icon;
    };

    static bool CreateInstance() { return MakeInstance(nullptr); }

    CTownInfoMgr() = default;

    bool Init();

    // Appends; the same facility added twice is listed twice. A type outside
    // the icon table is refused: its empty icon would end the mini maps' walk
    // before the town's later facilities.
    bool AddFacility(const std::string& map, const std::string& name, int32_t x, int32_t y, int32_t type);
    // The index-th facility of the town, found by the map name cut at its
    // first '.'; the empty facility (type -1) past the end or for no town.
    lcTownInfo GetTownInfo(const std::string& map, int32_t index) const;

    std::map<std::string, std::vector<lcTownInfo>> m_towns;

private:
    static int AddTownInfo(lua_State* L);
};
