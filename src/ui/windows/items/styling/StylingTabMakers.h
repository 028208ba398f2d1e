#pragma once
// The accessory and favourites pages of the styling shop are installed by
// their own files; the shop asks for them by tab id and falls back to an
// empty page while none is installed.
#include <functional>

class UIStylingshopTabParentWnd;

using StylingTabMaker = std::function<UIStylingshopTabParentWnd*()>;

void SetStylingTabMaker(int tabId, StylingTabMaker maker);
// A new page of the tab: the installed one, else an empty base page.
UIStylingshopTabParentWnd* MakeStylingTab(int tabId);
