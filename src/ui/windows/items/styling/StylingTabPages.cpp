/*
 * Fills the tab maker table, so it must run before the shop asks for these pages.
 */
#include "ui/windows/items/styling/StylingTabPages.h"

#include "ui/windows/items/styling/StylingTabMakers.h"
#include "ui/windows/items/styling/UIAccessoryCusWnd.h"
#include "ui/windows/items/styling/UIMyStyleWnd.h"

void RegisterStylingTabPages() {
    SetStylingTabMaker(UIAccessoryCusWnd::kTabId, [] { return new UIAccessoryCusWnd; });
    SetStylingTabMaker(UIMyStyleWnd::kTabId, [] { return new UIMyStyleWnd; });
}
