#include "ui/windows/worldmap/CWorldViewMgr.h"

CWorldViewMgr& CWorldViewMgr::GetInstance() {
    static CWorldViewMgr instance;
    return instance;
}

CWorldViewMgr::CWorldViewMgr() { SearchColor.fill(0xEEFFFFFF); }
CWorldViewMgr::~CWorldViewMgr() = default;

// Placeholders until the world-view data lands.
CWorldViewMgr::lcMap* CWorldViewMgr::lcField::FindMapByName(const std::string&) const { return nullptr; }
CWorldViewMgr::lcMap* CWorldViewMgr::lcWorld::FindMapByName(const std::string&, int&) const { return nullptr; }
CWorldViewMgr::lcMap* CWorldViewMgr::lcWorld::HasMap(const std::string&) const { return nullptr; }
CWorldViewMgr::lcMap* CWorldViewMgr::lcWorld::HitTestMap(int, int, int&) const { return nullptr; }
CWorldViewMgr::lcField* CWorldViewMgr::lcWorld::HitTestDungeon(int, int, int&) const { return nullptr; }
void CWorldViewMgr::lcWorld::AddMap(int, std::unique_ptr<lcMap>) {}
bool CWorldViewMgr::lcWorld::LoadTexture() { return false; }
void CWorldViewMgr::lcWorld::DrawBackground(int, int, int, int, int) {}
void CWorldViewMgr::LoadFromLua(CLuaMgr&) {}
void CWorldViewMgr::InitForScreen() {}
int CWorldViewMgr::FindCurrentWorld() { return CurrentWorld; }
CWorldViewMgr::lcWorld* CWorldViewMgr::GetCurrentWorld() { return nullptr; }
void CWorldViewMgr::DrawWorldBackground(int, int, int, int, int) {}
void CWorldViewMgr::ClearSelection() {}
bool CWorldViewMgr::SelectMap(const char*) { return false; }
bool CWorldViewMgr::AddRouteMark(const char*) { return false; }
void CWorldViewMgr::ClearRouteMarks() {}
int CWorldViewMgr::GetRouteMarkCount() const { return 0; }
const CWorldViewMgr::lcMark* CWorldViewMgr::GetRouteMark(int, bool) const { return nullptr; }
const std::array<int, 4>* CWorldViewMgr::GetRouteMarkRect(int, bool) const { return nullptr; }
bool CWorldViewMgr::AddSearchMark(const char*, int) { return false; }
void CWorldViewMgr::ClearSearchMarks() {}
int CWorldViewMgr::GetSearchMarkCount() const { return 0; }
const std::array<int, 4>* CWorldViewMgr::GetSearchMarkRect(int&, int, bool) const { return nullptr; }
