/*
 * Replaces the material list with a private copy of the raw records and requests a redraw.
 */
#include "ui/windows/items/UIRefiningWnd.h"

#include <algorithm>

void UIRefiningWnd::SetMaterials(int index, int count, const uint8_t* records, int newValue) {
    itemIndex = index;
    value = newValue;
    // A negative count gives an empty list; null records leave count zero-filled entries.
    materials.assign(static_cast<size_t>(std::max(count, 0)), Material{});
    for (size_t i = 0; records && i < materials.size(); ++i)
        std::copy_n(records + i * kMaterialSize, kMaterialSize, materials[i].begin());
    Invalidate();
}
