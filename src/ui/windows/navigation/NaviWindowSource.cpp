/*
 * Keeps one shared source pointer; setting it replaces the old one without deleting it.
 */
#include "ui/windows/navigation/NaviWindowSource.h"

namespace {

NaviWindowSource* g_naviWindowSource = nullptr;

}  // namespace

NaviWindowSource* GetNaviWindowSource() { return g_naviWindowSource; }

void SetNaviWindowSource(NaviWindowSource* source) { g_naviWindowSource = source; }
