#pragma once
// The collection slot machine (196): spins until clicked, stops on the server's result.
#include "ui/framework/UIFrameWnd.h"

class CUICollectionSystemWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 196;
};
