#pragma once
// An NPC picture window over the sample NPC's sprite, as a quest window
// would place one; for the frames that show it beside another window.
#include "SampleActors.h"
#include "ui/windows/items/equipment/UINpcSprWnd.h"

namespace equipment_window_test {

// Made, sized from the sprite and added to parent at (x, y); a click walks to (tx, ty) on map.
inline UINpcSprWnd* AddSampleNpcPicture(UIWindow& parent, int x, int y, const char* map = "", int tx = 0, int ty = 0) {
    auto* picture = new UINpcSprWnd;
    picture->SetSprite(UINpcSprWnd::kDefaultWidth, UINpcSprWnd::kDefaultHeight, tal::tools::kSampleNpc.sprite);
    picture->SetNaviTarget(map, tx, ty);
    picture->Move(x, y);
    parent.AddChild(picture);
    return picture;
}

}  // namespace equipment_window_test
