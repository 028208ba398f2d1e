#pragma once
// The description of a card taken from a card slot of the description window.
#include "ui/windows/common/UIItemCollectionWnd.h"

class UICombinedCardItemCollectionWnd : public UIItemCollectionWnd {
public:
    UICombinedCardItemCollectionWnd() : UIItemCollectionWnd(kCardId) {}
};

// The card in the same slot of the comparison window, beside window 82.
class UICombinedCardItemCollection_ComparisonWnd : public UIItemCollectionWnd {
public:
    UICombinedCardItemCollection_ComparisonWnd() : UIItemCollectionWnd(kCardComparisonId) {}
};
