#pragma once
// A chat tab torn off into a window of its own.
#include "ui/framework/UIFrameWnd.h"

class UISubChatHisWnd : public UIFrameWnd {
public:
};
