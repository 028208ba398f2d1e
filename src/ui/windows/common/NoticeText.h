#pragma once
// The notice file split once into lines and pages, with the count of bytes
// that differ from the copy kept at the last opening. A file players may
// share: a text beyond the window's limits stops at them.
#include <array>
#include <string>
#include <vector>

namespace tal::ui {

struct NoticeText {
    static constexpr int kMaxPages = 10;  // nine "^" marks
    static constexpr int kMaxLines = 9999;
    static constexpr int kRows = 19;
    static constexpr int kComparedBytes = 1000;

    std::vector<std::string> lines;  // without their "\n" and "\r"
    int lineCount = 0;               // "\n" read
    int lastPage = 0;
    std::array<int, kMaxPages> pageStarts{};
    std::array<int, kMaxPages> pageEnds{};
    int changedCount = 0;
    // The lines of the first display of a changed notice (up to 19).
    std::vector<int> firstDisplay;
    bool cut = false;  // a limit stopped the reading

    const std::string& Line(int index) const;
};

// The notice against the copy of the last opening.
NoticeText ScanNotice(const std::string& notice, const std::string& copy);

}  // namespace tal::ui
