#pragma once
// The interface folder that control bitmaps live under ("유저인터페이스\").
#include "ui/framework/UIBitmapCache.h"

inline constexpr const char* kUiFolder = TAL_UI_FOLDER;
