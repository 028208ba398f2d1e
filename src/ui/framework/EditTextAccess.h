#pragma once
// What the window base asks of an edit control (a child whose GetWindowKind
// is 2) for the replay records: its text, whether it masks it, and its text
// setter. The edit control implements it beside UIWindow.
#include <string>

namespace tal::ui {

class EditTextAccess {
public:
    virtual ~EditTextAccess() = default;
    virtual std::string GetEditText() = 0;
    // A password edit: its text never goes into a replay.
    virtual bool IsMaskedEdit() = 0;
    // The edit control's text setter (zero-terminated).
    virtual void SetEditText(const char* text) = 0;
};

}  // namespace tal::ui
