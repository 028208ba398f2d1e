/*
 * Wipes the three typed rows on request and when the window is destroyed, and measures a row.
 */
#include "ui/windows/common/UIStorePasswordInputWnd.h"

#include "foundation/SecureZero.h"

#include <cstring>

UIStorePasswordInputWnd::~UIStorePasswordInputWnd() { ClearAll(); }

void UIStorePasswordInputWnd::ClearEntry(Entry& entry) { tal::SecureZero(entry.data(), entry.size()); }

void UIStorePasswordInputWnd::ClearAll() {
    ClearEntry(firstEntry);
    ClearEntry(secondEntry);
    ClearEntry(thirdEntry);
}

// The search stops at the row's nine bytes, so a row without an end mark gives 9.
int UIStorePasswordInputWnd::EntryLength(const Entry& entry) {
    return static_cast<int>(strnlen(entry.data(), entry.size()));
}
