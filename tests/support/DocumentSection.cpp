/*
 * Reads one section of a text file under TAL_SOURCE_DIR line by line, keeping file line numbers,
 * and splits table rows into cells.
 */
#include "support/DocumentSection.h"

#include <fstream>

namespace tal::test {

bool ReadDocumentSection(const std::string& relativePath, const std::string& heading,
                         std::vector<DocumentLine>& lines) {
    lines.clear();
    std::ifstream in(std::string(TAL_SOURCE_DIR) + "/" + relativePath);
    std::string line;
    int number = 0;
    bool found = false, inSection = false;
    while (std::getline(in, line)) {
        ++number;
        // Any line starting with '#' counts as a heading whatever its level, so a subheading also
        // ends the section. A repeated heading adds its lines too.
        if (line.rfind('#', 0) == 0) {
            inSection = line == heading;
            found = found || inSection;
            continue;
        }
        if (inSection) lines.push_back({number, line});
    }
    return found;
}

std::vector<std::string> TableCells(const std::string& row) {
    std::vector<std::string> cells;
    if (row.size() < 2 || row.front() != '|' || row.back() != '|') return cells;
    size_t from = 1;
    for (size_t bar = row.find('|', from); bar != std::string::npos; bar = row.find('|', from)) {
        const std::string cell = row.substr(from, bar - from);
        const size_t first = cell.find_first_not_of(' ');
        // A cell of spaces only becomes an empty string, so later columns keep their index.
        cells.push_back(first == std::string::npos ? std::string()
                                                   : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
        from = bar + 1;
    }
    return cells;
}

}  // namespace tal::test
