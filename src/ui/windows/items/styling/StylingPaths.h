#pragma once
// The styling shop's pictures lie in the interface folder's "styleshop" subfolder.
#include "ui/framework/UIBitmapCache.h"

#include <string>

#define TAL_STYLESHOP_FOLDER TAL_UI_FOLDER "styleshop\\"

inline std::string StyleshopPath(const std::string& name) { return TAL_STYLESHOP_FOLDER + name; }
