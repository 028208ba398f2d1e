// Stand-ins for the route search until it lands.
#include "ui/windows/navigation/CNaviMgr.h"

int CNaviMgr::Search(int, int) { return -96; }
bool CNaviMgr::FindPathInMap(int, int, int, int, bool) { return false; }
bool CNaviMgr::BindCurrentGround() { return false; }
CNavi_Map* CNaviMgr::LookUpCurrentMap() { return GetCurrentMap(); }
std::pair<int, int> CNaviMgr::MapCellToSquare(const CNavi_Map*, int, int, float) { return {-1, -1}; }
