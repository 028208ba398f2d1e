#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WarpServiceRoutes.h"

// Placeholders until the overlay lands.
void UITaMapWnd::DrawWorldView() {}
void UITaMapWnd::DrawRouteMarks() {}
void UITaMapWnd::DrawPartyMarks() {}
void UITaMapWnd::DrawDungeons() {}
void UITaMapWnd::StepAirshipRoute(CFlyingShipRouteInfo&, float) {}
void CVardaMoveMapServiceInfo::Draw(UITaMapWnd*) {}
void CFlyingShipRouteInfo::Draw(UITaMapWnd*) {}
