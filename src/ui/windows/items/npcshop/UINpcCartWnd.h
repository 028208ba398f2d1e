#pragma once
// What the NPC purchase and sell carts share: the place they keep in the
// layout record, and a resize that lays out the rows, grip, scroll bar and buttons.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <cstdint>

struct UIWndInfo;

class UINpcCartWnd : public UIItemBaseWnd {
public:
    void StoreInfo() override;

    UIWndInfo* layout = nullptr;
    int32_t selected = -1;

protected:
    // Snaps the wanted size; when it differs, resizes with `chromeHeight` below
    // the rows. The buttons follow the bottom-right corner either way.
    bool ResizeCart(int wantedWidth, int wantedHeight, int chromeHeight);
    void PlaceButtons();
};
