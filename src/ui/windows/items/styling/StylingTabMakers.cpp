/*
 * Keeps one page maker per tab id, where a later registration replaces the earlier one.
 */
#include "ui/windows/items/styling/StylingTabMakers.h"

#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

#include <map>

namespace {

std::map<int, StylingTabMaker>& Makers() {
    static std::map<int, StylingTabMaker> makers;
    return makers;
}

}  // namespace

void SetStylingTabMaker(int tabId, StylingTabMaker maker) { Makers()[tabId] = std::move(maker); }

UIStylingshopTabParentWnd* MakeStylingTab(int tabId) {
    auto it = Makers().find(tabId);
    // An empty std::function would throw when called, and a maker may return null; both cases end
    // in the base page.
    if (it != Makers().end() && it->second)
        if (UIStylingshopTabParentWnd* page = it->second()) return page;
    return new UIStylingshopTabParentWnd;
}
