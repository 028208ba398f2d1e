#pragma once
// The input-method windows the client draws itself: the candidate list
// (51), the composition text (52) and the phonetic key strokes (85).
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <string>

class CLanguage;

class UICandidateWnd : public UIFrameWnd {
public:
    // Message 65: a = std::string[9] of entries, b = int32_t[4] {selected
    // entry, page, last page, entry count}.
    static constexpr int kMsgCandidates = 65;

    void OnCreate(int, int) override {}
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::array<std::string, 9> texts;
    int32_t selected = 0;
    int32_t page = 0;
    int32_t lastPage = 0;
    int32_t count = 0;
};

class UICompositionWnd : public UIFrameWnd {
public:
    // Message 66: a = a zero-terminated text.
    static constexpr int kMsgText = 66;

    void OnCreate(int, int) override {}
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string text;
};

class UIKeyStrokeWnd : public UIFrameWnd {
public:
    void OnCreate(int, int) override {}
    void OnDraw() override;
};

namespace tal::ui {

// The page of the language object's candidates that window 51 shows: nine
// entries from 9 x (selection / 9), and {selection within the page, page,
// last page, entries}.
struct CandidatePage {
    std::array<std::string, 9> texts;
    std::array<int32_t, 4> numbers{};
};
CandidatePage BuildCandidatePage(CLanguage& language);
// After a handled input-method message: window 51 shows the candidate page
// (or goes), window 85 shows the key strokes (or goes).
void RefreshImeWindows();
void RegisterImeWindowClasses();

}  // namespace tal::ui
