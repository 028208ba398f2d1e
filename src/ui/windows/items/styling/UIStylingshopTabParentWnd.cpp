/*
 * Hands a page's favourite mark on to its preview, if any.
 */
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

#include "ui/windows/items/styling/UIDisplayCharacter.h"

void UIStylingshopTabParentWnd::SetFavouriteMark(int flag) {
    if (preview) preview->SetFavouriteMark(flag);
}
