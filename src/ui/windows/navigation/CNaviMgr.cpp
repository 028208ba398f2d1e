#include "ui/windows/navigation/CNaviMgr.h"

CNaviMgr& CNaviMgr::GetInstance() {
    static CNaviMgr instance;
    return instance;
}

void CNaviMgr::StartNavi(const std::string& mapName, int type, int flags, int value, int x, int y, int id) {
    route_ = {mapName, type, flags, value, x, y, id};
    hasRoute_ = true;
}

void CNaviMgr::Clear() {
    route_ = {};
    hasRoute_ = false;
}
