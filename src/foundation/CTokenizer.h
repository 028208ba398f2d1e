#pragma once
// The words of a chat line: runs of bytes between ASCII white space (a byte
// of 0x80 or more never ends a word); "//" where a word starts or goes on
// ends the scan and drops that word. Words longer than 1,023 bytes are cut,
// never inside a double-byte pair.
#include <string>
#include <vector>

class CTokenizer {
public:
    void Tokenize(const std::string& text);

    int Count() const { return static_cast<int>(words_.size()); }
    // Out of range: one error box and an empty word.
    const std::string& operator[](int index) const;
    std::string& operator[](int index);

private:
    std::vector<std::string> words_;
    std::string none_;
};
