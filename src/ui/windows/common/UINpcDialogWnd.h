#pragma once
// What the NPC's text, menu and warp-list windows share: the system box they
// draw, the NPC they answer and the place kept in their layout record.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

struct UIWndInfo;

class UINpcDialogWnd : public UIFrameWnd {
public:
    void StoreInfo() override;
    void OnDraw() override;

    uint32_t npcId = 0;
    UIWndInfo* layout = nullptr;

protected:
    // Keeps the record; one of another size or off the screen goes back to the
    // default place and size first. The window moves to it.
    void AttachLayout(UIWndInfo* record, int defaultX, int defaultY, int w, int h);
};
