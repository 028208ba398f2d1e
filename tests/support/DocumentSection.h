#pragma once
// Sections of the documents of the source tree (README.md, docs/*.md), for
// the tests that hold a document's tables to the code.
#include <string>
#include <vector>

namespace tal::test {

struct DocumentLine {
    int number = 0;  // 1-based line of the file
    std::string text;
};

// The lines after the heading line (exactly as written, "## Keys") up to the
// next heading. False when the file cannot be read or has no such heading.
bool ReadDocumentSection(const std::string& relativePath, const std::string& heading,
                         std::vector<DocumentLine>& lines);

// The trimmed cells of a table row "| a | b |"; none for a line that is not one.
std::vector<std::string> TableCells(const std::string& row);

}  // namespace tal::test
