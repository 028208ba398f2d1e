/*
 * Splits a line into words at ASCII white space and hands them out by index. Tokenize replaces the
 * words of the previous call, so references from operator[] must not be kept across it.
 */
#include "foundation/CTokenizer.h"

#include "foundation/UserNotice.h"

#include <cwctype>

namespace {

constexpr size_t kMaxTokenBytes = 1023;

bool IsBlank(unsigned char c) { return c < 0x80 && std::iswspace(c); }

void Append(std::vector<std::string>& words, std::string& word) {
    if (word.size() > kMaxTokenBytes) {
        // Step back to the start of the pair that the cut would split.
        size_t cut = 0;
        for (size_t i = 0; i < kMaxTokenBytes;) {
            size_t step = static_cast<unsigned char>(word[i]) >= 0x80 ? 2 : 1;
            // With a pair starting at offset 1022, 1022 + 2 exceeds 1023, so the cut stays at
            // 1022.
            if (i + step > kMaxTokenBytes) break;
            i += step;
            cut = i;
        }
        word.resize(cut);
    }
    words.push_back(std::move(word));
    word.clear();
}

}  // namespace

void CTokenizer::Tokenize(const std::string& text) {
    words_.clear();
    std::string word;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Returning skips the final Append, so the unfinished word is lost: "go north//x" yields
        // just "go".
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') return;
        if (IsBlank(c)) {
            if (!word.empty()) Append(words_, word);
        } else {
            word.push_back(static_cast<char>(c));
        }
    }
    if (!word.empty()) Append(words_, word);
}

const std::string& CTokenizer::operator[](int index) const {
    if (index >= 0 && index < Count()) return words_[static_cast<size_t>(index)];
    // One box: a box per word of the line would only repeat the line.
    tal::ErrorMsg("Error in CTokenizer :: operator []", 0);
    return none_;
}

std::string& CTokenizer::operator[](int index) {
    if (index >= 0 && index < Count()) return words_[static_cast<size_t>(index)];
    tal::ErrorMsg("Error in CTokenizer :: operator []", 0);
    // The caller gets a writable reference and may have changed the word after an earlier miss, so
    // it is emptied again.
    none_.clear();
    return none_;
}
