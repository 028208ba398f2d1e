#include "ui/windows/worldmap/UITaMapWnd.h"

UITaMapWnd::UITaMapWnd() = default;
UITaMapWnd::~UITaMapWnd() = default;

// Placeholders until the window lands.
void UITaMapWnd::OnCreate(int w, int h) { UIFrameWnd::OnCreate(w, h); }
void UITaMapWnd::OnDraw() {}
void UITaMapWnd::OnLBtnDown(int, int) {}
void UITaMapWnd::OnMouseMove(int, int) {}
void UITaMapWnd::OnLBtnUp(int, int) {}
void UITaMapWnd::OnRBtnUp(int, int) {}
int UITaMapWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
void UITaMapWnd::RebuildPartyMarks() {}
bool UITaMapWnd::FindPartyMarkMap(CWorldViewMgr::lcMark&) { return false; }
void UITaMapWnd::ClearPartyMarks() {}
void UITaMapWnd::UpdateHoverMap(int, int) {}
void UITaMapWnd::PlaceSearchControls() {}
void UITaMapWnd::RefreshRouteMarks() {}
void UITaMapWnd::RefreshSelection() {}
void UITaMapWnd::RefreshSearchMarks() {}
void UITaMapWnd::DrawDungeonNames() {}
void UITaMapWnd::DrawMonsterInfo() {}
void UITaMapWnd::DrawPartyNames() {}
void UITaMapWnd::DrawHoverInfo() {}
