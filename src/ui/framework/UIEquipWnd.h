#pragma once
// The equipment window's parts that live with the frame-window code: the
// drop rules (wear what is dropped) and the slot page drawing.
#include "ui/framework/CharacterPreview.h"
#include "ui/framework/UIFrameWnd.h"

struct UIDragRecord;

class UIEquipWnd : public UIFrameWnd {
public:
    static constexpr int kCostumePage = 1;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void Drop(const UIDragRecord& drag);
    // The ten slots' icons and names; the costume page over its own background.
    void DrawEquipPage();

    int32_t page = 0;
    int32_t viewing = 0;  // showing another character's equipment
    int32_t top = 0;      // the top of the equipment area
    PreviewLooks looks;   // of the character shown
    const PreviewLooks* GetPreviewLooks() const override { return &looks; }
};
