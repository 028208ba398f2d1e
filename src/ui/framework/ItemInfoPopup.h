#pragma once
// Message 98 of framed windows and list boxes: the item-information window
// shows an item and, when the option asks for it and noCompare is 0, the
// comparison window shows the equipped item of the same location.
#include <cstdint>

struct ItemInfo;

void ShowItemInfoPopup(const ItemInfo* item, intptr_t noCompare);
