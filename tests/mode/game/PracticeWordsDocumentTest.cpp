// docs/practice-server.md lists the words a player may say to the practice
// server. Its table is checked against the server's two word tables both
// ways: a word the server answers is documented, and a documented word is
// one the server answers.
#include "PracticeChatWords.h"
#include "PracticeItemWindows.h"
#include "PracticeScenarioWords.h"
#include "support/DocumentSection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace practice_words_document_test {

constexpr const char* kWordsHeading = "## Chat words";

// The first word of every `!…` form in the first cell of the section's rows.
std::set<std::string> DocumentedWords(bool& read) {
    std::set<std::string> words;
    std::vector<tal::test::DocumentLine> lines;
    read = tal::test::ReadDocumentSection("docs/practice-server.md", kWordsHeading, lines);
    for (const tal::test::DocumentLine& line : lines) {
        const std::vector<std::string> cells = tal::test::TableCells(line.text);
        if (cells.empty()) continue;
        const std::string& cell = cells[0];
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            const std::string form = cell.substr(open + 1, close - open - 1);
            if (form.rfind('!', 0) == 0) words.insert(form.substr(0, form.find(' ')));
            open = close;
        }
    }
    return words;
}

TEST(PracticeWordsDocument, TheWordsTableListsEveryWordTheServerAnswers) {
    bool read = false;
    const std::set<std::string> documented = DocumentedWords(read);
    ASSERT_TRUE(read) << "docs/practice-server.md cannot be read or has no \"" << kWordsHeading << "\"";
    ASSERT_FALSE(documented.empty()) << "no words under \"" << kWordsHeading << "\"";

    std::set<std::string> answered;
    for (const tal::practice::ChatWord& row : tal::practice::ChatWords()) {
        answered.insert(row.word);
        for (const char* other : row.otherWords) answered.insert(other);
    }
    for (const tal::practice::ScenarioWord& row : tal::practice::ScenarioWords()) answered.insert(row.word);

    for (const std::string& word : answered)
        EXPECT_TRUE(documented.count(word) != 0)
            << word << " is answered by the server, but not in docs/practice-server.md";
    for (const std::string& word : documented)
        EXPECT_TRUE(answered.count(word) != 0 || tal::practice::IsItemLinkWord(word))
            << word << " is in docs/practice-server.md, but the server answers no such word";
}

}  // namespace practice_words_document_test
