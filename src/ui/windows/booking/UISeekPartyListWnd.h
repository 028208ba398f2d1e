#pragma once
// The party booking list (169): searches, pages of advertisements, whispers, the alarm.
#include "ui/framework/UIFrameWnd.h"

class UISeekPartyListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 169;
};
