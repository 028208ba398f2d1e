// Text from other players (chat lines, shop titles, item links) through the
// colour-code, link and line-breaking functions of windows: every one must
// end, stay inside the text and never split a two-byte character.
#include "FuzzQuiet.h"
#include "app/CMode.h"
#include "ui/framework/UIWindow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    SetServiceCodePage(949);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Chat lines and item texts are short; long inputs only slow the run.
    if (size < 1 || size > 1024) return 0;
    // The first byte picks the width; the rest is the text (zero-terminated
    // where the functions take C texts).
    const int width = data[0] % 64;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string cText = text.c_str();
    UIWindow w;
    std::vector<std::string> lines;
    std::vector<bool> breaks;

    const char* end = text.data() + text.size();
    const char* code = UIWindow::FindColorCode(text.data(), end);
    if (code < text.data() || code > end) std::abort();
    UIWindow::StripColorCodes(text);
    UIWindow::StripColorCodesKeepEscape(text.data(), static_cast<int>(text.size()));
    w.GetColorTextWidth(cText.c_str(), 0, 12, data[0] & 1);
    w.WrapTextToLines(cText.c_str(), lines, width, 0, 12, 0);
    w.WrapColorTextToLines(cText.c_str(), lines, width, 0, 12, data[0] & 1);
    lines.clear();
    w.DrawColorCodeText(cText.c_str(), lines, width);
    lines.clear();
    w.WordWrapText(cText.c_str(), lines, breaks, width);
    size_t total = 0;
    for (const std::string& line : lines) total += line.size();
    if (total != cText.size()) std::abort();  // the word wrap keeps every byte
    lines.clear();
    w.WrapToLineList(cText.c_str(), static_cast<int>(cText.size()), width, lines);
    UIWindow::CutTextToBytes(cText.c_str(), width);
    w.EllipsizeToWidth(width, cText.c_str(), 0, 12, false);
    w.MakeDisplayText(cText.c_str(), width, 0, 12, 0);

    std::vector<UIWindow::LinkRecord> records;
    UIWindow::CollectTagLinks(text, "<ITEM>", "</ITEM>", records);
    UIWindow::CollectNaviLinks(text, records);
    for (const UIWindow::LinkRecord& r : records)
        if (r.position < 0 || static_cast<size_t>(r.position) > text.size()) std::abort();
    UIWindow::StripInfoTag(text);
    UIWindow::StripQuestTag(text);
    UIWindow::HasLinkTags(text);
    return 0;
}
