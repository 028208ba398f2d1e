#pragma once
// Window 295: refines an item with materials. Least seam: the materials the
// server offers for the chosen item; its layout comes with the item windows.
#include "ui/framework/UIPlaceholderWnd.h"

#include <array>
#include <cstdint>
#include <vector>

class UIRefiningWnd : public UIPlaceholderWnd {
public:
    static constexpr int kWindowId = 295;
    static constexpr int kMaterialSize = 9;
    using Material = std::array<uint8_t, kMaterialSize>;

    UIRefiningWnd() : UIPlaceholderWnd("UIRefiningWnd") {}

    // count records of kMaterialSize bytes each.
    void SetMaterials(int itemIndex, int count, const uint8_t* records, int value);

    int itemIndex = 0;
    int value = 0;
    std::vector<Material> materials;  // as they came, read when drawn
};
