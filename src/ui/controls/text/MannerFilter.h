#pragma once
// The forbidden-word filter: words read from "manner.txt", a test whether a
// text holds one outside item links, and masking of each found word with
// one "*" per character. Texts are in the service's code page throughout.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Lower-cases the ASCII capitals of a zero-terminated service code-page
// text in place; double-byte characters stay as they are.
char* ToLowerMultibyte(char* text);
void ToLowerMultibyte(std::string& text);

class CMannerFilter {
public:
    static CMannerFilter& GetInstance();

    // Adds the file's words (the table reader's entries; blank-only ones
    // dropped). False when the file cannot be read; the list then stays.
    bool LoadWords(const std::string& fileName);
    // One word as the file would give it.
    void AddWord(const std::string& word);
    void ClearWords();
    size_t WordCount() const { return words_.size(); }

    bool IsClean(const char* text) const;
    bool ContainsWord(const char* text) const { return !IsClean(text); }
    // Masks text in place when it is not null, else the string. The result
    // is never longer than the text.
    void MaskText(char* text, std::string& str) const;
    // What the callers do with a text they show: masked only when it holds a word.
    void MaskIfForbidden(std::string& text) const {
        if (ContainsWord(text.c_str())) MaskText(nullptr, text);
    }

private:
    // The first listed word that matches at offset of the lower-cased text, or -1.
    int MatchAt(const std::string& lower, size_t offset) const;
    // Past a whole item link starting at offset, or offset itself.
    static size_t SkipLink(const std::string& lower, size_t offset);

    std::vector<std::string> words_;  // lower-cased, in file order
    // Words by their first byte, each list in file order: only these can match there.
    std::array<std::vector<int>, 256> byFirstByte_;
};
